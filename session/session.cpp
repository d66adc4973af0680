/*
 * Keeps the state around a game in memory and carries changes to disk. start fills the preferences
 * and the settings; later changes to preferences and high scores pass through the private save,
 * which takes back the file as written, so that the table in memory follows the one on disk. An
 * entry in the table is linked to the recording in progress, and endRecording prunes the
 * recordings against that table. No sound output counts as present until findSoundOutput has run.
 */
#include "session/session.h"

#include "prefs/hiscores.h"
#include "screen/screen.h"
#include "session/audio.h"
#include "session/prefsstore.h"

#include <utility>

namespace gravitix {

Session::Session(Places places) : where(std::move(places)) {}

// Defined here because the header only declares Audio, and unique_ptr needs the whole type to
// delete it.
Session::~Session() = default;

void Session::start()
{
    const std::optional<PrefsFile> loaded = loadPreferencesFile(where.dataDir);
    saved = loaded.value_or(defaultPrefsFile());
    // Stays nullopt when nothing was loaded, though saved then holds the defaults.
    startPrefs = loaded ? std::optional(loaded->savedPrefs) : std::nullopt;
    // A place of the table whose link could not be made in time, by this copy or another.
    games.linkPending();
    if (!where.settingsFile.isEmpty()) {
        SettingsLoad load = readSettingsFile(where.settingsFile);
        own = load.settings;
        if (!load.unreadable.empty())
            settingsTrouble = "Gravitix's settings file " + load.unreadable
                              + ". The game plays with the default settings and saves none until the file can be read.";
    }
}

bool Session::saveSettings(const Settings& settings)
{
    const Settings before = std::exchange(own, settings);
    // Both states are passed so that a setting equal in the two keeps what another copy may have
    // written.
    const bool saved = !where.settingsFile.isEmpty() && gravitix::saveSettings(where.settingsFile, before, settings);
    // The file has been mended meanwhile.
    if (saved)
        settingsTrouble.clear();
    return saved;
}

bool Session::save(const std::function<void(PrefsFile&)>& change)
{
    if (const std::optional<PrefsFile> written = updatePreferencesFile(where.dataDir, saved, change)) {
        // What another copy of the game saved meanwhile comes along.
        saved = *written;
        return true;
    }
    change(saved);
    return false;
}

bool Session::savePreferences(const Preferences& prefs)
{
    return save([&prefs](PrefsFile& file) { file.savedPrefs = prefs; });
}

bool Session::eraseHighScores()
{
    return save([](PrefsFile& file) { gravitix::eraseHighScores(file.hiNames, file.hiScores); });
}

bool Session::entersHighScores(std::int32_t score) const { return gravitix::entersHighScores(saved.hiScores, score); }

Session::Entry Session::enterHighScore(std::int32_t score, const QString& answer)
{
    // Set before the empty check, so an empty answer also replaces the name the next prompt
    // offers.
    playerName = QString::fromStdString(withoutLineBreaks(answer.toStdString()));
    if (playerName.isEmpty())
        return Entry::none;
    const std::string name = playerName.toStdString();
    const bool stored = save([&](PrefsFile& file) { insertHighScore(file.hiNames, file.hiScores, score, name); });
    // Only an entry that reached the disk is linked to its recording.
    if (stored && gameRecorder.recording())
        games.linkEntry(gameRecorder.file(), score, name);
    return stored ? Entry::saved : Entry::notSaved;
}

void Session::endRecording(GameEnd end)
{
    if (!gameRecorder.recording())
        return;
    gameRecorder.endGame(end);
    // The table as it is on disk now: another copy may have entered a game since this one read it.
    games.prune([this] { return loadPreferencesFile(where.dataDir).value_or(saved); }, 100, gameRecorder.file());
}

void Session::findSoundOutput()
{
    if (soundOutputAsked)
        return;
    // Set before loading, so that a failed load is not tried again.
    soundOutputAsked = true;
    audio = loadAudio(where.audioModule);
    wavePresent = audio != nullptr && audio->outputPresent() ? 1 : 0;
}

void Session::playCue(std::int16_t cue, const GameState& state)
{
    // audio is not checked for null here: wavePresent is 1 only once it is loaded, and cueFile
    // must name no file when told there is no output.
    if (const std::optional<std::string> file = cueFile(cue, state, wavePresent == 1))
        audio->play(where.soundDir + QString::fromStdString(*file));
}

} // namespace gravitix
