#pragma once

#include "script/script.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace gravitix {

// The lines of a script, held in eight bytes each: a recording is mostly keys,
// ticks and times, which are a kind and a number. What the other lines carry
// (draws, preferences, a comment's text) is packed beside them in about as many
// bytes as the file spends on it, so a script held costs a small multiple of its
// file whatever its lines are. A line comes back as a ScriptLine equal to the
// one put in; an event's spelling is not kept, a comment's words and a malformed
// line's reason are.
class ScriptLines {
public:
    ScriptLines() = default;
    // Not explicit: wherever lines are taken, a plain list of them will do.
    ScriptLines(const std::vector<ScriptLine>& lines);

    void reserve(std::size_t count) { entries.reserve(count); }
    void push_back(const ScriptLine& line);
    // The first `count` lines.
    ScriptLines first(std::size_t count) const;

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    ScriptLine operator[](std::size_t n) const;
    ScriptLine front() const { return (*this)[0]; }
    ScriptLine back() const { return (*this)[size() - 1]; }
    // A light look at a line without making it: its kind and, for an event
    // kept in eight bytes, its number.
    LineKind kind(std::size_t n) const { return entries[n].kind; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ScriptLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ScriptLine;

        const_iterator() = default;
        const_iterator(const ScriptLines* lines, std::size_t n) : lines(lines), n(n) {}
        ScriptLine operator*() const { return (*lines)[n]; }
        const_iterator& operator++()
        {
            ++n;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++n;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.n == b.n; }

    private:
        const ScriptLines* lines = nullptr;
        std::size_t n = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Entry {
        LineKind kind = LineKind::blank;
        bool kept = false;
        // The line's number, or for a line kept whole its index there.
        std::uint32_t value = 0;
    };
    static_assert(sizeof(Entry) == 8);

    std::vector<Entry> entries;
    // Each packed line's bytes, from its entry's value on: a length, then the
    // draws, the preferences or the comment's text.
    std::string packed;
    // Malformed lines whole: a script read stops at its first.
    std::vector<ScriptLine> malformed;
};

} // namespace gravitix
