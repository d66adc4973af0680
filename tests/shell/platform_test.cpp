#include "shell/platform.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace gravitix {
namespace {

// Only a display of this machine can be its session's Xwayland; a forwarded one
// (localhost:10) must not be taken for the local display of the same number.
TEST(LocalDisplayNumber, NamesOnlyDisplaysOfThisMachine)
{
    struct Case {
        const char* display;
        std::optional<int> want;
    };
    const Case cases[] = {
        {":0", 0},
        {":1.0", 1},
        {"unix:2", 2},
        {":12.3", 12},
        {"localhost:10.0", std::nullopt},
        {"host.example:0", std::nullopt},
        {"::0", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {":x", std::nullopt},
        {":-1", std::nullopt},
        {":1x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(localDisplayNumber(c.display), c.want);
    }
}

// The variables that tell where windows go, set as given and the others unset
// while it lives; each as it was afterwards.
class Surroundings {
public:
    explicit Surroundings(const std::map<std::string, std::string>& set)
    {
        for (const char* name : names) {
            if (qEnvironmentVariableIsSet(name))
                before[name] = qgetenv(name);
            qunsetenv(name);
        }
        for (const auto& [name, value] : set)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
    }
    ~Surroundings()
    {
        for (const char* name : names) {
            const auto kept = before.find(name);
            if (kept != before.end())
                qputenv(name, kept->second);
            else
                qunsetenv(name);
        }
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

private:
    static constexpr const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
    std::map<std::string, QByteArray> before;
};

// A platform the player names always goes to Qt (offscreen, as the tests use, runs
// anywhere); otherwise only a display that the environment names, or Wayland's default
// socket, lets the game start instead of saying that it has nowhere to go.
TEST(CanShowWindows, OnlyWithADisplayOrAPlatformNamed)
{
    QTemporaryDir withSocket;
    QTemporaryDir withFile;
    ASSERT_TRUE(withSocket.isValid() && withFile.isValid());
    {
        const std::string path = QFile::encodeName(withSocket.filePath(QStringLiteral("wayland-0"))).toStdString();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QFile file(withFile.filePath(QStringLiteral("wayland-0")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string socketDir = QFile::encodeName(withSocket.path()).toStdString();
    const std::string fileDir = QFile::encodeName(withFile.path()).toStdString();

    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        std::vector<const char*> arguments;
        bool want;
    };
    const Case cases[] = {
        {"nothing at all", {}, {}, false},
        {"empty variables", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, {}, false},
        {"an option that names no display", {}, {"-style", "fusion", "--replay", "best"}, false},
        {"a file, not a socket, in the runtime folder", {{"XDG_RUNTIME_DIR", fileDir}}, {}, false},
        {"an X display", {{"DISPLAY", ":0"}}, {}, true},
        {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-1"}}, {}, true},
        {"a Wayland socket handed over", {{"WAYLAND_SOCKET", "3"}}, {}, true},
        {"Wayland's default socket", {{"XDG_RUNTIME_DIR", socketDir}}, {}, true},
        {"the offscreen platform", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"-platform", {}, {"-platform", "offscreen"}, true},
        {"--platform", {}, {"--platform", "offscreen"}, true},
        {"-display", {}, {"-display", ":1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Surroundings surroundings(c.environment);
        std::vector<char*> argv{const_cast<char*>("gravitix")};
        for (const char* argument : c.arguments)
            argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        EXPECT_EQ(canShowWindows(static_cast<int>(argv.size()) - 1, argv.data()), c.want);
    }
}

} // namespace
} // namespace gravitix
