#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/random.h"

#include <utility>

namespace gravitix {

namespace {

// Int(r x n): the single-precision product, truncated.
int truncatedProduct(float r, int n) { return static_cast<int>(r * static_cast<float>(n)); }

std::int16_t multiplierFor(int speedDelay) { return i16(10 - roundHalfEven(speedDelay, 5)); }

} // namespace

Engine::Engine(Hooks& hooks, Random& random) : hooks(hooks), random(random) {}

float Engine::draw() { return random.draw(); }

int Engine::drawBelow(int n) { return truncatedProduct(draw(), n); }

// An interval worked out from speedDelay; 0 would stop the timer, so it becomes 10.
int Engine::fromSpeedDelay(int milliseconds) const { return speedDelay == 0 ? 10 : milliseconds; }

void Engine::setFallInterval() { hooks.setTimer1Interval(fromSpeedDelay(speedDelay * 17)); }

void Engine::deriveThresholds()
{
    const Preferences& p = currentPrefs;
    int total = p[slot::mono] + p[slot::di] + 2 * p[slot::tri] + 7 * p[slot::tetra] + 10 * p[slot::penta];
    if (total == 0)
        total = 1;
    const auto t = static_cast<float>(total);
    // Every quotient and every sum is rounded to single precision on its own.
    sizeThresholds[1] = static_cast<float>(p[slot::mono]) / t;
    sizeThresholds[2] = sizeThresholds[1] + static_cast<float>(p[slot::di]) / t;
    sizeThresholds[3] = sizeThresholds[2] + static_cast<float>(2 * p[slot::tri]) / t;
    sizeThresholds[4] = sizeThresholds[3] + static_cast<float>(10 * p[slot::penta]) / t;
    hooks.updatePanels();
}

void Engine::dealNext()
{
    piece.kind = nextQueue.first.kind;
    piece.special = nextQueue.first.special;
    nextQueue.first = nextQueue.second;

    QueuedPiece next;
    for (;;) {
        const float r = draw();
        const float chance = 0.1f + 0.1f * static_cast<float>(currentPrefs[slot::specialsOften]);
        if (r < chance) {
            const auto which = i16(drawBelow(3) + 1);
            // A disabled special hands its turn back to the whole draw.
            if (currentPrefs[slot::penta + which] == 0)
                continue;
            next.special = which;
            next.kind = which == special::weight ? i16(drawBelow(3) + 1) : PieceKind{1};
            break;
        }
        next.special = special::none;
        const float s = draw();
        // A class of several kinds draws once more for the kind within it.
        auto kindOf = [&](SizeClass sizeClass) {
            const KindRange kinds = kindsOf(sizeClass);
            return kinds.first == kinds.last ? kinds.first : i16(kinds.first + drawBelow(kinds.last - kinds.first + 1));
        };
        if (s > sizeThresholds[4])
            next.kind = kindOf(SizeClass::Tetra);
        else if (s > sizeThresholds[3])
            next.kind = kindOf(SizeClass::Penta);
        else if (s > sizeThresholds[2])
            next.kind = kindOf(SizeClass::Tri);
        else if (s > sizeThresholds[1])
            next.kind = kindOf(SizeClass::Di);
        else
            next.kind = kindOf(SizeClass::Mono);
        break;
    }
    nextQueue.second = next;
}

void Engine::newGame()
{
    random.reseed();
    piece.special = special::none;
    piecesSinceStep = 0;
    gameRunning = -1;
    paused = 0;
    animPhase = 0;
    hooks.setPauseChecked(false);
    hooks.setStatus("");
    hooks.setPauseEnabled(true);

    pieceStats.fill(0);
    for (int i = 1; i <= 32; ++i)
        hooks.drawStatsCount(i16(i));

    speedDelay = i16(40 - 10 * currentPrefs[slot::startSpeed]);
    scoreMultiplier = multiplierFor(speedDelay);
    score = 0;

    container.resetContainer(currentPrefs[slot::containerSize]);
    hooks.drawFrame();
    layInitialBlocks();

    piece.shown.cells.fill({});
    piece.candidate.cells.fill({});
    // Both places are dealt afresh, so nothing of an earlier game reaches this one.
    dealNext();
    dealNext();

    hooks.setTimer1Interval(speedDelay * 17);
    hooks.setTimer1Enabled(true);
    spawnPiece();
}

void Engine::layInitialBlocks()
{
    const int w = container.containerWidth;
    const int h = container.containerHeight;
    const int n = currentPrefs[slot::initialBlocks] * (currentPrefs[slot::containerSize] + 5);
    for (int i = h - n + 1; i <= h; ++i) {
        const auto row = i16(i);
        std::int16_t& fill = container.fillOf(i);
        for (int j = 1; j <= w; ++j) {
            if (draw() > 0.5f) {
                const auto code = i16(drawBelow(12) + 1);
                container.cellAt(j, i) = code;
                fill += 1;
                hooks.paintCell(i16(j), row, code);
            }
        }
        // No initial row is full or empty.
        if (fill == w) {
            fill = i16(w - 1);
            const int j = drawBelow(w) + 1;
            container.cellAt(j, i) = emptyCode;
            hooks.clearCell(i16(j), row);
        } else if (fill == 0) {
            fill = 1;
            const int j = drawBelow(w) + 1;
            const auto code = i16(drawBelow(12) + 1);
            container.cellAt(j, i) = code;
            hooks.paintCell(i16(j), row, code);
        }
    }
}

void Engine::spawnPiece()
{
    hooks.showScore();
    piecesSinceStep += 1;
    if (piecesSinceStep > piecesPerStep) {
        piecesSinceStep = 0;
        if (speedDelay > 0)
            speedDelay -= 1;
        scoreMultiplier = multiplierFor(speedDelay);
    }
    setFallInterval();
    dealNext();

    const int index = piece.special != special::none ? 29 + piece.special : piece.kind;
    pieceStats[index] += 1;
    pieceStats[0] += 1;
    hooks.drawStatsCount(i16(index));

    const SpawnPosition spawn = spawnPosition(piece.kind);
    piece.cellCount = cellCount(piece.kind);
    piece.candidate.cells = spawn.cells;
    piece.candidate.pivot = spawn.pivot;
    piece.candidate.flipPoint = spawn.flipPoint;

    if (fits()) {
        hooks.drawPreview();
        piece.shown.pivot = piece.candidate.pivot;
        piece.shown.flipPoint = piece.candidate.flipPoint;
        for (int i = 1; i <= piece.cellCount; ++i) {
            piece.shown.cells[i] = piece.candidate.cells[i];
            hooks.paintCell(piece.shown.cells[i].column, piece.shown.cells[i].row, piece.kind);
        }
    } else {
        gameRunning = 0;
        hooks.recordHighScore();
        hooks.setPauseEnabled(false);
        hooks.setStatus("Game Over");
        hooks.setTimer1Enabled(false);
    }
    hardDropping = 0;
}

void Engine::tick()
{
    if (gameRunning == 0)
        return;
    switch (animPhase) {
    case 1:
        bombClearingStep();
        animPhase = 0;
        hooks.setTimer1Interval(savedInterval);
        settleStep();
        break;
    case 2: weightSinkingStep(); break;
    case 3:
        weightLastStep();
        animPhase = 0;
        hooks.setTimer1Interval(savedInterval);
        settleStep();
        break;
    case 4: endRowRemovalPause(); break;
    default: fallStep(); break;
    }
}

void Engine::fallStep()
{
    if (paused == 1)
        return;
    for (int i = 1; i <= piece.cellCount; ++i)
        piece.candidate.cells[i] = {piece.shown.cells[i].column, i16(piece.shown.cells[i].row + 1)};
    piece.candidate.pivot = {piece.shown.pivot.x2, i16(piece.shown.pivot.y2 + 2)};
    piece.candidate.flipPoint = {piece.shown.flipPoint.x2, i16(piece.shown.flipPoint.y2 + 2)};
    if (fits()) {
        // A hard drop erased the piece and draws it only where it lands.
        if (hardDropping == 1)
            piece.shown.cells = piece.candidate.cells;
        else
            commitMove();
        piece.shown.pivot = piece.candidate.pivot;
        piece.shown.flipPoint = piece.candidate.flipPoint;
        return;
    }

    if (hardDropping == 1) {
        for (int i = 1; i <= piece.cellCount; ++i)
            hooks.paintCell(piece.shown.cells[i].column, piece.shown.cells[i].row, piece.kind);
        hardDropping = 0;
    }
    rowsToRemove.count = 0;
    switch (piece.special) {
    case special::bomb: bombLanding(); return;
    case special::weight: weightLanding(); return;
    case special::waterBag:
        waterBagLanding();
        settleStep();
        return;
    default: break;
    }
    lockPiece();
    score += scoreTable[piece.cellCount] * scoreMultiplier;
    settleStep();
}

void Engine::lockPiece()
{
    const int w = container.containerWidth;
    for (int i = 1; i <= piece.cellCount; ++i) {
        const Cell cell = piece.shown.cells[i];
        // Squares still above the container are lost.
        if (cell.row < 0)
            continue;
        container.cellAt(cell.column, cell.row) = piece.kind;
        std::int16_t& fill = container.fillOf(cell.row);
        fill += 1;
        if (fill == w) {
            rowsToRemove.add(cell.row);
            fill = 0;
            if (cell.row > 0)
                container.flashRow(cell.row);
        }
    }
}

// A square destroyed by a bomb or weight: the row's count falls, and a row left
// empty waits for removal.
void Engine::squareDestroyed(int row)
{
    std::int16_t& fill = container.fillOf(row);
    fill -= 1;
    if (fill == 0)
        rowsToRemove.add(i16(row));
}

void Engine::settleStep()
{
    landedPhase = piece.special;
    piece.special = special::none;

    const int count = rowsToRemove.count;
    auto& rows = rowsToRemove.rows;
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j)
            if (rows[j] < rows[i])
                std::swap(rows[i], rows[j]);
    // Top first: removing a row leaves every row below it, and so every later entry, in place.
    for (int i = 1; i <= count; ++i) {
        container.removeRow(rows[i]);
        if (landedPhase == 0)
            score += (container.containerWidth - rows[i] + 10) * scoreMultiplier;
    }
    if (count > 0) {
        if (landedPhase == 0)
            score += (scoreTable[count] + count) * scoreMultiplier;
        if (landedPhase == 0 || landedPhase == special::waterPouring) {
            // The rows are gone from the data; the screen keeps them highlighted until the pause ends.
            animPhase = 4;
            savedInterval = hooks.timer1Interval();
            hooks.setTimer1Interval(fromSpeedDelay(roundHalfEven(speedDelay * 17, 2)));
            return;
        }
        container.repaintRowsFrom(rowsToRemove.last());
    }
    spawnPiece();
}

void Engine::endRowRemovalPause()
{
    // Water's rows go silently.
    if (landedPhase == 0)
        hooks.playCue(cue::rowRemoval);
    container.repaintRowsFrom(rowsToRemove.last());
    animPhase = 0;
    hooks.setTimer1Interval(savedInterval);
    spawnPiece();
}

} // namespace gravitix
