// One copy of the game's session, without windows: it starts as the game does
// (reading the preferences file once) and then saves what its standard input
// asks, one line at a time, answering each line with "saved" or "not saved".
//   prefs S1 ... S16   the dialog's Save
//   enter SCORE NAME   a top-ten entry under that name
//   erase              Erase Hi Scores answered Yes
#include "session/places.h"
#include "session/session.h"

#include <QCoreApplication>

#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    gravitix::Session session(gravitix::findPlaces(gravitix::currentSurroundings()));
    session.start();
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
        } else {
            std::cout << "unknown" << std::endl;
            continue;
        }
        std::cout << (saved ? "saved" : "not saved") << std::endl;
    }
    return 0;
}
