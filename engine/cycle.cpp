/*
 * Runs the game from start-up to game over, driven by timer events. tick() picks the step for
 * animPhase; a falling piece moves down until it no longer fits, then it lands, settleStep()
 * removes the queued rows, and spawnPiece() brings in the next piece, at once or after a pause.
 * Preferences become thresholds once, in deriveThresholds(), and dealNext() compares its random
 * draws with them.
 */
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/random.h"

#include <memory>
#include <utility>

namespace gravitix {

namespace {

// Int(r x n): the single-precision product, truncated.
int truncatedProduct(float r, int n) { return static_cast<int>(r * static_cast<float>(n)); }

// A shorter delay scores more: speedDelay 40 gives 10 - 8 = 2, and 0 gives 10.
std::int16_t multiplierFor(int speedDelay) { return i16(10 - roundHalfEven(speedDelay, 5)); }

} // namespace

Engine::Engine(Hooks& hooks, Random& random) : hooks(hooks), random(random), s(hooks) {}

void Engine::startUp(const std::optional<Preferences>& fromFile)
{
    s.piecesPerStep = 10;
    s.defaultPrefs = defaultPreferences();
    s.currentPrefs = fromFile.value_or(s.defaultPrefs);
    deriveThresholds();
}

// The container holds a reference to piece.special of the same state, so the state is destroyed
// and built again in place, which binds that reference anew. The random source lies outside it and
// keeps its position.
void Engine::reset()
{
    std::destroy_at(&s);
    std::construct_at(&s, hooks);
}

// The container's assignment leaves its references alone, so it goes on reading this engine's
// piece.special and not the one in saved.
void Engine::restore(const GameState& saved) { s = saved; }

// The two pieces already waiting stay as dealt; new shares count from the next draw. Container
// size, start speed and initial blocks are read by newGame(), so this call does not alter them in
// a running game.
void Engine::applyPreferences(const Preferences& prefs)
{
    s.currentPrefs = prefs;
    deriveThresholds();
}

void Engine::togglePause()
{
    if (s.gameRunning == 0)
        return;
    s.paused = i16(1 - s.paused);
    hooks.togglePause();
}

void Engine::toggleSound()
{
    s.soundOn = i16(1 - s.soundOn);
    hooks.toggleSound();
}

// Holds may nest: the inner one remembers 1 and the outer one the player's value, so they must be
// released in reverse order.
std::int16_t Engine::holdGame()
{
    const std::int16_t heldPaused = s.paused;
    s.paused = 1;
    return heldPaused;
}

void Engine::releaseGame(std::int16_t heldPaused) { s.paused = heldPaused; }

// A negative score, left by a bomb or a weight, is shown and kept as 0.
void Engine::showScore()
{
    if (s.score < 0)
        s.score = 0;
    hooks.showScore();
}

float Engine::draw() { return random.draw(); }

int Engine::drawBelow(int n) { return truncatedProduct(draw(), n); }

// An interval worked out from speedDelay; 0 would stop the timer, so it becomes 10.
int Engine::fromSpeedDelay(int milliseconds) const { return s.speedDelay == 0 ? 10 : milliseconds; }

void Engine::setTimer1Interval(int milliseconds)
{
    s.timer1Interval = milliseconds;
    hooks.setTimer1Interval(milliseconds);
}

void Engine::setFallInterval() { setTimer1Interval(fromSpeedDelay(s.speedDelay * 17)); }

// Must not begin while another animation runs: savedInterval would take that animation's interval,
// and the fall's would be lost.
void Engine::beginAnimation(AnimPhase phase, int interval)
{
    s.animPhase = phase;
    s.savedInterval = s.timer1Interval;
    setTimer1Interval(interval);
}

void Engine::endAnimation()
{
    s.animPhase = AnimPhase::fall;
    setTimer1Interval(s.savedInterval);
}

void Engine::deriveThresholds()
{
    const Preferences& p = s.currentPrefs;
    int total = p[slot::mono] + p[slot::di] + 2 * p[slot::tri] + 7 * p[slot::tetra] + 10 * p[slot::penta];
    if (total == 0)
        total = 1;
    const auto t = static_cast<float>(total);
    // Every quotient and every sum is rounded to single precision on its own.
    s.sizeThresholds[1] = static_cast<float>(p[slot::mono]) / t;
    s.sizeThresholds[2] = s.sizeThresholds[1] + static_cast<float>(p[slot::di]) / t;
    s.sizeThresholds[3] = s.sizeThresholds[2] + static_cast<float>(2 * p[slot::tri]) / t;
    s.sizeThresholds[4] = s.sizeThresholds[3] + static_cast<float>(10 * p[slot::penta]) / t;
    hooks.updatePanels();
}

// A piece drawn here becomes the active one two calls later, after passing through second and
// first.
void Engine::dealNext()
{
    s.piece.kind = s.nextQueue.first.kind;
    s.piece.special = s.nextQueue.first.special;
    s.nextQueue.first = s.nextQueue.second;

    QueuedPiece next;
    for (;;) {
        const float r = draw();
        const float chance = 0.1f + 0.1f * static_cast<float>(s.currentPrefs[slot::specialsOften]);
        if (r < chance) {
            const auto which = i16(drawBelow(3) + 1);
            // A disabled special hands its turn back to the whole draw.
            if (s.currentPrefs[slot::penta + which] == 0)
                continue;
            // which is 1 to 3 and also picks the preference after slot::penta. A weight takes kind
            // 1, 2 or 3, a single row of that many squares; the other specials are one square.
            next.special = which;
            next.kind = which == special::weight ? i16(drawBelow(3) + 1) : PieceKind{1};
            break;
        }
        next.special = special::none;
        const float size = draw();
        // A class of several kinds draws once more for the kind within it.
        auto kindOf = [&](SizeClass sizeClass) {
            const KindRange kinds = kindsOf(sizeClass);
            return kinds.first == kinds.last ? kinds.first : i16(kinds.first + drawBelow(kinds.last - kinds.first + 1));
        };
        // Tested from the top down because the thresholds are cumulative. With equal preferences a
        // draw of 0.5 lies between 0.190 and 0.667 and gives Penta.
        if (size > s.sizeThresholds[4])
            next.kind = kindOf(SizeClass::Tetra);
        else if (size > s.sizeThresholds[3])
            next.kind = kindOf(SizeClass::Penta);
        else if (size > s.sizeThresholds[2])
            next.kind = kindOf(SizeClass::Tri);
        else if (size > s.sizeThresholds[1])
            next.kind = kindOf(SizeClass::Di);
        else
            next.kind = kindOf(SizeClass::Mono);
        break;
    }
    s.nextQueue.second = next;
}

void Engine::newGame()
{
    random.reseed();
    s.piece.special = special::none;
    s.piecesSinceStep = 0;
    s.gameRunning = -1;
    s.paused = 0;
    s.animPhase = AnimPhase::fall;
    hooks.setPauseChecked(false);
    hooks.setStatus("");
    hooks.setPauseEnabled(true);

    s.pieceStats.fill(0);
    for (int i = 1; i <= 32; ++i)
        hooks.drawStatsCount(i16(i));

    // Start speed 0 gives a delay of 40, multiplier 2 and a fall interval of 680; start speed 3
    // gives 10, 8 and 170.
    s.speedDelay = i16(40 - 10 * s.currentPrefs[slot::startSpeed]);
    s.scoreMultiplier = multiplierFor(s.speedDelay);
    s.score = 0;

    s.container.resetContainer(s.currentPrefs[slot::containerSize]);
    hooks.drawFrame();
    layInitialBlocks();

    s.piece.shown.cells.fill({});
    s.piece.candidate.cells.fill({});
    // Both places are dealt afresh, so nothing of an earlier game reaches this one.
    dealNext();
    // The queue now holds two new pieces. The call within spawnPiece() makes the first of them
    // active, overwriting whatever these two calls moved into piece.
    dealNext();

    setTimer1Interval(s.speedDelay * 17);
    hooks.setTimer1Enabled(true);
    spawnPiece();
}

// Works on the lowest rows only: size 1 with initialBlocks 1 gives 1 * (1 + 5) = 6 rows, 15 to 20.
void Engine::layInitialBlocks()
{
    const int w = s.container.containerWidth;
    const int h = s.container.containerHeight;
    const int n = s.currentPrefs[slot::initialBlocks] * (s.currentPrefs[slot::containerSize] + 5);
    for (int i = h - n + 1; i <= h; ++i) {
        const auto row = i16(i);
        std::int16_t& fill = s.container.fillOf(i);
        for (int j = 1; j <= w; ++j) {
            if (draw() > 0.5f) {
                const auto code = i16(drawBelow(12) + 1);
                s.container.cellAt(j, i) = code;
                fill += 1;
                hooks.paintCell(i16(j), row, code);
            }
        }
        // No initial row is full or empty.
        if (fill == w) {
            // lockPiece() notices a full row only when it adds a square there, which a row without
            // a free cell never allows, so one random cell is emptied.
            fill = i16(w - 1);
            const int j = drawBelow(w) + 1;
            s.container.cellAt(j, i) = emptyCode;
            hooks.clearCell(i16(j), row);
        } else if (fill == 0) {
            fill = 1;
            const int j = drawBelow(w) + 1;
            const auto code = i16(drawBelow(12) + 1);
            s.container.cellAt(j, i) = code;
            hooks.paintCell(i16(j), row, code);
        }
    }
}

// With piecesPerStep 10 the count first exceeds it on the 11th piece, so speedDelay drops by 1
// every eleven pieces until it reaches 0. The interval is set after that step, so the new piece
// already falls at the new speed.
void Engine::spawnPiece()
{
    showScore();
    s.piecesSinceStep += 1;
    if (s.piecesSinceStep > s.piecesPerStep) {
        s.piecesSinceStep = 0;
        if (s.speedDelay > 0)
            s.speedDelay -= 1;
        s.scoreMultiplier = multiplierFor(s.speedDelay);
    }
    setFallInterval();
    dealNext();

    // A special is counted in places 30 to 32 and not under its kind. The count includes a piece
    // that then does not fit.
    const int index = s.piece.special != special::none ? 29 + s.piece.special : s.piece.kind;
    s.pieceStats[index] += 1;
    s.pieceStats[0] += 1;
    hooks.drawStatsCount(i16(index));

    s.piece.cellCount = cellCount(s.piece.kind);
    s.piece.candidate = spawnPosition(s.piece.kind);

    if (fits()) {
        hooks.drawPreview();
        s.piece.shown = s.piece.candidate;
        for (int i = 1; i <= s.piece.cellCount; ++i)
            hooks.paintCell(s.piece.shown.cells[i].column, s.piece.shown.cells[i].row, s.piece.kind);
    } else {
        // From here tick() and togglePause() return at once, until newGame() sets gameRunning to
        // -1.
        s.gameRunning = 0;
        hooks.recordHighScore();
        hooks.setPauseEnabled(false);
        hooks.setStatus("Game Over");
        hooks.setTimer1Enabled(false);
    }
    s.hardDropping = 0;
}

void Engine::tick()
{
    if (s.gameRunning == 0)
        return;
    // endAnimation() comes before settleStep(), because that leads to spawnPiece(), which sets the
    // new piece's interval; called afterwards, it would put the old interval back.
    switch (s.animPhase) {
    case AnimPhase::bombBlast:
        bombClearingStep();
        endAnimation();
        settleStep();
        break;
    case AnimPhase::weightSinking: weightSinkingStep(); break;
    case AnimPhase::weightAtBottom:
        weightLastStep();
        endAnimation();
        settleStep();
        break;
    case AnimPhase::rowRemovalPause: endRowRemovalPause(); break;
    case AnimPhase::fall: fallStep(); break;
    }
}

void Engine::fallStep()
{
    if (s.paused == 1)
        return;
    s.piece.candidate = s.piece.shown.moved(0, 1);
    if (fits()) {
        // A hard drop erased the piece and draws it only where it lands.
        if (s.hardDropping == 1)
            s.piece.shown.cells = s.piece.candidate.cells;
        else
            commitMove();
        // Both branches above need this: without it the next turn or flip would use a point one
        // row too high.
        s.piece.shown.pivot = s.piece.candidate.pivot;
        s.piece.shown.flipPoint = s.piece.candidate.flipPoint;
        return;
    }

    if (s.hardDropping == 1) {
        for (int i = 1; i <= s.piece.cellCount; ++i)
            hooks.paintCell(s.piece.shown.cells[i].column, s.piece.shown.cells[i].row, s.piece.kind);
        s.hardDropping = 0;
    }
    // Emptied before each landing, since lockPiece() and squareDestroyed() only append. Bomb and
    // weight return unsettled; tick() calls settleStep() when their animation is over.
    s.rowsToRemove.count = 0;
    switch (s.piece.special) {
    case special::bomb: bombLanding(); return;
    case special::weight: weightLanding(); return;
    case special::waterBag:
        waterBagLanding();
        settleStep();
        return;
    default: break;
    }
    lockPiece();
    s.score += scoreTable[s.piece.cellCount] * s.scoreMultiplier;
    settleStep();
}

// A row's count reaches W only with its last free cell, so the row is queued once. The count is
// set to 0 at that point because removeRow() reuses the storage row as the hidden row without
// touching its count.
void Engine::lockPiece()
{
    const int w = s.container.containerWidth;
    for (int i = 1; i <= s.piece.cellCount; ++i) {
        const Cell cell = s.piece.shown.cells[i];
        // Squares still above the container are lost.
        if (cell.row < 0)
            continue;
        s.container.cellAt(cell.column, cell.row) = s.piece.kind;
        std::int16_t& fill = s.container.fillOf(cell.row);
        fill += 1;
        if (fill == w) {
            s.rowsToRemove.add(cell.row);
            fill = 0;
            if (cell.row > 0)
                s.container.flashRow(cell.row);
        }
    }
}

// A square destroyed by a bomb or weight: the row's count falls, and a row left
// empty waits for removal.
void Engine::squareDestroyed(int row)
{
    std::int16_t& fill = s.container.fillOf(row);
    fill -= 1;
    if (fill == 0)
        s.rowsToRemove.add(i16(row));
}

void Engine::settleStep()
{
    // piece.special is cleared next, so landedPhase carries what landed to the scoring below and
    // to endRowRemovalPause().
    s.landedPhase = s.piece.special;
    s.piece.special = special::none;

    const int count = s.rowsToRemove.count;
    auto& rows = s.rowsToRemove.rows;
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j)
            if (rows[j] < rows[i])
                std::swap(rows[i], rows[j]);
    // Top first: removing a row leaves every row below it, and so every later entry, in place.
    for (int i = 1; i <= count; ++i) {
        // If rows 18 and 20 are full, removing 20 first would shift row 18 to 19, and entry 18
        // would then take out the wrong row. For an ordinary piece the bottom row adds 0, as W - H
        // + 10 is 0 at every size, and each row higher adds one more, times the multiplier.
        s.container.removeRow(rows[i]);
        if (s.landedPhase == 0)
            s.score += (s.container.containerWidth - rows[i] + 10) * s.scoreMultiplier;
    }
    // scoreTable ends at 5, which suffices for an ordinary piece: its five squares at most
    // complete five rows at most. Two rows at multiplier 2 add (0 + 2) * 2 = 4.
    if (count > 0) {
        if (s.landedPhase == 0)
            s.score += (scoreTable[count] + count) * s.scoreMultiplier;
        if (s.landedPhase == 0 || s.landedPhase == special::waterPouring) {
            // The rows are gone from the data; the screen keeps them highlighted until the pause ends.
            beginAnimation(AnimPhase::rowRemovalPause, fromSpeedDelay(roundHalfEven(s.speedDelay * 17, 2)));
            return;
        }
        // After the sort last() is the lowest removed row, and the rows beneath it have not moved.
        s.container.repaintRowsFrom(s.rowsToRemove.last());
    }
    spawnPiece();
}

// Relies on rowsToRemove and landedPhase staying as settleStep() left them, as the repaint starts
// from the lowest row removed then.
void Engine::endRowRemovalPause()
{
    // Water's rows go silently.
    if (s.landedPhase == 0)
        hooks.playCue(cue::rowRemoval);
    s.container.repaintRowsFrom(s.rowsToRemove.last());
    endAnimation();
    spawnPiece();
}

} // namespace gravitix
