/*
 * Packs script lines into eight-byte entries and rebuilds them on request. push_back puts a plain
 * event's number in its entry; for the rest it sets kept and stores an offset into packed or, for
 * a malformed line, an index into malformed. operator[] reverses this by the same kind and flag,
 * so the two must change together.
 */
#include "script/script_lines.h"

#include <algorithm>
#include <cstring>

namespace gravitix {

namespace {

// A comment's text, as its words spelled it.
std::string commentText(const ScriptLine& line)
{
    std::string text;
    for (const std::string& word : line.words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

ScriptLines::ScriptLines(const std::vector<ScriptLine>& lines)
{
    reserve(lines.size());
    for (const ScriptLine& line : lines)
        push_back(line);
}

void ScriptLines::push_back(const ScriptLine& line)
{
    // The entry goes in first, as its value is the size of packed before the append. With
    // four-byte floats, two draws take 4 + 8 bytes, so after such a line at offset 0 the next
    // starts at 12.
    auto pack = [this, &line](const void* bytes, std::uint32_t length) {
        entries.push_back({line.kind, true, static_cast<std::uint32_t>(packed.size())});
        packed.append(reinterpret_cast<const char*>(&length), sizeof length);
        packed.append(static_cast<const char*>(bytes), length);
    };
    switch (line.kind) {
    case LineKind::rand:
        pack(line.draws.data(), static_cast<std::uint32_t>(line.draws.size() * sizeof(float)));
        return;
    case LineKind::prefs:
        pack(line.prefs.values.data(), sizeof line.prefs.values);
        return;
    case LineKind::malformed:
        entries.push_back({line.kind, true, static_cast<std::uint32_t>(malformed.size())});
        malformed.push_back(line);
        return;
    case LineKind::blank:
        if (!line.words.empty()) {
            const std::string text = commentText(line);
            pack(text.data(), static_cast<std::uint32_t>(text.size()));
            return;
        }
        [[fallthrough]];
    default:
        // An event's spelling only matters in a message about it, and only a
        // malformed line gets one.
        entries.push_back({line.kind, false, line.number});
    }
}

ScriptLines ScriptLines::first(std::size_t count) const
{
    ScriptLines lines;
    lines.reserve(std::min(count, size()));
    for (std::size_t n = 0; n < count && n < size(); ++n)
        lines.push_back((*this)[n]);
    return lines;
}

ScriptLine ScriptLines::operator[](std::size_t n) const
{
    const Entry& entry = entries[n];
    // Must come before the offset is used: kept is set here too, but value counts malformed lines,
    // not bytes.
    if (entry.kind == LineKind::malformed)
        return malformed[entry.value];
    ScriptLine line;
    line.kind = entry.kind;
    if (!entry.kept) {
        line.number = entry.value;
        return line;
    }
    std::uint32_t length = 0;
    // Copied, not read through a pointer, as a comment of odd length leaves the next offset
    // unaligned.
    std::memcpy(&length, packed.data() + entry.value, sizeof length);
    const char* bytes = packed.data() + entry.value + sizeof length;
    switch (entry.kind) {
    case LineKind::rand:
        line.draws.resize(length / sizeof(float));
        std::memcpy(line.draws.data(), bytes, length);
        break;
    case LineKind::prefs:
        std::memcpy(line.prefs.values.data(), bytes, length);
        break;
    default:
        // Only a kept blank gets here. A comment's text opens with #, so parsing gives back its
        // words and the kind blank.
        line = parseScriptLine(std::string_view(bytes, length));
    }
    return line;
}

} // namespace gravitix
