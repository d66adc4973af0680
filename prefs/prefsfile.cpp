#include "prefs/prefsfile.h"

#include "prefs/hiscores.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace gravitix {
namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';

// Reads the file as sequential text, one number or one whole line at a time. A line
// ends at CR, and an LF right after the CR belongs to the same line end.
class TextReader {
public:
    explicit TextReader(std::string_view bytes) : bytes(bytes) {}

    // A number and the rest of its line: blank space and empty lines before it are
    // skipped; nullopt when no number stands there or other text follows it.
    std::optional<std::int64_t> number()
    {
        while (!atEnd() && (peek() == ' ' || peek() == cr)) {
            if (peek() == cr)
                skipLineEnd();
            else
                ++pos;
        }
        const bool negative = !atEnd() && peek() == '-';
        if (negative)
            ++pos;
        // Capped well past 32 bits, so a line of a million digits neither overflows
        // nor reads back as a valid number.
        constexpr std::int64_t cap = std::int64_t{1} << 40;
        std::int64_t magnitude = 0;
        bool anyDigit = false;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            magnitude = std::min(cap, magnitude * 10 + (peek() - '0'));
            anyDigit = true;
            ++pos;
        }
        if (!anyDigit)
            return std::nullopt;
        skipSpaces();
        if (!atEnd() && peek() == ',') {
            ++pos;
            skipSpaces();
        }
        if (!atEnd()) {
            if (peek() != cr)
                return std::nullopt;
            skipLineEnd();
        }
        return negative ? -magnitude : magnitude;
    }

    // The rest of the current line without its line end; nullopt when the file has ended.
    std::optional<std::string> wholeLine()
    {
        if (atEnd())
            return std::nullopt;
        const std::size_t end = std::min(bytes.find(cr, pos), bytes.size());
        std::string line(bytes.substr(pos, end - pos));
        pos = end;
        if (!atEnd())
            skipLineEnd();
        return line;
    }

private:
    bool atEnd() const { return pos == bytes.size(); }
    char peek() const { return bytes[pos]; }

    void skipSpaces()
    {
        while (!atEnd() && peek() == ' ')
            ++pos;
    }

    // Called at a CR.
    void skipLineEnd()
    {
        ++pos;
        if (!atEnd() && peek() == lf)
            ++pos;
    }

    std::string_view bytes;
    std::size_t pos = 0;
};

bool inRange(std::int64_t value, std::int64_t lowest, std::int64_t highest)
{
    return value >= lowest && value <= highest;
}

// A minus sign or one space, the digits, one space, CR LF.
void appendNumberLine(std::string& out, std::int64_t value)
{
    out += value < 0 ? '-' : ' ';
    out += std::to_string(value < 0 ? -value : value);
    out += " \r\n";
}

} // namespace

PrefsFile defaultPrefsFile()
{
    PrefsFile content;
    content.savedPrefs = defaultPreferences();
    eraseHighScores(content.hiNames, content.hiScores);
    return content;
}

std::optional<PrefsFile> readPreferencesFile(std::string_view bytes)
{
    TextReader in(bytes);
    PrefsFile content;
    for (int s = 1; s <= slotCount; ++s) {
        const auto value = in.number();
        // A value outside its slot's range would index past the dialog's choices.
        if (!value || !inRange(*value, lowestValue(s), highestValue(s)))
            return std::nullopt;
        content.savedPrefs[s] = static_cast<std::int16_t>(*value);
    }
    for (int p = 1; p <= placeCount; ++p) {
        auto name = in.wholeLine();
        if (!name)
            return std::nullopt;
        content.hiNames[p] = std::move(*name);
    }
    using Limits = std::numeric_limits<std::int32_t>;
    for (int p = 1; p <= placeCount; ++p) {
        const auto value = in.number();
        if (!value || !inRange(*value, Limits::min(), Limits::max()))
            return std::nullopt;
        content.hiScores[p] = static_cast<std::int32_t>(*value);
    }
    return content;
}

std::string preferencesFileBytes(const PrefsFile& content)
{
    std::string out;
    for (int s = 1; s <= slotCount; ++s)
        appendNumberLine(out, content.savedPrefs[s]);
    for (int p = 1; p <= placeCount; ++p) {
        out += content.hiNames[p];
        out += "\r\n";
    }
    for (int p = 1; p <= placeCount; ++p)
        appendNumberLine(out, content.hiScores[p]);
    return out;
}

} // namespace gravitix
