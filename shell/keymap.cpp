#include "shell/keymap.h"

#include "engine/keycodes.h"

#include <QKeyEvent>

namespace gravitix {

namespace {

// X11 key symbols of the keys that only change other keys; Qt has no key for
// some of them, such as ISO_Level5_Shift or ISO_Next_Group.
bool isModifierSymbol(quint32 keysym)
{
    constexpr quint32 isoLock = 0xfe01, isoLevel5Lock = 0xfe13; // the ISO level and group keys
    constexpr quint32 shiftL = 0xffe1, hyperR = 0xffee;        // Shift, Control, Caps and Shift Lock, Meta, Alt, Super, Hyper
    constexpr quint32 scrollLock = 0xff14, modeSwitch = 0xff7e, numLock = 0xff7f;
    return (keysym >= isoLock && keysym <= isoLevel5Lock) || (keysym >= shiftL && keysym <= hyperR)
        || keysym == scrollLock || keysym == modeSwitch || keysym == numLock;
}

bool isModifierKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return event.nativeScanCode() != 0 && isModifierSymbol(event.nativeVirtualKey());
    }
}

// The digit row and the sign keys the game uses, by their X11 key code (the
// evdev code + 8), which names the place on the keyboard, not the character.
int positionCode(quint32 scanCode)
{
    if (scanCode >= 10 && scanCode <= 18)
        return vk::digit(static_cast<int>(scanCode) - 9);
    switch (scanCode) {
    case 19: return vk::digit(0);
    case 20: return vk::minus;
    case 21: return vk::equals;
    case 47: return vk::semicolon;
    default: return 0;
    }
}

// Keys of the numeric pad with Num Lock on.
int keypadCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vk::numpad(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return vk::multiply;
    case Qt::Key_Plus: return vk::add;
    case Qt::Key_Minus: return vk::subtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::decimal;
    case Qt::Key_Slash: return vk::divide;
    default: return 0;
    }
}

// Keys that type no character, Space aside, known by Qt's name for them.
int namedKeyCode(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Cancel: return vk::cancel;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return vk::clear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::enter;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return vk::space;
    case Qt::Key_PageUp: return vk::pageUp;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return vk::home;
    case Qt::Key_Left: return vk::left;
    case Qt::Key_Up: return vk::up;
    case Qt::Key_Right: return vk::right;
    case Qt::Key_Down: return vk::down;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return vk::insert;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    default: return 0;
    }
}

// The symbols a US layout puts on the digit row and the sign keys with Shift.
int unshiftedKey(int key)
{
    switch (key) {
    case Qt::Key_ParenRight: return Qt::Key_0;
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_Underscore: return Qt::Key_Minus;
    case Qt::Key_Plus: return Qt::Key_Equal;
    case Qt::Key_Colon: return Qt::Key_Semicolon;
    case Qt::Key_Less: return Qt::Key_Comma;
    case Qt::Key_Greater: return Qt::Key_Period;
    case Qt::Key_Question: return Qt::Key_Slash;
    case Qt::Key_AsciiTilde: return Qt::Key_QuoteLeft;
    case Qt::Key_BraceLeft: return Qt::Key_BracketLeft;
    case Qt::Key_Bar: return Qt::Key_Backslash;
    case Qt::Key_BraceRight: return Qt::Key_BracketRight;
    case Qt::Key_QuoteDbl: return Qt::Key_Apostrophe;
    default: return key;
    }
}

// The digit row and the sign keys by the character a US layout types there,
// for events that carry no key code of the keyboard.
int characterCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vk::digit(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Semicolon: return vk::semicolon;
    case Qt::Key_Equal: return vk::equals;
    case Qt::Key_Comma: return vk::comma;
    case Qt::Key_Minus: return vk::minus;
    case Qt::Key_Period: return vk::period;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

// Ctrl+Pause, which Qt leaves without a key.
constexpr quint32 breakSymbol = 0xff6b;

} // namespace

std::optional<int> virtualKeyCode(const QKeyEvent& event)
{
    if (isModifierKey(event))
        return std::nullopt;
    const int key = event.key();
    // A letter goes by what it types, also where a layout puts it on a sign key (the French M).
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::letter(static_cast<char>('A' + (key - Qt::Key_A)));
    // With Num Lock off the keypad sends the navigation keys, which keep their codes.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (const int code = keypadCode(key); code != 0)
            return code;
    }
    if (const quint32 scanCode = event.nativeScanCode(); scanCode != 0) {
        if (const int code = positionCode(scanCode); code != 0)
            return code;
        if (event.nativeVirtualKey() == breakSymbol)
            return vk::cancel;
        // Any other character key names no key of the game, whatever it types.
        return namedKeyCode(key);
    }
    const int unshifted = unshiftedKey(key);
    if (const int code = characterCode(unshifted); code != 0)
        return code;
    return namedKeyCode(unshifted);
}

} // namespace gravitix
