#include "shell/platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <string>

namespace gravitix {

namespace {

// Whether a server listens on the socket of a local X display: the abstract one that
// X servers on Linux open, or the file in /tmp/.X11-unix. Only the socket is tried,
// with no X handshake: GNOME's compositor listens there itself and starts Xwayland on
// the first connection, which the toolkit then makes anyway.
bool xServerListens(int display)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    for (const bool abstract : {true, false}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and has no terminating one.
        const std::size_t start = abstract ? 1 : 0;
        path.copy(address.sun_path + start, path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
        // A full backlog still means that a server is there.
        const bool listening = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EAGAIN;
        close(fd);
        if (listening)
            return true;
    }
    return false;
}

} // namespace

std::optional<int> localDisplayNumber(std::string_view display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return std::nullopt;
    std::string_view number = display.substr(colon + 1);
    // The screen after the dot does not change the server.
    number = number.substr(0, number.find('.'));
    int value = 0;
    const char* end = number.data() + number.size();
    if (number.empty() || number.front() < '0' || number.front() > '9')
        return std::nullopt;
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void choosePlatform()
{
    // Qt's own title bar, drawn where the compositor draws none, stays on: it shows a
    // maximise button that a fixed window ignores and cuts a title wider than the room
    // left of its buttons, but without it a window could not be moved, minimised or closed.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const std::optional<int> display = localDisplayNumber(qgetenv("DISPLAY").toStdString());
    if (display && xServerListens(*display))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool canShowWindows(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        // Qt takes its options with one dash or two.
        std::string_view option = argv[i];
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (option == "-platform" || option == "-display")
            return true;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    // Without WAYLAND_DISPLAY, Wayland clients look for this socket.
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (!runtimeDir.isEmpty() && ::stat((runtimeDir + "/wayland-0").constData(), &status) == 0 && S_ISSOCK(status.st_mode))
        return true;
    return false;
}

} // namespace gravitix
