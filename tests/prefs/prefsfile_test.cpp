/*
 * Checks the reader and writer of the preferences file against bytes and contents spelled out by
 * hand. A file has 36 lines: 16 slot numbers, ten names and ten scores. Many cases replace single
 * lines of defaultBytes and compare the result with defaults() changed to match. The reader
 * accepts more spellings than the writer produces, so byte equality is asked only of the cases
 * marked canonical.
 */
#include "prefs/prefsfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gravitix {

// GoogleTest finds this by argument-dependent lookup, so it must stay in PrefsFile's own namespace
// and out of the unnamed one below. Names are cut to 40 bytes so that a failing 1 MB name does not
// flood the log.
void PrintTo(const PrefsFile& content, std::ostream* os)
{
    *os << "slots";
    for (int s = 1; s <= slotCount; ++s)
        *os << ' ' << content.savedPrefs[s];
    *os << ", names";
    for (int p = 1; p <= placeCount; ++p)
        *os << " \"" << content.hiNames[p].substr(0, 40) << '"';
    *os << ", scores";
    for (int p = 1; p <= placeCount; ++p)
        *os << ' ' << content.hiScores[p];
}

namespace {

// The file a first save writes: 1 on lines 1-8, 0, 1, 0, 1 on lines 12-15, 2, ten
// names " ", ten scores 0.
const std::string defaultBytes =
    " 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n"
    " 0 \r\n 1 \r\n 0 \r\n"
    " 1 \r\n 1 \r\n 1 \r\n 1 \r\n"
    " 2 \r\n"
    " \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";

// The default file with its lines (numbered from 1) replaced; a line given as
// nullopt is left out.
std::string defaultFileWith(const std::vector<std::pair<int, std::optional<std::string>>>& changes)
{
    // Holds the 36 lines without their CR LF. Every line of the default file is ended, so the
    // search below always hits and end + 2 steps over the pair.
    std::vector<std::optional<std::string>> lines;
    for (std::size_t start = 0; start < defaultBytes.size();) {
        const std::size_t end = defaultBytes.find("\r\n", start);
        lines.emplace_back(defaultBytes.substr(start, end - start));
        start = end + 2;
    }
    // Line numbers refer to the default file even when another line is left out, because nullopt
    // only marks an entry that the last loop skips. at() throws for a line outside 1 to 36.
    for (const auto& [line, text] : changes)
        lines.at(line - 1) = text;
    std::string bytes;
    for (const auto& line : lines)
        if (line)
            bytes += *line + "\r\n";
    return bytes;
}

std::string defaultFileWith(int line, const std::string& text)
{
    return defaultFileWith({{line, text}});
}

// The defaults written out by hand, so that a fault in defaultPrefsFile() shows.
PrefsFile defaults()
{
    // Scores are not assigned here, so a new PrefsFile has to start them at 0 for this to equal
    // the default file.
    PrefsFile content;
    for (int s = 1; s <= slotCount; ++s)
        content.savedPrefs[s] = 1;
    content.savedPrefs[9] = 0;
    content.savedPrefs[11] = 0;
    content.savedPrefs[16] = 2;
    for (int p = 1; p <= placeCount; ++p)
        content.hiNames[p] = " ";
    return content;
}

PrefsFile defaultsWithSlot(int s, std::int16_t value)
{
    PrefsFile content = defaults();
    content.savedPrefs[s] = value;
    return content;
}

PrefsFile defaultsWithName(int place, const std::string& name)
{
    PrefsFile content = defaults();
    content.hiNames[place] = name;
    return content;
}

std::string lfOnly(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes)
        if (c != '\r')
            out += c;
    return out;
}

// One input and what reading it must give. canonical may be true only when content is set, because
// the test dereferences it to write the bytes again.
struct FileCase {
    const char* what;
    std::string bytes;
    std::optional<PrefsFile> content; // nullopt: a failed read
    bool canonical;                   // the writer gives back exactly these bytes
};

std::vector<FileCase> fileCases()
{
    const std::string megabyte(1 << 20, 'x');
    PrefsFile assorted = defaults();
    assorted.savedPrefs[12] = -32768;
    assorted.savedPrefs[13] = 2;
    assorted.savedPrefs[14] = 0;
    assorted.hiNames[1] = "  Ann Lee  ";
    assorted.hiNames[2] = "12345";
    assorted.hiNames[3] = "";
    assorted.hiNames[4] = "Zo\xc3\xab";
    assorted.hiNames[5] = "a\nb";
    assorted.hiScores[1] = 2147483647;
    assorted.hiScores[2] = 1234;
    assorted.hiScores[3] = -5;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int before the minus is
    // applied.
    assorted.hiScores[4] = -2147483647 - 1;

    // Canonical numbers end in a space and start with one unless negative, hence " 2 " but "-5 ".
    // A default number line takes 5 bytes, so 16 * 5 cuts right after the slots. The garbage case
    // passes its length because its first byte is zero, which would otherwise end the string.
    return {
        {"the default file", defaultBytes, defaults(), true},
        {"negative numbers, names with spaces, digits, empty, UTF-8 and a lone LF",
         defaultFileWith({{12, "-32768 "},
                          {13, " 2 "},
                          {14, " 0 "},
                          {17, "  Ann Lee  "},
                          {18, "12345"},
                          {19, ""},
                          {20, "Zo\xc3\xab"},
                          {21, "a\nb"},
                          {27, " 2147483647 "},
                          {28, " 1234 "},
                          {29, "-5 "},
                          {30, "-2147483648 "}}),
         assorted, true},
        {"a 1 MB name", defaultFileWith(17, megabyte), defaultsWithName(1, megabyte), true},

        {"35 lines", defaultFileWith({{36, std::nullopt}}), std::nullopt, false},
        {"the names missing", defaultBytes.substr(0, 16 * 5), std::nullopt, false},
        {"lines after the 36th", defaultBytes + "garbage\r\n-99999999999\r\n\r\n", defaults(), false},
        {"the last line without its line end", defaultBytes.substr(0, defaultBytes.size() - 2), defaults(),
         false},
        {"an empty file", "", std::nullopt, false},
        {"garbage bytes", std::string("\x00\xff\x80\x01\r\n\x7f", 7), std::nullopt, false},

        {"a score one past 32 bits", defaultFileWith(27, " 2147483648 "), std::nullopt, false},
        {"a score one below 32 bits", defaultFileWith(36, "-2147483649 "), std::nullopt, false},
        {"a 1 MB number", defaultFileWith(27, std::string(1 << 20, '9')), std::nullopt, false},
        {"letters in a number line", defaultFileWith(1, "abc"), std::nullopt, false},
        {"text after the number", defaultFileWith(1, " 1x "), std::nullopt, false},
        {"a second number on the line", defaultFileWith(28, " 0 5 "), std::nullopt, false},
        {"a minus without digits", defaultFileWith(10, "- "), std::nullopt, false},
        {"a plus sign", defaultFileWith(10, "+1 "), std::nullopt, false},
        {"a comma without a number", defaultFileWith(10, ","), std::nullopt, false},
        {"a tab before the number", defaultFileWith(10, "\t1 "), std::nullopt, false},
        {"lines ending in LF alone", lfOnly(defaultBytes), std::nullopt, false},
        {"an LF alone after a number", defaultFileWith(1, " 1 \n 1 "), std::nullopt, false},
        {"an LF alone before a number", defaultFileWith(1, "\n 1 "), std::nullopt, false},

        {"a number without spaces", defaultFileWith(9, "1"), defaultsWithSlot(9, 1), false},
        {"spaces around the number", defaultFileWith(9, "    1    "), defaultsWithSlot(9, 1), false},
        {"a comma after the number", defaultFileWith(9, " 1 , "), defaultsWithSlot(9, 1), false},
        {"leading zeros", defaultFileWith(9, "001"), defaultsWithSlot(9, 1), false},
        {"minus zero", defaultFileWith(10, "-0 "), defaultsWithSlot(10, 0), false},
        {"empty and blank lines before a number", "\r\n    \r\n\r\n" + defaultBytes, defaults(), false},
        {"1 MB of spaces before a number", std::string(1 << 20, ' ') + defaultBytes, defaults(), false},
        {"lines ending in CR alone",
         " 1 \r 1 \r 1 \r 1 \r 1 \r 1 \r 1 \r 1 \r 0 \r 1 \r 0 \r 1 \r 1 \r 1 \r 1 \r 2 \r"
         " \r \r \r \r \r \r \r \r \r \r"
         " 0 \r 0 \r 0 \r 0 \r 0 \r 0 \r 0 \r 0 \r 0 \r 0 \r",
         defaults(), false},
        {"an empty name line ended by CR alone", defaultFileWith(17, "Ann\r\rBob"),
         [] {
             PrefsFile content = defaultsWithName(1, "Ann");
             content.hiNames[2] = "";
             content.hiNames[3] = "Bob";
             for (int p = 4; p <= placeCount; ++p)
                 content.hiNames[p] = " ";
             return content;
         }(),
         false},
    };
}

TEST(PrefsFile, ReadsAndWritesTheFileToTheByte)
{
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readPreferencesFile(c.bytes), c.content);
        if (c.canonical) {
            // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two
            // strings of 1 MB.
            EXPECT_TRUE(preferencesFileBytes(*c.content) == c.bytes) << "the written bytes differ";
        }
    }
}

TEST(PrefsFile, DefaultsAreTheDefaultFile)
{
    EXPECT_EQ(defaultPrefsFile(), defaults());
}

TEST(PrefsFile, EverySlotTakesItsRangeAndNothingBeyond)
{
    struct Range { int first, last, lowest, highest; };
    // Only the edges are tried: slots 13 to 16 get -1, 0, 2 and 3, and the outer two must be
    // refused.
    const Range ranges[] = {{1, 11, 0, 1}, {12, 12, -32768, 32767}, {13, 16, 0, 2}};
    for (const Range& r : ranges)
        for (int s = r.first; s <= r.last; ++s)
            for (const int value : {r.lowest - 1, r.lowest, r.highest, r.highest + 1}) {
                SCOPED_TRACE(::testing::Message() << "slot " << s << " = " << value);
                const std::string line = (value < 0 ? "" : " ") + std::to_string(value) + " ";
                const auto content = readPreferencesFile(defaultFileWith(s, line));
                // The value stays an int up to here because -32769 and 32768, tried for slot 12,
                // do not fit std::int16_t; the cast is reached only in range.
                if (value < r.lowest || value > r.highest) {
                    EXPECT_EQ(content, std::nullopt);
                } else {
                    EXPECT_EQ(content, defaultsWithSlot(s, static_cast<std::int16_t>(value)));
                }
            }
}

TEST(PrefsFile, WhatIsWrittenReadsBack)
{
    PrefsFile extremes = defaults();
    for (int s = 1; s <= slotCount; ++s)
        extremes.savedPrefs[s] = static_cast<std::int16_t>(s % 2 ? highestValue(s) : lowestValue(s));
    // Names of spaces or digits alone could pass for blank or number lines: place 3 is three
    // spaces, place 4 is "7777". Scores lie p inside the 32-bit limits, 2147483646 for place 1 and
    // -2147483646 for place 2.
    for (int p = 1; p <= placeCount; ++p) {
        extremes.hiNames[p] = std::string(static_cast<std::size_t>(p), p % 2 ? ' ' : '7');
        extremes.hiScores[p] = p % 2 ? 2147483647 - p : -2147483647 - 1 + p;
    }
    for (const PrefsFile& content : {defaults(), extremes}) {
        SCOPED_TRACE(::testing::PrintToString(content));
        EXPECT_EQ(readPreferencesFile(preferencesFileBytes(content)), content);
    }
}

} // namespace
} // namespace gravitix
