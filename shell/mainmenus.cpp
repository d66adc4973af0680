/*
 * Builds the File and Options menus once and later brings their items in line with a snapshot of
 * the game. The constructor makes each item through add(), which ties it to a callback from the
 * caller, and keeps pointers only to those that update() changes. A click runs the callback; the
 * check marks are set again from the snapshot at the next update().
 */
#include "shell/mainmenus.h"

#include "screen/screen.h"
#include "session/keybindings.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace gravitix {

namespace {

// The lambda holds its own copy of the command, so the caller's Commands need not outlive the
// constructor. The menu owns the action. An empty command would throw when the item is chosen.
QAction* add(QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut, const std::function<void()>& command)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, menu, [command] { command(); });
    return action;
}

// The name of the key the program keeps for a window ("F2").
QString keptKeyName(KeptFor use)
{
    // The first entry with this use wins; with none, the caption ends in a bare tab.
    for (const KeptKey& kept : keptKeys)
        if (kept.use == use)
            return QString::fromStdString(keyName(kept.code));
    return {};
}

} // namespace

MainMenus::MainMenus(QMenuBar& bar, const Commands& commands)
{
    bar.setAccessibleName(QStringLiteral("Menu"));
    QMenu* mmFile = bar.addMenu(QStringLiteral("&File"));
    mmFile->setObjectName(QStringLiteral("mmFile"));
    // A menu's title carries its mnemonic; the reader hears the word.
    mmFile->setAccessibleName(QStringLiteral("File"));
    miNew = add(mmFile, "miNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), commands.newGame);
    mmFile->addSeparator();
    miPause = add(mmFile, "miPause", QStringLiteral("&Pause"), QKeySequence(Qt::CTRL | Qt::Key_P), commands.pause);
    miPause->setCheckable(true);
    // Stays off until update() finds a game that may be paused.
    miPause->setEnabled(false);
    mmFile->addSeparator();
    add(mmFile, "miHelp", QStringLiteral("&Help"), QKeySequence(Qt::CTRL | Qt::Key_H), commands.help);
    mmFile->addSeparator();
    add(mmFile, "miExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), commands.exit);

    QMenu* mmOption = bar.addMenu(QStringLiteral("&Options"));
    mmOption->setObjectName(QStringLiteral("mmOption"));
    mmOption->setAccessibleName(QStringLiteral("Options"));
    miSound = add(mmOption, "miSound", QStringLiteral("&Sound"), QKeySequence(Qt::CTRL | Qt::Key_S), commands.sound);
    miSound->setCheckable(true);
    mmOption->addSeparator();
    miPreferences = add(mmOption, "miPreferences", QStringLiteral("&Preferences..."), QKeySequence(), commands.preferences);
    mmOption->addSeparator();
    add(mmOption, "miShowHi", QStringLiteral("Show &Hi Scores"), QKeySequence(), commands.showScores);
    miEraseHi = add(mmOption, "miEraseHi", QStringLiteral("&Erase Hi Scores"), QKeySequence(), commands.eraseScores);
    mmOption->addSeparator();
    add(mmOption, "miAbout", QStringLiteral("&About Gravitix..."), QKeySequence(), commands.about);
    mmOption->addSeparator();
    // Their keys are the window's own, which it handles wherever the focus is
    // in it; the menu only names them.
    add(mmOption, "miSettings", QStringLiteral("Se&ttings...\t") + keptKeyName(KeptFor::settings), {}, commands.settings);
    // Text after the tab is shown in the shortcut column, though the action itself has no
    // shortcut.
    add(mmOption, "miGames", QStringLiteral("Your &Games...\t") + keptKeyName(KeptFor::games), {}, commands.games);
}

// Turning an item off also stops its shortcut, so Ctrl+N does nothing during a replay. Setting a
// check mark here does not emit triggered, so no command runs from an update.
void MainMenus::update(const Snapshot& shown, bool playing)
{
    miNew->setEnabled(playing);
    miPause->setEnabled(playing && shown.pauseEnabled);
    // In a replay the mark is cleared even if the snapshot says paused.
    miPause->setChecked(playing && shown.pauseChecked);
    miSound->setChecked(shown.soundChecked);
    miPreferences->setEnabled(playing);
    miEraseHi->setEnabled(playing);
}

} // namespace gravitix
