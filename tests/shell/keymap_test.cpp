#include "shell/keymap.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace gravitix {
namespace {

TEST(VirtualKeyCode, NamesThePhysicalKey)
{
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    constexpr Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int want;
    };
    const Case cases[] = {
        // The keypad with Num Lock on has codes of its own.
        {Qt::Key_0, pad, "0", 96},
        {Qt::Key_4, pad, "4", 100},
        {Qt::Key_9, pad, "9", 105},
        {Qt::Key_Minus, pad, "-", 109},
        {Qt::Key_Plus, pad, "+", 107},
        {Qt::Key_Enter, pad, "\r", 13},
        // With Num Lock off it sends the navigation keys.
        {Qt::Key_Left, pad, "", 37},
        {Qt::Key_Up, pad, "", 38},
        {Qt::Key_Home, pad, "", 36},
        {Qt::Key_PageUp, pad, "", 33},
        {Qt::Key_Insert, pad, "", 45},
        {Qt::Key_Clear, pad, "", 12},
        // The digit row, also with Shift held on a US layout.
        {Qt::Key_0, none, "0", 48},
        {Qt::Key_5, none, "5", 53},
        {Qt::Key_9, none, "9", 57},
        {Qt::Key_Exclam, shift, "!", 49},
        {Qt::Key_At, shift, "@", 50},
        {Qt::Key_Dollar, shift, "$", 52},
        {Qt::Key_Asterisk, shift, "*", 56},
        {Qt::Key_ParenLeft, shift, "(", 57},
        {Qt::Key_ParenRight, shift, ")", 48},
        // The sign keys, shifted or not.
        {Qt::Key_Minus, none, "-", 189},
        {Qt::Key_Underscore, shift, "_", 189},
        {Qt::Key_Equal, none, "=", 187},
        {Qt::Key_Plus, shift, "+", 187},
        {Qt::Key_Semicolon, none, ";", 186},
        {Qt::Key_Colon, shift, ":", 186},
        // Navigation keys of their own.
        {Qt::Key_Left, none, "", 37},
        {Qt::Key_Right, none, "", 39},
        {Qt::Key_Down, none, "", 40},
        {Qt::Key_Insert, none, "", 45},
        // Letters whatever the case; Ctrl is not looked at.
        {Qt::Key_J, none, "j", 74},
        {Qt::Key_J, shift, "J", 74},
        {Qt::Key_A, none, "a", 65},
        {Qt::Key_Z, shift, "Z", 90},
        {Qt::Key_P, Qt::ControlModifier, "\x10", 80},
        {Qt::Key_Return, none, "\r", 13},
        {Qt::Key_Space, none, " ", 32},
        {Qt::Key_Cancel, none, "", 3},
        // A key without a code of its own still reaches the game.
        {Qt::Key_unknown, none, "", 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt());
        EXPECT_EQ(virtualKeyCode(event), c.want);
    }
}

} // namespace
} // namespace gravitix
