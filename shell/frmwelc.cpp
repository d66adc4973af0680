/*
 * Builds the welcome window and hands control on to the main window. The constructor lays out the
 * logo, two labels and OK, then runs the main window's start-up; OK and the close box both end in
 * showMainWindow, which swaps the two windows.
 */
#include "shell/frmwelc.h"

#include "shell/frmgravitix.h"
#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace gravitix {

// The base gets no parent, so this is a top-level window of its own; main is held by reference and
// must outlive it.
FrmWelc::FrmWelc(FrmGravitix& main)
    : FixedDialog(nullptr, QStringLiteral("Welcome to Gravitix"), 4065, 2580, Background::document), main(main)
{

    auto* logo = new PictureView(picture(QStringLiteral(":/pictures/logo.xpm")), this);
    logo->setAccessibleName(QStringLiteral("Gravitix logo"));
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(twipRect(1155, 345, 1770, 315));
    centredLabel(this, "Label2", QStringLiteral("Copyright © 2026"), twipRect(1095, 855, 1935, 285));
    centredLabel(this, "Label1", QStringLiteral("Gravitix contributors"), twipRect(1245, 1230, 1590, 255));
    auto* WCOK = new QPushButton(QStringLiteral("&OK"), this);
    WCOK->setObjectName(QStringLiteral("WCOK"));
    WCOK->setGeometry(twipRect(1410, 1890, 1185, 375));
    WCOK->setDefault(true);
    connect(WCOK, &QPushButton::clicked, this, [this] { showMainWindow(); });

    // Comes last, so the start-up sequence has finished before a caller can show this window.
    startUp();
}

void FrmWelc::startUp() { main.startUp(); }

void FrmWelc::showMainWindow()
{
    hide();
    main.show();
    // Showing a window need not give it the keyboard, so activation is asked for as well.
    main.activateWindow();
}

void FrmWelc::closeEvent(QCloseEvent* event)
{
    // Its close box opens the main window as OK does; the window is not needed again.
    event->accept();
    showMainWindow();
}

void FrmWelc::keyPressEvent(QKeyEvent* event)
{
    // No button of this window answers Escape.
    if (!letEscapeGo(*event))
        FixedDialog::keyPressEvent(event);
}

} // namespace gravitix
