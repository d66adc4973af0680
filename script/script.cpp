/*
 * Turns script text into ScriptLine values and events back into text. parseScriptLine splits a
 * line into words and readEvent fills in the event; a Malformed thrown on the way is caught there
 * and becomes a malformed line. ScriptWriter::add goes the other way: it checks an event's values,
 * then appends its text to done, except that ticks are only counted in openTicks. Whatever appends
 * a line must flush that count first, or earlier ticks would end up after it. Both directions
 * share commandWords, indexed by LineKind.
 */
#include "script/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace gravitix {

namespace {

struct Malformed {
    std::string reason;
};

constexpr long long maxTicks = 1'000'000;
constexpr long long maxTime = 2'147'483'647;

// The words of each kind, in the order of LineKind.
constexpr std::array<std::string_view, 14> commandWords = {
    "", "", "rand", "seed", "prefs", "key", "tick", "ticks", "new", "pause", "hold", "release", "dump", "at",
};

std::string_view wordOf(LineKind kind) { return commandWords[static_cast<std::size_t>(kind)]; }

// A word as a message quotes it: at most its first 80 characters, however long it is.
std::string quoted(const std::string& word)
{
    constexpr std::size_t longest = 80;
    return word.size() <= longest ? word : word.substr(0, longest) + "...";
}

// A whole number: an optional sign and decimal digits, within [low, high].
long long wholeNumber(const std::string& word, long long low, long long high)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    if (i == word.size())
        throw Malformed{"not a number: " + quoted(word)};
    long long value = 0;
    bool huge = false;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            throw Malformed{"not a number: " + quoted(word)};
        // Past ten billion the digits are no longer added, so a word of any length cannot overflow
        // value: 12345678901 sets huge at its last digit. The scan still goes on, so a stray
        // letter later is reported as not a number rather than out of range.
        if (!huge)
            value = value * 10 + (word[i] - '0');
        if (value > 10'000'000'000LL)
            huge = true;
    }
    if (negative)
        value = -value;
    if (huge || value < low || value > high)
        throw Malformed{"number out of range: " + quoted(word)};
    return value;
}

// A draw: digits with an optional point, read as the nearest single-precision value below 1.
float drawNumber(const std::string& word)
{
    const std::size_t point = word.find('.');
    const std::string whole = word.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : word.substr(point + 1);
    auto digitsOnly = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    // A second point lands in fraction and fails the digit test, as 1.2.3 leaves 2.3 there. An
    // empty part passes it, so .5 and 0. get a 0 filled in below, while a lone point is refused
    // here.
    if (!digitsOnly(whole) || !digitsOnly(fraction) || (whole.empty() && fraction.empty()))
        throw Malformed{"not a draw: " + quoted(word)};
    // The text is digits and one point only, which from_chars reads with correct rounding.
    const std::string text = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The bound is tested after rounding: 0.99999999 is below 1 as text, but its nearest float is
    // 1, so it is refused.
    if (error != std::errc{} || end != text.data() + text.size() || !(value < 1.0f))
        throw Malformed{"draw not below 1: " + quoted(word)};
    return value;
}

// Runs of spaces and tabs yield no empty words. A carriage return is no separator and would stay
// on the last word.
std::vector<std::string> wordsOf(std::string_view line)
{
    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            result.emplace_back(line.substr(start, i - start));
    }
    return result;
}

// Fills in the event of a line whose words are w, or throws why it is malformed.
void readEvent(ScriptLine& line)
{
    const std::vector<std::string>& w = line.words;
    const std::string& command = w[0];
    auto arguments = [&](std::size_t n) {
        if (w.size() != n + 1)
            throw Malformed{quoted(command) + " takes " + std::to_string(n) + (n == 1 ? " number" : " numbers")};
    };
    auto number = [&](long long low, long long high) {
        arguments(1);
        line.number = static_cast<std::uint32_t>(wholeNumber(w[1], low, high));
    };

    // The search skips the two empty words of blank and malformed, but the offset is still taken
    // from the start, so it equals the LineKind value: key is found at index 5, which is
    // LineKind::key.
    const auto known = std::find(commandWords.begin() + 2, commandWords.end(), command);
    if (known == commandWords.end())
        throw Malformed{"unknown command: " + quoted(command)};
    line.kind = static_cast<LineKind>(known - commandWords.begin());
    switch (line.kind) {
    case LineKind::rand:
        if (w.size() < 2)
            throw Malformed{"rand takes at least one draw"};
        for (std::size_t i = 1; i < w.size(); ++i)
            line.draws.push_back(drawNumber(w[i]));
        return;
    case LineKind::seed: number(0, 4'294'967'295LL); return;
    case LineKind::prefs:
        arguments(slotCount);
        for (int s = 1; s <= slotCount; ++s)
            line.prefs[s] = static_cast<std::int16_t>(wholeNumber(w[static_cast<std::size_t>(s)], lowestValue(s), highestValue(s)));
        return;
    case LineKind::key: number(0, 255); return;
    case LineKind::ticks: number(1, maxTicks); return;
    case LineKind::at: number(0, maxTime); return;
    default: arguments(0); return;
    }
}

// The shortest decimal text that reads back as this draw: digits and a point, never an exponent.
std::string drawText(float draw)
{
    // Also catches negative zero, which passes isDraw and would be written as -0, a text
    // drawNumber refuses for its sign.
    if (draw == 0.0f)
        return "0";
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), draw, std::chars_format::fixed);
    return {text.data(), result.ptr};
}

[[noreturn]] void refuseEvent(LineKind kind, const std::string& what)
{
    throw std::invalid_argument("script event " + std::string(wordOf(kind)) + ": " + what);
}

// NaN fails both comparisons and so is no draw.
bool isDraw(float draw) { return draw >= 0.0f && draw < 1.0f; }

} // namespace

// The words are left out, so a parsed line equals the same event made in code, and parsed blank
// lines and comments all equal one another.
bool operator==(const ScriptLine& a, const ScriptLine& b)
{
    return a.kind == b.kind && a.number == b.number && a.draws == b.draws && a.prefs == b.prefs && a.reason == b.reason;
}

ScriptLine parseScriptLine(std::string_view text)
{
    ScriptLine line;
    if (text.size() > maxLineBytes) {
        line.kind = LineKind::malformed;
        line.reason = "line longer than " + std::to_string(maxLineBytes) + " bytes";
        return line;
    }
    line.words = wordsOf(text);
    // Only a # opening the first word makes a comment; in key 5 # x it counts as an argument and
    // the line is malformed.
    if (line.words.empty() || line.words[0][0] == '#')
        return line;
    try {
        readEvent(line);
    } catch (const Malformed& malformed) {
        // readEvent may have stored some values before it threw: rand 0.5 x has already added 0.5.
        // They are dropped so that malformed lines compare by reason alone; the words stay, for
        // commandName.
        line.kind = LineKind::malformed;
        line.number = 0;
        line.draws.clear();
        line.prefs = {};
        line.reason = malformed.reason;
    }
    return line;
}

std::string commandName(const ScriptLine& line)
{
    if (!line.words.empty())
        return line.words[0];
    return std::string(wordOf(line.kind));
}

// Goes by the written word, not the kind, so a malformed line such as tick 3 passes here and
// ScriptPlayer::refusal can give its own reason. Comments yield false; refusal lets blank lines
// through before asking.
bool allowedWhileModal(const ScriptLine& line)
{
    const std::string command = commandName(line);
    return command == "tick" || command == "ticks" || command == "rand" || command == "seed" || command == "dump" ||
           command == "at" || command == "release";
}

ScriptLine scriptEvent(LineKind kind, std::uint32_t number)
{
    ScriptLine event;
    event.kind = kind;
    event.number = number;
    return event;
}

ScriptLine randEvent(std::vector<float> draws)
{
    ScriptLine event;
    event.kind = LineKind::rand;
    event.draws = std::move(draws);
    return event;
}

ScriptLine prefsEvent(const Preferences& prefs)
{
    ScriptLine event;
    event.kind = LineKind::prefs;
    event.prefs = prefs;
    return event;
}

void ScriptWriter::add(const ScriptLine& event, std::optional<std::int64_t> atMs)
{
    auto invalid = [&](const std::string& what) { refuseEvent(event.kind, what); };
    // Every check comes before the first write, so a refused event leaves the text and the open
    // run as they were.
    switch (event.kind) {
    case LineKind::blank:
    case LineKind::malformed: refuseEvent(event.kind, "not an event");
    case LineKind::rand:
        if (event.draws.empty())
            invalid("no draws");
        if (!std::all_of(event.draws.begin(), event.draws.end(), isDraw))
            invalid("a draw outside [0, 1)");
        break;
    case LineKind::prefs:
        for (int s = 1; s <= slotCount; ++s)
            if (event.prefs[s] < lowestValue(s) || event.prefs[s] > highestValue(s))
                invalid("slot " + std::to_string(s) + " out of range");
        break;
    case LineKind::key:
        if (event.number > 255)
            invalid("key code above 255");
        break;
    case LineKind::ticks:
        if (event.number < 1 || event.number > maxTicks)
            invalid("not 1 to 1000000 ticks");
        break;
    case LineKind::at:
        if (event.number > maxTime)
            invalid("time above 2^31-1");
        break;
    default: break;
    }

    const bool isTick = event.kind == LineKind::tick || event.kind == LineKind::ticks;
    // Ticks timed 100 and 116 and then key 40 at 120 give the lines at 100, ticks 2, at 120 and
    // key 40: the second tick's time is dropped, as writing it would cut the run.
    if (atMs && !(isTick && openTicks > 0)) {
        flush();
        line("at " + std::to_string(std::clamp<std::int64_t>(*atMs, 0, maxTime)));
    }
    if (isTick) {
        std::uint32_t n = event.kind == LineKind::tick ? 1 : event.number;
        // A run never grows past what one line can hold.
        while (openTicks + n > maxTicks) {
            // With 999999 ticks open and 5 more to add, 1 fills the run, a ticks 1000000 line is
            // written and the other 4 start the next run.
            n -= static_cast<std::uint32_t>(maxTicks) - openTicks;
            openTicks = static_cast<std::uint32_t>(maxTicks);
            flush();
        }
        openTicks += n;
        return;
    }

    flush();
    std::string text(wordOf(event.kind));
    switch (event.kind) {
    case LineKind::rand:
        for (float draw : event.draws)
            text += " " + drawText(draw);
        break;
    case LineKind::prefs:
        for (int s = 1; s <= slotCount; ++s)
            text += " " + std::to_string(event.prefs[s]);
        break;
    case LineKind::seed:
    case LineKind::key:
    case LineKind::at: text += " " + std::to_string(event.number); break;
    default: break;
    }
    line(text);
}

void ScriptWriter::comment(std::string_view text)
{
    flush();
    std::string oneLine(text);
    // A break left in would make the rest of the text a line of its own, which a reader would take
    // for a command.
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    line("# " + oneLine);
}

std::string ScriptWriter::openRun() const
{
    if (openTicks == 0)
        return {};
    return openTicks == 1 ? "tick\n" : "ticks " + std::to_string(openTicks) + "\n";
}

// Adds nothing when no ticks are open, so it can precede any line.
void ScriptWriter::flush()
{
    done += openRun();
    openTicks = 0;
}

std::string ScriptWriter::take() { return std::exchange(done, {}); }

std::string ScriptWriter::finish()
{
    flush();
    return take();
}

void ScriptWriter::line(const std::string& text)
{
    done += text;
    done += '\n';
}

} // namespace gravitix
