#pragma once

#include "engine/engine.h"
#include "screen/screen.h"
#include "session/controls.h"
#include "session/tape.h"
#include "view/tileset.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <cstdint>
#include <optional>

class QLabel;

namespace gravitix {

class BoardView;
class Fabout;
class FPreferences;
class FSettings;
class FrmHelp;
class FrmGames;
class FrmHisc;
class Session;
class MainMenus;
class PreviewPanel;
class ReaderVoice;
class StatsPanel;

// The window the game is played in: board, previews, statistics, score and
// status, the menus, the keys and the game timer. It owns the game, is the
// engine's screen and paints whatever the screen holds; what lies around the
// game (files, scores, sound, recordings) it leaves to the session: every event
// it receives goes to the tape, which records and plays it.
class FrmGravitix : public QMainWindow, private Screen {
    Q_OBJECT

public:
    explicit FrmGravitix(Session& session, QWidget* parent = nullptr);
    ~FrmGravitix() override;

    // The game's start, run while the welcome window is built: the game gets the
    // preferences the session read, and the panels follow them.
    void startUp();

    // The game of a recording that was cut short, paused where it stopped; an
    // empty text, or why it cannot be resumed.
    std::string resumeGame(const Reel& reel);
    // A practice game from the start of a recording: its replay taken over at once.
    void startPractice(Reel reel);
    // Shows a recording at its recorded pace: Space holds and goes on, Right
    // skips to the next piece, + and - change the pace, Home starts again and
    // Escape ends. Nothing is recorded or saved meanwhile.
    void startReplay(Reel reel);

    // The replay, played by its caller event by event, and what the window
    // shows meanwhile: for a replay written as an animated picture.
    bool playReplayEvent() { return tape.playReplayEvent(); }
    double replayTime() const { return tape.replayTime(); }
    const std::string& replayProblem() const { return tape.replayProblem(); }
    QImage clientPicture();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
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

    // Holds the game, or the replay, while a modal window or question is up.
    class Hold;
    void replayKey(int key);
    // What the menus offer during a replay, which is only watched.
    void replayChanged();

    void playCue(std::int16_t cue) override;
    void recordHighScore() override;
    // Sound is off at every start, so the sound output is asked for only when the
    // player first switches it on.
    void toggleSound() override;


    // The menu commands.
    void askNewGame();
    void switchPause();
    void showHelp();
    void askExit();
    void switchSound();
    void showPreferences();
    // The game's own settings, on F2, which the design leaves free on every layout.
    void showSettings();
    // The settings in effect in this window.
    void applySettings();
    // Whether the player's keys and pads reach the game: the window is
    // active, no modal window is over it and no replay is on show.
    bool openForInput() const;
    void showHighScores();
    void askEraseHighScores();
    void showAbout();
    // The games window, by F3: the recorded games, to watch, take over, export or delete.
    void showGames();
    // A failed save is told once; what was saved stays in memory all the same.
    void tellIfNotSaved(bool saved);
    // Asks whether to quit while a game runs, holding it; true to end the program.
    bool confirmQuit();
    void endProgram();

    // Tests reach the game through it.
    friend class WindowProbe;

    Session& session;
    // Before the engine, which draws from it; every event reaches the engine through it.
    Tape tape{session, engine, *this};
    // The window shows what it decides.
    Engine engine{*this, tape.draws()};
    // The keys and pads, turned into the game's keys for the tape.
    Controls controls{session, tape, engine, *this, [this] { return openForInput(); }};
    TileSet tiles;
    QTimer Timer1;
    BoardView* board = nullptr;
    std::array<PreviewPanel*, 2> previewPanels{};
    StatsPanel* Image1 = nullptr;
    QLabel* LScore = nullptr;
    QLabel* LStatus = nullptr;
    std::unique_ptr<MainMenus> menus;
    QPointer<Fabout> about;
    QPointer<FPreferences> preferencesWindow;
    QPointer<FSettings> settingsWindow;
    QPointer<FrmHisc> hiScoresWindow;
    QPointer<FrmGames> gamesWindow;
    QPointer<FrmHelp> help;
    // The help page on show; it outlives the help windows, so a page is shown where it was left.
    std::int16_t helpPage = 1;
    bool ending = false;
    // What a screen reader hears of the game.
    ReaderVoice* voice = nullptr;
    // The client area and the menu bar; any other size is undone at once.
    QSize heldSize;
};

} // namespace gravitix
