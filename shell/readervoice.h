#pragma once

#include "screen/spoken.h"
#include "session/readertrace.h"

#include <QObject>

#include <array>
#include <optional>

namespace gravitix {

class BoardView;
class Engine;
class PreviewPanel;
class StatsPanel;

// What a screen reader hears of the game: once the event that changed the
// game is over, the panels' names are brought up to date and what happened is
// told through the board, which holds the focus. Nothing is done while no
// assistive technology listens.
class ReaderVoice : public QObject {
public:
    ReaderVoice(const Engine& engine, BoardView& board, std::array<PreviewPanel*, 2> previews, StatsPanel& stats,
                QObject* parent);

    // The game changed: it is told once the event is over.
    void soon();
    // Tells now what changed since the reader was last told, with the place the
    // game's score takes in the table at its end, if any.
    void now(std::optional<int> place = std::nullopt);

private:
    const Engine& engine;
    BoardView& board;
    std::array<PreviewPanel*, 2> previews;
    StatsPanel& stats;
    // The game as the screen reader was last told of it.
    GameMoment heard;
    bool due = false;
    ReaderTrace trace;
};

} // namespace gravitix
