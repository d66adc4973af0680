#include "tests/shell/window_support.h"

#include "shell/frmhelp.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace gravitix {
namespace {

using namespace testing_support;

QPushButton* button(QWidget& window, const char* name)
{
    auto* found = window.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Puts the keyboard focus on that control of the window, or on the window itself
// for an empty name, as Tab or a click would.
void focusOn(QWidget& window, const char* name)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* control = *name == '\0' ? &window : window.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window.focusWidget(), control);
}

// A key as the player presses it: to the control that has the focus.
void press(QWidget& window, Qt::Key key)
{
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key);
}

TEST(Dialogs, EnterInThePreferencesPressesTheFocusedButtonElseOk)
{
    struct Case {
        const char* focus;
        bool applied, saved, stillOpen, defaultsShown;
    };
    const Case cases[] = {
        {"CPOK", true, false, false, false},
        {"CPCancel", false, false, false, false},
        {"CPSave", false, true, true, false},
        {"CPDefault", false, false, true, true},
        // A check box has the focus: no button has it, so OK takes Enter.
        {"Check1(0)", true, false, false, false},
        {"OPSw(0)", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        const ScopedConfigHome home;
        GameWindow window;
        applyDefaults(window);
        bool stillOpen = false;
        bool monoShown = false;
        whileModal([&] { action(window, "miPreferences")->trigger(); },
                   [&](QWidget& dialog) {
                       // Mono is ticked by default; the choice to take or leave is to clear it.
                       dialog.findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->setChecked(false);
                       focusOn(dialog, c.focus);
                       press(dialog, Qt::Key_Return);
                       stillOpen = dialog.isVisible();
                       monoShown = dialog.findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->isChecked();
                   });
        EXPECT_EQ(stillOpen, c.stillOpen);
        EXPECT_EQ(window.engine().state().currentPrefs[slot::mono] == 0, c.applied);
        EXPECT_EQ(window.session().preferencesFile().savedPrefs[slot::mono] == 0, c.saved);
        EXPECT_EQ(monoShown, c.defaultsShown);
    }
}

TEST(Dialogs, EnterOnAHelpPagePressesTheFocusedButtonElseNext)
{
    struct Case {
        const char* name;
        std::int16_t page;
        const char* focus;
        int enters;
        std::int16_t shownPage;
        bool stillOpen;
    };
    const Case cases[] = {
        {"Prev", 3, "CHPrev", 1, 2, true},
        {"Next", 3, "CHNext", 1, 4, true},
        {"Index", 3, "CHIndex", 1, 3, false},
        {"no button", 3, "", 1, 4, true},
        // Prev disabled under the focus leaves no button with it: Next takes the next Enter.
        {"Prev down to the first page", 2, "CHPrev", 2, 2, true},
        // Next disabled under the focus: Enter does nothing, and Index is not pressed.
        {"Next up to the last page", 4, "CHNext", 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t helpPage = 1;
        FrmHelp index(helpPage, nullptr);
        index.show();
        bool stillOpen = false;
        const char* const pageButtons[] = {"CHintro", "Chblsc", "Chmenu", "Chpref", "Chabo"};
        whileModal([&] { button(index, pageButtons[c.page - 1])->click(); },
                   [&](QWidget& page) {
                       focusOn(page, c.focus);
                       for (int n = 0; n < c.enters; ++n)
                           press(page, Qt::Key_Return);
                       stillOpen = page.isVisible();
                   });
        EXPECT_EQ(helpPage, c.shownPage);
        EXPECT_EQ(stillOpen, c.stillOpen);
    }
}

TEST(Dialogs, TheOtherWindowsTakeEnterOnTheFocusedButton)
{
    struct Case {
        const char* menuItem;
        const char* focus;
        // The title of the window that Enter opens over it, or none when Enter hides it.
        const char* opens;
        // The table has no cancel button: Escape does nothing there.
        bool escapeIgnored;
    };
    const Case cases[] = {
        {"miHelp", "Chpref", "Gravitix : Preferences", false},
        {"miHelp", "Chclose", nullptr, false},
        {"miAbout", "CaboutOK", nullptr, false},
        {"miShowHi", "ChiOK", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menuItem) + " " + c.focus);
        GameWindow window;
        applyDefaults(window);
        bool hidden = false;
        whileModal([&] { action(window, c.menuItem)->trigger(); },
                   [&](QWidget& shown) {
                       focusOn(shown, c.focus);
                       if (c.escapeIgnored) {
                           press(shown, Qt::Key_Escape);
                           EXPECT_TRUE(shown.isVisible()) << "after Escape";
                       }
                       if (c.opens != nullptr) {
                           whileModal([&] { press(shown, Qt::Key_Return); },
                                      [&](QWidget& over) { EXPECT_EQ(over.windowTitle(), c.opens); });
                           EXPECT_TRUE(shown.isVisible());
                       } else {
                           press(shown, Qt::Key_Return);
                           hidden = !shown.isVisible();
                       }
                   });
        EXPECT_EQ(hidden, c.opens == nullptr);
    }
}

} // namespace
} // namespace gravitix
