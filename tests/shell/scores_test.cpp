/*
 * Drives a real GameWindow through its high score table and its preferences dialog, and compares
 * what the controls show, what the session holds and what lies on disk. Tests that touch the file
 * set up a ScopedConfigHome first and plant any preferences file before the window is built,
 * because the window takes its table from there. Triggering an action that opens a dialog blocks
 * until it closes, so the checks on an open dialog run from whileModal or from a timer queued
 * beforehand. Modals stands in for the player and records the prompts, messages and tables it
 * meets.
 */
#include "tests/shell/window_support.h"

#include "prefs/prefsfile.h"
#include "view/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace gravitix {
namespace {

using namespace testing_support;

// A file that can't be opened gives the same empty array as an empty one, so tests that care about
// absence ask for existence separately.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A failed ASSERT leaves this helper but not the calling test, which
// runs on. The bytes are flushed when the QFile is destroyed on return, so a window built
// afterwards reads them whole.
void writeFile(const QString& path, const std::string& bytes)
{
    // Opening for writing doesn't create missing folders, and a new config home has none yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Ends the running game with this score: the next piece finds its entry rows taken.
void endGameWithScore(GameWindow& window, std::int32_t score)
{
    EngineProbe probe(window.engine());
    probe.setScore(score);
    // Both rows are filled from wall to wall, so the result doesn't hang on which piece comes next
    // or in which column it enters.
    for (int row = 0; row <= 1; ++row)
        for (int column = 1; column <= window.engine().state().container.containerWidth; ++column)
            probe.container().cellAt(column, row) = 1;
    // The score has to be set by now: the game ends in this call, and a name prompt that is due
    // has been answered by the time this function returns. A Modals object must therefore already
    // exist.
    probe.spawnPiece();
    ASSERT_EQ(window.engine().state().gameRunning, 0);
}

// A table whose tenth place holds 100.
PrefsFile tableEndingAt100()
{
    PrefsFile content = defaultPrefsFile();
    for (int p = 1; p <= 10; ++p) {
        content.hiNames[static_cast<std::size_t>(p)] = "P" + std::to_string(p);
        // Scores fall by 100 a place: place 1 gets 1000, place 6 gets 500 and place 10 gets 100.
        // Places count from 1; element 0 keeps its default.
        content.hiScores[static_cast<std::size_t>(p)] = 1100 - 100 * p;
    }
    return content;
}

// Checks the border of the table from both sides. A score of 100 ties with place 10 and brings no
// prompt, while 101 brings one. An empty answer then leaves the table and the file as they were,
// and "Zed" takes over place 10.
TEST(HighScores, OnlyAScoreAboveTheTenthAsksForANameAndAnEmptyAnswerStoresNothing)
{
    struct Case { const char* name; std::int32_t score; const char* answer; bool asked; const char* place10; };
    const Case cases[] = {
        {"equal to the tenth", 100, "Zed", false, "P10"},
        {"one above, cancelled", 101, "", true, "P10"},
        {"one above, answered", 101, "Zed", true, "Zed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedConfigHome home;
        // Kept as bytes, so that even a rewrite with a different layout would count as a change.
        const std::string before = preferencesFileBytes(tableEndingAt100());
        writeFile(home.preferencesFile(), before);
        GameWindow window;
        applyDefaults(window);
        window.engine().newGame();
        Modals player{QString::fromLatin1(c.answer)};
        endGameWithScore(window, c.score);

        EXPECT_EQ(player.namePrompts.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(window.session().preferencesFile().hiNames[10], c.place10);
        // The answer was stored exactly when the case expects "Zed" in place 10, so the table and
        // file checks follow from that one column.
        const bool stored = std::string(c.place10) == "Zed";
        EXPECT_EQ(player.tables.size(), stored ? 1u : 0u) << "the table is shown after an entry";
        // The file changes only with an entry, and then holds exactly what memory holds.
        const QByteArray after = fileBytes(home.preferencesFile());
        if (stored)
            EXPECT_EQ(after.toStdString(), preferencesFileBytes(window.session().preferencesFile()));
        else
            EXPECT_EQ(after.toStdString(), before);
    }
}

TEST(HighScores, TheScoreColumnHoldsAnyScoreAndRanksAndNamesStayInPlace)
{
    const ScopedConfigHome home;
    PrefsFile content = tableEndingAt100();
    // The two extremes stand at the ends of the table, which keeps it in falling order and passes
    // both values through the file as well as the labels.
    content.hiScores[1] = std::numeric_limits<std::int32_t>::max();
    content.hiScores[10] = std::numeric_limits<std::int32_t>::min();
    writeFile(home.preferencesFile(), preferencesFileBytes(content));
    GameWindow window;
    applyDefaults(window);
    whileModal([&] { action(window, "miShowHi")->trigger(); },
               [&](QWidget& table) {
                   // Labels are named by column and a row counted from 0, so place p has k = p - 1
                   // and the tenth place is k = 9.
                   auto label = [&](const char* column, int k) {
                       return table.findChild<QLabel*>(QStringLiteral("%1(%2)").arg(QLatin1String(column)).arg(k));
                   };
                   // A number that isn't negative has a space where the minus sign would stand, so
                   // both extremes are 11 characters long.
                   EXPECT_EQ(label("LHiSc", 0)->text(), " 2147483647");
                   EXPECT_EQ(label("LHiSc", 9)->text(), "-2147483648");
                   for (int k = 0; k < 10; ++k) {
                       SCOPED_TRACE(k);
                       // Rows lie 360 twips apart, which is 24 pixels at 15 twips each. Row 0
                       // starts at 240 twips (16 pixels) and row 9 at 3480 (232 pixels).
                       const int top = 240 + 360 * k;
                       EXPECT_EQ(label("LRank", k)->geometry(), twipRect(240, top, 375, 255));
                       EXPECT_EQ(label("LName", k)->pos(), twipRect(840, top, 3375, 255).topLeft());
                       const QLabel* score = label("LHiSc", k);
                       // The right edge is pinned and the left is not: the label may be wider than
                       // 735 twips to fit its number, as long as it stays clear of the name.
                       EXPECT_EQ(score->geometry().right(), twipRect(4440, top, 735, 255).right());
                       EXPECT_EQ(score->y(), pixels(top));
                       EXPECT_LT(label("LName", k)->geometry().right(), score->x());
                       // Each row must have room for both extremes, not just the two rows that
                       // hold them here.
                       for (const char* widest : {" 2147483647", "-2147483648"})
                           EXPECT_LE(score->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)),
                                     score->contentsRect().width())
                               << widest;
                   }
               });
}

// Plays three games in one window. The name offered is the previous answer after its line breaks
// are removed, so "Zed\r\nX" comes back as "ZedX", and an empty answer comes back as empty rather
// than as "Anonymous".
TEST(HighScores, ThePromptOffersTheLastAnswerAndStripsLineBreaks)
{
    const ScopedConfigHome home;
    GameWindow window;
    applyDefaults(window);
    std::vector<QString> defaults;
    for (const QString& answer : {QStringLiteral("Zed\r\nX"), QString(), QStringLiteral("Amy")}) {
        window.engine().newGame();
        // A new Modals for each game keeps the current prompt at index 0.
        Modals player{answer};
        endGameWithScore(window, 50);
        ASSERT_EQ(player.nameDefaults.size(), 1u);
        defaults.push_back(player.nameDefaults[0]);
        EXPECT_EQ(player.namePrompts[0],
                  "Congratulations!\r\n\r\nYou made top 10 list.\r\n\r\n\r\nEnter your name:");
    }
    EXPECT_EQ(defaults, (std::vector<QString>{"Anonymous", "ZedX", ""}));
    // Equal scores: the earlier entry stays above the later one.
    EXPECT_EQ(window.session().preferencesFile().hiNames[1], "ZedX");
    // The empty answer of the second game stored nothing, so the third game's entry comes directly
    // after the first.
    EXPECT_EQ(window.session().preferencesFile().hiNames[2], "Amy");
    EXPECT_EQ(readPreferencesFile(fileBytes(home.preferencesFile()).toStdString()), window.session().preferencesFile());
}

// Writes beyond a few bytes fail for this process while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Changes the soft limit and keeps the hard one, because a process without privileges may
    // raise its soft limit again only up to the hard limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write returns an error instead, which is what the test needs. This comes
        // before the limit is lowered, so no write can meet the limit with the default action in
        // place.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in the opposite order: the limit is lifted before the old signal action returns.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit old{};
    void (*previous)(int) = nullptr;
};

// Makes the save fail in two ways: a plain file named GRVX stands where the folder belongs, or
// writing stops after 64 bytes. In both the player sees one message and the new table.
TEST(PreferencesFile, AFailedSaveSaysSoOnceAndLeavesTheOldFileWhole)
{
    struct Case { const char* name; bool blockFolder; };
    for (const Case c : {Case{"a file where the folder must be", true}, Case{"the disk full part way", false}}) {
        SCOPED_TRACE(c.name);
        const ScopedConfigHome home;
        const std::string before = preferencesFileBytes(tableEndingAt100());
        if (c.blockFolder)
            writeFile(home.path() + QStringLiteral("/GRVX"), "not a folder");
        else
            writeFile(home.preferencesFile(), before);
        GameWindow window;
        applyDefaults(window);
        window.engine().newGame();
        Modals player{QStringLiteral("Zed")};
        {
            // The inner block ends the limit before the checks. RLIM_INFINITY puts no bound on
            // writes, so in the first case the blocked folder alone makes the save fail.
            const FileSizeLimit diskFull(c.blockFolder ? RLIM_INFINITY : 64);
            endGameWithScore(window, 500);
        }
        EXPECT_EQ(player.messages, std::vector<QString>{"Can't save."});
        ASSERT_EQ(player.tables.size(), 1u) << "the table is shown all the same";
        // 500 equals place 6, so the entry goes below it.
        EXPECT_EQ(player.tables[0][c.blockFolder ? 0 : 6], "Zed");
        if (!c.blockFolder) {
            EXPECT_EQ(fileBytes(home.preferencesFile()).toStdString(), before);
            EXPECT_EQ(QDir(QFileInfo(home.preferencesFile()).path()).entryList(QDir::Files).size(), 1)
                << "no half-written file is left beside it";
        }
    }
}

TEST(PreferencesFile, AFreshStartWritesNothingAndADamagedFileGivesTheDefaults)
{
    const ScopedConfigHome home;
    {
        // The inner scope destroys this window before the folder is looked for, so a write on
        // closing would be caught too.
        GameWindow window;
        applyDefaults(window);
        EXPECT_EQ(window.session().preferencesFile(), defaultPrefsFile());
    }
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/GRVX")));

    // Two numbers are far too few for a whole preferences file, so nothing from it may be taken
    // over, not even the part that can be read.
    writeFile(home.preferencesFile(), " 1 \r\n 7 \r\n");
    GameWindow window;
    window.startUp();
    EXPECT_EQ(window.session().preferencesFile(), defaultPrefsFile());
    EXPECT_EQ(window.engine().state().currentPrefs, defaultPreferences());
}

// Gives null when the dialog has no check box of that name; the callers use the result unchecked.
QCheckBox* box(QWidget& dialog, const char* name) { return dialog.findChild<QCheckBox*>(QString::fromLatin1(name)); }
// The index runs on through the four frames, three buttons to each: 0 to 2 are in Frame1 and 9 to
// 11 in Frame4.
QRadioButton* option(QWidget& dialog, int index) { return dialog.findChild<QRadioButton*>(QStringLiteral("OPSw(%1)").arg(index)); }
void press(QWidget& dialog, const char* name) { dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

TEST(PreferencesDialog, ControlsStandAtTheirPlacesWithTheirAccessKeys)
{
    struct Case { const char* name; const char* caption; QPoint at; };
    // Twips over 15, to the nearest pixel.
    const Case cases[] = {
        {"Check1(0)", "&Mono", {16, 32}}, {"Check1(1)", "D&i", {17, 57}}, {"Check1(4)", "P&enta", {88, 56}},
        {"Check2(2)", "Water Ba&g", {200, 80}}, {"Check3", "A &Lot", {200, 112}}, {"CPFlip", "Enable &Flip", {328, 72}},
        {"CPStat", "S&how Stats", {328, 32}}, {"CPDefault", "&Default", {40, 248}}, {"CPSave", "&Save", {136, 248}},
        {"CPCancel", "&Cancel", {232, 248}}, {"CPOK", "&OK", {328, 248}},
    };
    GameWindow window;
    applyDefaults(window);
    bool shown = false;
    // Queued before the action is triggered, because trigger() doesn't return while the dialog is
    // open; the dialog's own event loop fires the timer. An ASSERT in here leaves just the lambda,
    // so the outer test checks the shown flag afterwards.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->size(), QSize(448, 282));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* control = dialog->findChild<QAbstractButton*>(QString::fromLatin1(c.name));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->pos(), c.at);
            EXPECT_EQ(control->text(), c.caption);
        }
        const std::pair<const char*, QRect> frames[] = {{"Frame1", {24, 136, 81, 97}}, {"Frame4", {336, 136, 81, 97}}};
        for (const auto& [name, rect] : frames)
            EXPECT_EQ(dialog->findChild<QWidget*>(QString::fromLatin1(name))->geometry(), rect) << name;
        // The first button of the last frame sits lower than the others' first.
        EXPECT_EQ(option(*dialog, 9)->pos().y(), 22);
        EXPECT_EQ(option(*dialog, 0)->pos().y(), 18);
        // Closes the dialog, which lets trigger() return.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    action(window, "miPreferences")->trigger();
    EXPECT_TRUE(shown);
}

// Exact white counts as blank, so the faintest smoothed edge of a letter counts as ink.
bool blank(const QImage& shot, int x, int y) { return shot.pixel(x, y) == qRgb(255, 255, 255); }

// True when the text, drawn alone in that font as a caption is drawn, appears
// whole somewhere in that area of the shot.
bool showsWhole(const QImage& shot, const QRect& area, const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    // The 8 extra pixels, with the text starting 4 in, leave room for strokes that reach beyond
    // the measured width on either side.
    QImage alone(metrics.size(Qt::TextShowMnemonic, text) + QSize(8, 0), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(alone.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text);
    }
    // Starts as a null rectangle, which |= replaces by the first inked pixel; later pixels widen
    // it to the bounds of the drawing.
    QRect ink;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (!blank(alone, x, y))
                ink |= QRect(x, y, 1, 1);
    // Trimmed to the ink, so the search doesn't depend on the margins around the text.
    const QImage glyphs = alone.copy(ink);
    // QRect::bottom() is the last row inside, hence the + 1. For an area of rows 0 to 9 and glyphs
    // 10 high, y = 0 is still tried. The match is pixel for pixel, so the shot must be in
    // Format_RGB32 too, and a cut letter or a line through the text fails it.
    for (int y = area.top(); y + glyphs.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + glyphs.width() <= area.right() + 1; ++x)
            if (shot.copy(x, y, glyphs.width(), glyphs.height()) == glyphs)
                return true;
    return false;
}

TEST(PreferencesDialog, FramesSetTheirCaptionsInTheirTopLineAndHoldTheirButtons)
{
    GameWindow window;
    applyDefaults(window);
    whileModal([&] { action(window, "miPreferences")->trigger(); },
               [&](QWidget& dialog) {
                   // Converted because QImage compares equal only in the same format, and
                   // showsWhole draws its text in Format_RGB32.
                   const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
                   const QFontMetrics metrics(dialog.font());
                   for (int f = 0; f < 4; ++f) {
                       auto* frame = dialog.findChild<QGroupBox*>(QStringLiteral("Frame%1").arg(f + 1));
                       ASSERT_NE(frame, nullptr);
                       SCOPED_TRACE(frame->title().toStdString());
                       const QRect box = frame->geometry();
                       // The line is where the frame's left edge begins.
                       int line = box.top();
                       // Walks down the frame's left column to the first pixel that isn't white.
                       // The caption stands above and below this line, so it should lie about half
                       // a text height under the top of the frame.
                       while (line < box.bottom() && blank(shot, box.left(), line))
                           ++line;
                       EXPECT_NEAR(line - box.top(), metrics.height() / 2, 1);
                       // It runs from corner to corner, broken by the caption.
                       EXPECT_FALSE(blank(shot, box.right() - 1, line));
                       int broken = 0;
                       // Counts white pixels along the line: an unbroken line would have none, and
                       // the caption's background leaves some.
                       for (int x = box.left(); x <= box.right(); ++x)
                           broken += blank(shot, x, line) ? 1 : 0;
                       EXPECT_GT(broken, 0);
                       // The area is one text line high and leaves out 2 pixels at each side, so
                       // the frame's own edges stay out of the comparison.
                       EXPECT_TRUE(showsWhole(shot, QRect(box.left() + 2, box.top(), box.width() - 4, metrics.height()),
                                              frame->title(), dialog.font()));

                       const int tops[] = {f == 3 ? 22 : 18, 47, 72};
                       for (int b = 0; b < 3; ++b) {
                           QRadioButton* button = option(dialog, 3 * f + b);
                           SCOPED_TRACE(button->text().toStdString());
                           EXPECT_EQ(button->pos(), QPoint(8, tops[b]));
                           // Clear of the dark line and the light one below it, and inside the frame's edges.
                           const QRect place = button->geometry().translated(box.topLeft());
                           EXPECT_GT(place.top(), line + 1);
                           EXPECT_LT(place.right(), box.right() - 1);
                           EXPECT_LT(place.bottom(), box.bottom() - 1);
                           // The caption beside the circle is not cut.
                           QStyleOptionButton style;
                           // initFrom() copies the state common to widgets but not the caption,
                           // which is set by hand.
                           style.initFrom(button);
                           style.text = button->text();
                           // The style's own answer for the room left beside the circle, so the
                           // check holds whatever size the style gives the circle.
                           const QRect text = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, button);
                           EXPECT_GE(text.width(), button->fontMetrics().horizontalAdvance(button->text()));
                       }
                   }
               });
}

// Two results are tracked apart for each way out: whether the running game takes the choices, and
// whether the file does. OK and Enter do the first without the second, Save followed by Cancel the
// second without the first, and the other ways neither.
TEST(PreferencesDialog, EachButtonChangesItsOwnCopy)
{
    enum class Way { ok, enter, save, defaultThenCancel, escape, closeBox };
    struct Case { const char* name; Way way; bool inEffect; bool saved; };
    const Case cases[] = {
        {"OK", Way::ok, true, false},
        {"Enter", Way::enter, true, false},
        {"Save, then Cancel", Way::save, false, true},
        {"Default, then Cancel", Way::defaultThenCancel, false, false},
        {"Escape", Way::escape, false, false},
        {"close box", Way::closeBox, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedConfigHome home;
        GameWindow window;
        applyDefaults(window);
        window.engine().newGame();
        const Preferences before = window.engine().state().currentPrefs;
        const int containerBefore = window.engine().state().container.containerWidth;
        // Must match the four controls changed in the dialog below: Check1(0) off, CPStat on,
        // button 2 for the container size, and button 9, the first of the last frame, for showNext
        // 0.
        Preferences chosen = before;
        chosen[slot::mono] = 0;
        chosen[slot::showStats] = 1;
        chosen[slot::containerSize] = 2;
        chosen[slot::showNext] = 0;

        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "Preferences");
            // The game stands still while the dialog is up.
            EXPECT_EQ(window.engine().state().paused, 1);
            // It starts from the choices in effect.
            EXPECT_TRUE(box(*dialog, "Check1(0)")->isChecked());
            EXPECT_TRUE(option(*dialog, 1)->isChecked());
            box(*dialog, "Check1(0)")->setChecked(false);
            box(*dialog, "CPStat")->setChecked(true);
            option(*dialog, 2)->setChecked(true);
            option(*dialog, 9)->setChecked(true);
            switch (c.way) {
            case Way::ok: press(*dialog, "CPOK"); break;
            case Way::enter: QTest::keyClick(dialog, Qt::Key_Return); break;
            case Way::save:
                press(*dialog, "CPSave");
                // Since Save doesn't close the dialog, Cancel has to follow, and it must not take
                // back what was saved.
                EXPECT_TRUE(dialog->isVisible()) << "Save leaves the dialog open";
                press(*dialog, "CPCancel");
                break;
            case Way::defaultThenCancel:
                press(*dialog, "CPDefault");
                EXPECT_TRUE(box(*dialog, "Check1(0)")->isChecked());
                EXPECT_FALSE(box(*dialog, "CPStat")->isChecked());
                // Button 11 is the third of the last frame, so the default there differs from the
                // button 9 chosen above.
                EXPECT_TRUE(option(*dialog, 11)->isChecked());
                press(*dialog, "CPCancel");
                break;
            case Way::escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
            case Way::closeBox: dialog->close(); break;
            }
        });
        action(window, "miPreferences")->trigger();
        ASSERT_TRUE(shown);
        EXPECT_EQ(window.engine().state().paused, 0);
        EXPECT_EQ(window.engine().state().currentPrefs, c.inEffect ? chosen : before);
        EXPECT_EQ(window.session().preferencesFile().savedPrefs, c.saved ? chosen : defaultPreferences());
        // The config home starts without a preferences file, so its existence shows that Save
        // wrote one.
        EXPECT_EQ(QFile::exists(home.preferencesFile()), c.saved);
        // The statistics show at once; the size waits for the next game.
        EXPECT_EQ(window.findChild<QWidget*>("Image1")->isVisibleTo(&window), c.inEffect);
        EXPECT_EQ(window.engine().state().container.containerWidth, containerBefore);

        // Only saved choices are there after a restart.
        GameWindow restarted;
        // Reads the same config home as the first window, so choices that were merely in effect
        // are gone and the defaults return.
        restarted.startUp();
        EXPECT_EQ(restarted.engine().state().currentPrefs, c.saved ? chosen : defaultPreferences());
    }
}

// Runs the erase action once with each answer. No must leave the table in memory and the bytes on
// disk as planted; Yes must change both.
TEST(HighScores, EraseAsksHoldsTheGameAndSavesOnlyOnYes)
{
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        const ScopedConfigHome home;
        const std::string before = preferencesFileBytes(tableEndingAt100());
        writeFile(home.preferencesFile(), before);
        GameWindow window;
        applyDefaults(window);
        Modals player{QString(), answer};
        action(window, "miEraseHi")->trigger();
        EXPECT_EQ(player.messages, std::vector<QString>{"Do you want to erase the scores?"});
        PrefsFile erased = tableEndingAt100();
        for (int p = 1; p <= 10; ++p) {
            // An erased place holds a single space, not an empty name, and a score of 0.
            erased.hiNames[static_cast<std::size_t>(p)] = " ";
            erased.hiScores[static_cast<std::size_t>(p)] = 0;
        }
        // One branch is a variable and the other a temporary, so the expression yields a new
        // object; binding it to a const reference keeps it alive to the end of the loop body.
        const PrefsFile& want = answer == QMessageBox::Yes ? erased : tableEndingAt100();
        EXPECT_EQ(window.session().preferencesFile(), want);
        EXPECT_EQ(fileBytes(home.preferencesFile()).toStdString(), preferencesFileBytes(want));
    }
}

} // namespace
} // namespace gravitix
