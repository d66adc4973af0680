#include "session/prefsstore.h"

#include <QDir>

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

// Far beyond any real file (36 short lines); a larger one is a failed read, never a cut one.
constexpr off_t largestFile = off_t{64} << 20;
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

// The bytes of a regular file, whole; nullopt for anything else or a failed read.
std::optional<std::string> readRegularFile(const std::string& path)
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

std::optional<PrefsFile> readFileAt(const std::string& path)
{
    const std::optional<std::string> bytes = readRegularFile(path);
    return bytes ? readPreferencesFile(*bytes) : std::nullopt;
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
    std::string temporary = folder + "/.Gravitix.PRF.XXXXXX";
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

QString preferencesPath(const QString& dataDir) { return dataDir + QStringLiteral("/Gravitix/Gravitix.PRF"); }

std::optional<PrefsFile> loadPreferencesFile(const QString& dataDir) { return readFileAt(localPath(preferencesPath(dataDir))); }

std::optional<PrefsFile> updatePreferencesFile(const QString& dataDir, const PrefsFile& fallback,
                                               const std::function<void(PrefsFile&)>& change)
{
    // A data folder that was never set up would put the file at the root.
    if (dataDir.isEmpty())
        return std::nullopt;
    const QString folder = dataDir + QStringLiteral("/Gravitix");
    // A failure here is left to the write.
    QDir().mkpath(folder);
    const FolderLock lock(localPath(folder));
    if (!lock.isHeld())
        return std::nullopt;
    const std::string path = localPath(preferencesPath(dataDir));
    const std::optional<std::string> target = replaceableTarget(path);
    if (!target)
        return std::nullopt;
    PrefsFile content = readFileAt(*target).value_or(fallback);
    change(content);
    if (!replaceFile(*target, preferencesFileBytes(content)))
        return std::nullopt;
    return content;
}

} // namespace gravitix
