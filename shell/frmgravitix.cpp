#include "shell/frmgravitix.h"

#include "shell/fabout.h"
#include "shell/keymap.h"
#include "shell/windows.h"
#include "view/board.h"
#include "view/picture.h"
#include "view/preview.h"
#include "view/stats.h"
#include "view/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace gravitix {

namespace {

constexpr QSize clientSize{512, 322};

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

FrmGravitix::FrmGravitix(QWidget* parent) : QMainWindow(parent), Screen(engine), Timer1(this)
{
    setWindowTitle(QStringLiteral("Gravitix"));
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/pictures/icon.xpm"))));
    // A minimise button but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    auto* client = new PictureView(QPixmap(QStringLiteral(":/pictures/background.xpm")), this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(clientSize);
    client->setFont(windowFont());
    setCentralWidget(client);

    Image1 = new StatsPanel(screen(), client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    board = new BoardView(screen(), tiles, client);
    board->setObjectName(QStringLiteral("board"));
    for (int group = 0; group < 2; ++group) {
        auto* panel = new PreviewPanel(screen(), tiles, group, client);
        panel->setObjectName(QStringLiteral("preview%1").arg(group));
        panel->hide();
        previewPanels[static_cast<std::size_t>(group)] = panel;
    }
    LScore = makeLabel(client, "LScore", twipRect(5580, 3735, 1245, 255));
    LStatus = makeLabel(client, "LStatus", twipRect(5565, 3945, 1350, 240));

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] { engine.tick(); });

    createMenus();
    // The window is the client area and the menu bar, and keeps that size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    centreOnScreen(*this);
}

FrmGravitix::~FrmGravitix() = default;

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
    miNew = add(mmFile, "miNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mmFile->addSeparator();
    miPause = add(mmFile, "miPause", QStringLiteral("&Pause"), QKeySequence(Qt::CTRL | Qt::Key_P));
    miPause->setCheckable(true);
    miPause->setEnabled(false);
    mmFile->addSeparator();
    // FIXME: the Help item comes with the help viewer.
    miExit = add(mmFile, "miExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* mmOption = menuBar()->addMenu(QStringLiteral("&Options"));
    mmOption->setObjectName(QStringLiteral("mmOption"));
    miSound = add(mmOption, "miSound", QStringLiteral("&Sound"), QKeySequence(Qt::CTRL | Qt::Key_S));
    miSound->setCheckable(true);
    mmOption->addSeparator();
    // FIXME: Preferences..., Show Hi Scores and Erase Hi Scores come with the preferences and the high-score table.
    miAbout = add(mmOption, "miAbout", QStringLiteral("&About Gravitix..."), QKeySequence());

    connect(miNew, &QAction::triggered, this, [this] { miNew_Click(); });
    connect(miPause, &QAction::triggered, this, [this] {
        togglePause();
        // The check mark follows the game, not the click.
        menusChanged();
    });
    connect(miExit, &QAction::triggered, this, [this] { miExit_Click(); });
    connect(miSound, &QAction::triggered, this, [this] {
        toggleSound();
        menusChanged();
    });
    connect(miAbout, &QAction::triggered, this, [this] { miAbout_Click(); });
}

void FrmGravitix::miNew_Click()
{
    bool yes = true;
    {
        HeldGame held(engine);
        if (engine.gameRunning != 0)
            yes = askQuestion(this, QStringLiteral("Do you want to abort current game?"));
    }
    if (yes)
        engine.newGame();
}

bool FrmGravitix::confirmQuit()
{
    HeldGame held(engine);
    return engine.gameRunning == 0 || askQuestion(this, QStringLiteral("Do you want to quit?"));
}

void FrmGravitix::endProgram()
{
    if (ending)
        return;
    ending = true;
    Timer1.stop();
    // Closes every window, this one included, and leaves the event loop.
    QCoreApplication::quit();
}

void FrmGravitix::miExit_Click()
{
    if (confirmQuit())
        endProgram();
}

void FrmGravitix::miAbout_Click()
{
    HeldGame held(engine);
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

void FrmGravitix::keyPressEvent(QKeyEvent* event) { if (const std::optional<int> code = virtualKeyCode(*event)) engine.onKeyDown(*code); }

void FrmGravitix::gridChanged(int cell) { board->cellChanged(cell); }

void FrmGravitix::previewChanged(int cell) { previewPanels[static_cast<std::size_t>(PreviewPanel::groupOf(cell))]->cellChanged(cell); }

void FrmGravitix::countChanged(int box) { Image1->countChanged(box); }

void FrmGravitix::panelsChanged()
{
    previewPanels[0]->setVisible(upperPreviewShown);
    previewPanels[1]->setVisible(lowerPreviewShown);
    Image1->setVisible(statsShown);
}

void FrmGravitix::labelsChanged()
{
    LScore->setText(QString::fromStdString(scoreText));
    LStatus->setText(QString::fromStdString(statusText));
}

void FrmGravitix::menusChanged()
{
    miPause->setEnabled(pauseEnabled);
    miPause->setChecked(pauseChecked);
    miSound->setChecked(soundChecked);
}

void FrmGravitix::timerChanged()
{
    // A new interval restarts a running timer, so only a real change is applied.
    if (Timer1.interval() != timerInterval)
        Timer1.setInterval(timerInterval);
    if (!timerEnabled)
        Timer1.stop();
    else if (!Timer1.isActive())
        Timer1.start();
}

// FIXME: no sound yet; the cues are played once the wave files and their player exist.
void FrmGravitix::playCue(std::int16_t) {}

// FIXME: no high-score table yet; a top-ten score is neither asked for nor saved.
void FrmGravitix::recordHighScore() {}

} // namespace gravitix
