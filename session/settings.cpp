#include "session/settings.h"

#include "session/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace gravitix {

namespace {

// A few hundred bytes and a few dozen keys make a full file. What lies beyond
// these bounds is ignored, so that a huge or hostile file costs little to read.
constexpr off_t largestSettingsRead = off_t{1} << 20;
constexpr std::size_t mostSettingsKeys = 4096;
// Faults other than a known setting's own are counted, and only the first few listed.
constexpr std::size_t listedFaults = 3;
// What a line on standard error shows of them.
constexpr std::size_t toldProblems = 5;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The lines of an INI file as sections of key and value pairs, in their order,
// up to mostSettingsKeys keys. Each key is found through an index, so that
// reading is linear in the file's length.
struct IniFile {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, std::size_t> index;
    };
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> sectionIndex;
    std::size_t keys = 0;
    // The first few lines that are no setting, and how many there are in all.
    std::vector<int> badLines;
    std::size_t badLineCount = 0;
    // Keys beyond mostSettingsKeys were there and are ignored.
    bool keysCut = false;

    static IniFile parse(std::string_view bytes)
    {
        IniFile ini;
        int number = 0;
        std::string section = "General";
        for (std::size_t start = 0; start < bytes.size() && !ini.keysCut;) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos)
                end = bytes.size();
            const std::string_view line = trimmed(bytes.substr(start, end - start));
            start = end + 1;
            ++number;
            if (line.empty() || line[0] == ';' || line[0] == '#')
                continue;
            if (line.front() == '[' && line.back() == ']') {
                section = std::string(trimmed(line.substr(1, line.size() - 2)));
                continue;
            }
            const auto equals = line.find('=');
            if (equals == std::string_view::npos || equals == 0) {
                if (ini.badLineCount++ < listedFaults)
                    ini.badLines.push_back(number);
                continue;
            }
            ini.set(section, std::string(trimmed(line.substr(0, equals))), std::string(trimmed(line.substr(equals + 1))));
        }
        return ini;
    }

    void set(const std::string& section, const std::string& key, const std::string& value)
    {
        auto [place, added] = sectionIndex.try_emplace(section, sections.size());
        if (added)
            sections.push_back({section, {}, {}});
        Section& in = sections[place->second];
        if (const auto entry = in.index.find(key); entry != in.index.end()) {
            in.entries[entry->second].second = value;
            return;
        }
        if (keys == mostSettingsKeys) {
            keysCut = true;
            return;
        }
        ++keys;
        in.index.emplace(key, in.entries.size());
        in.entries.emplace_back(key, value);
    }

    bool has(const std::string& section, const std::string& key) const
    {
        const auto place = sectionIndex.find(section);
        return place != sectionIndex.end() && sections[place->second].index.contains(key);
    }

    std::string bytes() const
    {
        std::string out;
        for (const Section& section : sections) {
            if (!out.empty())
                out += '\n';
            out += '[' + section.name + "]\n";
            for (const auto& [key, value] : section.entries)
                out += key + '=' + value + '\n';
        }
        return out;
    }
};

// The text of the file that is read: a line cut at the bound is no line.
std::string_view readPart(const FileBytes& file)
{
    const std::string_view bytes = *file.bytes;
    return file.cut ? bytes.substr(0, bytes.rfind('\n') + 1) : bytes;
}

std::pair<std::string, std::string> splitKey(const std::string& key)
{
    const auto slash = key.find('/');
    return {key.substr(0, slash), key.substr(slash + 1)};
}

const SettingField* fieldNamed(const std::string& key)
{
    static const std::unordered_map<std::string, const SettingField*> byKey = [] {
        std::unordered_map<std::string, const SettingField*> fields;
        for (const SettingField& field : settingFields())
            fields.emplace(field.key, &field);
        return fields;
    }();
    const auto field = byKey.find(key);
    return field != byKey.end() ? field->second : nullptr;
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

SettingsRead readSettings(std::string_view bytes)
{
    SettingsRead read;
    const IniFile ini = IniFile::parse(bytes);
    std::vector<std::pair<const SettingField*, int>> padButtons;
    for (const int line : ini.badLines)
        read.problems.push_back("line " + std::to_string(line) + " is not a setting");
    read.unlisted = ini.badLineCount - ini.badLines.size();
    std::size_t unknown = 0;
    for (const IniFile::Section& section : ini.sections)
        for (const auto& [key, value] : section.entries) {
            const std::string name = section.name + '/' + key;
            const SettingField* known = fieldNamed(name);
            if (known == nullptr) {
                if (unknown++ < listedFaults)
                    read.problems.push_back("unknown " + name);
                else
                    ++read.unlisted;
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
    read.keysCut = ini.keysCut;
    return read;
}

std::string settingsBytes(const std::optional<std::string_view>& old, const Settings& before, const Settings& after)
{
    IniFile ini = IniFile::parse(old.value_or(std::string_view()));
    const std::vector<std::string> problems = readSettings(old.value_or(std::string_view())).problems;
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

SettingsLoad readSettingsFile(const QString& path)
{
    SettingsLoad load;
    const std::string name = localPath(path);
    const FileBytes file = readRegularFile(name, true, largestSettingsRead, true);
    if (!file.bytes) {
        // A missing file is the defaults, without a word.
        if (file.missing && !QFileInfo(path).isSymLink())
            return load;
        load.unreadable = name + " cannot be read (" + file.problem + ")";
        std::fprintf(stderr, "gravitix: %s; the default settings are used, and none are saved until it can be read\n",
                     load.unreadable.c_str());
        return load;
    }
    SettingsRead read = readSettings(readPart(file));
    load.settings = read.settings;
    std::string told;
    for (std::size_t n = 0; n < read.problems.size() && n < toldProblems; ++n)
        told += (told.empty() ? "" : ", ") + read.problems[n];
    const std::size_t more = read.unlisted + read.problems.size() - std::min(read.problems.size(), toldProblems);
    if (more != 0)
        told += " and " + std::to_string(more) + " more";
    if (!told.empty())
        told += "; the defaults are used there";
    if (file.cut || read.keysCut) {
        told += told.empty() ? "" : "; ";
        told += file.cut ? "only its first " + std::to_string(largestSettingsRead >> 20) + " MiB is read"
                         : "only its first " + std::to_string(mostSettingsKeys) + " keys are read";
    }
    if (!told.empty())
        std::fprintf(stderr, "gravitix: %s: %s\n", name.c_str(), told.c_str());
    return load;
}

Settings loadSettings(const QString& path) { return readSettingsFile(path).settings; }

bool saveSettings(const QString& path, const Settings& before, const Settings& after)
{
    return updateFile(
               localPath(path), largestSettingsRead,
               [&](const FileBytes& old) -> std::optional<std::string> {
                   // A file that is there but cannot be read is the player's to mend: a save
                   // would lose every setting it holds.
                   if (!old.bytes && !old.missing)
                       return std::nullopt;
                   return settingsBytes(old.bytes ? std::optional(readPart(old)) : std::nullopt, before, after);
               },
               true)
        .has_value();
}

} // namespace gravitix
