#include "shell/fixeddialog.h"

#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QCloseEvent>

namespace gravitix {

namespace {

// A title and a close box, but no minimise or maximise button.
constexpr Qt::WindowFlags fixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

FixedDialog::FixedDialog(QWidget* parent, const QString& title, int widthTwips, int heightTwips, Background background,
                         Border border)
    : QDialog(parent)
{
    setWindowTitle(title);
    setWindowFlags(fixedDialogFlags);
    const QSize size(pixels(widthTwips), pixels(heightTwips));
    if (border == Border::fixed)
        setFixedSize(size);
    else
        resize(size);
    setFont(windowFont());
    if (background == Background::white) {
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    } else {
        setBackgroundRole(QPalette::Base);
    }
    setAutoFillBackground(true);
    centreOnScreen(*this);
}

void FixedDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // The window's buttons and Escape hide it through accept() and reject(), which
    // send no close event: a close event is the close box's.
    if (event->isAccepted())
        deleteLater();
}

} // namespace gravitix
