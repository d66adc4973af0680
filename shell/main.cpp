#include "session/places.h"
#include "session/session.h"
#include "session/tape.h"
#include "shell/commandline.h"
#include "shell/frmgravitix.h"
#include "shell/frmwelc.h"
#include "shell/fsettings.h"
#include "shell/platform.h"
#include "shell/windows.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// A replay or a resumed game: the main window at once, without the welcome window.
std::optional<int> openRecording(gravitix::FrmGravitix& window, bool resume, gravitix::Reel reel)
{
    window.startUp();
    if (!resume) {
        window.startReplay(std::move(reel));
    } else if (const std::string problem = window.resumeGame(reel); !problem.empty()) {
        const std::string message = "cannot resume " + QFile::encodeName(reel.file).toStdString() + ": " + problem;
        std::fprintf(stderr, "gravitix: %s\n", message.c_str());
        gravitix::showError(nullptr, QString::fromStdString("Gravitix " + message + "."));
        return 1;
    }
    window.show();
    return std::nullopt;
}

// Whether the windows have somewhere to go.
bool displayThere()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the QApplication, which needs a display: --help, --version and a
    // missing recording need none.
    const gravitix::CommandLine commandLine = gravitix::readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return gravitix::finishCommandLine(commandLine);
    gravitix::Session session(gravitix::findPlaces(gravitix::currentSurroundings()));
    session.start();
    const bool recorded = !commandLine.replay.isEmpty() || commandLine.resume;
    gravitix::Reel reel;
    if (recorded)
        reel = commandLine.resume ? gravitix::findInterruptedGame(session) : gravitix::findReplay(session, commandLine.replay);
    if (!reel.problem.empty())
        std::fprintf(stderr, "gravitix: %s\n", reel.problem.c_str());
    if (!reel.problem.empty() && !displayThere())
        return reel.exitStatus;

    gravitix::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gravitix"));
    if (!reel.problem.empty()) {
        gravitix::showError(nullptr, QString::fromStdString("Gravitix cannot " + std::string(commandLine.resume ? "resume a game" : "show the replay") + ": " + reel.problem + "."));
        return reel.exitStatus;
    }
    if (commandLine.settings) {
        gravitix::FSettings settings(nullptr, [&session](const gravitix::Settings& chosen) {
            if (!session.saveSettings(chosen))
                gravitix::showError(nullptr, QStringLiteral("Can't save."));
        }, session.places().padsModule);
        settings.openSettingsDialog(session.settings());
        return 0;
    }
    // The main window comes first, hidden: the welcome window's start-up sets it up.
    gravitix::FrmGravitix window(session);
    if (recorded) {
        if (const std::optional<int> status = openRecording(window, commandLine.resume, std::move(reel)))
            return *status;
        return QApplication::exec();
    }
    // A game cut short is offered back before the welcome window, when the player wants it.
    if (session.settings().offerInterruptedGame) {
        gravitix::Reel interrupted = gravitix::findInterruptedGame(session);
        if (interrupted.problem.empty()
            && gravitix::askQuestion(nullptr, QStringLiteral("Do you want to resume the interrupted game?"))) {
            if (const std::optional<int> status = openRecording(window, true, std::move(interrupted)))
                return *status;
            return QApplication::exec();
        }
    }
    gravitix::FrmWelc welcome(window);
    welcome.show();
    return QApplication::exec();
}
