#pragma once

namespace gravitix::vk {

// The virtual-key codes the engine's key table speaks: the keys of the numeric
// pad, the digit row, the navigation keys and the letters have codes of their own.
inline constexpr int cancel = 3;
inline constexpr int clear = 12;
inline constexpr int enter = 13;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int pageUp = 33;
inline constexpr int home = 36;
inline constexpr int left = 37;
inline constexpr int up = 38;
inline constexpr int right = 39;
inline constexpr int down = 40;
inline constexpr int insert = 45;

// The digit row: '0' to '9'.
inline constexpr int digit0 = 48;
constexpr int digit(int n) { return digit0 + n; }

// Letters, whatever the case: 'A' to 'Z'.
constexpr int letter(char upper) { return upper; }

// The numeric pad with Num Lock on.
inline constexpr int numpad0 = 96;
constexpr int numpad(int n) { return numpad0 + n; }
inline constexpr int multiply = 106;
inline constexpr int add = 107;
inline constexpr int subtract = 109;
inline constexpr int decimal = 110;
inline constexpr int divide = 111;

// The function keys: F1 to F24.
inline constexpr int f1 = 112;
constexpr int f(int n) { return f1 - 1 + n; }
inline constexpr int f2 = f(2);
inline constexpr int f3 = f(3);

// The sign keys of the main block, named by what a US layout types there.
inline constexpr int semicolon = 186;
inline constexpr int equals = 187;
inline constexpr int comma = 188;
inline constexpr int minus = 189;
inline constexpr int period = 190;

} // namespace gravitix::vk
