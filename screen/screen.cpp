/*
 * Turns the engine's display calls into a Snapshot of tiles, texts and flags that a front end can
 * paint or compare. A hook takes its arguments or reads the engine's current state, stores the
 * result in shown and then calls a change method such as gridChanged, which a subclass may
 * override. Hooks that read state need the engine to have updated it first. Cell and count setters
 * stay silent when nothing differs, while panel, label, menu and timer calls go out regardless.
 * The free functions work out cells, tiles, texts and cue files.
 */
#include "screen/screen.h"

#include "engine/engine.h"
#include "engine/landing.h"

#include <algorithm>
#include <charconv>

namespace gravitix {

// Container cells count from 1, grid cells from 0. The 13 is one row plus one column, so each
// smaller size starts one ring further in: cell (1, 1) lands on 0 for size 2, on 13 for size 1 and
// on 26 for size 0.
int gridIndex(int column, int row, int sizeIndex) { return column + 12 * row - 13 * sizeIndex + 13; }

std::int8_t tileFor(CellCode code, int special)
{
    if (special != special::none)
        return static_cast<std::int8_t>(special + 11);
    // Empty and highlight are tested before the remainder is taken: 0 % 11 would give 0, the tile
    // of wallCode 99, and -1 % 11 would give -1, which is no tile. waterCode 30 gives 8.
    if (code == emptyCode)
        return tile::empty;
    if (code == highlightCode)
        return tile::highlight;
    return static_cast<std::int8_t>(code % 11);
}

int previewCellIndex(int i, PieceKind kind, int group)
{
    const CatalogueEntry& entry = PieceCatalogue[kind];
    const int c = entry.entries[i].column;
    const int r = entry.entries[i].row;
    const int w = entry.colCentreFlag;
    const int h = entry.rowCentreFlag;
    const int base = 29 * group;
    // Odd widths sit on the three-column lattice, with two outer cells for the row of
    // five; even widths on the four-column lattice.
    if (w == 1) {
        if (c == 3)
            return base + 27;
        if (c == 7)
            return base + 28;
        // The row plays no part here: columns 4, 5 and 6 give 21, 22 and 23 past base.
        if (h == 1)
            return base + c + 17;
        return base + c + 3 * r - 9 * h + 8;
    }
    return base + c + 4 * r + 4 * h - 4;
}

std::vector<Cell> kindShape(PieceKind kind)
{
    const CatalogueEntry& entry = PieceCatalogue[kind];
    // Entries count from 1, so the first one supplies the starting minimum. Columns 4 and 5 come
    // out as 0 and 1.
    int left = entry.entries[1].column, top = entry.entries[1].row;
    for (int i = 2; i <= entry.cellCount; ++i) {
        left = std::min<int>(left, entry.entries[i].column);
        top = std::min<int>(top, entry.entries[i].row);
    }
    std::vector<Cell> shape;
    for (int i = 1; i <= entry.cellCount; ++i)
        shape.push_back({i16(entry.entries[i].column - left), i16(entry.entries[i].row - top)});
    return shape;
}

namespace {

// landingShadow drops destroyed squares before asking, so they never turn into rest through the
// default.
ShadowMark shadowMarkFor(LandingMark mark)
{
    switch (mark) {
    case LandingMark::blast: return ShadowMark::blast;
    case LandingMark::path: return ShadowMark::path;
    case LandingMark::water: return ShadowMark::water;
    default: return ShadowMark::rest;
    }
}

} // namespace

std::vector<ShadowCell> landingShadow(const Engine& engine)
{
    std::vector<ShadowCell> cells;
    const int size = engine.state().container.sizeIndex;
    for (const int side : {1, -1}) {
        const std::optional<Landing> landing = engine.landing(side);
        if (!landing)
            break;
        for (const MarkedCell& m : *landing) {
            const int cell = gridIndex(m.cell.column, m.cell.row, size);
            // The first mark given to a cell wins, so where the two sides of a water bag overlap,
            // side 1 decides. Rows below 1 lie above the visible board.
            if (m.cell.row >= 1 && m.mark != LandingMark::destroyed
                && std::none_of(cells.begin(), cells.end(), [&](const ShadowCell& c) { return c.cell == cell; }))
                cells.push_back({cell, shadowMarkFor(m.mark)});
        }
        if (landing->special != special::waterBag)
            break;
    }
    return cells;
}

std::int8_t previewTile(PieceKind kind, int special)
{
    if (special != special::none)
        return static_cast<std::int8_t>(special + 11);
    if (kind != 0)
        return static_cast<std::int8_t>(kind % 11);
    return tile::empty;
}

std::string labelNumber(std::int32_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string countText(int count)
{
    // The three spaces make the text at least four characters long, so the subtraction cannot go
    // below zero: 12 gives two spaces and 12.
    const std::string text = "   " + std::to_string(count);
    return text.substr(text.size() - 4);
}

std::string cueName(std::int16_t cue, int speedDelay)
{
    switch (cue) {
    case cue::applause: return "APPLAUSE";
    case cue::drop: return "DROP";
    case cue::water: return "WATER";
    case cue::bomb: return "BOMB";
    default: break;
    }
    // Adding 100 keeps a leading zero: a delay of 5 becomes 105 and gives SND05, 40 becomes 140
    // and gives SND40.
    const std::string number = std::to_string(speedDelay + 100);
    return "SND" + number.substr(number.size() - 2);
}

std::optional<std::string> cueFile(std::int16_t cue, const GameState& state, bool waveDevicePresent)
{
    if (state.soundOn == 0 || !waveDevicePresent)
        return std::nullopt;
    return cueName(cue, state.speedDelay) + ".WAV";
}

// The code counts as well as the tile, since codes can share a tile, as 1 and 12 do. Both are
// stored before gridChanged, so an override sees the new values.
void Screen::setGridTile(int cell, std::int8_t tile, CellCode code)
{
    // Cells outside the shown.grid are outside every caller's contract; they draw nothing.
    if (cell < 0 || cell >= gridCellCount || (shown.grid[cell] == tile && shown.gridCode[cell] == code))
        return;
    shown.grid[cell] = tile;
    shown.gridCode[cell] = code;
    gridChanged(cell);
}

void Screen::setPreviewTile(int cell, std::int8_t tile)
{
    if (cell < 0 || cell >= previewCellCount || shown.preview[cell] == tile)
        return;
    shown.preview[cell] = tile;
    previewChanged(cell);
}

void Screen::paintCell(std::int16_t column, std::int16_t row, CellCode code)
{
    // Rows 0 and less are above the board; with sizes 0 and 1, row 0 would fall on the frame's top
    // edge.
    if (row <= 0)
        return;
    // The tile depends on the special active at this moment, but the code is stored as given, so
    // gridCode still tells what lies under a special's tile.
    setGridTile(gridIndex(column, row, engine.state().container.sizeIndex), tileFor(code, engine.state().piece.special),
                code);
}

void Screen::clearCell(std::int16_t column, std::int16_t row)
{
    if (row <= 0)
        return;
    // Goes round tileFor, which would show the special's tile even for code 0 while one is active.
    setGridTile(gridIndex(column, row, engine.state().container.sizeIndex), tile::empty);
}

std::int32_t labelValue(std::string_view text)
{
    // from_chars does not skip blanks, so the space that labelNumber puts in front is stepped over
    // here. Text without a number leaves value at 0.
    const std::size_t digits = text.find_first_not_of(' ');
    std::int32_t value = 0;
    if (digits != std::string_view::npos)
        std::from_chars(text.data() + digits, text.data() + text.size(), value);
    return value;
}

void Screen::blank() { showAgain(Shown{}); }

void Screen::showAgain(const Shown& saved)
{
    const Snapshot& next = saved.snapshot;
    for (int cell = 0; cell < gridCellCount; ++cell)
        setGridTile(cell, next.grid[static_cast<std::size_t>(cell)]);
    for (int cell = 0; cell < previewCellCount; ++cell)
        setPreviewTile(cell, next.preview[static_cast<std::size_t>(cell)]);
    // The next drawPreview empties the cells listed here, so the list must match the preview just
    // put back, or old squares would stay behind.
    previewCellsInUse = saved.previewCellsInUse;
    for (int box = 0; box < countBoxCount; ++box)
        if (shown.counts[static_cast<std::size_t>(box)] != next.counts[static_cast<std::size_t>(box)]) {
            shown.counts[static_cast<std::size_t>(box)] = next.counts[static_cast<std::size_t>(box)];
            countChanged(box);
        }
    // Has to come after the loops above: once shown equals next, they would find no difference and
    // report nothing. It also brings in the flags and texts announced by the calls below.
    shown = next;
    panelsChanged();
    labelsChanged();
    menusChanged();
    timerChanged();
}

void Screen::drawFrame()
{
    const int size = engine.state().container.sizeIndex;
    // The large container fills the shown.grid and is framed by the background picture.
    if (size >= 2)
        return;
    auto set = [&](int gridRow, int gridColumn, std::int8_t tile) { setGridTile(gridRow * gridColumns + gridColumn, tile); };
    if (size == 0) {
        // The small frame sits one ring in; the outermost ring is emptied.
        for (int c = 0; c < gridColumns; ++c) {
            set(0, c, tile::empty);
            set(gridRows - 1, c, tile::empty);
        }
        for (int r = 1; r < gridRows - 1; ++r) {
            set(r, 0, tile::empty);
            set(r, gridColumns - 1, tile::empty);
        }
    }
    // Size 0 gives rows 1 and 20 and columns 1 and 10, around 8 by 18 cells; size 1 gives the
    // outermost ring, around 10 by 20. Either way cell (1, 1) from gridIndex is the first one
    // inside the top left corner.
    const int top = 1 - size;
    const int bottom = gridRows - 1 - top;
    const int left = top;
    const int right = gridColumns - 1 - top;
    for (int c = left + 1; c < right; ++c) {
        set(top, c, tile::frameTop);
        set(bottom, c, tile::frameBottom);
    }
    for (int r = top + 1; r < bottom; ++r) {
        set(r, left, tile::frameLeft);
        set(r, right, tile::frameRight);
    }
    set(top, left, tile::cornerTopLeft);
    set(top, right, tile::cornerTopRight);
    set(bottom, left, tile::cornerBottomLeft);
    set(bottom, right, tile::cornerBottomRight);
}

// Slots the current pieces do not use still hold 0 or an older cell. Emptying those does no harm,
// because it happens before either piece is drawn.
void Screen::drawPreview()
{
    // Empty what the last call drew before drawing both places afresh.
    for (int s = 1; s <= 10; ++s)
        setPreviewTile(previewCellsInUse[s], tile::empty);
    const QueuedPiece places[2] = {engine.state().nextQueue.first, engine.state().nextQueue.second};
    for (int group = 0; group < 2; ++group) {
        const QueuedPiece& queued = places[group];
        // The kind serves as a catalogue index below, so one out of range leaves its place blank.
        if (queued.kind < 1 || queued.kind > kindCount)
            continue;
        for (int i = 1; i <= cellCount(queued.kind); ++i) {
            const int cell = previewCellIndex(i, queued.kind, group);
            setPreviewTile(cell, previewTile(queued.kind, queued.special));
            // Five slots per group: cell 2 of the second piece goes into slot 7.
            previewCellsInUse[i + 5 * group] = static_cast<std::int16_t>(cell);
        }
    }
}

void Screen::printCount(int box, int count)
{
    std::string text = countText(count);
    // Spares updatePanels from reporting the total again with each of its 32 calls to
    // drawStatsCount.
    if (shown.counts[box] == text)
        return;
    shown.counts[box] = std::move(text);
    countChanged(box);
}

void Screen::drawStatsCount(std::int16_t index)
{
    printCount(index, engine.state().pieceStats[index]);
    printCount(0, engine.state().pieceStats[0]);
}

void Screen::updatePanels()
{
    const int showNext = engine.state().currentPrefs[slot::showNext];
    shown.upperPreviewShown = showNext > 0;
    shown.lowerPreviewShown = showNext == 2;
    shown.statsShown = engine.state().currentPrefs[slot::showStats] == 1;
    // Counts are refreshed only for a visible panel, and before panelsChanged announces it.
    if (shown.statsShown)
        for (int i = 1; i <= 32; ++i)
            drawStatsCount(static_cast<std::int16_t>(i));
    panelsChanged();
}

void Screen::showScore()
{
    shown.scoreText = labelNumber(engine.state().score);
    labelsChanged();
}

// Flips nothing itself: it copies the engine's pause flag, which must already have changed. It
// also replaces the status text, unlike setPauseChecked, which moves only the check mark.
void Screen::togglePause()
{
    shown.pauseChecked = engine.state().paused == 1;
    shown.statusText = shown.pauseChecked ? "Paused" : "";
    menusChanged();
    labelsChanged();
}

// Copies the engine's flag as well, so the flip has to come before this call.
void Screen::toggleSound()
{
    shown.soundChecked = engine.state().soundOn == 1;
    menusChanged();
}

// The interval is kept apart from the enabled flag, so setting it leaves timerEnabled as it was.
void Screen::setTimer1Interval(int milliseconds)
{
    shown.timerInterval = milliseconds;
    timerChanged();
}

void Screen::setTimer1Enabled(bool enabled)
{
    shown.timerEnabled = enabled;
    timerChanged();
}

void Screen::setPauseEnabled(bool enabled)
{
    shown.pauseEnabled = enabled;
    menusChanged();
}

void Screen::setPauseChecked(bool checked)
{
    shown.pauseChecked = checked;
    menusChanged();
}

// The text is copied into statusText, so the caller's buffer need not outlive the call.
void Screen::setStatus(std::string_view text)
{
    shown.statusText = text;
    labelsChanged();
}

} // namespace gravitix
