#include "session/controls.h"

#include "engine/engine.h"
#include "engine/keytable.h"
#include "screen/screen.h"
#include "session/keybindings.h"
#include "session/session.h"
#include "session/tape.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace gravitix {

namespace {

// After the pad folder changes, the pads are asked every so often for a while.
constexpr int hotplugInterval = 20;
constexpr int hotplugRounds = 25;

Controls::Clock steadyClock()
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

} // namespace

Controls::PadSource Controls::machinePads(const Session& session)
{
    const QString module = session.places().padsModule;
    return PadSource{[] { return padDevicePresent(); }, [module] { return loadPads(module); }, QStringLiteral("/dev/input")};
}

Controls::Controls(Session& session, Tape& tape, const Engine& engine, const Screen& screen, IsOpen isOpen, Clock clock,
                   std::optional<PadSource> source)
    : session(session), tape(tape), engine(engine), screen(screen), isOpen(std::move(isOpen)),
      clock(clock ? std::move(clock) : steadyClock()), padSource(source ? std::move(*source) : machinePads(session)),
      keyRepeat(this->clock), padRepeat(this->clock)
{
    for (QTimer* timer : {&keyTimer, &padTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&keyTimer, &QTimer::timeout, this, [this] { moveAsDue(keyRepeat, keyTimer); });
    connect(&padTimer, &QTimer::timeout, this, [this] { moveAsDue(padRepeat, padTimer); });
    hotplugTimer.setInterval(hotplugInterval);
    connect(&hotplugTimer, &QTimer::timeout, this, [this] {
        pollPads();
        if (--hotplugPolls <= 0)
            hotplugTimer.stop();
    });
    settingsChanged();
    // Once the program runs: what a pad does then reaches a window that is whole.
    QMetaObject::invokeMethod(this, [this] { watchForPads(); }, Qt::QueuedConnection);
}

Controls::~Controls()
{
    for (auto& [file, watched] : deviceWatches) {
        delete watched.notifier;
        ::close(watched.fd);
    }
}

void Controls::input(int code) { tape.input(scriptEvent(LineKind::key, static_cast<std::uint32_t>(code))); }

void Controls::schedule(const KeyRepeat& repeat, QTimer& timer)
{
    const std::optional<std::int64_t> next = repeat.nextDue();
    if (!next) {
        timer.stop();
        return;
    }
    timer.start(static_cast<int>(std::max<std::int64_t>(0, *next - clock())));
}

void Controls::moveAsDue(KeyRepeat& repeat, QTimer& timer)
{
    for (const int move : repeat.due())
        input(move);
    schedule(repeat, timer);
}

void Controls::repeatsDue()
{
    moveAsDue(keyRepeat, keyTimer);
    moveAsDue(padRepeat, padTimer);
}

bool Controls::timersRunning() const { return keyTimer.isActive() || padTimer.isActive() || hotplugTimer.isActive(); }

void Controls::keyPressed(int code, bool autoRepeat)
{
    const bool ownRepeat = session.settings().ownKeyRepeat;
    // The game repeats its keys itself: the desktop's repeats are not for it.
    if (ownRepeat && autoRepeat)
        return;
    // A key of the player's own is played as the table's key of its action.
    const int key = gameKeyFor(session.settings().keys, code);
    input(key);
    if (ownRepeat && keyRepeat.press(key))
        schedule(keyRepeat, keyTimer);
}

void Controls::keyReleased(int code, bool autoRepeat)
{
    if (autoRepeat || !session.settings().ownKeyRepeat)
        return;
    for (const int move : keyRepeat.release(gameKeyFor(session.settings().keys, code)))
        input(move);
    schedule(keyRepeat, keyTimer);
}

void Controls::left(Leaving how)
{
    keyRepeat.releaseAll();
    keyTimer.stop();
    const Settings& settings = session.settings();
    if ((how == Leaving::window && settings.pauseOnFocusLoss) || (how == Leaving::lockOrSleep && settings.pauseOnLockOrSleep))
        pauseIfRunning();
}

void Controls::pauseIfRunning()
{
    const GameState& s = engine.state();
    // Recorded as the menu's Pause is, and ended by a key as that one is; a
    // window of the game's own holds the game already.
    if (!tape.replaying() && !tape.held() && s.gameRunning != 0 && s.paused == 0 && screen.snapshot().pauseEnabled)
        tape.input(scriptEvent(LineKind::pause));
}

void Controls::settingsChanged()
{
    const Settings& settings = session.settings();
    keyRepeat.setTiming(settings);
    padRepeat.setTiming(settings);
    if (pads != nullptr)
        pads->setButtons(settings.padButtons);
    keyRepeat.releaseAll();
    keyTimer.stop();
}

void Controls::watchForPads()
{
    if (pads == nullptr && padSource.present && padSource.present()) {
        usePads(padSource.load ? padSource.load() : nullptr);
        if (pads != nullptr && padSource.folder.isEmpty())
            return;
    }
    if (padSource.folder.isEmpty() || !QFile::exists(padSource.folder))
        return;
    // A folder watch costs nothing until a device comes or goes.
    padFolder = new QFileSystemWatcher({padSource.folder}, this);
    connect(padFolder, &QFileSystemWatcher::directoryChanged, this, [this] { padFolderChanged(); });
}

void Controls::padFolderChanged()
{
    if (pads == nullptr) {
        if (padSource.present && padSource.present() && padSource.load)
            usePads(padSource.load());
        if (pads == nullptr)
            return;
    }
    pollPads();
    hotplugPolls = hotplugRounds;
    hotplugTimer.start();
}

void Controls::usePads(std::unique_ptr<Pads> found)
{
    if (found == nullptr)
        return;
    pads = std::move(found);
    pads->setButtons(session.settings().padButtons);
    pollPads();
}

void Controls::pollPads()
{
    if (pads == nullptr)
        return;
    const bool open = isOpen();
    for (const PadEvent& event : pads->poll())
        // Letting go always counts, so that nothing stays held.
        if (open || !event.pressed)
            padEvent(event);
    if (!open) {
        padRepeat.releaseAll();
        padTimer.stop();
    }
    watchDeviceFiles();
}

void Controls::padEvent(const PadEvent& event)
{
    if (event.action == padStartAction) {
        // Start starts a game as Enter does, and pauses one as Ctrl+P does.
        if (event.pressed) {
            if (engine.state().gameRunning != 0)
                tape.input(scriptEvent(LineKind::pause));
            else
                input(startKey);
        }
        return;
    }
    if (event.action < 0 || event.action >= gameActionCount)
        return;
    const int code = tableKey(static_cast<GameAction>(event.action));
    if (event.pressed) {
        input(code);
        padRepeat.press(code);
    } else {
        for (const int move : padRepeat.release(code))
            input(move);
    }
    schedule(padRepeat, padTimer);
}

void Controls::watchDeviceFiles()
{
    const std::vector<std::string> files = pads->deviceFiles();
    // A pad that went stops being watched; its file may be gone already.
    for (auto it = deviceWatches.begin(); it != deviceWatches.end();) {
        if (std::find(files.begin(), files.end(), it->first) == files.end()) {
            it->second.notifier->setEnabled(false);
            it->second.notifier->deleteLater();
            ::close(it->second.fd);
            it = deviceWatches.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(endedFiles, [&files](const std::string& file) { return std::find(files.begin(), files.end(), file) == files.end(); });
    for (const std::string& file : files) {
        if (deviceWatches.contains(file) || endedFiles.contains(file))
            continue;
        // Opened again for the watch alone: each reader of a device gets every
        // event, so SDL misses nothing of what is read here.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, file] { deviceReadable(file); });
        deviceWatches[file] = Watched{fd, notifier};
    }
}

void Controls::deviceReadable(const std::string& file)
{
    const auto watched = deviceWatches.find(file);
    if (watched == deviceWatches.end())
        return;
    // What arrived is only a wake-up: SDL reads the pad's own copy.
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(watched->second.fd, buffer.data(), buffer.size());
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Gone (a pad pulled out) or ended: watched no more, so that a file
        // that stays readable for ever cannot keep the game awake.
        watched->second.notifier->setEnabled(false);
        watched->second.notifier->deleteLater();
        ::close(watched->second.fd);
        deviceWatches.erase(watched);
        endedFiles.insert(file);
        break;
    }
    pollPads();
}

} // namespace gravitix
