#include "session/places.h"
#include "session/recordings.h"
#include "session/session.h"
#include "shell/commandline.h"
#include "shell/frmgravitix.h"
#include "shell/frmwelc.h"
#include "shell/platform.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// The recording that --replay or --resume asks for, read whole; an exit status
// when there is none to show.
std::optional<int> findRecording(const gravitix::Session& session, const gravitix::CommandLine& commandLine, QString& file,
                                 gravitix::ScriptFile& script)
{
    file = commandLine.replay;
    if (commandLine.resume) {
        const std::optional<QString> interrupted = session.recordings().interruptedGame();
        if (!interrupted) {
            std::fputs("gravitix: no game was cut short, so there is none to resume\n", stderr);
            return 1;
        }
        file = *interrupted;
    } else if (file == QStringLiteral("best")) {
        const gravitix::PrefsFile& table = session.preferencesFile();
        const std::optional<QString> best = session.recordings().recordingOf(table.hiScores[1], table.hiNames[1]);
        if (!best) {
            std::fputs("gravitix: the best game of the table has no recording\n", stderr);
            return 1;
        }
        file = *best;
    }
    script = gravitix::readScriptFile(file);
    if (!script.problem.empty()) {
        std::fprintf(stderr, "gravitix: %s\n", script.problem.c_str());
        return 2;
    }
    return std::nullopt;
}

// The main window at once, without the welcome window: the game resumed, or the replay.
std::optional<int> openRecording(gravitix::FrmGravitix& window, bool resume, const QString& file, gravitix::ScriptFile& script)
{
    window.startUp();
    if (!resume) {
        window.startReplay(std::move(script.lines));
    } else if (const std::string problem = window.resumeGame(file, script.lines); !problem.empty()) {
        std::fprintf(stderr, "gravitix: cannot resume %s: %s\n", QFile::encodeName(file).constData(), problem.c_str());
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
    const bool recorded = !commandLine.replay.isEmpty() || commandLine.resume;
    QString file;
    gravitix::ScriptFile script;
    if (recorded)
        if (const std::optional<int> status = findRecording(session, commandLine, file, script))
            return *status;

    gravitix::choosePlatform();
    if (!gravitix::canShowWindows(argc, argv)) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gravitix"));
    // The main window comes first, hidden: the welcome window's start-up sets it up.
    gravitix::FrmGravitix window(session);
    if (recorded) {
        if (const std::optional<int> status = openRecording(window, commandLine.resume, file, script))
            return *status;
        return QApplication::exec();
    }
    gravitix::FrmWelc welcome(window);
    welcome.show();
    return QApplication::exec();
}
