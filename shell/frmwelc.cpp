#include "shell/frmwelc.h"

#include "shell/frmgravitix.h"
#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QAudioDevice>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>

namespace gravitix {

namespace {

// The user's configuration folder.
QString configHome()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home;
}

} // namespace

FrmWelc::FrmWelc(FrmGravitix& main) : main(main)
{
    setWindowTitle(QStringLiteral("Welcome to Gravitix"));
    setWindowFlags(fixedDialogFlags);
    setFixedSize(pixels(4065), pixels(2580));
    setFont(windowFont());
    // The system's window colour, as behind a document.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    auto* logo = new PictureView(QPixmap(QStringLiteral(":/pictures/logo.xpm")), this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(twipRect(1155, 345, 1770, 315));
    centredLabel(this, "Label2", QStringLiteral("Copyright © 2026"), twipRect(1095, 855, 1935, 285));
    centredLabel(this, "Label1", QStringLiteral("Gravitix team"), twipRect(1245, 1230, 1590, 255));
    auto* WCOK = new QPushButton(QStringLiteral("&OK"), this);
    WCOK->setObjectName(QStringLiteral("WCOK"));
    WCOK->setGeometry(twipRect(1410, 1890, 1185, 375));
    WCOK->setDefault(true);
    connect(WCOK, &QPushButton::clicked, this, [this] { WCOK_Click(); });

    startUp();
}

void FrmWelc::startUp()
{
    // Asked once: sound is played only when an output was there at start-up.
    main.waveDevicePresent = QMediaDevices::audioOutputs().isEmpty() ? 0 : 1;
    main.soundDir = QDir::currentPath() + QLatin1Char('/');
    main.dataDir = configHome() + QStringLiteral("/GRVX");
    centreOnScreen(*this);
    Engine& engine = main.engine;
    engine.piecesPerStep = 10;
    main.lastPlayerName = QStringLiteral("Anonymous");
    engine.defaultPrefs = defaultPreferences();
    // FIXME: the preferences and high scores are not read from their file yet; the defaults stand in.
    engine.currentPrefs = engine.defaultPrefs;
    engine.savedPrefs = engine.defaultPrefs;
    // Applies the panels to the main window, which exists by now but stays hidden.
    engine.deriveThresholds();
}

void FrmWelc::WCOK_Click()
{
    hide();
    main.show();
    main.activateWindow();
}

void FrmWelc::closeEvent(QCloseEvent* event)
{
    event->accept();
    WCOK_Click();
}

void FrmWelc::keyPressEvent(QKeyEvent* event)
{
    // No button of this window answers Escape.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace gravitix
