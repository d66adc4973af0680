/*
 * Builds the about window: two icons with the title and version between them, a line below and the
 * OK button, all children of the dialog and placed in twips.
 */
#include "shell/fabout.h"

#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QLabel>
#include <QPushButton>

namespace gravitix {

Fabout::Fabout(QWidget* parent) : FixedDialog(parent, QStringLiteral("About Gravitix"), 3975, 2535, Background::white)
{

    const QPixmap icon = picture(QStringLiteral(":/pictures/icon.xpm"));
    // The window is 3975 wide: the right icon ends at 3240 + 480 = 3720, which leaves about the
    // same margin as the 240 on the left.
    for (const int left : {240, 3240}) {
        auto* image = new PictureView(icon, this);
        image->setGeometry(twipRect(left, 240, 480, 480));
        image->setAccessibleName(QStringLiteral("Gravitix icon"));
    }

    // From 840 to 3135, so it stays clear of the icons, which end at 720 and begin at 3240.
    centredLabel(this, "LTitle", QStringLiteral("Gravitix for Linux"), twipRect(840, 240, 2295, 480));
    centredLabel(this, "Lfor", QStringLiteral("Version 1.04-32"), twipRect(840, 600, 2295, 255));
    centredLabel(this, "Lby", QStringLiteral("by Gravitix contributors, 2026"), twipRect(480, 960, 3015, 255));

    auto* CaboutOK = new QPushButton(QStringLiteral("&OK"), this);
    CaboutOK->setObjectName(QStringLiteral("CaboutOK"));
    CaboutOK->setGeometry(twipRect(240, 2040, 1335, 375));
    // Enter presses it as the default button; Escape rejects the dialog, which hides it just the same.
    CaboutOK->setDefault(true);
    connect(CaboutOK, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace gravitix
