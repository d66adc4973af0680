// The keyboard and the gamepads below the window: which keys reach the game,
// when a held key or pad repeats, what leaving does, and that pads wake the
// game only when they have something to tell.
#include "engine/keycodes.h"
#include "session/controls.h"
#include "tests/session/headless_game.h"
#include "tests/support/pad_wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "gravitix_controls_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A pad module of the test's: it reports what the test sends, and its pads'
// device file is a wire the test signals on as a pad's input would.
class FakePads final : public Pads {
public:
    std::vector<PadEvent> poll() override
    {
        ++polls;
        return std::exchange(sent, {});
    }
    int count() const override { return 1; }
    void setButtons(const PadButtons&) override {}
    std::vector<std::string> deviceFiles() const override { return {wire.file()}; }

    void send(int action, bool pressed)
    {
        sent.push_back({action, pressed});
        wire.signal();
    }

    int polls = 0;
    std::vector<PadEvent> sent;
    PadWire wire;
};

// The events the game was handed, as its recording holds them.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() { application(); }

    void make(const Settings& settings = {})
    {
        ASSERT_TRUE(session.saveSettings(settings));
        controls = std::make_unique<Controls>(session, game.tape, game.game(), game, [this] { return open; },
                                              [this] { return now; }, Controls::PadSource{});
    }
    FakePads& attach()
    {
        auto fake = std::make_unique<FakePads>();
        FakePads& pads = *fake;
        controls->usePads(std::move(fake));
        return pads;
    }
    void start()
    {
        controls->keyPressed(vk::enter, false);
        controls->keyReleased(vk::enter, false);
        ASSERT_NE(game.state().gameRunning, 0);
    }
    // The game's keys and pauses recorded since the game started.
    std::vector<std::string> handed()
    {
        QFile file(session.recorder().file());
        std::vector<std::string> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("key ") || line == "pause")
                lines.push_back(line.toStdString());
        return lines;
    }
    // Lets the event loop run until `done` or a minute has passed.
    template <typename Done> bool waitFor(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    void idle(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    QTemporaryDir root;
    Places places{root.path() + QStringLiteral("/config"), {}, {}, root.path() + QStringLiteral("/games"),
                  root.path() + QStringLiteral("/config/settings.ini"), {}};
    Session session{places};
    HeadlessGame game{(session.start(), session)};
    std::int64_t now = 1000;
    bool open = true;
    std::unique_ptr<Controls> controls;
};

std::string key(int code) { return "key " + std::to_string(code); }

// Each pad action is played as the key table's pad key of the action, woken by
// the pad's own input; Start starts a game as Enter does and pauses as Ctrl+P does.
TEST_F(ControlsTest, APadPlaysTheKeyTablesKeysAndStartStartsAndPauses)
{
    make();
    FakePads& pads = attach();
    pads.send(padStartAction, true);
    ASSERT_TRUE(waitFor([&] { return game.state().gameRunning != 0; }));
    pads.send(padStartAction, false);
    std::vector<std::string> expected{key(startKey)};
    for (int action = 0; action < gameActionCount; ++action) {
        const std::size_t before = handed().size();
        pads.send(action, true);
        pads.send(action, false);
        ASSERT_TRUE(waitFor([&] { return handed().size() > before; })) << "action " << action;
        expected.push_back(key(tableKey(static_cast<GameAction>(action))));
        ASSERT_EQ(handed(), expected);
    }
    pads.send(padStartAction, true);
    ASSERT_TRUE(waitFor([&] { return game.state().paused != 0; }));
    EXPECT_EQ(handed().back(), "pause");
}

// Nothing wakes the game while the pads are quiet, no timer runs; a pad's
// input wakes it.
TEST_F(ControlsTest, QuietPadsWakeNothing)
{
    make();
    FakePads& pads = attach();
    const int polls = pads.polls;
    idle(300);
    EXPECT_EQ(pads.polls, polls);
    EXPECT_FALSE(controls->timersRunning());
    pads.send(padStartAction, true);
    ASSERT_TRUE(waitFor([&] { return pads.polls > polls; }));

    // A file that ends stays readable for ever: it wakes the game once, then
    // is watched no more while its pad is listed.
    pads.wire.end();
    idle(300);
    EXPECT_LE(pads.polls, polls + 3) << "an ended file kept waking the game";
}

// A pad plugged in later is seen when the pad folder changes: the module is
// loaded then, and not before.
TEST_F(ControlsTest, APadPluggedInIsSeenWhenItsNodeAppears)
{
    ASSERT_TRUE(session.saveSettings(Settings{}));
    QTemporaryDir input;
    const QString node = input.path() + QStringLiteral("/js0");
    int loads = 0;
    Controls::PadSource source{[&] { return QFile::exists(node); },
                               [&] {
                                   ++loads;
                                   return std::make_unique<FakePads>();
                               },
                               input.path()};
    controls = std::make_unique<Controls>(session, game.tape, game.game(), game, [this] { return open; }, [this] { return now; },
                                          source);
    idle(100);
    EXPECT_EQ(controls->padCount(), -1);
    EXPECT_EQ(loads, 0) << "the module was loaded with no pad there";
    QElapsedTimer plugged;
    plugged.start();
    QFile(node).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitFor([&] { return controls->padCount() == 1; }));
    std::printf("pad seen %lld ms after its node appeared\n", static_cast<long long>(plugged.elapsed()));
    EXPECT_EQ(loads, 1);
}

// A held pad direction repeats by the game's own timing; when the game is not
// open for input presses are dropped, what is held lets go, and let-gos still count.
TEST_F(ControlsTest, AHeldPadDirectionRepeatsAndLetsGoWhenTheGameIsLeft)
{
    Settings settings;
    settings.sideDelay = 170;
    settings.sideInterval = 50;
    make(settings);
    FakePads& pads = attach();
    start();
    const std::string left = key(tableKey(GameAction::left));
    pads.send(static_cast<int>(GameAction::left), true);
    controls->pollPads();
    EXPECT_TRUE(controls->padHolds());
    now += 220;
    controls->repeatsDue();
    EXPECT_EQ(handed(), (std::vector<std::string>{key(startKey), left, left, left}));

    open = false;
    controls->pollPads();
    EXPECT_FALSE(controls->padHolds()) << "the hold outlived the window's focus";
    pads.send(static_cast<int>(GameAction::drop), true);
    controls->pollPads();
    now += 1000;
    controls->repeatsDue();
    EXPECT_EQ(handed().size(), 4U) << "a closed game took a pad's press";
    EXPECT_FALSE(controls->timersRunning());
}

// The desktop's repeats of a held key reach the game unless the game repeats
// its keys itself; a key of the player's own is played as its action's key.
TEST_F(ControlsTest, TheDesktopsRepeatsAreDroppedOnlyWhenTheGameRepeats)
{
    struct Case {
        bool ownRepeat;
        bool autoRepeat;
        bool handed;
    };
    for (const Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        Settings settings;
        settings.ownKeyRepeat = c.ownRepeat;
        settings.keys[static_cast<std::size_t>(GameAction::right)][0] = vk::letter('D');
        make(settings);
        start();
        const std::size_t before = handed().size();
        controls->keyPressed(vk::letter('D'), c.autoRepeat);
        controls->keyReleased(vk::letter('D'), false);
        const std::vector<std::string> lines = handed();
        EXPECT_EQ(lines.size(), before + (c.handed ? 1 : 0)) << "own repeat " << c.ownRepeat << ", auto " << c.autoRepeat;
        if (c.handed && !lines.empty()) {
            EXPECT_EQ(lines.back(), key(tableKey(GameAction::right)));
        }
    }
}

// Leaving pauses a running game only as the player asked, and never when a
// window of the game's own took the focus.
TEST_F(ControlsTest, LeavingPausesOnlyWhenTheSettingsSay)
{
    struct Case {
        Controls::Leaving how;
        bool onFocusLoss;
        bool onLockOrSleep;
        bool pauses;
    };
    using L = Controls::Leaving;
    const Case cases[] = {
        {L::window, false, false, false}, {L::window, true, false, true},        {L::window, false, true, false},
        {L::lockOrSleep, false, false, false}, {L::lockOrSleep, false, true, true}, {L::lockOrSleep, true, false, false},
        {L::deactivated, true, true, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.pauseOnFocusLoss = c.onFocusLoss;
        settings.pauseOnLockOrSleep = c.onLockOrSleep;
        make(settings);
        controls->keyPressed(vk::enter, false);
        if (game.state().paused != 0)
            game.tape.input(scriptEvent(LineKind::pause));
        ASSERT_EQ(game.state().paused, 0);
        controls->left(c.how);
        EXPECT_EQ(game.state().paused != 0, c.pauses) << "case " << (&c - cases);
        // A window of the game's own holds the game: leaving then pauses nothing more.
        if (c.pauses) {
            game.tape.input(scriptEvent(LineKind::pause));
            game.tape.hold();
            const std::vector<std::string> before = handed();
            controls->left(c.how);
            EXPECT_EQ(handed(), before) << "a held game was paused, case " << (&c - cases);
            game.tape.release();
        }
    }
}

} // namespace
} // namespace gravitix
