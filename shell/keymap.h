#pragma once

#include <optional>

class QKeyEvent;

namespace gravitix {

// The virtual-key code of the physical key pressed. The digit row and the
// minus, equals and semicolon keys are known by their place on the keyboard,
// whatever the layout types there; the keypad has codes of its own; letters have
// one code for both cases. A key without a code gives 0, which still ends a
// pause; a key that only changes other keys (Shift, Ctrl, Alt, AltGr, Meta,
// Super, the lock keys) gives nothing, so that it can begin a shortcut such as
// Ctrl+P without ending the pause that the shortcut toggles.
std::optional<int> virtualKeyCode(const QKeyEvent& event);

} // namespace gravitix
