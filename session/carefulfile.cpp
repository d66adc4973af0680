#include "session/carefulfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravitix {

namespace {

// How long a save waits for another copy's save to finish.
constexpr auto lockPatience = std::chrono::seconds(2);

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    bool valid() const { return fd >= 0; }

private:
    int fd;
};

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::optional<std::string> readLocalFile(const std::string& path, off_t largestFile)
{
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > largestFile)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<off_t>(bytes.size()) > largestFile)
            return std::nullopt;
    }
}

// The file a save replaces: the path itself, or the regular file a link there
// points to (the link stays). nullopt when something else is in the way.
std::optional<std::string> replaceableTarget(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional(path) : std::nullopt;
    if (S_ISREG(status.st_mode))
        return path;
    if (!S_ISLNK(status.st_mode))
        return std::nullopt;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr || ::stat(resolved, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return std::string(resolved);
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A short write is a full disk or a size limit: the save fails.
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the bytes beside the target and renames them over it once they are whole.
bool replaceFile(const std::string& target, const std::string& bytes)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    // A dot file named after the target, which a folder listing does not show.
    std::string temporary = folder + "/." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return false;
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    const bool written = ::fchmod(file.get(), mode) == 0 && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Holds the folder's lock while it lives; every copy of the game takes it to save.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : folder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (!this->folder.valid())
            return;
        const auto giveUp = std::chrono::steady_clock::now() + lockPatience;
        while (!(held = ::flock(this->folder.get(), LOCK_EX | LOCK_NB) == 0)) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Closing the folder lets go of the lock.
    bool isHeld() const { return held; }

private:
    Descriptor folder;
    bool held = false;
};

} // namespace

std::optional<std::string> readRegularFile(const QString& path, long long largest)
{
    return readLocalFile(localPath(path), static_cast<off_t>(largest));
}

std::string unreadableReason(const QString& path, long long largest)
{
    struct stat status {};
    if (::stat(localPath(path).c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : std::string("cannot be read");
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file";
    if (status.st_size > largest)
        return "is too large";
    return readRegularFile(path, largest) ? std::string() : std::string("cannot be read");
}

std::optional<std::string> updateFileCarefully(const QString& path, long long largest,
                                               const std::function<std::string(const std::optional<std::string>&)>& change)
{
    const QString folder = QFileInfo(path).path();
    // A failure here is left to the write.
    QDir().mkpath(folder);
    const FolderLock lock(localPath(folder));
    if (!lock.isHeld())
        return std::nullopt;
    const std::optional<std::string> target = replaceableTarget(localPath(path));
    if (!target)
        return std::nullopt;
    std::string bytes = change(readLocalFile(*target, static_cast<off_t>(largest)));
    if (!replaceFile(*target, bytes))
        return std::nullopt;
    return bytes;
}

} // namespace gravitix
