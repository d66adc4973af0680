#include "session/places.h"
#include "session/session.h"
#include "shell/commandline.h"
#include "shell/frmgravitix.h"
#include "shell/frmwelc.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before the QApplication, which needs a display: --help and --version need none.
    const gravitix::CommandLine commandLine = gravitix::readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return gravitix::finishCommandLine(commandLine);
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
