#pragma once

#include "engine/catalogue.h"
#include "engine/container.h"
#include "engine/preferences.h"
#include "engine/types.h"

#include <array>
#include <cstdint>

namespace gravitix {

class Hooks;
class Random;

struct QueuedPiece {
    PieceKind kind = 0;
    std::int16_t special = 0;
    friend bool operator==(const QueuedPiece&, const QueuedPiece&) = default;
};

// The two pieces waiting after the active one.
struct NextQueue {
    QueuedPiece first;
    QueuedPiece second;
};

// One placement of the falling piece: cells 1 to cellCount (entry 0 unused).
struct PiecePosition {
    std::array<Cell, 6> cells{};
    HalfPoint pivot;
    HalfPoint flipPoint;
};

struct ActivePiece {
    PieceKind kind = 0;
    std::int16_t special = 0;
    std::int16_t cellCount = 0;
    PiecePosition shown;
    PiecePosition candidate;
};

enum class Move {
    shiftLeft,
    shiftRight,
    zoomLeft,
    zoomRight,
    rotateCCW,
    rotateCW,
    flipHorizontal,
    flipVertical,
};

// Display rows waiting for removal, places 1 to count.
struct RowQueue {
    std::int16_t count = 0;
    std::array<std::int16_t, 36> rows{};
    void add(std::int16_t row) { rows[++count] = row; }
    std::int16_t last() const { return rows[count]; }
};

inline constexpr std::array<std::int16_t, 6> scoreTable = {0, 0, 0, 1, 2, 5};

// The whole game state and every game rule. Drawing, sound and the window's
// controls go through hooks; random draws through random.
class Engine {
    // First, so that the container can take them as it is built.
    Hooks& hooks;
    Random& random;

public:
    Engine(Hooks& hooks, Random& random);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Preferences currentPrefs;
    Preferences savedPrefs;
    Preferences dialogPrefs;
    Preferences defaultPrefs;
    // Cumulative shares of Mono, Di, Tri and Penta in places 1-4; Tetra takes the rest.
    std::array<float, 5> sizeThresholds{};

    NextQueue nextQueue;
    // 0 the total, 1-29 the kinds, 30 bombs, 31 weights, 32 water bags.
    std::array<std::int16_t, 33> pieceStats{};

    ActivePiece piece;
    Container container{hooks, piece.special};

    std::int16_t gameRunning = 0;
    std::int16_t paused = 0;
    std::int16_t soundOn = 0;
    std::int16_t animPhase = 0;
    std::int16_t hardDropping = 0;
    std::int32_t score = 0;
    std::int16_t scoreMultiplier = 2;
    std::int16_t speedDelay = 40;
    std::int16_t piecesSinceStep = 0;
    std::int16_t piecesPerStep = 10;
    int savedInterval = 0;
    RowQueue rowsToRemove;
    std::int16_t landedPhase = 0;
    std::int16_t weightRow = 0;
    std::int16_t waterDirection = 1;

    // Dealing and the game cycle.
    void deriveThresholds();
    void dealNext();
    void newGame();
    void spawnPiece();
    void tick();

    // Movement of the falling piece.
    bool fits() const;
    void commitMove();
    void tryMove(Move move);

    // One key press on the main window, by virtual-key code.
    void onKeyDown(int keyCode);

private:
    float draw();
    int drawBelow(int n);
    void layInitialBlocks();
    void setFallInterval();
    int fromSpeedDelay(int milliseconds) const;
    void fallStep();
    void lockPiece();
    void settleStep();
    void endRowRemovalPause();
    void squareDestroyed(int row);
    void candidateFor(Move move);

    void bombLanding();
    void bombClearingStep();
    void weightLanding();
    void weightSinkingStep();
    void weightLastStep();
    void waterBagLanding();
    void waterStep(int column, int row);
    bool isFree(int column, int row) const;
    void pourIfFree(int column, int row);
    void forEachBlastCell(auto&& action);
};

// Holds the game still while a modal window or question is up: remembers
// paused, sets it, and puts the remembered value back when it ends.
class HeldGame {
public:
    explicit HeldGame(Engine& engine) : engine(engine), saved(engine.paused) { engine.paused = 1; }
    ~HeldGame() { engine.paused = saved; }
    HeldGame(const HeldGame&) = delete;
    HeldGame& operator=(const HeldGame&) = delete;

private:
    Engine& engine;
    std::int16_t saved;
};

} // namespace gravitix
