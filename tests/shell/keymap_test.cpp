#include "shell/keymap.h"

#include "tests/shell/window_support.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace gravitix {
namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers pad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr std::optional<int> notForTheGame = std::nullopt;

struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // The X11 key code and key symbol as the xcb platform reports them; 0 where
    // the platform has none (offscreen).
    quint32 scanCode;
    quint32 keysym;
    std::optional<int> want;
};

void expectCodes(std::initializer_list<KeyCase> cases)
{
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, c.keysym, 0);
        SCOPED_TRACE(testing::Message() << c.what << ": key 0x" << std::hex << c.key << " modifiers 0x"
                                        << c.modifiers.toInt() << std::dec << " scan " << c.scanCode);
        EXPECT_EQ(virtualKeyCode(event), c.want);
    }
}

TEST(VirtualKeyCode, ModifiersAndLocksAloneAreNotForTheGame)
{
    expectCodes({
        {"Shift", Qt::Key_Shift, shift, 50, 0xffe1, notForTheGame},
        {"Ctrl", Qt::Key_Control, ctrl, 37, 0xffe3, notForTheGame},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, 64, 0xffe9, notForTheGame},
        {"AltGr", Qt::Key_AltGr, Qt::GroupSwitchModifier, 108, 0xfe03, notForTheGame},
        {"Super", Qt::Key_Super_L, Qt::MetaModifier, 133, 0xffeb, notForTheGame},
        {"Caps Lock", Qt::Key_CapsLock, none, 66, 0xffe5, notForTheGame},
        {"Num Lock", Qt::Key_NumLock, none, 77, 0xff7f, notForTheGame},
        {"Scroll Lock", Qt::Key_ScrollLock, none, 78, 0xff14, notForTheGame},
        // Qt names no key for these; their key symbols tell.
        {"ISO_Level5_Shift", 0, none, 108, 0xfe11, notForTheGame},
        {"ISO_Next_Group (Alt+Shift)", 0, Qt::AltModifier, 50, 0xfe08, notForTheGame},
        // Without native codes, by Qt's key alone.
        {"offscreen Shift", Qt::Key_Shift, shift, 0, 0, notForTheGame},
        {"offscreen Ctrl", Qt::Key_Control, ctrl, 0, 0, notForTheGame},
        {"offscreen Meta", Qt::Key_Meta, Qt::MetaModifier, 0, 0, notForTheGame},
        {"offscreen AltGr", Qt::Key_AltGr, none, 0, 0, notForTheGame},
    });
}

TEST(VirtualKeyCode, DigitRowAndSignKeysGoByPlaceWhateverTheLayoutTypes)
{
    expectCodes({
        // US, with and without Shift.
        {"US 1", Qt::Key_1, none, 10, 0x31, 49},
        {"US !", Qt::Key_Exclam, shift, 10, 0x21, 49},
        {"US 0", Qt::Key_0, none, 19, 0x30, 48},
        {"US -", Qt::Key_Minus, none, 20, 0x2d, 189},
        {"US +", Qt::Key_Plus, shift, 21, 0x2b, 187},
        {"US :", Qt::Key_Colon, shift, 47, 0x3a, 186},
        // French: the digit row types signs and accented letters unshifted.
        {"French &", Qt::Key_Ampersand, none, 10, 0x26, 49},
        {"French é", Qt::Key_Eacute, none, 11, 0xe9, 50},
        {"French \"", Qt::Key_QuoteDbl, none, 12, 0x22, 51},
        {"French '", Qt::Key_Apostrophe, none, 13, 0x27, 52},
        {"French (", Qt::Key_ParenLeft, none, 14, 0x28, 53},
        {"French -", Qt::Key_Minus, none, 15, 0x2d, 54},
        {"French è", Qt::Key_Egrave, none, 16, 0xe8, 55},
        {"French _", Qt::Key_Underscore, none, 17, 0x5f, 56},
        {"French ç", Qt::Key_Ccedilla, none, 18, 0xe7, 57},
        {"French à", Qt::Key_Agrave, none, 19, 0xe0, 48},
        {"French Shift+4", Qt::Key_4, shift, 13, 0x34, 52},
        {"French )", Qt::Key_ParenRight, none, 20, 0x29, 189},
        {"French =", Qt::Key_Equal, none, 21, 0x3d, 187},
        // The French M sits where US has the semicolon: a letter goes by what it types.
        {"French m", Qt::Key_M, none, 47, 0x6d, 77},
        {"French ; elsewhere", Qt::Key_Semicolon, none, 59, 0x3b, 0},
        {"French ! elsewhere", Qt::Key_Exclam, none, 61, 0x21, 0},
        // German: digits unshifted, other signs with Shift; ß, dead acute and ö on the sign keys.
        {"German 4", Qt::Key_4, none, 13, 0x34, 52},
        {"German &", Qt::Key_Ampersand, shift, 15, 0x26, 54},
        {"German /", Qt::Key_Slash, shift, 16, 0x2f, 55},
        {"German (", Qt::Key_ParenLeft, shift, 17, 0x28, 56},
        {"German )", Qt::Key_ParenRight, shift, 18, 0x29, 57},
        {"German =", Qt::Key_Equal, shift, 19, 0x3d, 48},
        {"German ß", 0x1e9e, none, 20, 0x1001e9e, 189},
        {"German dead acute", Qt::Key_Dead_Acute, none, 21, 0xfe51, 187},
        {"German ö", Qt::Key_Odiaeresis, none, 47, 0xf6, 186},
        {"German - elsewhere", Qt::Key_Minus, none, 61, 0x2d, 0},
        {"German + elsewhere", Qt::Key_Plus, none, 35, 0x2b, 0},
        // Held modifiers change nothing.
        {"French AltGr+à (@)", Qt::Key_At, Qt::GroupSwitchModifier, 19, 0x40, 48},
        {"Ctrl+&", Qt::Key_Ampersand, ctrl, 10, 0x26, 49},
    });
}

TEST(VirtualKeyCode, KeypadNamedKeysAndLetters)
{
    expectCodes({
        // The keypad with Num Lock on has codes of its own.
        {"pad 0", Qt::Key_0, pad, 90, 0xffb0, 96},
        {"pad 4", Qt::Key_4, pad, 83, 0xffb4, 100},
        {"pad 9", Qt::Key_9, pad, 81, 0xffb9, 105},
        {"pad -", Qt::Key_Minus, pad, 82, 0xffad, 109},
        {"pad +", Qt::Key_Plus, pad, 86, 0xffab, 107},
        {"pad Enter", Qt::Key_Enter, pad, 104, 0xff8d, 13},
        // With Num Lock off it sends the navigation keys.
        {"pad Left", Qt::Key_Left, pad, 83, 0xff96, 37},
        {"pad Up", Qt::Key_Up, pad, 80, 0xff97, 38},
        {"pad Home", Qt::Key_Home, pad, 79, 0xff95, 36},
        {"pad Page Up", Qt::Key_PageUp, pad, 81, 0xff9a, 33},
        {"pad Insert", Qt::Key_Insert, pad, 90, 0xff9e, 45},
        {"pad 5 (Begin)", Qt::Key_Clear, pad, 84, 0xff9d, 12},
        // Navigation keys of their own.
        {"Left", Qt::Key_Left, none, 113, 0xff51, 37},
        {"Right", Qt::Key_Right, none, 114, 0xff53, 39},
        {"Down", Qt::Key_Down, none, 116, 0xff54, 40},
        {"Insert", Qt::Key_Insert, none, 118, 0xff63, 45},
        {"Return", Qt::Key_Return, none, 36, 0xff0d, 13},
        {"Space", Qt::Key_Space, none, 65, 0x20, 32},
        {"Ctrl+Break", 0, ctrl, 127, 0xff6b, 3},
        // Letters whatever the case; Ctrl is not looked at.
        {"j", Qt::Key_J, none, 44, 0x6a, 74},
        {"J", Qt::Key_J, shift, 44, 0x4a, 74},
        {"Ctrl+P", Qt::Key_P, ctrl, 33, 0x70, 80},
        // A key without a code of its own still reaches the game, as 0.
        {"the ISO key <", Qt::Key_Less, none, 94, 0x3c, 0},
        {"Compose", Qt::Key_Multi_key, none, 135, 0xff20, 0},
    });
}

TEST(VirtualKeyCode, WithoutNativeCodesByQtKeyOnAUSLayout)
{
    expectCodes({
        {"pad 0", Qt::Key_0, pad, 0, 0, 96},
        {"pad 4", Qt::Key_4, pad, 0, 0, 100},
        {"pad -", Qt::Key_Minus, pad, 0, 0, 109},
        {"pad Left", Qt::Key_Left, pad, 0, 0, 37},
        {"pad 5 (Clear)", Qt::Key_Clear, pad, 0, 0, 12},
        {"0", Qt::Key_0, none, 0, 0, 48},
        {"9", Qt::Key_9, none, 0, 0, 57},
        {"!", Qt::Key_Exclam, shift, 0, 0, 49},
        {"$", Qt::Key_Dollar, shift, 0, 0, 52},
        {"(", Qt::Key_ParenLeft, shift, 0, 0, 57},
        {")", Qt::Key_ParenRight, shift, 0, 0, 48},
        {"-", Qt::Key_Minus, none, 0, 0, 189},
        {"_", Qt::Key_Underscore, shift, 0, 0, 189},
        {"=", Qt::Key_Equal, none, 0, 0, 187},
        {"+", Qt::Key_Plus, shift, 0, 0, 187},
        {";", Qt::Key_Semicolon, none, 0, 0, 186},
        {":", Qt::Key_Colon, shift, 0, 0, 186},
        {"Insert", Qt::Key_Insert, none, 0, 0, 45},
        {"J", Qt::Key_J, shift, 0, 0, 74},
        {"Cancel", Qt::Key_Cancel, none, 0, 0, 3},
        {"unknown", Qt::Key_unknown, none, 0, 0, 0},
    });
}

QString statusText(testing_support::GameWindow& window) { return window.findChild<QLabel*>(QStringLiteral("LStatus"))->text(); }

// A key press and release sent straight to the window, for keys that QTest cannot type.
void pressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&window, &release);
}

// The key events a real keyboard sends for Ctrl+P: Ctrl goes down on its own first.
void pressCtrlP(QWidget& window)
{
    QTest::keyPress(&window, Qt::Key_Control, ctrl);
    QTest::keyClick(&window, Qt::Key_P, ctrl);
    QTest::keyRelease(&window, Qt::Key_Control, none);
}

TEST(VirtualKeyCode, AModifierAloneLeavesThePauseToTheShortcut)
{
    testing_support::GameWindow window;
    testing_support::applyDefaults(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.findChild<QAction*>(QStringLiteral("miNew"))->trigger();
    QAction* miPause = window.findChild<QAction*>(QStringLiteral("miPause"));
    ASSERT_TRUE(miPause->isEnabled());

    pressCtrlP(window);
    ASSERT_TRUE(miPause->isChecked());
    ASSERT_EQ(statusText(window), "Paused");
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Shift, shift}, {Qt::Key_Control, ctrl}, {Qt::Key_Alt, Qt::AltModifier},
                                        {Qt::Key_AltGr, none}, {Qt::Key_Meta, Qt::MetaModifier}, {Qt::Key_CapsLock, none},
                                        {Qt::Key_NumLock, none}}) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << key);
        pressKey(window, key, modifiers);
        EXPECT_TRUE(miPause->isChecked());
        EXPECT_EQ(statusText(window), "Paused");
    }
    // The second Ctrl+P resumes, rather than being undone by its own Ctrl.
    pressCtrlP(window);
    EXPECT_FALSE(miPause->isChecked());
    EXPECT_EQ(statusText(window), "");

    // Any other key resumes, even one without a code.
    pressCtrlP(window);
    ASSERT_TRUE(miPause->isChecked());
    pressKey(window, Qt::Key_unknown, none);
    EXPECT_FALSE(miPause->isChecked());
    EXPECT_EQ(statusText(window), "");
}

} // namespace
} // namespace gravitix
