#include "tools/sim/sim.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "screen/screen.h"

#include <charconv>
#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gravitix::sim {

namespace {

struct DrawsExhausted {};

// Draws come from the queue that rand lines fill, or after a seed line from the
// built-in generator; a new game reseeds neither.
class ScriptDraws : public Random {
public:
    float draw() override
    {
        if (useGenerator)
            return generator.uniformFloat();
        if (queue.empty())
            throw DrawsExhausted{};
        const float r = queue.front();
        queue.pop_front();
        return r;
    }
    void reseed() override {}

    std::deque<float> queue;
    SeededRandom generator;
    bool useGenerator = false;
};

// The main window's part, played without a window.
class SimShell final : public Screen {
public:
    SimShell() : Screen(engine) {}

    ScriptDraws draws;
    Engine engine{*this, draws};
    std::vector<std::string> cues;
    std::vector<std::int32_t> highScores;

    void playCue(std::int16_t cue) override { cues.push_back(cueName(cue, engine.state().speedDelay)); }
    void recordHighScore() override { highScores.push_back(engine.state().score); }
};

int flag(bool value) { return value ? 1 : 0; }

void reportChanges(std::string& block, SimShell& shell, const Snapshot& before, const Snapshot& after)
{
    for (const std::string& name : shell.cues)
        block += "cue " + name + "\n";
    for (std::int32_t score : shell.highScores)
        block += "highscore " + std::to_string(score) + "\n";
    shell.cues.clear();
    shell.highScores.clear();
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

struct Malformed {
    std::string reason;
};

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
        throw Malformed{"not a number: " + word};
    long long value = 0;
    bool huge = false;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            throw Malformed{"not a number: " + word};
        if (!huge)
            value = value * 10 + (word[i] - '0');
        if (value > 10'000'000'000LL)
            huge = true;
    }
    if (negative)
        value = -value;
    if (huge || value < low || value > high)
        throw Malformed{"number out of range: " + word};
    return value;
}

// A draw: digits with an optional point, read as the nearest single-precision value below 1.
float drawNumber(const std::string& word)
{
    const std::size_t point = word.find('.');
    const std::string whole = word.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : word.substr(point + 1);
    auto digitsOnly = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if (!digitsOnly(whole) || !digitsOnly(fraction) || (whole.empty() && fraction.empty()))
        throw Malformed{"not a draw: " + word};
    // The text is digits and one point only, which from_chars reads with correct rounding.
    const std::string text = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !(value < 1.0f))
        throw Malformed{"draw not below 1: " + word};
    return value;
}

std::vector<std::string> words(const std::string& line)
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
            result.push_back(line.substr(start, i - start));
    }
    return result;
}

class Driver {
public:
    explicit Driver(std::ostream& out) : out(out) {}

    void start()
    {
        const Snapshot blank;
        // No preferences file: the defaults stand in.
        shell.engine.startUp(std::nullopt);
        std::string block = "> start\n";
        last = shell.view();
        reportChanges(block, shell, blank, last);
        out << block;
    }

    // Checks the whole line before anything of it runs.
    void execute(const std::vector<std::string>& w)
    {
        const std::string& command = w[0];
        auto arguments = [&](std::size_t n) {
            if (w.size() != n + 1)
                throw Malformed{command + " takes " + std::to_string(n) + (n == 1 ? " number" : " numbers")};
        };
        const bool modalOnly = command == "tick" || command == "ticks" || command == "rand" || command == "seed" ||
                               command == "dump" || command == "release";
        if (held.has_value() && !modalOnly)
            throw Malformed{command + " is not allowed while a modal window is up"};

        std::string block = ">";
        for (const std::string& word : w)
            block += " " + word;
        block += "\n";
        Engine& e = shell.engine;

        if (command == "rand") {
            if (w.size() < 2)
                throw Malformed{"rand takes at least one draw"};
            std::vector<float> draws;
            for (std::size_t i = 1; i < w.size(); ++i)
                draws.push_back(drawNumber(w[i]));
            shell.draws.queue.insert(shell.draws.queue.end(), draws.begin(), draws.end());
            shell.draws.useGenerator = false;
        } else if (command == "seed") {
            arguments(1);
            shell.draws.generator.seed(static_cast<std::uint32_t>(wholeNumber(w[1], 0, 4294967295LL)));
            shell.draws.useGenerator = true;
        } else if (command == "prefs") {
            arguments(16);
            Preferences prefs;
            for (int s = 1; s <= slotCount; ++s)
                prefs[s] = static_cast<std::int16_t>(wholeNumber(w[s], lowestValue(s), highestValue(s)));
            e.applyPreferences(prefs);
        } else if (command == "key") {
            arguments(1);
            e.onKeyDown(static_cast<int>(wholeNumber(w[1], 0, 255)));
        } else if (command == "tick") {
            arguments(0);
            tick();
        } else if (command == "ticks") {
            arguments(1);
            const long long n = wholeNumber(w[1], 1, 1'000'000);
            for (long long i = 0; i < n; ++i)
                tick();
        } else if (command == "new") {
            arguments(0);
            e.newGame();
        } else if (command == "pause") {
            arguments(0);
            if (shell.view().pauseEnabled)
                e.togglePause();
        } else if (command == "hold") {
            arguments(0);
            held.emplace(e);
        } else if (command == "release") {
            arguments(0);
            if (!held.has_value())
                throw Malformed{"release without hold"};
            held.reset();
        } else if (command == "dump") {
            arguments(0);
        } else {
            throw Malformed{"unknown command: " + command};
        }

        const Snapshot now = shell.view();
        reportChanges(block, shell, last, now);
        last = now;
        if (command == "dump")
            dump(block, e.state());
        out << block;
    }

private:
    void tick()
    {
        // Timer1 delivers nothing while it is disabled.
        if (shell.view().timerEnabled)
            shell.engine.tick();
    }

    std::ostream& out;
    SimShell shell;
    Snapshot last;
    // Between hold and release: a modal window is up.
    std::optional<HeldGame> held;
};

} // namespace

int run(std::istream& script, std::ostream& out, std::ostream& err)
{
    Driver driver(out);
    driver.start();
    std::string line;
    long lineNumber = 0;
    while (std::getline(script, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        try {
            driver.execute(w);
        } catch (const Malformed& malformed) {
            out.flush();
            err << "line " << lineNumber << ": " << malformed.reason << '\n';
            return 2;
        } catch (const DrawsExhausted&) {
            out.flush();
            err << "line " << lineNumber << ": random draws exhausted\n";
            return 3;
        }
    }
    out.flush();
    return 0;
}

} // namespace gravitix::sim
