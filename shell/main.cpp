#include "session/places.h"
#include "session/session.h"
#include "shell/frmgravitix.h"
#include "shell/frmwelc.h"
#include "shell/platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    gravitix::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gravitix"));

    gravitix::Session session(gravitix::findPlaces(gravitix::currentSurroundings()));
    session.start();
    // The main window comes first, hidden: the welcome window's start-up sets it up.
    gravitix::FrmGravitix window(session);
    gravitix::FrmWelc welcome(window);
    welcome.show();
    return QApplication::exec();
}
