#pragma once

#include "engine/preferences.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gravitix {

// What one line of a script says. The sim reads scripts; recordings of played
// games take the same format, so that the sim and the window can replay them.
enum class LineKind : std::uint8_t {
    blank, // empty, only blanks, or a comment
    malformed,
    rand,
    seed,
    prefs,
    key,
    tick,
    ticks,
    newGame, // written "new"
    pause,
    hold,
    release,
    dump,
    at,
};

// One line of a script, or one event to write as a line.
struct ScriptLine {
    LineKind kind = LineKind::blank;
    // seed N, key N, ticks N, at MS.
    std::uint32_t number = 0;
    // rand R1 R2 ...
    std::vector<float> draws;
    // prefs S1 ... S16, in slots 1 to 16.
    Preferences prefs;
    // Why a malformed line is malformed, as the sim reports it.
    std::string reason;
    // The words as the line spelled them; empty for an event made in code.
    std::vector<std::string> words;

    // The same event (or the same malformation), however its numbers were spelled.
    friend bool operator==(const ScriptLine& a, const ScriptLine& b);
};

// The longest line a script may have; a longer one is malformed, and a reader
// stops reading it there.
constexpr std::size_t maxLineBytes = 65536;

// Reads one line, without its line end (LF, or CR LF). Whole numbers are an
// optional sign and decimal digits; draws are digits with an optional point,
// read as the nearest float, which must be below 1.
ScriptLine parseScriptLine(std::string_view text);

// The line's command as the sim names it in messages: its first word as
// written, or for an event made in code the word it is written with.
std::string commandName(const ScriptLine& line);

// The lines that may come while a modal window is up (between hold and release).
bool allowedWhileModal(const ScriptLine& line);

// Formats events as script lines, for a recording that the sim reads back to the
// same game. Events are appended one by one; take() hands over the text of the
// lines complete so far. Consecutive ticks make one "ticks N" line (at most
// 1000000 a line), so a run of ticks stays open until another event comes or
// flush() closes it; the game is the same wherever a run is cut.
class ScriptWriter {
public:
    // Appends an event: any kind but blank and malformed, with its number,
    // draws or preferences in range (std::invalid_argument otherwise). A time,
    // in milliseconds since the game started, is written as an "at" line
    // before the event; it is left out for a tick that continues a run of
    // ticks. Times outside 0 to 2^31-1 are written as the nearest end.
    void add(const ScriptLine& event, std::optional<std::int64_t> atMs = std::nullopt);
    // A comment line; line breaks in the text become spaces.
    void comment(std::string_view text);
    // Closes the open run of ticks, so that take() returns it too.
    void flush();
    // The text of the lines complete so far (each ending in LF), removed from
    // the writer.
    std::string take();
    // Everything not yet taken, the open run of ticks included.
    std::string finish();
    // The line the open run of ticks would be if it closed now, or nothing. It
    // only grows while the run goes on, and take() starts with it once the run
    // closes, so a copy written ahead is always overwritten by a longer one.
    std::string openRun() const;

private:
    void line(const std::string& text);

    std::string done;
    std::uint32_t openTicks = 0;
};

// Events made in code, for the writer.
ScriptLine scriptEvent(LineKind kind, std::uint32_t number = 0);
ScriptLine randEvent(std::vector<float> draws);
ScriptLine prefsEvent(const Preferences& prefs);

} // namespace gravitix
