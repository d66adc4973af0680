#pragma once

#include "engine/engine.h"
#include "engine/hooks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gravitix::testing {

// Logs every hook call in order as one line of text ("paint 5 1 8", "clear 4 1",
// "cue 5", "timer 340") and keeps what the window would show. Attached to an
// engine, togglePause and showScore act on it as the main window does.
class RecordingHooks : public Hooks {
public:
    Engine* engine = nullptr;
    // Off for long runs that only look at the state.
    bool recording = true;

    std::vector<std::string> calls;
    int interval = 0;
    bool timerEnabled = false;
    bool pauseEnabled = false;
    bool pauseChecked = false;
    std::string status;
    int soundToggles = 0;

    void clearLog() { calls.clear(); }

    // The calls whose text starts with prefix ("paint", "clear 4 ").
    std::vector<std::string> callsStartingWith(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.starts_with(prefix))
                found.push_back(call);
        return found;
    }

    void paintCell(std::int16_t column, std::int16_t row, CellCode code) override
    {
        log("paint " + std::to_string(column) + ' ' + std::to_string(row) + ' ' + std::to_string(code));
    }
    void clearCell(std::int16_t column, std::int16_t row) override
    {
        log("clear " + std::to_string(column) + ' ' + std::to_string(row));
    }
    void drawFrame() override { log("frame"); }
    void drawPreview() override { log("preview"); }
    void drawStatsCount(std::int16_t index) override { log("stats " + std::to_string(index)); }
    void updatePanels() override { log("panels"); }
    void playCue(std::int16_t cue) override { log("cue " + std::to_string(cue)); }
    void recordHighScore() override { log("highscore"); }
    void showScore() override
    {
        log("score");
        if (engine != nullptr && engine->score < 0)
            engine->score = 0;
    }
    void togglePause() override
    {
        log("togglePause");
        if (engine != nullptr && engine->gameRunning != 0) {
            engine->paused = static_cast<std::int16_t>(1 - engine->paused);
            pauseChecked = engine->paused == 1;
        }
    }
    void toggleSound() override
    {
        log("sound");
        ++soundToggles;
    }
    void setTimer1Interval(int milliseconds) override
    {
        log("timer " + std::to_string(milliseconds));
        interval = milliseconds;
    }
    int timer1Interval() const override { return interval; }
    void setTimer1Enabled(bool enabled) override
    {
        log(enabled ? "timerOn" : "timerOff");
        timerEnabled = enabled;
    }
    void setPauseEnabled(bool enabled) override
    {
        log(std::string("pauseEnabled ") + (enabled ? '1' : '0'));
        pauseEnabled = enabled;
    }
    void setPauseChecked(bool checked) override
    {
        log(std::string("pauseChecked ") + (checked ? '1' : '0'));
        pauseChecked = checked;
    }
    void setStatus(std::string_view text) override
    {
        log("status " + std::string(text));
        status = text;
    }

private:
    void log(std::string call)
    {
        if (recording)
            calls.push_back(std::move(call));
    }
};

} // namespace gravitix::testing
