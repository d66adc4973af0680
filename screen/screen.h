#pragma once

#include "engine/catalogue.h"
#include "engine/hooks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gravitix {

class Engine;
struct GameState;

inline constexpr int gridColumns = 12;
inline constexpr int gridRows = 22;
inline constexpr int gridCellCount = gridColumns * gridRows;
inline constexpr int previewCellCount = 58;
inline constexpr int countBoxCount = 33;

template <std::size_t n>
constexpr std::array<std::int8_t, n> filled(std::int8_t tile)
{
    std::array<std::int8_t, n> cells{};
    cells.fill(tile);
    return cells;
}

namespace tile {
inline constexpr std::int8_t empty = 11;
inline constexpr std::int8_t highlight = 18;
inline constexpr std::int8_t frameLeft = 19;
inline constexpr std::int8_t frameRight = 20;
inline constexpr std::int8_t frameBottom = 21;
inline constexpr std::int8_t frameTop = 22;
inline constexpr std::int8_t cornerTopLeft = 23;
inline constexpr std::int8_t cornerTopRight = 24;
inline constexpr std::int8_t cornerBottomLeft = 25;
inline constexpr std::int8_t cornerBottomRight = 26;
inline constexpr int count = 27;
} // namespace tile

// The board grid cell that shows container cell (column, row) for a container size.
int gridIndex(int column, int row, int sizeIndex);
// The tile a painted cell shows: the special's own while one is active, else by code.
std::int8_t tileFor(CellCode code, int special);
// The preview cell (0-57) of catalogue entry i of a kind, in group 0 or 1.
int previewCellIndex(int i, PieceKind kind, int group);
// The tile of a queued piece's cell: its special's, else its kind's, else empty.
std::int8_t previewTile(PieceKind kind, int special);
// A number as a label shows it: one leading space where a minus sign would stand.
std::string labelNumber(std::int32_t value);
// The number a label shows; 0 while it shows none.
std::int32_t labelValue(std::string_view text);
// A count as the statistics panel prints it: four characters, right-aligned.
std::string countText(int count);
// The wave file a cue plays, without its extension; every cue that is not one of
// the four named ones is the row-removal sound of the current speed (SND00-SND40).
std::string cueName(std::int16_t cue, int speedDelay);
// The file a cue plays ("BOMB.WAV"), or nothing while sound is off or when no sound
// output was found at start-up.
std::optional<std::string> cueFile(std::int16_t cue, const GameState& state, bool waveDevicePresent);

// The squares of a kind as it enters, counted from the top left of the box around them.
std::vector<Cell> kindShape(PieceKind kind);

// How a board cell of the landing shadow is marked.
enum class ShadowMark : std::int8_t { rest, blast, path, water };
struct ShadowCell {
    int cell;
    ShadowMark mark;
    friend bool operator==(const ShadowCell&, const ShadowCell&) = default;
};
// The landing shadow on the board grid: the visible cells that the falling
// piece would rest on and that its landing would blast, sink through or fill,
// each once, squares it would destroy left out. The water bag's side is drawn
// only when it lands, so the cells of both sides are given. Empty while no
// piece falls.
std::vector<ShadowCell> landingShadow(const Engine& engine);

// Everything the main window shows of the game, as values: compared whole by the
// headless driver, painted by the window.
struct Snapshot {
    std::array<std::int8_t, gridCellCount> grid = filled<gridCellCount>(tile::empty);
    // The code each grid cell was last painted with, 0 where it was cleared: the
    // kind a cell shows, for the kind marks.
    std::array<CellCode, gridCellCount> gridCode{};
    std::array<std::int8_t, previewCellCount> preview = filled<previewCellCount>(tile::empty);
    // Index 0 is the total; a box never drawn holds "".
    std::array<std::string, countBoxCount> counts;
    bool upperPreviewShown = false;
    bool lowerPreviewShown = false;
    bool statsShown = false;
    std::string scoreText;
    std::string statusText;
    bool timerEnabled = false;
    int timerInterval = 0;
    bool pauseEnabled = false;
    bool pauseChecked = false;
    bool soundChecked = false;

    // 0 no preview shown, 1 the upper only, 2 both.
    int previewGroupsShown() const { return upperPreviewShown ? (lowerPreviewShown ? 2 : 1) : 0; }

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The main window as the engine sees it. It implements the display hooks once
// for every front end, reading what it needs from the engine and never changing
// the game. A subclass hears of each change and supplies the sound and the
// high-score entry.
class Screen : public Hooks {
public:
    explicit Screen(const Engine& engine) : engine(engine) {}

    const Snapshot& snapshot() const { return shown; }
    // Back to the blank shell, before start-up, telling every change; for an
    // engine that was reset.
    void blank();
    // What the screen shows, to show again later, telling every change: a
    // replay seeks with it, beside the engine's state.
    struct Shown {
        Snapshot snapshot;
        std::array<std::int16_t, 11> previewCellsInUse{};
    };
    Shown shownNow() const { return {shown, previewCellsInUse}; }
    void showAgain(const Shown& saved);

    void paintCell(std::int16_t column, std::int16_t row, CellCode code) override;
    void clearCell(std::int16_t column, std::int16_t row) override;
    void drawFrame() override;
    void drawPreview() override;
    void drawStatsCount(std::int16_t index) override;
    void updatePanels() override;
    void showScore() override;
    void togglePause() override;
    void toggleSound() override;
    void setTimer1Interval(int milliseconds) override;
    void setTimer1Enabled(bool enabled) override;
    void setPauseEnabled(bool enabled) override;
    void setPauseChecked(bool checked) override;
    void setStatus(std::string_view text) override;

protected:
    // Each is called after the state it names has changed.
    virtual void gridChanged(int /*cell*/) {}
    virtual void previewChanged(int /*cell*/) {}
    virtual void countChanged(int /*box*/) {}
    virtual void panelsChanged() {}
    virtual void labelsChanged() {}
    virtual void menusChanged() {}
    virtual void timerChanged() {}

    const Engine& engine;

private:
    void setGridTile(int cell, std::int8_t tile, CellCode code = emptyCode);
    void setPreviewTile(int cell, std::int8_t tile);
    void printCount(int box, int count);

    Snapshot shown;
    // Cells last drawn for the first queued piece (slots 1-5) and the second (6-10).
    std::array<std::int16_t, 11> previewCellsInUse{};
};

} // namespace gravitix
