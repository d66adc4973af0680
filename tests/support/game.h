#pragma once

#include "engine/catalogue.h"
#include "engine/container.h"
#include "engine/engine.h"
#include "tests/support/probe.h"
#include "tests/support/recording_hooks.h"
#include "tests/support/scripted_random.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gravitix {

// Readable failure messages for positions.
inline void PrintTo(const Cell& cell, std::ostream* os) { *os << '(' << cell.column << ',' << cell.row << ')'; }
inline void PrintTo(AnimPhase phase, std::ostream* os) { *os << "animPhase " << static_cast<int>(phase); }
inline void PrintTo(const HalfPoint& point, std::ostream* os)
{
    *os << '(' << point.x2 / 2.0 << ',' << point.y2 / 2.0 << ')';
}

} // namespace gravitix

namespace gravitix::testing {

// Cells drawn as text: '.' empty, '1'-'9' codes 1-9, 'a'-'t' codes 10-29,
// 'W' water, '#' wall or floor.
inline CellCode codeFor(char c)
{
    if (c == '.')
        return emptyCode;
    if (c == 'W')
        return waterCode;
    if (c == '#')
        return wallCode;
    if (c >= '1' && c <= '9')
        return static_cast<CellCode>(c - '0');
    if (c >= 'a' && c <= 't')
        return static_cast<CellCode>(10 + (c - 'a'));
    ADD_FAILURE() << "no cell code for '" << c << "'";
    return emptyCode;
}

inline char charFor(CellCode code)
{
    if (code == emptyCode)
        return '.';
    if (code == waterCode)
        return 'W';
    if (code == wallCode)
        return '#';
    if (code >= 1 && code <= 9)
        return static_cast<char>('0' + code);
    if (code >= 10 && code <= 29)
        return static_cast<char>('a' + (code - 10));
    return '?';
}

// Writes columns 1 to W of a display row and sets its count to match.
inline void setRow(Container& container, int row, std::string_view text)
{
    EXPECT_EQ(static_cast<int>(text.size()), container.containerWidth) << "row " << row;
    std::int16_t count = 0;
    for (int column = 1; column <= container.containerWidth && column <= static_cast<int>(text.size()); ++column) {
        const CellCode code = codeFor(text[column - 1]);
        container.cellAt(column, row) = code;
        if (code != emptyCode)
            ++count;
    }
    container.fillOf(row) = count;
}

// Writes consecutive display rows from firstRow down.
inline void setRows(Container& container, int firstRow, const std::vector<std::string>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        setRow(container, firstRow + static_cast<int>(i), rows[i]);
}

// Columns 1 to W of a display row as text.
inline std::string rowText(const Container& container, int row)
{
    std::string text;
    for (int column = 1; column <= container.containerWidth; ++column)
        text += charFor(container.cellAt(column, row));
    return text;
}

// Occupied cells in columns 1 to W of a display row, counted from the cells.
inline int occupiedIn(const Container& container, int row)
{
    int count = 0;
    for (int column = 1; column <= container.containerWidth; ++column)
        if (container.cellAt(column, row) != emptyCode)
            ++count;
    return count;
}

inline HalfPoint half(double x, double y)
{
    return {static_cast<std::int16_t>(x * 2), static_cast<std::int16_t>(y * 2)};
}

// An engine in a running game on an empty container, with every hook recorded
// and every draw scripted; the log starts empty.
struct Game {
    RecordingHooks hooks;
    ScriptedRandom random;
    Engine engine{hooks, random};
    EngineProbe probe{engine};

    explicit Game(int size = 1, int speedDelay = 40)
    {
        engine.startUp(std::nullopt);
        probe.startGame(size, speedDelay);
        hooks.interval = speedDelay * 17;
        hooks.timerEnabled = true;
        // The piece after the one placed is a Mono; each deal it takes is scripted by dealMono.
        probe.setNextQueue({{1, 0}, {1, 0}});
        hooks.clearLog();
    }

    const GameState& state() const { return engine.state(); }
    Container& container() { return probe.container(); }
    ActivePiece& piece() { return probe.piece(); }
    void place(PieceKind kind, std::int16_t special = 0, int dc = 0, int dr = 0) { probe.place(kind, special, dc, dr); }

    // Timer1 runs at this interval, as the window shows it.
    void setInterval(int milliseconds)
    {
        probe.setTimer1Interval(milliseconds);
        hooks.interval = milliseconds;
    }

    // Scripts the two draws of one ordinary deal that yields a Mono.
    void dealMono(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            random.add({0.5f, 0.0f});
    }

    std::vector<Cell> shownCells() const
    {
        const ActivePiece& p = engine.state().piece;
        return {p.shown.cells.begin() + 1, p.shown.cells.begin() + 1 + p.cellCount};
    }
};

} // namespace gravitix::testing
