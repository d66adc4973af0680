#pragma once

#include "engine/engine.h"
#include "session/places.h"
#include "session/session.h"
#include "tests/support/probe.h"
#include "shell/frmgravitix.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

namespace gravitix {

// The one door through which tests reach inside the main window: its game, what
// its screen holds and the hooks the engine calls. Nothing but tests uses it.
class WindowProbe {
public:
    explicit WindowProbe(FrmGravitix& window) : window(window) {}

    Engine& engine() { return window.engine; }
    const Snapshot& snapshot() const { return window.snapshot(); }
    Hooks& hooks() { return window; }
    TileSet& tiles() { return window.tiles; }
    Tape& tape() { return window.tape; }
    // The gamepads, as if a pad device had shown up; one poll of them, as a pad's input asks for.
    void usePads(std::unique_ptr<Pads> pads) { window.controls.usePads(std::move(pads)); }
    int padCount() const { return window.controls.padCount(); }
    void pollPads() { window.controls.pollPads(); }
    bool padHolds() const { return window.controls.padHolds(); }

private:
    FrmGravitix& window;
};

namespace testing_support {

// The places of a game started from the build tree in the folder the test runs
// in, with its configuration in $XDG_CONFIG_HOME as the test set it.
inline Places testPlaces()
{
    Surroundings around = currentSurroundings();
    around.executableDir = QStringLiteral(GRAVITIX_PROGRAM_DIR);
    return findPlaces(around);
}

// Owns the session, so that it is made before the window and outlives it.
class SessionHolder {
protected:
    SessionHolder() : ownSession(testPlaces()) { ownSession.start(); }
    Session ownSession;
};

// The main window of a game started as the program starts it, in the test's
// configuration folder; through the probe it shows its game to the test.
class GameWindow : private SessionHolder, public FrmGravitix {
public:
    GameWindow() : FrmGravitix(ownSession)
    {
        // Every game is dealt from a seed of the test's, never from the time of day.
        WindowProbe(*this).tape().dealFrom([seed = std::uint32_t{5}]() mutable { return seed++; });
    }

    Engine& engine() { return WindowProbe(*this).engine(); }
    const gravitix::Snapshot& snapshot() { return WindowProbe(*this).snapshot(); }
    gravitix::Hooks& hooks() { return WindowProbe(*this).hooks(); }
    Session& session() { return ownSession; }
};

// A main window set up as the start-up leaves it: default preferences applied.
inline void applyDefaults(GameWindow& window, int containerSize = 1, int initialBlocks = 0)
{
    window.startUp();
    Preferences prefs = defaultPreferences();
    prefs[slot::containerSize] = static_cast<std::int16_t>(containerSize);
    prefs[slot::initialBlocks] = static_cast<std::int16_t>(initialBlocks);
    window.engine().applyPreferences(prefs);
}

// A configuration folder of the test's own for as long as it lives.
class ScopedConfigHome {
public:
    ScopedConfigHome() : old(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit()); }
    ~ScopedConfigHome() { qputenv("XDG_CONFIG_HOME", old); }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    QString path() const { return folder.path(); }
    QString preferencesFile() const { return folder.path() + QStringLiteral("/GRVX/Gravitix/Gravitix.PRF"); }

private:
    QTemporaryDir folder;
    QByteArray old;
};

// Deals with every modal window that comes up while it lives, as a player would,
// and notes what each one showed: name prompts get the answer (an empty one stands
// for Cancel), message boxes the answer, the high-score table its OK button.
class Modals {
public:
    explicit Modals(QString nameAnswer = {}, QMessageBox::StandardButton answer = QMessageBox::Yes)
        : nameAnswer(std::move(nameAnswer)), answer(answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { handle(QApplication::activeModalWidget()); });
        timer.start(5);
    }

    std::vector<QString> nameDefaults;
    std::vector<QString> namePrompts;
    std::vector<QString> messages;
    // The names of places 1 to 10 as each shown table had them.
    std::vector<std::vector<QString>> tables;

private:
    void handle(QWidget* modal)
    {
        if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
            nameDefaults.push_back(prompt->textValue());
            namePrompts.push_back(prompt->labelText());
            if (nameAnswer.isEmpty()) {
                prompt->reject();
            } else {
                prompt->setTextValue(nameAnswer);
                prompt->accept();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text());
            // A box without that answer has only its OK.
            QAbstractButton* button = box->button(answer);
            (button != nullptr ? button : box->buttons().front())->click();
        } else if (modal != nullptr && modal->objectName() == QStringLiteral("FrmHisc")) {
            std::vector<QString> names;
            for (int k = 0; k < 10; ++k)
                names.push_back(modal->findChild<QLabel*>(QStringLiteral("LName(%1)").arg(k))->text());
            tables.push_back(names);
            modal->findChild<QPushButton*>(QStringLiteral("ChiOK"))->click();
        }
    }

    QString nameAnswer;
    QMessageBox::StandardButton answer;
    QTimer timer;
};

inline QImage picture(const QString& path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage tilePicture(int tile)
{
    return picture(QStringLiteral(":/tiles/tile%1.xpm").arg(tile, 2, 10, QLatin1Char('0')));
}

// What the client area (below the menu bar) shows right now.
inline QImage clientShot(QMainWindow& window)
{
    QApplication::processEvents();
    return window.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// True when the 13 x 13 cell at topLeft shows exactly that picture.
inline bool shows(const QImage& shot, QPoint topLeft, const QImage& expected)
{
    return !expected.isNull() && shot.copy(QRect(topLeft, expected.size())) == expected;
}

inline bool showsTile(const QImage& shot, QPoint topLeft, int tile) { return shows(shot, topLeft, tilePicture(tile)); }

// True when the cell at topLeft shows the window's background picture there.
inline bool showsBackground(const QImage& shot, QRect area)
{
    const QImage background = picture(QStringLiteral(":/pictures/background.xpm"));
    return !background.isNull() && shot.copy(area) == background.copy(area);
}

// Grid cell k of the board on the client area.
inline QPoint boardCell(int k) { return {178 + 13 * (k % 12), 18 + 13 * (k / 12)}; }
inline QRect boardCellRect(int k) { return {boardCell(k), QSize(13, 13)}; }

// The tile a falling piece of that kind and special shows.
inline int pieceTile(const ActivePiece& piece) { return piece.special != 0 ? piece.special + 11 : piece.kind % 11; }

inline QAction* action(FrmGravitix& window, const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
inline QString labelText(FrmGravitix& window, const char* name) { return window.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

// Runs inspect on the modal window that opens during open(), then lets it go;
// fails if none opens. Nested calls reach the windows opened over it.
inline void whileModal(const std::function<void()>& open, const std::function<void(QWidget&)>& inspect)
{
    QWidget* const before = QApplication::activeModalWidget();
    bool seen = false;
    // Owned here, so that it can never fire into a later test.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        ASSERT_NE(modal, before) << "no new modal window";
        seen = true;
        inspect(*modal);
        // Whatever inspect did, the window must not stay up; it is let go as
        // Escape lets it go, since closing would destroy it.
        if (modal->isVisible() && QApplication::activeModalWidget() == modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    timer.start(0);
    open();
    EXPECT_TRUE(seen);
}

// Chooses an item of a list as a player does with the keyboard: opens the
// list, goes to the item and presses Return.
inline void chooseItem(QComboBox& box, const QString& text)
{
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box.showPopup();
    box.view()->setCurrentIndex(box.model()->index(index, 0));
    QTest::keyClick(box.view(), Qt::Key_Return);
}

// A running game with its piece two rows down, shown and active.
inline void startShownGame(GameWindow& window)
{
    applyDefaults(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    action(window, "miNew")->trigger();
    ASSERT_NE(window.engine().state().gameRunning, 0);
    window.engine().tick();
    window.engine().tick();
}

} // namespace testing_support
} // namespace gravitix
