#pragma once

#include "session/keybindings.h"
#include "session/padbuttons.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gravitix {

// The game's own settings, beside the design's preferences file, whose format
// stays as it is. Every default keeps the game exactly as designed.
struct Settings {
    // The game repeats held moves itself, at its own pace, instead of the desktop.
    bool ownKeyRepeat = false;
    // Milliseconds from a move key's press to its first repeat, and between
    // repeats; a sideways interval of 0 goes straight to the wall.
    int sideDelay = 170;
    int sideInterval = 50;
    int downDelay = 100;
    int downInterval = 40;
    // The player's own keys for the actions, beside the design's.
    PlayerKeys keys{};
    // The pad button of each action and of Start.
    PadButtons padButtons = standardPadButtons;
    // The game pauses when its window loses the focus or is minimised.
    bool pauseOnFocusLoss = false;
    // The game pauses when the screen locks or the machine goes to sleep.
    bool pauseOnLockOrSleep = false;
    // At start, a game cut short is offered back before the welcome window.
    bool offerInterruptedGame = true;
    // A game the player quits mid-game is kept to be offered back too.
    bool keepQuitGame = false;
    // Under the falling piece, where it comes to rest and what a special's landing changes.
    bool landingShadow = false;
    // The tiles' colours: 0 the design's, 1 safe for colour-blind eyes, 2 high contrast.
    int palette = 0;
    // A mark of its kind on every square, telling kinds apart without colour.
    bool kindMarks = false;
    // The window's size: 0 as designed, 1 one and a half times, 2 twice, 3 three times.
    int size = 0;

    bool operator==(const Settings&) const = default;
};

// The window's scale for a size setting: 1, 1.5, 2 or 3.
double sizeScale(int size);

// One setting of the file: its key ("Section/Name"), its range (0-1 for a
// switch) and where it is kept: a number, a switch, one of the player's keys,
// or an action's pad button, which the file names ("Gamepad/Drop=A").

struct SettingField {
    std::string key;
    int lowest;
    int highest;
    bool isSwitch;
    int Settings::*number = nullptr;
    bool Settings::*flag = nullptr;
    int action = -1;
    int slot = 0;
    int padAction = -1;

    int value(const Settings& settings) const;
    void set(Settings& settings, int value) const;
};
const std::vector<SettingField>& settingFields();

// What a settings file says: every setting it gives well, the defaults for the
// rest, and what was wrong with it, one short phrase a fault. Every fault of a
// known setting is listed; of lines that are no setting and keys the game does
// not know, only the first few, the rest counted. Only the first few thousand
// keys are read.
struct SettingsRead {
    Settings settings;
    std::vector<std::string> problems;
    std::size_t unlisted = 0;
    // Keys beyond the ones read were there, and ignored.
    bool keysCut = false;
};
SettingsRead readSettings(std::string_view bytes);

// The file's bytes in Qt's INI format: what `old` holds, with the settings that
// differ between `before` and `after` set to their values in `after`; keys the
// game does not know are kept as they are, as far as they were read.
std::string settingsBytes(const std::optional<std::string_view>& old, const Settings& before, const Settings& after);

// The settings file below the user's configuration folder.
QString settingsPath(const QString& configHome);

// Reads the file: a missing one gives the defaults without a word; a damaged or
// hostile one (garbage, a huge file, of which only the first MiB is read) the
// defaults for what is wrong, and one short line on standard error. A file
// that is there but cannot be read (its mode, a pipe, a folder) gives the
// defaults, one line saying that no setting is saved until it can be read,
// and `unreadable` naming it and why. It never blocks.
struct SettingsLoad {
    Settings settings;
    std::string unreadable;
};
SettingsLoad readSettingsFile(const QString& path);
Settings loadSettings(const QString& path);

// Saves the settings that changed from `before` to `after` on top of what the
// file holds now, so that another copy's changes stay; false when not saved.
// A file that is there but cannot be read is never replaced.
bool saveSettings(const QString& path, const Settings& before, const Settings& after);

} // namespace gravitix
