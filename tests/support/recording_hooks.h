#pragma once

#include "engine/hooks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gravitix::testing {

// Logs every hook call in order as one line of text ("paint 5 1 8", "clear 4 1",
// "cue 5", "timer 340") and keeps what the window would show of the timer, the
// Pause item and the status. It changes nothing in the game.
class RecordingHooks : public Hooks {
public:
    // Off for long runs and benchmarks, which look only at the state.
    bool recording = true;

    std::vector<std::string> calls;
    int interval = 0;
    bool timerEnabled = false;
    bool pauseEnabled = false;
    bool pauseChecked = false;
    std::string status;

    void clearLog() { calls.clear(); }
    // The calls whose text starts with prefix ("paint", "clear 4 ").
    std::vector<std::string> callsStartingWith(std::string_view prefix) const;
    // Where the first call with this exact text stands in the log, or -1.
    int indexOf(std::string_view call) const;

    void paintCell(std::int16_t column, std::int16_t row, CellCode code) override;
    void clearCell(std::int16_t column, std::int16_t row) override;
    void drawFrame() override;
    void drawPreview() override;
    void drawStatsCount(std::int16_t index) override;
    void updatePanels() override;
    void playCue(std::int16_t cue) override;
    void recordHighScore() override;
    void showScore() override;
    void togglePause() override;
    void toggleSound() override;
    void setTimer1Interval(int milliseconds) override;
    void setTimer1Enabled(bool enabled) override;
    void setPauseEnabled(bool enabled) override;
    void setPauseChecked(bool checked) override;
    void setStatus(std::string_view text) override;

private:
    void log(std::string call) { calls.push_back(std::move(call)); }
};

} // namespace gravitix::testing
