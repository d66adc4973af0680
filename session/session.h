#pragma once

#include "engine/engine.h"
#include "prefs/prefsfile.h"
#include "session/places.h"
#include "session/recordings.h"
#include "session/settings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gravitix {

class Audio;

// The program around the game: its places, the preferences file with the
// high-score table and the last player's name, the game's own settings, the
// sound output and the recorder of games. No window: the windows ask and
// tell, the session keeps and stores.
class Session {
public:
    explicit Session(Places places);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Places& places() const { return where; }

    // Reads the preferences file, once: a missing or damaged file gives the
    // defaults without a word.
    void start();
    // The saved preferences of the file read at the start; nullopt when there was none.
    const std::optional<Preferences>& preferencesRead() const { return startPrefs; }

    // The game's own settings, as read at the start or last saved.
    const Settings& settings() const { return own; }
    // Keeps them in memory whether or not they reached the file; false when not.
    bool saveSettings(const Settings& settings);
    // What the player is to be told once when the settings file is there but
    // cannot be read: which file, why, and that nothing is saved into it until
    // it can be. Empty when it was read, or is not there.
    const std::string& settingsProblem() const { return settingsTrouble; }

    // The saved preferences and the high-score table, as last read or saved.
    const PrefsFile& preferencesFile() const { return saved; }
    // The default answer of the next name prompt: "Anonymous" at first, then the last answer.
    const QString& lastPlayerName() const { return playerName; }

    // Each of the three saves keeps its change in memory whether or not it reached
    // the file, and is false when it did not (the player is then told).
    bool savePreferences(const Preferences& prefs);
    bool eraseHighScores();
    // Only a score above the tenth place earns the name prompt.
    bool entersHighScores(std::int32_t score) const;
    // The prompt's answer becomes the last player's name, line breaks removed; an
    // empty one (Cancel) stores nothing.
    enum class Entry { none, saved, notSaved };
    Entry enterHighScore(std::int32_t score, const QString& answer);

    // The recorded games, and the recording of the game being played.
    const Recordings& recordings() const { return games; }
    GameRecorder& recorder() { return gameRecorder; }
    // The recording of the game being played ends as it ended; the folder keeps
    // the last hundred games and every game in the table.
    void endRecording(GameEnd end);

    // Asks once whether the system has a sound output, loading the speaker.
    void findSoundOutput();
    std::int16_t waveDevicePresent() const { return wavePresent; }
    // Plays the wave file of the cue when sound is on and there is an output.
    void playCue(std::int16_t cue, const GameState& state);

private:
    bool save(const std::function<void(PrefsFile&)>& change);

    Places where;
    Recordings games{where.gamesDir};
    GameRecorder gameRecorder{games};
    std::optional<Preferences> startPrefs;
    PrefsFile saved = defaultPrefsFile();
    Settings own;
    std::string settingsTrouble;
    QString playerName = QStringLiteral("Anonymous");
    std::unique_ptr<Audio> audio;
    bool soundOutputAsked = false;
    std::int16_t wavePresent = 0;
};

} // namespace gravitix
