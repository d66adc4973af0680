#include "session/exportfile.h"
#include "session/places.h"
#include "session/session.h"
#include "session/tape.h"
#include "shell/commandline.h"
#include "shell/export.h"
#include "shell/frmgames.h"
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

// Prints each place of the table with its verdict; 0 when every one is verified.
int printTableChecks(const gravitix::Session& session)
{
    bool allVerified = true;
    for (const gravitix::TableCheck& check : gravitix::verifyTable(session)) {
        using Verdict = gravitix::TableCheck::Verdict;
        const char* verdict = check.verdict == Verdict::verified ? "verified" : check.verdict == Verdict::differs ? "differs" : "no recording";
        std::string line = std::to_string(check.place) + "\t" + check.name + "\t" + std::to_string(check.score) + "\t" + verdict;
        if (check.verdict == Verdict::differs)
            line += " (the recording reaches " + std::to_string(*check.reached) + ")";
        std::printf("%s\n", line.c_str());
        allVerified = allVerified && check.verdict == Verdict::verified;
    }
    return allVerified ? 0 : 1;
}

// The replay drawn without a display, as the window draws it.
int exportRecording(int argc, char* argv[], gravitix::Session& session, const gravitix::CommandLine& commandLine)
{
    gravitix::Reel reel = gravitix::findReplay(session, commandLine.exportFrom);
    if (!reel.problem.empty()) {
        std::fprintf(stderr, "gravitix: %s\n", reel.problem.c_str());
        return reel.exitStatus;
    }
    // Before the replay is drawn, which takes a while: a place it may not go is told at once.
    if (const std::string refusal = gravitix::exportRefusal(session, reel.file, commandLine.exportTo, commandLine.force); !refusal.empty()) {
        std::fprintf(stderr, "gravitix: cannot write %s: %s\n", QFile::encodeName(commandLine.exportTo).constData(), refusal.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gravitix::FrmGravitix window(session);
    window.startUp();
    return gravitix::exportReplay(window, session, std::move(reel), commandLine.exportTo, commandLine.pace, commandLine.force);
}

// A replay or a resumed game: the main window at once, without the welcome window.
std::optional<int> openRecording(gravitix::FrmGravitix& window, bool resume, bool practice, gravitix::Reel reel)
{
    window.startUp();
    if (practice) {
        window.startPractice(std::move(reel));
    } else if (!resume) {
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
    if (commandLine.verifyTable)
        return printTableChecks(session);
    if (!commandLine.exportFrom.isEmpty())
        return exportRecording(argc, argv, session, commandLine);
    const bool recorded = !commandLine.replay.isEmpty() || commandLine.resume;
    gravitix::Reel reel;
    if (recorded)
        reel = commandLine.resume ? gravitix::findInterruptedGame(session) : gravitix::findReplay(session, commandLine.replay);
    if (!reel.problem.empty())
        std::fprintf(stderr, "gravitix: %s\n", reel.problem.c_str());

    gravitix::choosePlatform();
    // The size the player chose, unless the desktop or the player set Qt's own scale.
    if (const double scale = gravitix::sizeScale(session.settings().size); scale != 1 && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    }
    if (!gravitix::canShowWindows(argc, argv)) {
        // Before Qt's own abort; a recording that cannot be shown has said why already.
        if (reel.problem.empty())
            std::fputs("gravitix: there is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return reel.problem.empty() ? 1 : reel.exitStatus;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gravitix"));
    if (!reel.problem.empty()) {
        gravitix::showError(nullptr, QString::fromStdString("Gravitix cannot " + std::string(commandLine.resume ? "resume a game" : "show the replay") + ": " + reel.problem + "."));
        return reel.exitStatus;
    }
    // Once a run, before any window: settings that cannot be read are not saved either.
    if (!session.settingsProblem().empty())
        gravitix::showError(nullptr, QString::fromStdString(session.settingsProblem()));
    if (commandLine.games) {
        gravitix::FrmGames games(session);
        games.showGames();
        games.exec();
        return 0;
    }
    if (commandLine.settings) {
        gravitix::FSettings settings(nullptr, [&session](const gravitix::Settings& chosen) {
            if (!session.saveSettings(chosen))
                gravitix::showError(nullptr, session.settingsProblem().empty() ? QStringLiteral("Can't save.")
                                                                               : QString::fromStdString(session.settingsProblem()));
        }, session.places().padsModule, [&session] {
            gravitix::FrmGames games(session);
            games.showGames();
            games.exec();
        });
        settings.openSettingsDialog(session.settings());
        return 0;
    }
    // The main window comes first, hidden: the welcome window's start-up sets it up.
    gravitix::FrmGravitix window(session);
    if (recorded) {
        if (const std::optional<int> status = openRecording(window, commandLine.resume, commandLine.practice, std::move(reel)))
            return *status;
        return QApplication::exec();
    }
    // A game cut short is offered back before the welcome window, when the player wants it.
    if (std::optional<gravitix::Reel> offered = gravitix::gameToOffer(session);
        offered && gravitix::askQuestion(nullptr, QStringLiteral("Do you want to resume the interrupted game?"))) {
        if (const std::optional<int> status = openRecording(window, true, false, std::move(*offered)))
            return *status;
        return QApplication::exec();
    }
    gravitix::FrmWelc welcome(window);
    welcome.show();
    return QApplication::exec();
}
