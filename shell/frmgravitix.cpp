#include "shell/frmgravitix.h"

#include "prefs/hiscores.h"
#include "session/session.h"
#include "shell/fabout.h"
#include "shell/fpreferences.h"
#include "shell/frmgames.h"
#include "shell/fsettings.h"
#include "shell/frmhelp.h"
#include "shell/frmhisc.h"
#include "shell/keymap.h"
#include "shell/leavewatch.h"
#include "shell/mainmenus.h"
#include "shell/readervoice.h"
#include "shell/windows.h"
#include "view/board.h"
#include "view/picture.h"
#include "view/preview.h"
#include "view/stats.h"
#include "view/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QResizeEvent>

namespace gravitix {

namespace {

constexpr QSize clientSize{512, 322};

// The name prompt at the end of a top-ten game.
constexpr char namePrompt[] = "Congratulations!\r\n\r\nYou made top 10 list.\r\n\r\n\r\nEnter your name:";

QLabel* makeLabel(QWidget* parent, const char* name, QRect geometry)
{
    QLabel* label = centredLabel(parent, name, QString(), geometry);
    // The system's window colour, which is the background of a document, not of a dialog.
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::WindowText);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

class FrmGravitix::Hold {
public:
    explicit Hold(FrmGravitix& window) : tape(window.tape) { tape.hold(); }
    ~Hold() { tape.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Tape& tape;
};

FrmGravitix::FrmGravitix(Session& session, QWidget* parent)
    : QMainWindow(parent), Screen(engine), session(session), Timer1(this)
{
    setWindowTitle(QStringLiteral("Gravitix"));
    setWindowIcon(QIcon(picture(QStringLiteral(":/pictures/icon.xpm"))));
    // A minimise button but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    auto* client = new PictureView(picture(QStringLiteral(":/pictures/background.xpm")), this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(clientSize);
    client->setFont(windowFont());
    setCentralWidget(client);

    Image1 = new StatsPanel(snapshot(), client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Piece statistics"));
    Image1->hide();
    board = new BoardView(snapshot(), tiles, client);
    board->setObjectName(QStringLiteral("board"));
    board->setAccessibleName(QStringLiteral("Board"));
    // The board takes the focus, and the window's keys reach the window through it.
    board->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(board);
    for (int group = 0; group < 2; ++group) {
        auto* panel = new PreviewPanel(snapshot(), tiles, group, client);
        panel->setObjectName(QStringLiteral("preview%1").arg(group));
        panel->setAccessibleName(group == 0 ? QStringLiteral("Next: none") : QStringLiteral("After next: none"));
        panel->hide();
        previewPanels[static_cast<std::size_t>(group)] = panel;
    }
    client->setAccessibleName(QStringLiteral("Gravitix"));
    voice = new ReaderVoice(engine, *board, previewPanels, *Image1, this);
    LScore = makeLabel(client, "LScore", twipRect(5580, 3735, 1245, 255));
    LStatus = makeLabel(client, "LStatus", twipRect(5565, 3945, 1350, 240));
    // A label's name is its text, which a screen reader follows; what it is goes here.
    LScore->setAccessibleDescription(QStringLiteral("Score"));
    LStatus->setAccessibleDescription(QStringLiteral("Status"));
    LScore->setAccessibleName(QStringLiteral("Score"));
    LStatus->setAccessibleName(QStringLiteral("Status"));

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] { tape.input(scriptEvent(LineKind::tick)); });
    applySettings();
    connect(new LeaveWatch(this), &LeaveWatch::left, this, [this] { controls.left(Controls::Leaving::lockOrSleep); });
    connect(&tape, &Tape::replayChanged, this, [this] { replayChanged(); });
    connect(&tape, &Tape::replayFailed, this, [this](const QString& problem) { showError(this, problem); });

    menus = std::make_unique<MainMenus>(*menuBar(), MainMenus::Commands{
        [this] { askNewGame(); }, [this] { switchPause(); }, [this] { showHelp(); }, [this] { askExit(); },
        [this] { switchSound(); }, [this] { showPreferences(); }, [this] { showHighScores(); },
        [this] { askEraseHighScores(); }, [this] { showAbout(); }, [this] { showSettings(); }, [this] { showGames(); }});
    // The window is the client area and the menu bar, and keeps that size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    heldSize = size();
    centreOnScreen(*this);
}

FrmGravitix::~FrmGravitix() = default;

void FrmGravitix::toggleSound()
{
    Screen::toggleSound();
    if (engine.state().soundOn == 1)
        session.findSoundOutput();
}

void FrmGravitix::startUp()
{
    // Applies the panels to this window, which exists by now but stays hidden.
    tape.startUp();
}

std::string FrmGravitix::resumeGame(const Reel& reel)
{
    std::string problem = tape.resume(reel);
    menusChanged();
    return problem;
}

void FrmGravitix::startReplay(Reel reel)
{
    // Escape ends a replay wherever the keyboard is in the window, the menu
    // bar's own navigation included.
    QCoreApplication::instance()->installEventFilter(this);
    tape.startReplay(std::move(reel.lines));
    timerChanged();
    replayChanged();
}

void FrmGravitix::startPractice(Reel reel)
{
    startReplay(std::move(reel));
    tape.takeOver();
    timerChanged();
}

void FrmGravitix::showGames()
{
    const Hold held(*this);
    if (gamesWindow == nullptr)
        gamesWindow = new FrmGames(session, this);
    gamesWindow->showGames();
    gamesWindow->exec();
}

void FrmGravitix::replayKey(int key)
{
    switch (key) {
    case Qt::Key_Space: tape.steer(Tape::Control::holdOrGo); break;
    case Qt::Key_Left: tape.steer(Tape::Control::pieceBack); break;
    case Qt::Key_Right: tape.steer(Tape::Control::pieceOn); break;
    case Qt::Key_PageUp: tape.steer(Tape::Control::tenBack); break;
    case Qt::Key_PageDown: tape.steer(Tape::Control::tenOn); break;
    case Qt::Key_End: tape.steer(Tape::Control::toEnd); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: tape.steer(Tape::Control::faster); break;
    case Qt::Key_Minus: tape.steer(Tape::Control::slower); break;
    case Qt::Key_Home: tape.steer(Tape::Control::fromStart); break;
    case Qt::Key_S: switchSound(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tape.takeOver();
        timerChanged();
        break;
    case Qt::Key_Escape: endProgram(); break;
    default: break;
    }
}

QImage FrmGravitix::clientPicture() { return centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void FrmGravitix::replayChanged()
{
    labelsChanged();
    menusChanged();
}

void FrmGravitix::askNewGame()
{
    // A replay is only watched: its game is not the player's to change.
    if (tape.replaying())
        return;
    bool yes = true;
    {
        const Hold held(*this);
        if (engine.state().gameRunning != 0)
            yes = askQuestion(this, QStringLiteral("Do you want to abort current game?"));
    }
    if (yes)
        tape.input(scriptEvent(LineKind::newGame));
}

bool FrmGravitix::confirmQuit()
{
    // Nothing of a replay can be lost.
    if (tape.replaying())
        return true;
    const Hold held(*this);
    return engine.state().gameRunning == 0 || askQuestion(this, QStringLiteral("Do you want to quit?"));
}

void FrmGravitix::endProgram()
{
    if (ending)
        return;
    ending = true;
    Timer1.stop();
    tape.quit();
    // Closes every window, this one included, and leaves the event loop.
    QCoreApplication::quit();
}

void FrmGravitix::switchPause()
{
    if (tape.replaying())
        return;
    tape.input(scriptEvent(LineKind::pause));
    // The check mark follows the game, not the click.
    menusChanged();
}

void FrmGravitix::switchSound()
{
    tape.switchSound();
    menusChanged();
}

void FrmGravitix::askExit()
{
    if (confirmQuit())
        endProgram();
}

void FrmGravitix::showHelp()
{
    const Hold held(*this);
    if (help == nullptr)
        help = new FrmHelp(helpPage, this);
    help->showHelpIndex();
}

void FrmGravitix::showAbout()
{
    const Hold held(*this);
    if (about == nullptr)
        about = new Fabout(this);
    about->exec();
}

void FrmGravitix::closeEvent(QCloseEvent* event)
{
    // Once the program ends, the window closes without a question.
    if (!ending && !confirmQuit()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void FrmGravitix::keyPressEvent(QKeyEvent* event)
{
    if (tape.replaying()) {
        replayKey(event->key());
        return;
    }
    const std::optional<int> code = virtualKeyCode(*event);
    if (!code)
        return;
    // The window's own keys open its windows; every other key is the game's.
    const std::optional<KeptFor> kept = keptFor(*code);
    if (kept == KeptFor::settings || kept == KeptFor::games) {
        if (!event->isAutoRepeat())
            kept == KeptFor::settings ? showSettings() : showGames();
        return;
    }
    controls.keyPressed(*code, event->isAutoRepeat());
}

void FrmGravitix::keyReleaseEvent(QKeyEvent* event)
{
    if (!tape.replaying())
        if (const std::optional<int> code = virtualKeyCode(*event))
            controls.keyReleased(*code, event->isAutoRepeat());
    QMainWindow::keyReleaseEvent(event);
}

void FrmGravitix::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Another program's window took the focus (our own dialogs hold the game
    // themselves), or this one was minimised.
    const bool left = (event->type() == QEvent::ActivationChange && !isActiveWindow()
                       && QApplication::activeWindow() == nullptr)
                      || (event->type() == QEvent::WindowStateChange && isMinimized());
    if (left)
        controls.left(Controls::Leaving::window);
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        controls.left(Controls::Leaving::deactivated);
}

bool FrmGravitix::openForInput() const
{
    return isActiveWindow() && QApplication::activeModalWidget() == nullptr && !tape.replaying();
}

bool FrmGravitix::eventFilter(QObject* watched, QEvent* event)
{
    // A menu that is open closes first; a modal window keeps its own Escape.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && tape.replaying()
        && QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr
        && QApplication::activeWindow() == this) {
        endProgram();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmGravitix::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A window manager that ignores the fixed size hints gets its resize undone; a
    // minimised window is left alone.
    if (event->size() != heldSize && !isMinimized())
        resize(heldSize);
}

void FrmGravitix::gridChanged(int cell) { board->cellChanged(cell); }

void FrmGravitix::previewChanged(int cell) { previewPanels[static_cast<std::size_t>(PreviewPanel::groupOf(cell))]->cellChanged(cell); }

void FrmGravitix::countChanged(int box)
{
    Image1->countChanged(box);
    // The total counts every piece dealt.
    if (box == 0)
        voice->soon();
}

void FrmGravitix::panelsChanged()
{
    previewPanels[0]->setVisible(snapshot().upperPreviewShown);
    previewPanels[1]->setVisible(snapshot().lowerPreviewShown);
    Image1->setVisible(snapshot().statsShown);
}

void FrmGravitix::labelsChanged()
{
    // An empty label is still named, by what it shows when it shows something.
    auto show = [](QLabel* label, const std::string& text, const QString& unnamed) {
        label->setText(QString::fromStdString(text));
        label->setAccessibleName(text.empty() ? unnamed : QString());
    };
    show(LScore, snapshot().scoreText, QStringLiteral("Score"));
    show(LStatus, tape.status(), QStringLiteral("Status"));
    voice->soon();
}

void FrmGravitix::menusChanged()
{
    menus->update(snapshot(), !tape.replaying());
    voice->soon();
}

void FrmGravitix::timerChanged()
{
    // A new interval restarts a running timer, so only a real change is applied.
    if (Timer1.interval() != snapshot().timerInterval)
        Timer1.setInterval(snapshot().timerInterval);
    // A replay keeps its own time.
    if (!snapshot().timerEnabled || tape.replaying())
        Timer1.stop();
    else if (!Timer1.isActive())
        Timer1.start();
}

void FrmGravitix::playCue(std::int16_t cue)
{
    if (tape.cuesHeard())
        session.playCue(cue, engine.state());
}

void FrmGravitix::recordHighScore()
{
    // Game over is told before the name prompt takes the focus.
    voice->now(tape.entersHighScores() ? placeFor(session.preferencesFile().hiScores, engine.state().score) : std::nullopt);
    // Only the player's own game with a top-ten score is entered.
    const Session::Entry entry = tape.enterHighScore([this] {
        playCue(cue::applause);
        bool ok = false;
        const QString answer = QInputDialog::getText(this, QString::fromLatin1(questionTitle), QString::fromLatin1(namePrompt),
                                                     QLineEdit::Normal, session.lastPlayerName(), &ok);
        // Cancel answers with the empty name, which stores nothing and is the next default.
        return ok ? answer : QString();
    });
    if (entry == Session::Entry::none)
        return;
    tellIfNotSaved(entry == Session::Entry::saved);
    showHighScores();
}

void FrmGravitix::showHighScores()
{
    const Hold held(*this);
    if (hiScoresWindow == nullptr)
        hiScoresWindow = new FrmHisc(this);
    hiScoresWindow->showHighScores(session.preferencesFile().hiNames, session.preferencesFile().hiScores);
}

void FrmGravitix::askEraseHighScores()
{
    if (tape.replaying())
        return;
    const Hold held(*this);
    if (askQuestion(this, QStringLiteral("Do you want to erase the scores?")))
        tellIfNotSaved(session.eraseHighScores());
}

void FrmGravitix::showPreferences()
{
    if (tape.replaying())
        return;
    const Hold held(*this);
    if (preferencesWindow == nullptr) {
        const auto accept = [this](const Preferences& prefs) { tape.input(prefsEvent(prefs)); };
        const auto save = [this](const Preferences& prefs) { tellIfNotSaved(session.savePreferences(prefs)); };
        preferencesWindow = new FPreferences(this, engine.state().defaultPrefs, accept, save);
    }
    preferencesWindow->openPreferencesDialog(engine.state().currentPrefs);
}

void FrmGravitix::showSettings()
{
    if (tape.replaying())
        return;
    const Hold held(*this);
    if (settingsWindow == nullptr)
        settingsWindow = new FSettings(this, [this](const Settings& settings) {
            tellIfNotSaved(session.saveSettings(settings));
            applySettings();
        }, session.places().padsModule, [this] { showGames(); });
    settingsWindow->openSettingsDialog(session.settings());
}

void FrmGravitix::applySettings()
{
    const Settings& settings = session.settings();
    controls.settingsChanged();
    // Off, the shadow is neither asked for nor drawn.
    board->setShadow(settings.landingShadow ? BoardView::ShadowSource([this] { return landingShadow(engine); }) : BoardView::ShadowSource());
    tiles.setStyle(static_cast<Palette>(settings.palette), settings.kindMarks);
    board->update();
    for (PreviewPanel* panel : previewPanels)
        panel->update();
}

void FrmGravitix::tellIfNotSaved(bool saved)
{
    if (!saved)
        showError(this, QStringLiteral("Can't save."));
}

} // namespace gravitix
