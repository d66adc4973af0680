// libFuzzer entry: any bytes may be handed to the script reader as a recording.
// Every line that reads as an event must be written back as a line that reads
// as the same event; a malformed one must say why in a few words, however long
// it is; every line held with the others in a replay's compact form comes back
// as it was read; and the whole script must play through the headless driver to
// one of its exit codes, with a message of bounded length.
#include "script/script.h"
#include "script/script_lines.h"
#include "tools/sim/sim.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

void checkLine(std::string_view text)
{
    using gravitix::LineKind;
    const gravitix::ScriptLine line = gravitix::parseScriptLine(text);
    if (line.kind == LineKind::malformed) {
        if (line.reason.empty() || line.reason.size() > 200)
            fault("a malformed line's reason of " + std::to_string(line.reason.size()) + " characters");
        return;
    }
    if (line.kind == LineKind::blank)
        return;
    gravitix::ScriptWriter writer;
    writer.add(line);
    std::string written = writer.finish();
    if (written.empty() || written.back() != '\n' || written.find('\n') != written.size() - 1)
        fault("an event written as other than one line: " + written);
    written.pop_back();
    const gravitix::ScriptLine back = gravitix::parseScriptLine(written);
    // One tick is written "tick", whichever way it was spelled.
    const bool oneTick = line.kind == LineKind::ticks && line.number == 1 && back.kind == LineKind::tick;
    if (!(back == line) && !oneTick)
        fault("an event that reads back as another: " + std::string(text.substr(0, 200)) + " -> " + written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<gravitix::ScriptLine> read;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        checkLine(line);
        read.push_back(gravitix::parseScriptLine(line));
        start = end + 1;
    }
    const gravitix::ScriptLines held(read);
    for (std::size_t n = 0; n < read.size(); ++n) {
        const gravitix::ScriptLine back = held[n];
        const bool wordsKept = read[n].kind != gravitix::LineKind::blank && read[n].kind != gravitix::LineKind::malformed;
        if (!(back == read[n]) || (!wordsKept && back.words != read[n].words))
            fault("line " + std::to_string(n + 1) + " held comes back as another");
    }
    std::istringstream script(text);
    std::ostringstream out;
    std::ostringstream err;
    const int code = gravitix::sim::verify(script, out, err);
    if (code != 0 && code != 2 && code != 3)
        fault("exit code " + std::to_string(code));
    if (err.str().size() > 400)
        fault("a message of " + std::to_string(err.str().size()) + " characters");
    if (out.str().rfind("score ", 0) != 0)
        fault("no score: " + out.str());
    return 0;
}
