#include "tools/sim/sim.h"

#include "engine/engine.h"
#include "screen/screen.h"
#include "script/script.h"
#include "script/script_player.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gravitix::sim {

namespace {

// The main window's part, played without a window.
class SimShell final : public Screen, public ScriptShell {
public:
    SimShell() : Screen(engine) {}

    ScriptDraws draws;
    Engine engine{*this, draws};
    std::vector<std::string> cues;
    std::vector<std::int32_t> highScores;

    void playCue(std::int16_t cue) override { cues.push_back(cueName(cue, engine.state().speedDelay)); }
    void recordHighScore() override { highScores.push_back(engine.state().score); }

    bool timer1Enabled() const override { return snapshot().timerEnabled; }
    bool pauseEnabled() const override { return snapshot().pauseEnabled; }
    void queueDraws(const std::vector<float>& queued) override { draws.queue(queued); }
    void seedDraws(std::uint32_t seed) override { draws.seed(seed); }
};

int flag(bool value) { return value ? 1 : 0; }

void reportChanges(std::string& block, const SimShell& shell, const Snapshot& before, const Snapshot& after)
{
    for (const std::string& name : shell.cues)
        block += "cue " + name + "\n";
    for (std::int32_t score : shell.highScores)
        block += "highscore " + std::to_string(score) + "\n";
    if (after.timerEnabled != before.timerEnabled || after.timerInterval != before.timerInterval)
        block += "timer " + std::to_string(flag(after.timerEnabled)) + " " + std::to_string(after.timerInterval) + "\n";
    if (after.pauseEnabled != before.pauseEnabled || after.pauseChecked != before.pauseChecked)
        block += "pausemenu " + std::to_string(flag(after.pauseEnabled)) + " " + std::to_string(flag(after.pauseChecked)) + "\n";
    if (after.soundChecked != before.soundChecked)
        block += "sound " + std::to_string(flag(after.soundChecked)) + "\n";
    if (after.statusText != before.statusText)
        block += "status \"" + after.statusText + "\"\n";
    if (after.scoreText != before.scoreText)
        block += "score \"" + after.scoreText + "\"\n";
    if (after.previewGroupsShown() != before.previewGroupsShown() || after.statsShown != before.statsShown)
        block += "panels " + std::to_string(after.previewGroupsShown()) + " " + std::to_string(flag(after.statsShown)) + "\n";
    for (int i = 0; i < countBoxCount; ++i)
        if (after.counts[i] != before.counts[i])
            block += "count " + std::to_string(i) + " \"" + after.counts[i] + "\"\n";
    for (int k = 0; k < previewCellCount; ++k)
        if (after.preview[k] != before.preview[k])
            block += "preview " + std::to_string(k) + " " + std::to_string(after.preview[k]) + "\n";
    for (int k = 0; k < gridCellCount; ++k)
        if (after.grid[k] != before.grid[k])
            block += "grid " + std::to_string(k) + " " + std::to_string(after.grid[k]) + "\n";
}

// A half-cell coordinate: whole, or with one decimal .5.
std::string halfText(int doubled)
{
    std::string text = doubled < 0 ? "-" : "";
    const int magnitude = doubled < 0 ? -doubled : doubled;
    text += std::to_string(magnitude / 2);
    if (magnitude % 2 != 0)
        text += ".5";
    return text;
}

std::string pointText(HalfPoint p) { return "(" + halfText(p.x2) + "," + halfText(p.y2) + ")"; }

void dump(std::string& block, const GameState& e)
{
    const Container& c = e.container;
    // Before the first game there is no container to show.
    if (c.containerWidth == 0)
        return;
    block += "state gameRunning=" + std::to_string(e.gameRunning) + " paused=" + std::to_string(e.paused) +
             " animPhase=" + std::to_string(static_cast<int>(e.animPhase)) + " hardDropping=" + std::to_string(e.hardDropping) +
             " score=" + std::to_string(e.score) + " scoreMultiplier=" + std::to_string(e.scoreMultiplier) +
             " speedDelay=" + std::to_string(e.speedDelay) + " piecesSinceStep=" + std::to_string(e.piecesSinceStep) + "\n";
    if (e.gameRunning != 0) {
        block += "piece kind=" + std::to_string(e.piece.kind) + " special=" + std::to_string(e.piece.special) +
                 " cells=" + std::to_string(e.piece.cellCount);
        for (int i = 1; i <= e.piece.cellCount; ++i)
            block += " (" + std::to_string(e.piece.shown.cells[i].column) + "," +
                     std::to_string(e.piece.shown.cells[i].row) + ")";
        block += " pivot=" + pointText(e.piece.shown.pivot) + " flip=" + pointText(e.piece.shown.flipPoint) + "\n";
    }
    block += "queue " + std::to_string(e.nextQueue.first.kind) + "/" + std::to_string(e.nextQueue.first.special) + " " +
             std::to_string(e.nextQueue.second.kind) + "/" + std::to_string(e.nextQueue.second.special) + "\n";
    for (int r = 0; r <= c.containerHeight; ++r) {
        block += "row " + std::to_string(r) + " " + std::to_string(c.fillOf(r)) + ":";
        for (int column = 0; column <= c.containerWidth + 1; ++column)
            block += " " + std::to_string(c.cellAt(column, r));
        block += "\n";
    }
}

class Driver {
public:
    Driver(std::ostream& out, bool tracing) : out(out), tracing(tracing) {}

    void start()
    {
        // No preferences file: the defaults stand in.
        shell.engine.startUp(std::nullopt);
        report("> start\n", false);
    }

    // Runs one line that is not blank; the reason when it is malformed here, in
    // which case nothing of it has run.
    std::optional<std::string> execute(const ScriptLine& line)
    {
        if (std::optional<std::string> reason = player.refusal(line))
            return reason;
        // A time changes nothing and prints nothing.
        if (line.kind == LineKind::at) {
            player.play(line);
            return std::nullopt;
        }
        player.play(line);
        std::string echo = ">";
        for (const std::string& word : line.words)
            echo += " " + word;
        report(echo + "\n", line.kind == LineKind::dump);
        return std::nullopt;
    }

    // The number the score label shows at the end of the last block; 0 while it
    // has shown none.
    std::int32_t scoreShown() const { return labelValue(last.scoreText); }

private:
    void report(const std::string& echo, bool dumped)
    {
        const Snapshot now = shell.snapshot();
        if (tracing) {
            std::string block = echo;
            reportChanges(block, shell, last, now);
            if (dumped)
                dump(block, shell.engine.state());
            out << block;
        }
        shell.cues.clear();
        shell.highScores.clear();
        last = now;
    }

    std::ostream& out;
    const bool tracing;
    SimShell shell;
    // After the shell: a modal window still up at the end closes before the engine goes.
    ScriptPlayer player{shell.engine, shell};
    // The blank shell before start-up, then the state at the end of the last block.
    Snapshot last;
};

// Reads one line without its LF; false at the end of the script. A line longer
// than a script's longest is read only one byte beyond it, which makes it malformed.
bool readLine(std::istream& script, std::string& text)
{
    text.clear();
    std::streambuf& in = *script.rdbuf();
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof())
            return !text.empty();
        if (c == '\n')
            return true;
        text.push_back(static_cast<char>(c));
        // Room for the CR of a CR LF line end.
        if (text.size() > maxLineBytes + 1)
            return true;
    }
}

// Runs the script; a trace is printed only while tracing.
int play(Driver& driver, std::istream& script, std::ostream& out, std::ostream& err)
{
    driver.start();
    std::string text;
    long lineNumber = 0;
    while (readLine(script, text)) {
        ++lineNumber;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const ScriptLine line = parseScriptLine(text);
        if (line.kind == LineKind::blank)
            continue;
        try {
            if (const std::optional<std::string> reason = driver.execute(line)) {
                out.flush();
                err << "line " << lineNumber << ": " << *reason << '\n';
                return 2;
            }
        } catch (const DrawsExhausted&) {
            out.flush();
            err << "line " << lineNumber << ": random draws exhausted\n";
            return 3;
        }
    }
    out.flush();
    return 0;
}

} // namespace

int run(std::istream& script, std::ostream& out, std::ostream& err)
{
    Driver driver(out, true);
    return play(driver, script, out, err);
}

int verify(std::istream& script, std::ostream& out, std::ostream& err)
{
    Driver driver(out, false);
    const int code = play(driver, script, out, err);
    out << "score " << driver.scoreShown() << '\n';
    out.flush();
    return code;
}

} // namespace gravitix::sim
