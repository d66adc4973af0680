#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gravitix {

// What the command line asks of a run: to start the game, or to end at once
// with a status after printing some text (--help, --version, a mistake).
struct CommandLine {
    // Set: print out and err, start no window and end with this status.
    std::optional<int> exitStatus;
    QString out; // for standard output
    QString err; // for standard error
    // An option that changes how the game starts adds its value here.
    // --replay FILE: the recording (or "best", the top of the table) to show.
    QString replay;
    // --resume: the game that was cut short, where it stopped.
    bool resume = false;
    // --practice FILE: a practice game from the start of a recording (in replay).
    bool practice = false;
    // --games: the games window alone.
    bool games = false;
    // --verify-table: each place of the table held against its recording, no window.
    bool verifyTable = false;
    // --export RECORDING OUT [--pace N]: the replay as an animated picture, no window.
    QString exportFrom;
    QString exportTo;
    double pace = 1;
    // --force, with --export: OUT is replaced when it is there.
    bool force = false;
    // --settings: the game's own settings window, alone.
    bool settings = false;
};

// Reads the arguments, the program's name first. It needs no QCoreApplication,
// so that it can run before the QApplication, which needs a display: --help
// and --version work without one. Qt's own options (-platform, -display,
// -style, ...) are accepted and left for the QApplication to take.
CommandLine readCommandLine(const QStringList& arguments);
CommandLine readCommandLine(int argc, char* argv[]);

// Prints what the command line produced and returns its exit status.
int finishCommandLine(const CommandLine& commandLine);

} // namespace gravitix
