#pragma once

#include <QString>

namespace gravitix {

// Where the game finds and keeps its files.
struct Places {
    // The preferences file lives below it: the user's configuration folder followed by /GRVX.
    QString dataDir;
    // The folder of the wave files, ending in a slash.
    QString soundDir;
    // The speaker module, loaded when sound is first switched on.
    QString audioModule;
    // The recordings of played games: the user's data folder followed by /gravitix/games.
    QString gamesDir;
    // The game's own settings: the user's configuration folder followed by /gravitix/settings.ini.
    QString settingsFile;
    // The gamepads' module, loaded when a pad is there.
    QString padsModule;
};

// What the places are found from: the environment and the program's own location.
struct Surroundings {
    QString configHome;    // $XDG_CONFIG_HOME, empty when unset
    QString dataHome;      // $XDG_DATA_HOME, empty when unset
    QString home;          // the user's home folder
    QString currentDir;    // the folder the program was started in
    QString executableDir; // the folder of the running program
};

// The places of a program in its surroundings. An installed copy keeps its wave
// files in ../share/gravitix and its speaker in ../lib/gravitix beside its own
// folder; a copy in the build tree finds the build's sounds/ above it and its
// speaker beside it. Wave files in the current folder are played in place of the
// game's own. No path is built in: a copied or moved prefix works as it is.
Places findPlaces(const Surroundings& surroundings);

// The surroundings of this process.
Surroundings currentSurroundings();

} // namespace gravitix
