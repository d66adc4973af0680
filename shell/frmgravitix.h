#pragma once

#include "engine/engine.h"
#include "engine/random.h"
#include "screen/screen.h"
#include "view/tileset.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <cstdint>

class QAction;
class QLabel;

namespace gravitix {

class BoardView;
class Fabout;
class FPreferences;
class FrmHelp;
class FrmHisc;
class Session;
class PreviewPanel;
class StatsPanel;

// The window the game is played in: board, previews, statistics, score and
// status, the menus, the keys and the game timer. It owns the game, is the
// engine's screen and paints whatever the screen holds; what lies around the
// game (files, scores, sound) it leaves to the session.
class FrmGravitix : public QMainWindow, private Screen {
    Q_OBJECT

public:
    explicit FrmGravitix(Session& session, QWidget* parent = nullptr);
    ~FrmGravitix() override;

    // The game's start, run while the welcome window is built: the game gets the
    // preferences the session read, and the panels follow them.
    void startUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Screen notifications.
    void gridChanged(int cell) override;
    void previewChanged(int cell) override;
    void countChanged(int box) override;
    void panelsChanged() override;
    void labelsChanged() override;
    void menusChanged() override;
    void timerChanged() override;

    void playCue(std::int16_t cue) override;
    void recordHighScore() override;
    // Sound is off at every start, so the sound output is asked for only when the
    // player first switches it on.
    void toggleSound() override;

    void createMenus();
    // The menu commands.
    void askNewGame();
    void switchPause();
    void showHelp();
    void askExit();
    void switchSound();
    void showPreferences();
    void showHighScores();
    void askEraseHighScores();
    void showAbout();
    // A failed save is told once; what was saved stays in memory all the same.
    void tellIfNotSaved(bool saved);
    // Asks whether to quit while a game runs, holding it; true to end the program.
    bool confirmQuit();
    void endProgram();

    // Tests reach the game through it.
    friend class WindowProbe;

    Session& session;
    // Before the engine, which draws from it.
    TimeSeededRandom random;
    // The menus and keys drive it; the window shows what it decides.
    Engine engine{*this, random};
    TileSet tiles;
    QTimer Timer1;
    BoardView* board = nullptr;
    std::array<PreviewPanel*, 2> previewPanels{};
    StatsPanel* Image1 = nullptr;
    QLabel* LScore = nullptr;
    QLabel* LStatus = nullptr;
    QAction* miPause = nullptr;
    QAction* miSound = nullptr;
    QPointer<Fabout> about;
    QPointer<FPreferences> preferencesWindow;
    QPointer<FrmHisc> hiScoresWindow;
    QPointer<FrmHelp> help;
    // The help page on show; it outlives the help windows, so a page is shown where it was left.
    std::int16_t helpPage = 1;
    bool ending = false;
    // The client area and the menu bar; any other size is undone at once.
    QSize heldSize;
};

} // namespace gravitix
