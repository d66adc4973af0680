/*
 * Tells whether a gamepad is attached and loads the module that handles it, as separate steps.
 * padDevicePresent only looks at device nodes, so a caller can ask it first and load nothing when
 * no pad is there.
 */
#include "session/pads.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace gravitix {

namespace {

bool reportsJoystickButtons(const QString& path)
{
    // A node that cannot be opened counts as no pad.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned long keys[(KEY_MAX + 1) / (8 * sizeof(unsigned long)) + 1] = {};
    const bool read = ::ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0;
    ::close(fd);
    // With 64-bit longs, BTN_GAMEPAD (304) is bit 48 of word 4.
    const auto has = [&keys](int bit) {
        return (keys[bit / (8 * sizeof(unsigned long))] >> (bit % (8 * sizeof(unsigned long)))) & 1UL;
    };
    return read && (has(BTN_GAMEPAD) || has(BTN_JOYSTICK) || has(BTN_TRIGGER_HAPPY1));
}

} // namespace

std::unique_ptr<Pads> loadPads(const QString& modulePath)
{
    // Destroying a QLibrary does not unload it, and the returned object relies on that: its code
    // lives in the module.
    QLibrary module(modulePath);
    // The module stays loaded for the rest of the run.
    if (const auto create = reinterpret_cast<decltype(&gravitixCreatePads)>(module.resolve("gravitixCreatePads")))
        return std::unique_ptr<Pads>(create());
    return nullptr;
}

bool padDevicePresent(const QString& inputDir)
{
    const QDir folder(inputDir);
    if (!folder.entryList({QStringLiteral("js*")}, QDir::System).isEmpty())
        return true;
    // Keyboards and mice have event nodes too, so each must be asked for its buttons.
    for (const QString& name : folder.entryList({QStringLiteral("event*")}, QDir::System))
        if (reportsJoystickButtons(folder.filePath(name)))
            return true;
    return false;
}

} // namespace gravitix
