#pragma once

#include "engine/catalogue.h"
#include "engine/container.h"
#include "engine/landing.h"
#include "engine/preferences.h"
#include "engine/types.h"

#include <array>
#include <cstdint>
#include <optional>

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

// What the tick is doing: falling, one of the special blocks' animations, or the
// pause while removed rows are still shown.
enum class AnimPhase : std::int16_t {
    fall = 0,
    bombBlast = 1,
    weightSinking = 2,
    weightAtBottom = 3,
    rowRemovalPause = 4,
};

// The whole game state, under the game's own names. Only the engine writes it;
// everyone else reads it through Engine::state().
struct GameState {
    explicit GameState(Hooks& hooks) : container{hooks, piece.special} {}
    GameState(const GameState&) = delete;
    // A state kept aside takes every value; its container keeps its own hooks.
    GameState& operator=(const GameState&) = default;

    // The choices in effect, and the built-in ones. The copies as saved in the file
    // and as edited in the preferences dialog belong to the shell.
    Preferences currentPrefs;
    Preferences defaultPrefs;
    // Cumulative shares of Mono, Di, Tri and Penta in places 1-4; Tetra takes the rest.
    std::array<float, 5> sizeThresholds{};

    NextQueue nextQueue;
    // 0 the total, 1-29 the kinds, 30 bombs, 31 weights, 32 water bags.
    std::array<std::int16_t, 33> pieceStats{};

    ActivePiece piece;
    // After the piece, whose special value it reads.
    Container container;

    std::int16_t gameRunning = 0;
    std::int16_t paused = 0;
    std::int16_t soundOn = 0;
    AnimPhase animPhase = AnimPhase::fall;
    std::int16_t hardDropping = 0;
    std::int32_t score = 0;
    std::int16_t scoreMultiplier = 2;
    std::int16_t speedDelay = 40;
    std::int16_t piecesSinceStep = 0;
    std::int16_t piecesPerStep = 10;
    // Timer1's interval as last set, and the one to put back after an animation.
    int timer1Interval = 0;
    int savedInterval = 0;
    RowQueue rowsToRemove;
    std::int16_t landedPhase = 0;
    std::int16_t weightRow = 0;
    std::int16_t waterDirection = 1;
};

// Every game rule, and the only writer of the game state. Drawing, sound and the
// window's controls go through hooks; random draws through random.
class Engine {
public:
    Engine(Hooks& hooks, Random& random);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const GameState& state() const { return s; }
    // Where the falling piece would come to rest if dropped now, and what its
    // landing would change, a water bag spreading first towards waterSide. Asks
    // nothing of the random source and changes nothing.
    std::optional<Landing> landing(int waterSide) const { return landingOf(s, waterSide); }

    // The engine's part of the program's start: the constant speed step, the default
    // preferences, the ones read from the file (the defaults when it could not be
    // read) in effect, and the dealing thresholds.
    void startUp(const std::optional<Preferences>& fromFile);
    // Back to the state before start-up, as the engine was made: no game, no
    // container, nothing dealt; a replay shown again from its start begins here.
    void reset();
    // The game exactly as it stood when `saved` was taken from another engine's
    // state(): a replay seeks with it. No hook is called; the screen is set
    // back by its owner.
    void restore(const GameState& saved);
    // The preferences dialog accepted: these are in effect from now on.
    void applyPreferences(const Preferences& prefs);

    void newGame();
    // One event of Timer1.
    void tick();
    // One key press on the main window, by virtual-key code.
    void onKeyDown(int keyCode);
    // The player's pause (no effect while no game runs) and sound switch.
    void togglePause();
    void toggleSound();

private:
    friend class HeldGame;
    // Tests set up positions through this one door.
    friend class EngineProbe;

    // Dealing and the game cycle.
    void deriveThresholds();
    void dealNext();
    void spawnPiece();
    void showScore();

    // Movement of the falling piece.
    bool fits() const;
    void commitMove();
    void tryMove(Move move);

    float draw();
    int drawBelow(int n);
    void layInitialBlocks();
    void setTimer1Interval(int milliseconds);
    void setFallInterval();
    int fromSpeedDelay(int milliseconds) const;
    // An animation or the row-removal pause runs on its own interval; its end puts the fall's back.
    void beginAnimation(AnimPhase phase, int interval);
    void endAnimation();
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
    void forEachBlastCell(auto&& action);

    std::int16_t holdGame();
    void releaseGame(std::int16_t heldPaused);

    Hooks& hooks;
    Random& random;
    GameState s;
};

// Holds the game still while a modal window or question is up: remembers
// paused, sets it, and puts the remembered value back when it ends. Neither the
// pause mark nor the status changes on the way.
class HeldGame {
public:
    explicit HeldGame(Engine& engine) : engine(engine), heldPaused(engine.holdGame()) {}
    // A hold already in effect in a restored state, which had `paused` at this before it.
    HeldGame(Engine& engine, std::int16_t pausedBefore) : engine(engine), heldPaused(pausedBefore) {}
    std::int16_t pausedBefore() const { return heldPaused; }
    ~HeldGame() { engine.releaseGame(heldPaused); }
    HeldGame(const HeldGame&) = delete;
    HeldGame& operator=(const HeldGame&) = delete;

private:
    Engine& engine;
    std::int16_t heldPaused;
};

} // namespace gravitix
