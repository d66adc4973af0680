/*
 * Turns each hook call into one line of text, appended to a log that tests search by prefix or
 * exact text. The timer, Pause and status setters also store the value they are given, and do so
 * before the recording check, so those fields stay current while logging is off. The other hooks
 * leave no trace then. Because the log keeps call order, two results of indexOf show which call
 * came first.
 */
#include "tests/support/recording_hooks.h"

namespace gravitix::testing {

namespace {

// Joins the name and values with single spaces, so 5, 1 and 8 after "paint" give "paint 5 1 8".
// Tests match this text exactly.
std::string numbers(std::string_view name, std::initializer_list<int> values)
{
    std::string text(name);
    for (const int value : values)
        text += ' ' + std::to_string(value);
    return text;
}

} // namespace

std::vector<std::string> RecordingHooks::callsStartingWith(std::string_view prefix) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.starts_with(prefix))
            found.push_back(call);
    return found;
}

// Gives the first match only, so a repeated call is found at its earliest place.
int RecordingHooks::indexOf(std::string_view call) const
{
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == call)
            return static_cast<int>(i);
    return -1;
}

// Each hook returns before building its text when nothing is recorded, so that a
// benchmark measures the engine and not the log.
void RecordingHooks::paintCell(std::int16_t column, std::int16_t row, CellCode code)
{
    if (recording)
        log(numbers("paint", {column, row, code}));
}

void RecordingHooks::clearCell(std::int16_t column, std::int16_t row)
{
    if (recording)
        log(numbers("clear", {column, row}));
}

void RecordingHooks::drawFrame()
{
    if (recording)
        log("frame");
}

void RecordingHooks::drawPreview()
{
    if (recording)
        log("preview");
}

void RecordingHooks::drawStatsCount(std::int16_t index)
{
    if (recording)
        log(numbers("stats", {index}));
}

void RecordingHooks::updatePanels()
{
    if (recording)
        log("panels");
}

void RecordingHooks::playCue(std::int16_t cue)
{
    if (recording)
        log(numbers("cue", {cue}));
}

void RecordingHooks::recordHighScore()
{
    if (recording)
        log("highscore");
}

void RecordingHooks::showScore()
{
    if (recording)
        log("score");
}

void RecordingHooks::togglePause()
{
    if (recording)
        log("togglePause");
}

void RecordingHooks::toggleSound()
{
    if (recording)
        log("sound");
}

// Only keeps the number; no timer is run here.
void RecordingHooks::setTimer1Interval(int milliseconds)
{
    interval = milliseconds;
    if (recording)
        log(numbers("timer", {milliseconds}));
}

void RecordingHooks::setTimer1Enabled(bool enabled)
{
    timerEnabled = enabled;
    if (recording)
        log(enabled ? "timerOn" : "timerOff");
}

void RecordingHooks::setPauseEnabled(bool enabled)
{
    pauseEnabled = enabled;
    if (recording)
        log(numbers("pauseEnabled", {enabled ? 1 : 0}));
}

void RecordingHooks::setPauseChecked(bool checked)
{
    pauseChecked = checked;
    if (recording)
        log(numbers("pauseChecked", {checked ? 1 : 0}));
}

// Copied into a string, so it outlives the caller's text.
void RecordingHooks::setStatus(std::string_view text)
{
    status = text;
    if (recording)
        log("status " + std::string(text));
}

} // namespace gravitix::testing
