#pragma once

#include "engine/engine.h"
#include "engine/random.h"
#include "prefs/prefsfile.h"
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
class PreviewPanel;
class Audio;
class StatsPanel;

// The window the game is played in: board, previews, statistics, score and
// status, the menus, the keys and the game timer. It is the engine's screen
// and paints whatever the screen holds.
class FrmGravitix : public QMainWindow, private Screen {
    Q_OBJECT

public:
    explicit FrmGravitix(QWidget* parent = nullptr);
    ~FrmGravitix() override;

    // The program's start, run while the welcome window is built: the sound
    // output and the folders are looked up once, the game gets its preferences.
    void startUp();

    // What the board, previews, statistics, labels and menus show.
    const Snapshot& screen() const { return view(); }

    const QString& soundDir() const { return soundFolder; }
    const QString& dataDir() const { return dataFolder; }
    const QString& lastPlayerName() const { return playerName; }
    // The saved preferences and the high-score table, as last read or saved.
    const PrefsFile& preferencesFile() const { return prefsFile; }

    // The hooks the engine calls; tests call them directly too.
    Hooks& hooks() { return *this; }

private:
    // Before the engine, which draws from it.
    TimeSeededRandom random;

public:
    // The menus and keys drive it; the window shows what it decides.
    Engine engine{*this, random};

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
    void toggleSound() override;
    // Asks once whether the system has a sound output, loading the speaker. Sound
    // is off at every start, so this waits until the player first switches it on:
    // the sound libraries neither slow the start nor take memory in a silent game.
    void findSoundOutput();

    void createMenus();
    void miNew_Click();
    void miExit_Click();
    void miHelp_Click();
    void miAbout_Click();
    void miPreferences_Click();
    void miEraseHi_Click();
    void showHighScores();
    // Writes the whole file; a failure is told once and changes nothing in memory.
    void savePreferencesFile();
    // Asks whether to quit while a game runs, holding it; true to end the program.
    bool confirmQuit();
    void endProgram();

    TileSet tiles;
    QTimer Timer1;
    BoardView* board = nullptr;
    std::array<PreviewPanel*, 2> previewPanels{};
    StatsPanel* Image1 = nullptr;
    QLabel* LScore = nullptr;
    QLabel* LStatus = nullptr;
    QAction* miNew = nullptr;
    QAction* miPause = nullptr;
    QAction* miHelp = nullptr;
    QAction* miExit = nullptr;
    QAction* miSound = nullptr;
    QAction* miAbout = nullptr;
    std::unique_ptr<Audio> audio;
    bool soundOutputAsked = false;
    QPointer<Fabout> about;
    QPointer<FPreferences> preferencesWindow;
    QPointer<FrmHisc> hiScoresWindow;
    QPointer<FrmHelp> help;
    // The help page on show; it outlives the help windows, so a page is shown where it was left.
    std::int16_t helpPage = 1;
    bool ending = false;
    // The client area and the menu bar; any other size is undone at once.
    QSize heldSize;

    std::int16_t wavePresent = 0;
    QString soundFolder;
    QString dataFolder;
    QString playerName;
    PrefsFile prefsFile = defaultPrefsFile();
};

} // namespace gravitix
