#pragma once

#include "session/keyrepeat.h"
#include "session/pads.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QSocketNotifier;

namespace gravitix {

class Engine;
class Screen;
class Session;
class Tape;

// How the player plays: the keyboard and the gamepads, turned into the game's
// keys for the tape. It owns the game's own key repeat and the rule that the
// desktop's repeats are then dropped, the gamepads (their module, loaded when a
// pad shows up, their buttons, the repeat of a held direction, what Start does)
// and the rule of when leaving the game pauses it. The window hands it the keys
// pressed and let go and tells it when it is left; it asks the window only
// whether the game is open for input (the window active, no modal window over
// it, no replay on show).
class Controls : public QObject {
    Q_OBJECT

public:
    using Clock = KeyRepeat::Clock;
    using IsOpen = std::function<bool()>;

    // Where the pads come from; a test passes its own.
    struct PadSource {
        // Whether a pad device is there, asked without loading anything.
        std::function<bool()> present;
        // The pad module, or nullptr when it cannot be loaded.
        std::function<std::unique_ptr<Pads>()> load;
        // The folder whose changes tell that a pad came or went.
        QString folder;
    };
    // The pads of this machine: the session's module, loaded when /dev/input shows a pad.
    static PadSource machinePads(const Session& session);

    Controls(Session& session, Tape& tape, const Engine& engine, const Screen& screen, IsOpen isOpen, Clock clock = {},
             std::optional<PadSource> padSource = std::nullopt);
    ~Controls() override;

    // A key of the keyboard, by virtual-key code, as the desktop delivers it:
    // `autoRepeat` for the desktop's own repeats of a held key.
    void keyPressed(int code, bool autoRepeat);
    void keyReleased(int code, bool autoRepeat);

    // How the player left the game.
    enum class Leaving {
        window,      // another program's window took the focus, or the window was minimised
        deactivated, // a window of the game's own took the focus
        lockOrSleep, // the screen locked, the saver started or the machine goes to sleep
    };
    void left(Leaving how);

    // The settings changed: timings, pad buttons.
    void settingsChanged();

    // The gamepads, as the window shows them to tests: how many are open, and
    // whether a pad holds a direction that repeats.
    int padCount() const { return pads != nullptr ? pads->count() : -1; }
    bool padHolds() const { return padRepeat.nextDue().has_value(); }
    // Takes the pads at once, as if a pad device had shown up.
    void usePads(std::unique_ptr<Pads> found);
    // Asks the pads for what they did, as the pads' own input does.
    void pollPads();
    // The repeats due by the clock, as the repeat timers do.
    void repeatsDue();
    // Whether anything is waiting on a timer; at rest, nothing is.
    bool timersRunning() const;

private:
    void input(int code);
    void schedule(const KeyRepeat& repeat, QTimer& timer);
    // Makes the moves now due and waits for the next.
    void moveAsDue(KeyRepeat& repeat, QTimer& timer);
    void padEvent(const PadEvent& event);
    void pauseIfRunning();
    void watchForPads();
    void padFolderChanged();
    // The pads' device files, each watched for input while a pad is open.
    void watchDeviceFiles();
    void deviceReadable(const std::string& file);

    Session& session;
    Tape& tape;
    const Engine& engine;
    const Screen& screen;
    IsOpen isOpen;
    Clock clock;
    PadSource padSource;

    KeyRepeat keyRepeat;
    QTimer keyTimer;
    std::unique_ptr<Pads> pads;
    // A held direction of a pad repeats by the game's timing, whatever the keys do.
    KeyRepeat padRepeat;
    QTimer padTimer;
    QFileSystemWatcher* padFolder = nullptr;
    // After the pad folder changes, the pads are asked a few times more: the
    // system may tell SDL of a pad a little after its node appears.
    QTimer hotplugTimer;
    int hotplugPolls = 0;
    struct Watched {
        int fd;
        QSocketNotifier* notifier;
    };
    std::map<std::string, Watched> deviceWatches;
    // Files that ended while their pad is still open: not opened again until it goes.
    std::set<std::string> endedFiles;
};

} // namespace gravitix
