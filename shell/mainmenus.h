#pragma once

#include <functional>

class QAction;
class QMenuBar;

namespace gravitix {

struct Snapshot;

// The main window's menus: File (New, Pause, Help, Exit) and Options (Sound,
// Preferences, the high-score table's two items, About, and after them the
// game's own Settings and Your Games, on the keys the program keeps for them),
// each item doing what the window gives it.
class MainMenus {
public:
    struct Commands {
        std::function<void()> newGame, pause, help, exit, sound, preferences, showScores, eraseScores, about, settings, games;
    };
    MainMenus(QMenuBar& bar, const Commands& commands);

    // The items as the game stands; during a replay, whose game is not the
    // player's, what would change it is off.
    void update(const Snapshot& shown, bool playing);

private:
    QAction* miNew = nullptr;
    QAction* miPause = nullptr;
    QAction* miSound = nullptr;
    QAction* miPreferences = nullptr;
    QAction* miEraseHi = nullptr;
};

} // namespace gravitix
