#include "tests/shell/window_support.h"

#include "engine/keycodes.h"
#include "session/recordings.h"
#include "session/tape.h"
#include "shell/frmgames.h"
#include "shell/fsettings.h"
#include "tests/sim/shells.h"

#include <gif_lib.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace gravitix {
namespace {

using testing_support::action;
using testing_support::applyDefaults;
using testing_support::GameWindow;
using testing_support::labelText;

Reel reel(const std::string& script);

std::vector<ScriptLine> lines(const std::string& script)
{
    std::vector<ScriptLine> parsed;
    std::size_t start = 0;
    while (start < script.size()) {
        const std::size_t end = script.find('\n', start);
        parsed.push_back(parseScriptLine(std::string_view(script).substr(start, end - start)));
        start = end + 1;
    }
    return parsed;
}

Reel reel(const std::string& script) { return Reel{{}, lines(script), {}, 0}; }

// A seeded game: six pieces sent to the walls in turn and dropped, two seconds apart.
constexpr int drops = 6;
std::string sixDrops()
{
    std::string script = "prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 0 0 2\nseed 99\nat 0\nnew\n";
    for (int piece = 1; piece <= drops; ++piece)
        script += "ticks 2\nat " + std::to_string(piece * 2000) + "\nkey " + (piece % 2 ? "36" : "33") + "\nkey 32\n";
    return script;
}

int dealt(GameWindow& window) { return window.engine().state().pieceStats[0]; }

// The replay's keys, as the player presses them on the main window.
TEST(Replay, ItsKeysHoldStepRestartAndEndIt)
{
    GameWindow window;
    applyDefaults(window);
    window.startReplay(reel(sixDrops()));
    window.show();
    EXPECT_EQ(labelText(window, "LStatus"), "Replay 1/7");
    // The game starts at once, and its first drop waits for its time.
    ASSERT_NE(window.engine().state().gameRunning, 0);
    EXPECT_EQ(dealt(window), 1);

    // Held, nothing moves, however long it waits.
    QTest::keyClick(&window, Qt::Key_Space);
    const auto score = window.engine().state().score;
    QTest::qWait(300);
    EXPECT_EQ(dealt(window), 1);
    EXPECT_EQ(window.engine().state().score, score);

    // Right skips to the next piece, held or not.
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(dealt(window), 2);
    const auto gridAfterTwo = window.snapshot().grid;
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(dealt(window), 3);
    // The keys of the game do not reach it.
    const auto gridAfterThree = window.snapshot().grid;
    QTest::keyClick(&window, Qt::Key_J);
    QTest::keyClick(&window, Qt::Key_K);
    EXPECT_EQ(dealt(window), 3);
    EXPECT_EQ(window.snapshot().grid, gridAfterThree);
    // Left goes back a piece, to the very picture shown then.
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(dealt(window), 2);
    EXPECT_EQ(window.snapshot().grid, gridAfterTwo);
    EXPECT_EQ(labelText(window, "LStatus"), "Held 2/7");
    // End shows the end; Page Up goes ten pieces back, here to the first; Page Down ten on, here to the end.
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(dealt(window), drops + 1);
    EXPECT_EQ(labelText(window, "LStatus"), "Replay end");
    QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(dealt(window), 1);
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(dealt(window), drops + 1);

    // Home starts again: the same game, from its first piece.
    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(dealt(window), 1);
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(dealt(window), 2);
    EXPECT_EQ(window.snapshot().grid, gridAfterTwo);

    // Faster: the rest plays within a few seconds at ×16.
    QTest::keyClick(&window, Qt::Key_Space);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&window, Qt::Key_Plus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dealt(window) == drops + 1; }, 20000)) << dealt(window) << " pieces dealt";
    EXPECT_NE(window.engine().state().gameRunning, 0);
    // Its last line played, the replay says it has ended.
    EXPECT_EQ(labelText(window, "LStatus"), "Replay end");
}

// During a replay the menus offer only what a watcher can do, and the status
// says what the replay does: held, its pace, a long recorded pause passing
// fast, its end.
TEST(Replay, TheMenusAndTheStatusSayWhatTheReplayDoes)
{
    GameWindow window;
    applyDefaults(window);
    // Two drops, then a pause of a minute with the timer ticking on, then a drop.
    const std::string script = "prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 0 0 2\nseed 99\nat 0\nnew\nat 300\nkey 32\nat 600\nkey 32\n"
                               "at 900\npause\nticks 100\nat 60900\npause\nat 61000\nkey 32\n";
    window.startReplay(reel(script));
    window.show();
    for (const char* name : {"miNew", "miPause", "miPreferences", "miEraseHi"})
        EXPECT_FALSE(action(window, name)->isEnabled()) << name;
    EXPECT_TRUE(action(window, "miSound")->isEnabled());

    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(labelText(window, "LStatus"), "Held 1/4");
    QTest::keyClick(&window, Qt::Key_Plus);
    QTest::keyClick(&window, Qt::Key_Plus);
    EXPECT_EQ(labelText(window, "LStatus"), "Held 1/4");
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(labelText(window, "LStatus"), "\u00d74 1/4");
    QTest::keyClick(&window, Qt::Key_Minus);
    QTest::keyClick(&window, Qt::Key_Minus);
    EXPECT_EQ(labelText(window, "LStatus"), "Replay 1/4");

    // The recorded minute of pause passes in a few seconds, and says so.
    EXPECT_TRUE(QTest::qWaitFor([&] { return labelText(window, "LStatus") == "Pause, fast"; }, 20000)) << labelText(window, "LStatus").toStdString();
    EXPECT_EQ(window.engine().state().paused, 1);
    // The menu's Pause neither acts nor takes a check mark.
    action(window, "miPause")->trigger();
    EXPECT_FALSE(action(window, "miPause")->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return labelText(window, "LStatus") == "Replay end"; }, 20000)) << labelText(window, "LStatus").toStdString();
    EXPECT_EQ(window.engine().state().paused, 0);
    EXPECT_EQ(dealt(window), 4);
    EXPECT_FALSE(action(window, "miPause")->isChecked());
}

// Enter takes a replay over: the game is the player's, its keys and menus too.
TEST(Replay, EnterTakesItOverAsAPracticeGame)
{
    GameWindow window;
    applyDefaults(window);
    window.startReplay(reel(sixDrops()));
    window.show();
    QTest::keyClick(&window, Qt::Key_Right);
    const auto grid = window.snapshot().grid;
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(labelText(window, "LStatus"), "Practice");
    EXPECT_EQ(window.snapshot().grid, grid);
    for (const char* name : {"miNew", "miPause", "miPreferences", "miEraseHi"})
        EXPECT_TRUE(action(window, name)->isEnabled()) << name;
    EXPECT_TRUE(window.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(dealt(window), 3);
}

// The last picture of a GIF, every frame drawn over the ones before it.
QImage lastPictureOf(const QString& file)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(file).constData(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return {};
    }
    QImage picture(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < image.ImageDesc.Height; ++y)
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * image.ImageDesc.Width + x]];
                picture.setPixel(image.ImageDesc.Left + x, image.ImageDesc.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
    }
    DGifCloseFile(gif, &error);
    return picture;
}

// A recording exported as a moving picture by the real program, without a
// display: the same bytes every time, ending on the board the replay ends on.
TEST(Export, TheSameRecordingGivesTheSameBytesEndingOnTheReplaysLastBoard)
{
    const QTemporaryDir folder;
    const QString recording = folder.filePath(QStringLiteral("six.gxs"));
    {
        QFile out(recording);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(sixDrops()));
    }
    QByteArray exported[2];
    for (int n = 0; n < 2; ++n) {
        const QString picture = folder.filePath(QStringLiteral("six-%1.gif").arg(n));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(GRAVITIX_PROGRAM_DIR "/gravitix"), {QStringLiteral("--export"), recording, picture, QStringLiteral("--pace"), QStringLiteral("16")});
        ASSERT_TRUE(program.waitForFinished(120000));
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        QFile in(picture);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        exported[n] = in.readAll();
    }
    EXPECT_EQ(exported[0], exported[1]);

    GameWindow window;
    applyDefaults(window);
    window.startReplay(reel(sixDrops()));
    window.show();
    while (window.playReplayEvent()) {
    }
    const QRect board(178, 18, 156, 286);
    const QImage expected = window.clientPicture().copy(board);
    const QImage last = lastPictureOf(folder.filePath(QStringLiteral("six-0.gif"))).copy(board);
    EXPECT_EQ(last, expected);
}

// The games window lists the recordings, newest first, and deletes one that
// has no place in the table once the player says yes.
TEST(Games, TheWindowListsTheGamesAndDeletesOneOutOfTheTable)
{
    GameWindow window;
    applyDefaults(window);
    const QString folder = window.session().places().gamesDir;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"20261201-100000-000.gxs", "20261202-100000-000.gxs"}) {
        QFile out(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(sixDrops() + "# end quit\n"));
    }
    FrmGames games(window.session());
    games.showGames();
    auto* list = games.findChild<QTreeWidget*>(QStringLiteral("GamesList"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_TRUE(list->topLevelItem(0)->text(0).startsWith(QStringLiteral("2026-12-02")));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QString::number(drops + 1));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("0:12"));
    auto* remove = games.findChild<QPushButton*>(QStringLiteral("GDelete"));
    ASSERT_TRUE(remove->isEnabled());
    {
        testing_support::Modals modals;
        remove->click();
        EXPECT_EQ(modals.messages.size(), 1u);
    }
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/20261202-100000-000.gxs")));

    // The settings window opens it too.
    int opened = 0;
    FSettings settings(&window, [](const Settings&) {}, QString(), [&opened] { ++opened; });
    settings.findChild<QPushButton*>(QStringLiteral("CPGames"))->click();
    EXPECT_EQ(opened, 1);
}

// F3 over a running game: its recording is listed first and marked as in
// play, and neither the window's Delete nor the catalogue below it removes it.
TEST(Games, TheGameInPlayIsMarkedAndNotDeleted)
{
    GameWindow window;
    applyDefaults(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_TRUE(window.session().recorder().recording());
    const QString file = window.session().recorder().file();

    FrmGames games(window.session());
    games.showGames();
    auto* list = games.findChild<QTreeWidget*>(QStringLiteral("GamesList"));
    ASSERT_GE(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(list->topLevelItem(0)->text(4).toStdString(), "playing");
    EXPECT_FALSE(games.findChild<QPushButton*>(QStringLiteral("GDelete"))->isEnabled());
    EXPECT_EQ(deleteGame(window.session(), file), "the game is being played");
    EXPECT_TRUE(QFile::exists(file));
}

// A replayed game plays as the recording says, whatever the player's preferences
// and whatever the menus try: the same board as the headless driver's, and
// nothing of it saved.
TEST(Replay, PlaysTheSameGameAsTheHeadlessDriverAndSavesNothing)
{
    const testing_support::ScopedConfigHome home;
    GameWindow window;
    applyDefaults(window, 2, 2);
    const std::vector<ScriptLine> script = lines(sixDrops());
    window.startReplay(Reel{{}, script, {}, 0});
    window.show();
    // New and Preferences are not the watcher's to use.
    action(window, "miNew")->trigger();
    action(window, "miPreferences")->trigger();
    for (int piece = 1; piece <= drops; ++piece)
        QTest::keyClick(&window, Qt::Key_Right);
    ASSERT_EQ(dealt(window), drops + 1);

    testing::SimShell sim;
    for (const ScriptLine& line : script)
        sim.player.play(line);
    EXPECT_EQ(window.snapshot().grid, sim.snapshot().grid);
    EXPECT_EQ(window.snapshot().preview, sim.snapshot().preview);
    EXPECT_EQ(window.snapshot().scoreText, sim.snapshot().scoreText);
    EXPECT_FALSE(QFile::exists(home.preferencesFile()));
    EXPECT_TRUE(QDir(window.session().places().gamesDir).entryList({QStringLiteral("*.gxs")}).isEmpty());
}

// The game played in the window is recorded as it is played, and a game cut
// short goes on where its recording ends, paused.
TEST(Recording, AGameCutShortGoesOnWhereItsRecordingEnds)
{
    QString file;
    Snapshot atTheCut;
    {
        GameWindow window;
        applyDefaults(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Return);
        for (int piece = 0; piece < 4; ++piece) {
            QTest::keyClick(&window, Qt::Key_J);
            QTest::keyClick(&window, Qt::Key_Space);
        }
        QTest::keyClick(&window, Qt::Key_L);
        ASSERT_NE(window.engine().state().gameRunning, 0);
        atTheCut = window.snapshot();
        file = window.session().recorder().file();
        // The window goes without its game's end, as when the program is killed.
    }
    ASSERT_FALSE(file.isEmpty());
    GameWindow resumed;
    applyDefaults(resumed);
    const Reel cut = findInterruptedGame(resumed.session());
    ASSERT_EQ(cut.problem, "");
    ASSERT_EQ(cut.file, file);
    ASSERT_EQ(resumed.resumeGame(cut), "");
    EXPECT_EQ(resumed.engine().state().paused, 1);
    EXPECT_EQ(resumed.snapshot().grid, atTheCut.grid);
    EXPECT_EQ(resumed.snapshot().preview, atTheCut.preview);
    EXPECT_EQ(resumed.snapshot().scoreText, atTheCut.scoreText);
    EXPECT_EQ(resumed.snapshot().statusText, "Paused");
}

} // namespace
} // namespace gravitix
