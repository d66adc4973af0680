#include "shell/frmgravitix.h"

#include "session/replay.h"
#include "session/session.h"
#include "shell/fabout.h"
#include "shell/fpreferences.h"
#include "shell/frmhelp.h"
#include "shell/frmhisc.h"
#include "shell/keymap.h"
#include "shell/windows.h"
#include "view/board.h"
#include "view/picture.h"
#include "view/preview.h"
#include "view/stats.h"
#include "view/twips.h"

#include <QCloseEvent>
#include <cstdio>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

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

void WindowDraws::reseed()
{
    // A replayed game is dealt as its script says.
    if (replaying)
        return;
    fromScript = false;
    game.reseed();
}

class FrmGravitix::Hold {
public:
    explicit Hold(FrmGravitix& window) : window(window)
    {
        if (window.holds++ != 0)
            return;
        // A replay waits under the window; a game is held as designed.
        if (window.replay == nullptr) {
            window.input(scriptEvent(LineKind::hold));
        } else if (!window.replay->paused()) {
            window.replay->togglePause();
            heldReplay = true;
        }
    }
    ~Hold()
    {
        if (--window.holds != 0)
            return;
        if (window.replay != nullptr) {
            if (heldReplay)
                window.replay->togglePause();
        } else {
            window.input(scriptEvent(LineKind::release));
        }
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    FrmGravitix& window;
    bool heldReplay = false;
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
    Image1->hide();
    board = new BoardView(snapshot(), tiles, client);
    board->setObjectName(QStringLiteral("board"));
    for (int group = 0; group < 2; ++group) {
        auto* panel = new PreviewPanel(snapshot(), tiles, group, client);
        panel->setObjectName(QStringLiteral("preview%1").arg(group));
        panel->hide();
        previewPanels[static_cast<std::size_t>(group)] = panel;
    }
    LScore = makeLabel(client, "LScore", twipRect(5580, 3735, 1245, 255));
    LStatus = makeLabel(client, "LStatus", twipRect(5565, 3945, 1350, 240));

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] { input(scriptEvent(LineKind::tick)); });

    createMenus();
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
    engine.startUp(session.preferencesRead());
}

void FrmGravitix::queueDraws(const std::vector<float>& numbers)
{
    draws.script.queue(numbers);
    draws.fromScript = true;
}

void FrmGravitix::seedDraws(std::uint32_t seed)
{
    if (draws.replaying) {
        draws.script.seed(seed);
        draws.fromScript = true;
    } else {
        draws.game.forceNextSeed(seed);
    }
}

void FrmGravitix::input(const ScriptLine& event)
{
    const GameState& s = engine.state();
    const bool running = s.gameRunning != 0;
    const auto dealt = s.pieceStats[0];
    // New, or a key while no game runs (Enter), may start a game: the seed it is
    // dealt from is chosen first, so that its recording can begin with it.
    const bool mayStart = !draws.replaying && (event.kind == LineKind::newGame || (!running && event.kind == LineKind::key));
    const Preferences prefs = s.currentPrefs;
    const std::uint32_t seed = mayStart ? timeOfDaySeed() : 0;
    if (mayStart)
        draws.game.forceNextSeed(seed);
    else
        // Recorded first: what the event sets off comes after it.
        session.recorder().record(event);

    player.play(event);

    if (mayStart && (event.kind == LineKind::newGame || s.gameRunning != 0)) {
        session.endRecording(GameEnd::abandoned);
        session.recorder().startGame(prefs, seed);
        session.recorder().record(event);
        session.recorder().flush();
    } else if (running && s.gameRunning == 0) {
        session.endRecording(GameEnd::over);
    } else if (s.pieceStats[0] != dealt || event.kind != LineKind::tick) {
        // Whatever ends the program from here on, the game is there up to this
        // piece, or this key; a run of ticks is written whole when it ends.
        session.recorder().flush();
    }
}

void FrmGravitix::startGame() { input(scriptEvent(LineKind::newGame)); }

std::string FrmGravitix::resumeGame(const QString& file, const std::vector<ScriptLine>& lines)
{
    draws.replaying = true;
    std::string problem;
    for (std::size_t n = 0; n < lines.size() && problem.empty(); ++n) {
        const ScriptLine& line = lines[n];
        if (const std::optional<std::string> refusal = player.refusal(line)) {
            problem = "line " + std::to_string(n + 1) + ": " + *refusal;
            break;
        }
        try {
            player.play(line);
        } catch (const DrawsExhausted&) {
            problem = "line " + std::to_string(n + 1) + ": random draws exhausted";
        }
    }
    draws.replaying = false;
    if (!problem.empty())
        return problem;
    if (engine.state().gameRunning == 0)
        return "its game has no piece left to play";
    session.recorder().continueGame(file, lastTime(lines));
    // A modal window that was up is gone; the game waits, paused, for the player.
    if (player.modalUp())
        input(scriptEvent(LineKind::release));
    if (engine.state().paused == 0)
        input(scriptEvent(LineKind::pause));
    session.recorder().flush();
    menusChanged();
    return {};
}

void FrmGravitix::startReplay(std::vector<ScriptLine> lines)
{
    // The engine starts as the headless driver's does: the built-in preferences,
    // the draws of the script.
    draws.replaying = true;
    draws.fromScript = true;
    engine.startUp(std::nullopt);
    Replay::Window window{
        .tickInterval = [this] { return snapshot().timerInterval; },
        .piecesDealt = [this] { return static_cast<int>(engine.state().pieceStats[0]); },
        .reset =
            [this] {
                if (player.modalUp())
                    player.play(scriptEvent(LineKind::release));
                draws.script = ScriptDraws();
                engine.startUp(std::nullopt);
            },
        .ended =
            [](const std::string& problem) {
                if (!problem.empty())
                    std::fprintf(stderr, "gravitix: the replay stops at %s\n", problem.c_str());
            },
    };
    replay = std::make_unique<Replay>(std::move(lines), player, std::move(window));
    timerChanged();
    labelsChanged();
    replay->start();
}

void FrmGravitix::replayKey(int key)
{
    switch (key) {
    case Qt::Key_Space: replay->togglePause(); break;
    case Qt::Key_Right: replay->stepPiece(); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: replay->faster(); break;
    case Qt::Key_Minus: replay->slower(); break;
    case Qt::Key_Home: replay->restart(); break;
    case Qt::Key_Escape: endProgram(); break;
    default: break;
    }
}

void FrmGravitix::createMenus()
{
    auto add = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };

    QMenu* mmFile = menuBar()->addMenu(QStringLiteral("&File"));
    mmFile->setObjectName(QStringLiteral("mmFile"));
    QAction* miNew = add(mmFile, "miNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mmFile->addSeparator();
    miPause = add(mmFile, "miPause", QStringLiteral("&Pause"), QKeySequence(Qt::CTRL | Qt::Key_P));
    miPause->setCheckable(true);
    miPause->setEnabled(false);
    mmFile->addSeparator();
    QAction* miHelp = add(mmFile, "miHelp", QStringLiteral("&Help"), QKeySequence(Qt::CTRL | Qt::Key_H));
    mmFile->addSeparator();
    QAction* miExit = add(mmFile, "miExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* mmOption = menuBar()->addMenu(QStringLiteral("&Options"));
    mmOption->setObjectName(QStringLiteral("mmOption"));
    miSound = add(mmOption, "miSound", QStringLiteral("&Sound"), QKeySequence(Qt::CTRL | Qt::Key_S));
    miSound->setCheckable(true);
    mmOption->addSeparator();
    QAction* miPreferences = add(mmOption, "miPreferences", QStringLiteral("&Preferences..."), QKeySequence());
    mmOption->addSeparator();
    QAction* miShowHi = add(mmOption, "miShowHi", QStringLiteral("Show &Hi Scores"), QKeySequence());
    QAction* miEraseHi = add(mmOption, "miEraseHi", QStringLiteral("&Erase Hi Scores"), QKeySequence());
    mmOption->addSeparator();
    QAction* miAbout = add(mmOption, "miAbout", QStringLiteral("&About Gravitix..."), QKeySequence());
    connect(miNew, &QAction::triggered, this, [this] { askNewGame(); });
    connect(miPause, &QAction::triggered, this, [this] { switchPause(); });
    connect(miHelp, &QAction::triggered, this, [this] { showHelp(); });
    connect(miExit, &QAction::triggered, this, [this] { askExit(); });
    connect(miSound, &QAction::triggered, this, [this] { switchSound(); });
    connect(miPreferences, &QAction::triggered, this, [this] { showPreferences(); });
    connect(miShowHi, &QAction::triggered, this, [this] { showHighScores(); });
    connect(miEraseHi, &QAction::triggered, this, [this] { askEraseHighScores(); });
    connect(miAbout, &QAction::triggered, this, [this] { showAbout(); });
}

void FrmGravitix::askNewGame()
{
    // A replay is only watched: its game is not the player's to change.
    if (replay != nullptr)
        return;
    bool yes = true;
    {
        const Hold held(*this);
        if (engine.state().gameRunning != 0)
            yes = askQuestion(this, QStringLiteral("Do you want to abort current game?"));
    }
    if (yes)
        startGame();
}

bool FrmGravitix::confirmQuit()
{
    const Hold held(*this);
    return engine.state().gameRunning == 0 || askQuestion(this, QStringLiteral("Do you want to quit?"));
}

void FrmGravitix::endProgram()
{
    if (ending)
        return;
    ending = true;
    Timer1.stop();
    // The player's quit: the game, if one runs, is not to be resumed.
    session.endRecording(GameEnd::quit);
    // Closes every window, this one included, and leaves the event loop.
    QCoreApplication::quit();
}

void FrmGravitix::switchPause()
{
    if (replay != nullptr)
        return;
    input(scriptEvent(LineKind::pause));
    // The check mark follows the game, not the click.
    menusChanged();
}

void FrmGravitix::switchSound()
{
    engine.toggleSound();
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
    if (replay != nullptr)
        replayKey(event->key());
    else if (const std::optional<int> code = virtualKeyCode(*event))
        input(scriptEvent(LineKind::key, static_cast<std::uint32_t>(*code)));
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

void FrmGravitix::countChanged(int box) { Image1->countChanged(box); }

void FrmGravitix::panelsChanged()
{
    previewPanels[0]->setVisible(snapshot().upperPreviewShown);
    previewPanels[1]->setVisible(snapshot().lowerPreviewShown);
    Image1->setVisible(snapshot().statsShown);
}

void FrmGravitix::labelsChanged()
{
    LScore->setText(QString::fromStdString(snapshot().scoreText));
    LStatus->setText(replay != nullptr ? QStringLiteral("Replay") : QString::fromStdString(snapshot().statusText));
}

void FrmGravitix::menusChanged()
{
    miPause->setEnabled(snapshot().pauseEnabled);
    miPause->setChecked(snapshot().pauseChecked);
    miSound->setChecked(snapshot().soundChecked);
}

void FrmGravitix::timerChanged()
{
    // A new interval restarts a running timer, so only a real change is applied.
    if (Timer1.interval() != snapshot().timerInterval)
        Timer1.setInterval(snapshot().timerInterval);
    // A replay keeps its own time.
    if (!snapshot().timerEnabled || replay != nullptr)
        Timer1.stop();
    else if (!Timer1.isActive())
        Timer1.start();
}

void FrmGravitix::playCue(std::int16_t cue) { session.playCue(cue, engine.state()); }

void FrmGravitix::recordHighScore()
{
    // A replayed game is not the player's: nothing is entered or saved.
    if (draws.replaying)
        return;
    const std::int32_t score = engine.state().score;
    if (!session.entersHighScores(score))
        return;
    playCue(cue::applause);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, QString::fromLatin1(questionTitle), QString::fromLatin1(namePrompt),
                                                 QLineEdit::Normal, session.lastPlayerName(), &ok);
    // Cancel answers with the empty name, which stores nothing and is the next default.
    const Session::Entry entry = session.enterHighScore(score, ok ? answer : QString());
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
    if (replay != nullptr)
        return;
    const Hold held(*this);
    if (askQuestion(this, QStringLiteral("Do you want to erase the scores?")))
        tellIfNotSaved(session.eraseHighScores());
}

void FrmGravitix::showPreferences()
{
    if (replay != nullptr)
        return;
    const Hold held(*this);
    if (preferencesWindow == nullptr) {
        const auto accept = [this](const Preferences& prefs) { input(prefsEvent(prefs)); };
        const auto save = [this](const Preferences& prefs) { tellIfNotSaved(session.savePreferences(prefs)); };
        preferencesWindow = new FPreferences(this, engine.state().defaultPrefs, accept, save);
    }
    preferencesWindow->openPreferencesDialog(engine.state().currentPrefs);
}

void FrmGravitix::tellIfNotSaved(bool saved)
{
    if (!saved)
        showError(this, QStringLiteral("Can't save."));
}

} // namespace gravitix
