// One copy of the game's session, without windows: it starts as the game does
// (reading the preferences file once) and then saves what its standard input
// asks, one line at a time, answering each line with "saved" or "not saved".
//   prefs S1 ... S16   the dialog's Save
//   enter SCORE NAME   a top-ten entry under that name
//   erase              Erase Hi Scores answered Yes
//   settings           the settings window's OK with the landing shadow switched
// and plays, through the session's Tape, answering "done" or why not:
//   resume             --resume: the game cut short goes on, or the reason there is none
//   new                the menu's New
//   key N              a key
//   quit               the player quits: the game's recording ends and the folder is pruned
//   play               a whole game, drops and ticks, to its end; at a top-ten
//                      score it says "name?" and enters the score under the
//                      name of the next line; then answers "over SCORE"
// and tells what a window would show:
//   settings-problem   what the player is told of the settings file, or "none"
// and looks after the games folder as the games window does:
//   games              "N games, M playing": what the window lists
//   delete             the window's Delete on its newest game: "deleted", or why not
//   prune S N          prunes the folder to its newest N games, back to back
//                      for S seconds, against the table on disk: "pruning"
//                      first, then "pruned K times"
#include "session/places.h"
#include "session/prefsstore.h"
#include "session/session.h"
#include "engine/keycodes.h"
#include "tests/session/headless_game.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    gravitix::Session session(gravitix::findPlaces(gravitix::currentSurroundings()));
    session.start();
    gravitix::HeadlessGame game(session);
    std::cout << "started" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool saved = false;
        if (command == "prefs") {
            gravitix::Preferences prefs;
            for (int s = 1; s <= gravitix::slotCount; ++s)
                words >> prefs[s];
            saved = session.savePreferences(prefs);
        } else if (command == "enter") {
            std::int32_t score = 0;
            std::string name;
            words >> score >> name;
            saved = session.enterHighScore(score, QString::fromStdString(name)) == gravitix::Session::Entry::saved;
        } else if (command == "erase") {
            saved = session.eraseHighScores();
        } else if (command == "settings") {
            gravitix::Settings changed = session.settings();
            changed.landingShadow = !changed.landingShadow;
            saved = session.saveSettings(changed);
        } else if (command == "settings-problem") {
            std::cout << (session.settingsProblem().empty() ? "none" : session.settingsProblem()) << std::endl;
            continue;
        } else if (command == "resume") {
            const gravitix::Reel reel = gravitix::findInterruptedGame(session);
            const std::string problem = reel.problem.empty() ? game.tape.resume(reel) : reel.problem;
            std::cout << (problem.empty() ? "done" : problem) << std::endl;
            continue;
        } else if (command == "new" || command == "key" || command == "quit") {
            std::uint32_t key = 0;
            words >> key;
            if (command == "quit")
                game.tape.quit();
            else
                game.tape.input(gravitix::scriptEvent(command == "new" ? gravitix::LineKind::newGame : gravitix::LineKind::key, key));
            std::cout << "done" << std::endl;
            continue;
        } else if (command == "play") {
            game.namePrompt = [&] {
                std::cout << "name?" << std::endl;
                std::string name;
                std::getline(std::cin, name);
                return QString::fromStdString(name);
            };
            game.tape.input(gravitix::scriptEvent(gravitix::LineKind::newGame));
            for (int n = 0; n < 100000 && game.state().gameRunning != 0; ++n) {
                if (n % 4 == 3)
                    game.tape.input(gravitix::scriptEvent(gravitix::LineKind::key, gravitix::vk::space));
                else if (game.snapshot().timerEnabled)
                    game.tape.input(gravitix::scriptEvent(gravitix::LineKind::tick));
            }
            std::cout << "over " << game.state().score << std::endl;
            continue;
        } else if (command == "games") {
            const std::vector<gravitix::GameSummary> games = gravitix::listGames(session);
            const auto playing = std::count_if(games.begin(), games.end(), [](const gravitix::GameSummary& game) { return game.playing; });
            std::cout << games.size() << " games, " << playing << " playing" << std::endl;
            continue;
        } else if (command == "prune") {
            int seconds = 0;
            int newest = 0;
            words >> seconds >> newest;
            std::cout << "pruning" << std::endl;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            long times = 0;
            for (; std::chrono::steady_clock::now() < until; ++times)
                session.recordings().prune([&] { return gravitix::loadPreferencesFile(session.places().dataDir).value_or(gravitix::defaultPrefsFile()); },
                                           newest);
            std::cout << "pruned " << times << " times" << std::endl;
            continue;
        } else if (command == "delete") {
            const std::vector<gravitix::GameSummary> games = gravitix::listGames(session);
            const std::string problem = games.empty() ? "no game" : gravitix::deleteGame(session, games.front().file);
            std::cout << (problem.empty() ? "deleted" : problem) << std::endl;
            continue;
        } else {
            std::cout << "unknown" << std::endl;
            continue;
        }
        std::cout << (saved ? "saved" : "not saved") << std::endl;
    }
    return 0;
}
