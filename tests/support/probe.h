#pragma once

#include "engine/catalogue.h"
#include "engine/engine.h"

#include <cstdint>

namespace gravitix {

// The one door through which tests reach inside an engine: its single steps,
// and the state a test sets a position up in. Nothing but tests uses it.
class EngineProbe {
public:
    explicit EngineProbe(Engine& engine) : engine(engine) {}

    // Steps that the engine otherwise takes only inside its own operations.
    void deriveThresholds() { engine.deriveThresholds(); }
    void dealNext() { engine.dealNext(); }
    void spawnPiece() { engine.spawnPiece(); }
    bool fits() const { return engine.fits(); }
    void tryMove(Move move) { engine.tryMove(move); }

    // A game in progress on an empty container of this size, at this speed, its
    // timer running at the fall interval; nothing is drawn.
    void startGame(int size, int speedDelay)
    {
        GameState& s = engine.s;
        s.container.resetContainer(i16(size));
        s.gameRunning = -1;
        s.speedDelay = i16(speedDelay);
        s.scoreMultiplier = i16(10 - roundHalfEven(speedDelay, 5));
        s.timer1Interval = speedDelay * 17;
    }

    // Shows a piece of this kind at its entering place moved by (dc, dr); draws nothing.
    void place(PieceKind kind, std::int16_t special = 0, int dc = 0, int dr = 0)
    {
        ActivePiece& p = engine.s.piece;
        p.kind = kind;
        p.special = special;
        p.cellCount = cellCount(kind);
        p.shown = spawnPosition(kind).moved(dc, dr);
    }

    Container& container() { return engine.s.container; }
    ActivePiece& piece() { return engine.s.piece; }

    // One slot of the preferences in effect, as if the dialog had set it; nothing is redrawn.
    void setPreference(int slot, std::int16_t value) { engine.s.currentPrefs[slot] = value; }
    void setScore(std::int32_t score) { engine.s.score = score; }
    void setGameRunning(std::int16_t running) { engine.s.gameRunning = running; }
    void setPaused(std::int16_t paused) { engine.s.paused = paused; }
    void setAnimPhase(AnimPhase phase) { engine.s.animPhase = phase; }
    void setHardDropping(std::int16_t dropping) { engine.s.hardDropping = dropping; }
    void setPieceStats(std::int16_t each) { engine.s.pieceStats.fill(each); }
    void setNextQueue(const NextQueue& queue) { engine.s.nextQueue = queue; }
    void setPiecesPerStep(std::int16_t pieces) { engine.s.piecesPerStep = pieces; }
    // The interval Timer1 runs at, which an animation saves and puts back.
    void setTimer1Interval(int milliseconds) { engine.s.timer1Interval = milliseconds; }

private:
    Engine& engine;
};

} // namespace gravitix
