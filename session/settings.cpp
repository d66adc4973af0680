#include "session/settings.h"

#include "session/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>

namespace gravitix {

namespace {

// A few hundred bytes at most; a larger file is a damaged one.
constexpr long long largestSettingsFile = 1LL << 20;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The lines of an INI file as sections of key and value pairs, in their order.
struct IniFile {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
    std::vector<int> badLines;

    static IniFile parse(const std::string& bytes)
    {
        IniFile ini;
        std::istringstream in(bytes);
        std::string raw;
        int number = 0;
        std::string section = "General";
        while (std::getline(in, raw)) {
            ++number;
            const std::string line = trimmed(raw);
            if (line.empty() || line[0] == ';' || line[0] == '#')
                continue;
            if (line.front() == '[' && line.back() == ']') {
                section = trimmed(line.substr(1, line.size() - 2));
                continue;
            }
            const auto equals = line.find('=');
            if (equals == std::string::npos || equals == 0) {
                ini.badLines.push_back(number);
                continue;
            }
            ini.set(section, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
        return ini;
    }

    void set(const std::string& section, const std::string& key, const std::string& value)
    {
        auto place = sections.begin();
        while (place != sections.end() && place->first != section)
            ++place;
        if (place == sections.end())
            place = sections.insert(sections.end(), {section, {}});
        for (auto& entry : place->second)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        place->second.emplace_back(key, value);
    }

    bool has(const std::string& section, const std::string& key) const
    {
        for (const auto& [name, entries] : sections)
            for (const auto& entry : entries)
                if (name == section && entry.first == key)
                    return true;
        return false;
    }

    std::string bytes() const
    {
        std::string out;
        for (const auto& [section, entries] : sections) {
            if (!out.empty())
                out += '\n';
            out += '[' + section + "]\n";
            for (const auto& [key, value] : entries)
                out += key + '=' + value + '\n';
        }
        return out;
    }
};

std::pair<std::string, std::string> splitKey(const std::string& key)
{
    const auto slash = key.find('/');
    return {key.substr(0, slash), key.substr(slash + 1)};
}

std::optional<int> numberIn(const std::string& value)
{
    if (value == "true")
        return 1;
    if (value == "false")
        return 0;
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(value);
}

std::string valueText(const SettingField& field, const Settings& settings)
{
    if (field.padAction >= 0)
        return padButtonKey(field.value(settings));
    return field.isSwitch ? (settings.*field.flag ? "true" : "false") : std::to_string(field.value(settings));
}

} // namespace

int SettingField::value(const Settings& settings) const
{
    if (padAction >= 0)
        return settings.padButtons[static_cast<std::size_t>(padAction)];
    if (action >= 0)
        return settings.keys[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)];
    return isSwitch ? int(settings.*flag) : settings.*number;
}

void SettingField::set(Settings& settings, int value) const
{
    if (padAction >= 0)
        settings.padButtons[static_cast<std::size_t>(padAction)] = value;
    else if (action >= 0)
        settings.keys[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)] = value;
    else if (isSwitch)
        settings.*flag = value != 0;
    else
        settings.*number = value;
}

double sizeScale(int size)
{
    static constexpr double scales[] = {1, 1.5, 2, 3};
    return scales[std::clamp(size, 0, 3)];
}

const std::vector<SettingField>& settingFields()
{
    static const std::vector<SettingField> fields = [] {
        std::vector<SettingField> all = {
            {"Controls/OwnKeyRepeat", 0, 1, true, nullptr, &Settings::ownKeyRepeat, -1, 0},
            {"Controls/SideDelay", 0, 1000, false, &Settings::sideDelay, nullptr, -1, 0},
            {"Controls/SideInterval", 0, 200, false, &Settings::sideInterval, nullptr, -1, 0},
            {"Controls/DownDelay", 0, 1000, false, &Settings::downDelay, nullptr, -1, 0},
            // Soft drop has no floor to go straight to: a repeat needs a pace.
            {"Controls/DownInterval", 1, 200, false, &Settings::downInterval, nullptr, -1, 0},
            {"Play/PauseOnFocusLoss", 0, 1, true, nullptr, &Settings::pauseOnFocusLoss, -1, 0},
            {"Play/PauseOnLockOrSleep", 0, 1, true, nullptr, &Settings::pauseOnLockOrSleep, -1, 0},
            {"Play/OfferInterruptedGame", 0, 1, true, nullptr, &Settings::offerInterruptedGame, -1, 0},
            {"Play/KeepQuitGame", 0, 1, true, nullptr, &Settings::keepQuitGame, -1, 0},
            {"Look/LandingShadow", 0, 1, true, nullptr, &Settings::landingShadow, -1, 0},
            {"Look/Palette", 0, 2, false, &Settings::palette, nullptr, -1, 0},
            {"Look/KindMarks", 0, 1, true, nullptr, &Settings::kindMarks, -1, 0},
            {"Look/Size", 0, 3, false, &Settings::size, nullptr, -1, 0},
        };
        // Keys/TurnLeft1 and Keys/TurnLeft2: a virtual-key code, 0 for none.
        for (int action = 0; action < gameActionCount; ++action)
            for (int slot = 0; slot < playerKeysPerAction; ++slot)
                all.push_back({std::string("Keys/") + actionKey(static_cast<GameAction>(action)) + std::to_string(slot + 1),
                               0, 255, false, nullptr, nullptr, action, slot});
        // Gamepad/TurnLeft and Gamepad/Start: a button's name, or none.
        for (int action = 0; action < padActionCount; ++action)
            all.push_back({std::string("Gamepad/") + padActionKey(action), noPadButton, padButtonCount - 1, false, nullptr,
                           nullptr, -1, 0, action});
        return all;
    }();
    return fields;
}

namespace {

// The pad buttons the file gives, each checked against the others and against
// the standard buttons of the actions the file leaves alone: a button two
// actions would share is refused for each action the file gives it to, which
// goes back to its standard button; that may take a button another entry was
// given, so the check goes on until nothing is shared. Every refusal brings the
// mapping nearer the standard one, which shares nothing, so it ends.
void givePadButtons(const std::vector<std::pair<const SettingField*, int>>& given, SettingsRead& read)
{
    std::vector<bool> refused(given.size(), false);
    for (bool again = true; again;) {
        again = false;
        PadButtons buttons = standardPadButtons;
        for (std::size_t n = 0; n < given.size(); ++n)
            if (!refused[n])
                buttons[static_cast<std::size_t>(given[n].first->padAction)] = given[n].second;
        for (std::size_t n = 0; n < given.size(); ++n) {
            const std::string refusal = padButtonRefusal(buttons, given[n].first->padAction, given[n].second);
            if (refused[n] || refusal.empty())
                continue;
            refused[n] = true;
            again = true;
            read.problems.push_back(given[n].first->key + ": " + refusal);
        }
        if (!again)
            read.settings.padButtons = buttons;
    }
}

} // namespace

SettingsRead readSettings(const std::string& bytes)
{
    SettingsRead read;
    const IniFile ini = IniFile::parse(bytes);
    std::vector<std::pair<const SettingField*, int>> padButtons;
    for (const int line : ini.badLines)
        read.problems.push_back("line " + std::to_string(line) + " is not a setting");
    for (const auto& [section, entries] : ini.sections)
        for (const auto& [key, value] : entries) {
            const std::string name = section + '/' + key;
            const SettingField* known = nullptr;
            for (const SettingField& field : settingFields())
                if (name == field.key)
                    known = &field;
            if (known == nullptr) {
                read.problems.push_back("unknown " + name);
                continue;
            }
            if (known->padAction >= 0) {
                const std::optional<int> button = padButtonFromKey(value);
                if (!button) {
                    read.problems.push_back(name + " is not a pad button");
                    continue;
                }
                padButtons.emplace_back(known, *button);
                continue;
            }
            const std::optional<int> number = numberIn(value);
            if (!number || *number < known->lowest || *number > known->highest
                || (known->isSwitch && value != "true" && value != "false")) {
                read.problems.push_back(name + " is not " + (known->isSwitch ? std::string("true or false")
                                                                             : std::to_string(known->lowest) + "-"
                                                                                   + std::to_string(known->highest)));
                continue;
            }
            if (known->action >= 0 && *number != 0) {
                const std::string refusal = keyRefusal(read.settings.keys, static_cast<GameAction>(known->action), *number);
                if (!refusal.empty()) {
                    read.problems.push_back(name + ": " + refusal);
                    continue;
                }
            }
            known->set(read.settings, *number);
        }
    givePadButtons(padButtons, read);
    return read;
}

std::string settingsBytes(const std::optional<std::string>& old, const Settings& before, const Settings& after)
{
    IniFile ini = IniFile::parse(old.value_or(std::string()));
    const std::vector<std::string> problems = readSettings(old.value_or(std::string())).problems;
    for (const SettingField& field : settingFields()) {
        const std::string value = valueText(field, after);
        const auto [section, key] = splitKey(field.key);
        bool wrong = !old.has_value();
        for (const std::string& problem : problems)
            wrong = wrong || problem.rfind(field.key, 0) == 0;
        // A setting this copy did not change keeps what another copy may have
        // saved, unless the file holds nothing sound for it.
        if (!wrong && value == valueText(field, before) && ini.has(section, key))
            continue;
        ini.set(section, key, value);
    }
    return ini.bytes();
}

QString settingsPath(const QString& configHome) { return configHome + QStringLiteral("/gravitix/settings.ini"); }

Settings loadSettings(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    const FileBytes file = readRegularFile(name, true, largestSettingsFile);
    if (!file.bytes) {
        // A missing file is the defaults, without a word.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            std::fprintf(stderr, "gravitix: %s: %s; the default settings are used\n", name.c_str(), file.problem.c_str());
        return {};
    }
    SettingsRead read = readSettings(*file.bytes);
    if (!read.problems.empty()) {
        std::string all;
        for (const std::string& problem : read.problems)
            all += (all.empty() ? "" : ", ") + problem;
        std::fprintf(stderr, "gravitix: %s: %s; the defaults are used there\n", name.c_str(), all.c_str());
    }
    return read.settings;
}

bool saveSettings(const QString& path, const Settings& before, const Settings& after)
{
    return updateFile(localPath(path), largestSettingsFile, [&](const std::optional<std::string>& old) {
               return settingsBytes(old, before, after);
           })
        .has_value();
}

} // namespace gravitix
