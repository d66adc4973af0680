#pragma once

#include "engine/types.h"

#include <cstdint>
#include <string_view>

namespace gravitix {

// What the engine asks of the window, the board and the speaker: the only way
// it reaches anything outside itself. Called on the UI thread, from inside
// engine operations; every call returns before the engine goes on. A hook shows
// what the engine has decided and reads the state it needs from the engine; it
// changes nothing of the game, with one exception: recordHighScore, called once
// the game has ended, asks for a name and shows the table in modal windows, and
// holds the game (HeldGame) while they are up, as every modal window does.
class Hooks {
public:
    virtual ~Hooks() = default;

    // The board. Rows 0 and above the container are never drawn.
    virtual void paintCell(std::int16_t column, std::int16_t row, CellCode code) = 0;
    virtual void clearCell(std::int16_t column, std::int16_t row) = 0;
    virtual void drawFrame() = 0;

    // The preview and statistics panels.
    virtual void drawPreview() = 0;
    virtual void drawStatsCount(std::int16_t index) = 0;
    virtual void updatePanels() = 0;

    // Sound and the high-score entry at game over.
    virtual void playCue(std::int16_t cue) = 0;
    virtual void recordHighScore() = 0;

    // Called after the score (never negative here), the pause or the sound switch
    // has changed: the score label, the Pause mark and status, the Sound mark.
    virtual void showScore() = 0;
    virtual void togglePause() = 0;
    virtual void toggleSound() = 0;

    // Controls of the main window that the engine sets: the game timer, the
    // Pause menu item and the status label.
    virtual void setTimer1Interval(int milliseconds) = 0;
    virtual void setTimer1Enabled(bool enabled) = 0;
    virtual void setPauseEnabled(bool enabled) = 0;
    virtual void setPauseChecked(bool checked) = 0;
    virtual void setStatus(std::string_view text) = 0;
};

} // namespace gravitix
