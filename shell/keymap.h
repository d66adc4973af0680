#pragma once

class QKeyEvent;

namespace gravitix {

// The virtual-key code of the physical key pressed: the keypad digits and
// signs have codes of their own, the digit row and the sign keys keep theirs
// when Shift is held, letters have one code for both cases. A key without a
// code gives 0, which still ends a pause.
int virtualKeyCode(const QKeyEvent& event);

} // namespace gravitix
