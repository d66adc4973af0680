#pragma once

#include "engine/engine.h"
#include "engine/random.h"
#include "screen/screen.h"
#include "tools/sim/script_player.h"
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
class Replay;
class StatsPanel;

// The window's draws: the game's own generator, reseeded from the time of day or
// from a recorded seed at every new game; while a recording is played, the
// script's draws, and after a resumed game's recording, its generator until the
// next new game.
class WindowDraws final : public Random {
public:
    float draw() override { return fromScript ? script.draw() : game.draw(); }
    void reseed() override;

    TimeSeededRandom game;
    ScriptDraws script;
    bool fromScript = false;
    bool replaying = false;
};

// The window the game is played in: board, previews, statistics, score and
// status, the menus, the keys and the game timer. It owns the game, is the
// engine's screen and paints whatever the screen holds; what lies around the
// game (files, scores, sound) it leaves to the session.
class FrmGravitix : public QMainWindow, private Screen, private ScriptShell {
    Q_OBJECT

public:
    explicit FrmGravitix(Session& session, QWidget* parent = nullptr);
    ~FrmGravitix() override;

    // The game's start, run while the welcome window is built: the game gets the
    // preferences the session read, and the panels follow them.
    void startUp();

    // The game of a recording that was cut short, played up to its end and
    // paused there; play goes on being recorded in the same file. An empty text,
    // or why it cannot be resumed.
    std::string resumeGame(const QString& file, const std::vector<ScriptLine>& lines);
    // Shows a recording, or any script, at its recorded pace: Space holds and
    // goes on, Right skips to the next piece, + and - change the pace, Home starts
    // again and Escape ends. Nothing is recorded or saved meanwhile.
    void startReplay(std::vector<ScriptLine> lines);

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

    // What a script reaches of the window.
    bool timer1Enabled() const override { return snapshot().timerEnabled; }
    bool pauseEnabled() const override { return snapshot().pauseEnabled; }
    void queueDraws(const std::vector<float>& draws) override;
    void seedDraws(std::uint32_t seed) override;

    // Every event that reaches the game comes through here: it is recorded, then
    // played, and the recording reaches the disk with every piece dealt.
    void input(const ScriptLine& event);
    // A new game, recorded from its first line.
    void startGame();
    // Holds the game while a modal window or question is up.
    class Hold;
    void replayKey(int key);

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
    WindowDraws draws;
    // The menus and keys drive it; the window shows what it decides.
    Engine engine{*this, draws};
    ScriptPlayer player{engine, *this};
    // Modal windows up at once; only the outermost holds the game.
    int holds = 0;
    std::unique_ptr<Replay> replay;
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
