#pragma once

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "view/tileset.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

class QAction;
class QLabel;

namespace gravitix {

class BoardView;
class Fabout;
class PreviewPanel;
class StatsPanel;

// The window the game is played in: board, previews, statistics, score and
// status, the menus, the keys and the game timer. It is the engine's screen
// and paints whatever the screen holds.
class FrmGravitix : public QMainWindow, private Screen {
    Q_OBJECT

public:
    explicit FrmGravitix(QWidget* parent = nullptr);
    ~FrmGravitix() override;

    // What the board, previews, statistics, labels and menus show.
    const Screen& screen() const { return *this; }
    Screen& screen() { return *this; }

    // Fixed by the start-up sequence.
    std::int16_t waveDevicePresent = 0;
    QString soundDir;
    QString dataDir;
    QString lastPlayerName;

private:
    // Before the engine, which draws from it.
    TimeSeededRandom random;

public:
    Engine engine{*this, random};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Screen notifications.
    void gridChanged(int cell) override;
    void previewChanged(int cell) override;
    void countChanged(int box) override;
    void panelsChanged() override;
    void labelsChanged() override;
    void menusChanged() override;
    void timerChanged() override;

    // Hooks that belong to later work.
    void playCue(std::int16_t cue) override;
    void recordHighScore() override;

    void createMenus();
    void miNew_Click();
    void miExit_Click();
    void miAbout_Click();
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
    QAction* miExit = nullptr;
    QAction* miSound = nullptr;
    QAction* miAbout = nullptr;
    QPointer<Fabout> about;
    bool ending = false;
};

} // namespace gravitix
