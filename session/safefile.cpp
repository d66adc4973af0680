/*
 * Reads files up to a byte limit and writes them whole, so that a regular file holds either its
 * old bytes or all the new ones. A write fills a temporary file beside the target, syncs it and
 * renames it into place; a failed one unlinks the temporary. Reads open without blocking and check
 * the file's type on the open descriptor. updateFile joins the two under a FolderLock: it locks
 * the folder, reads, lets the caller's function change the bytes, then replaces the file.
 */
#include "session/safefile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravitix {

namespace {

// How old a temporary file must be before it counts as left behind: a save
// going on in another copy takes far less.
constexpr time_t staleAfterSeconds = 60;
// The random part mkostemp puts in a temporary file's name.
constexpr std::size_t randomPart = 6;

// write may take only part of the bytes: when 4 of 10 are taken, the next call starts at offset 4
// with 6 left. On failure errno is left set, since writeWholeFile makes its message from it.
bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A short write is a full disk or a size limit: the save fails.
        if (wrote <= 0) {
            errno = wrote == 0 ? ENOSPC : errno;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// An error of 0 would read as success, so it is told as EIO.
std::string errnoText(int error) { return std::strerror(error != 0 ? error : EIO); }

// Renames without replacing what is at `to`; where the file system cannot, a
// hard link made and the old name removed do the same.
bool renameNew(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two are the answers where the call or its flag is not supported. Any other error, such
    // as EEXIST, is final and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link fails with EEXIST when the name is taken, so this way replaces nothing either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

mode_t newFileMode()
{
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // A mask of 022 gives 0644, one of 077 gives 0600.
    return 0666 & ~mask;
}

// A replaced file keeps the old one's mode, unless its owner could not read
// it: a file saved unreadable would stay so at every start.
mode_t keptMode(mode_t old) { return (old & S_IRUSR) != 0 ? (old & 07777) : newFileMode(); }

// Removes this program's temporary files for `base` that a killed save left in the folder.
void removeLeftovers(const std::string& folder, const std::string& base)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = "." + base + ".";
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The exact length keeps other files out: for the base "a.txt" only ".a.txt." with six
        // more characters matches.
        if (name.size() != prefix.size() + randomPart || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = folder + "/" + name;
        struct stat status {};
        // lstat judges a link as itself, not as what it leads to. The age test spares the
        // temporary of a save still going on: one last written 60 seconds ago stays, one of 61
        // goes.
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
            && now - status.st_mtime > staleAfterSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// release empties the source as the number is taken, so one descriptor never has two owners that
// would both close it.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

// The caller must close the number it gets; this object no longer will.
int Descriptor::release()
{
    const int handed = fd;
    fd = -1;
    return handed;
}

// The replacement must not be the number already held, which would be closed here and then kept.
void Descriptor::reset(int replacement)
{
    if (fd >= 0)
        ::close(fd);
    fd = replacement;
}

// Gives the path a rename may replace: the path itself when nothing or a regular file is there, or
// the file a link leads to when links are followed.
std::optional<std::string> replaceableTarget(const std::string& path, bool followLinks)
{
    struct stat status {};
    // Only ENOENT shows the name is free; after another failure it is unknown what is there.
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional(path) : std::nullopt;
    if (S_ISREG(status.st_mode))
        return path;
    if (!S_ISLNK(status.st_mode) || !followLinks)
        return std::nullopt;
    char resolved[PATH_MAX];
    // Resolving the link lets the rename replace the file behind it while the link stays. A
    // dangling link fails in realpath and gives nothing.
    if (::realpath(path.c_str(), resolved) == nullptr || ::stat(resolved, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return std::string(resolved);
}

// On failure the descriptor returned is invalid and `problem` says why; on success `problem` is
// left as it was.
Descriptor openRegularFile(const std::string& path, bool followLinks, int access, std::string& problem)
{
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    Descriptor file(::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW)));
    if (!file.valid()) {
        // With O_NOFOLLOW, open answers ELOOP when the last part of the path is a link.
        problem = errno == ELOOP ? "a link, not a recording" : std::strerror(errno);
        return file;
    }
    struct stat status {};
    // Asking the descriptor, not the path, makes sure that the file checked is the one read, even
    // if the name is given to another meanwhile.
    if (::fstat(file.get(), &status) != 0) {
        problem = std::strerror(errno);
        file.reset();
    } else if (!S_ISREG(status.st_mode)) {
        problem = "not a regular file";
        file.reset();
    }
    return file;
}

// pread takes its own offset, so reading starts at byte 0 wherever the descriptor stands, and does
// not move it.
FileBytes readOpenFile(int fd, off_t limit, bool keepStart)
{
    // The shift divides by 1048576: a limit of 67108864 reads as 64 MiB.
    const std::string tooLarge = "larger than " + std::to_string(limit >> 20) + " MiB";
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return {std::nullopt, std::strerror(errno)};
    if (status.st_size > limit && !keepStart)
        return {std::nullopt, tooLarge};
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::min(status.st_size, limit)));
    char buffer[65536];
    for (off_t at = 0;;) {
        // One byte beyond the limit tells a larger file from one of exactly that size.
        const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(sizeof buffer, limit + 1 - at));
        // With a limit of 10 and a file of 12 bytes, 11 are asked for, and the test below sees 11
        // > 10.
        const ssize_t got = ::pread(fd, buffer, wanted, at);
        // `wanted` is at least 1, as the loop returns once `at` passes the limit, so 0 can only
        // mean the end of the file.
        if (got == 0)
            return {std::move(bytes), {}};
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {std::nullopt, std::strerror(errno)};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
        // It may grow while it is read.
        if (static_cast<off_t>(bytes.size()) > limit) {
            if (!keepStart)
                return {std::nullopt, tooLarge};
            // Drops the byte read beyond the limit; `cut` tells the caller that more followed.
            bytes.resize(static_cast<std::size_t>(limit));
            FileBytes start{std::move(bytes), {}};
            start.cut = true;
            return start;
        }
    }
}

FileBytes readRegularFile(const std::string& path, bool followLinks, off_t limit, bool keepStart)
{
    std::string problem;
    const Descriptor file = openRegularFile(path, followLinks, O_RDONLY, problem);
    if (!file.valid()) {
        FileBytes none{std::nullopt, problem};
        // openRegularFile hands back only text, so a missing file is known by its message: the
        // wording for ENOENT must stay the same in both places.
        none.missing = problem == std::strerror(ENOENT);
        return none;
    }
    return readOpenFile(file.get(), limit, keepStart);
}

bool replaceFile(const std::string& path, const std::string& bytes, bool followLinks)
{
    const std::optional<std::string> target = replaceableTarget(path, followLinks);
    if (!target)
        return false;
    // "saves/t.txt" splits into "saves" and "t.txt"; a bare name belongs to the current folder.
    const std::size_t slash = target->rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target->substr(0, slash);
    const std::string base = slash == std::string::npos ? *target : target->substr(slash + 1);
    removeLeftovers(folder, base);
    // It lies in the target's own folder because rename cannot cross file systems. mkostemp writes
    // the name it chose over the X's, so the string then names the real file.
    std::string temporary = folder + "/." + base + "." + std::string(randomPart, 'X');
    const Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return false;
    struct stat old {};
    // mkostemp makes the file with mode 0600, so the mode wanted must be set before the rename.
    const mode_t mode = ::stat(target->c_str(), &old) == 0 ? keptMode(old.st_mode) : newFileMode();
    // The sync must come before the rename: otherwise a power cut could leave the name on a file
    // whose bytes never reached the disk.
    const bool written = ::fchmod(file.get(), mode) == 0 && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (!written || ::rename(temporary.c_str(), target->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Returns an empty text on success, otherwise the reason. Unlike replaceFile it refuses links, and
// it replaces an existing file only when `replace` is set.
std::string writeWholeFile(const std::string& path, const std::string& bytes, bool replace)
{
    struct stat old {};
    const bool there = ::lstat(path.c_str(), &old) == 0;
    if (!there && errno != ENOENT)
        return errnoText(errno);
    if (there && S_ISLNK(old.st_mode))
        return "a link, which is never written through";
    // A rename would put a regular file in place of a device such as /dev/null, so the bytes go
    // straight into it. O_NOCTTY keeps a terminal from becoming the controlling one before isatty
    // turns it down.
    if (there && S_ISCHR(old.st_mode)) {
        const Descriptor device(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (!device.valid())
            return errnoText(errno);
        if (::isatty(device.get()))
            return "a terminal";
        return writeAll(device.get(), bytes) ? std::string() : errnoText(errno);
    }
    if (there && !S_ISREG(old.st_mode))
        return "not a regular file";
    if (there && !replace)
        return "the file exists";
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    removeLeftovers(folder, base);
    std::string temporary = folder + "/." + base + "." + std::string(randomPart, 'X');
    const Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return errnoText(errno);
    const bool written = ::fchmod(file.get(), there ? keptMode(old.st_mode) : newFileMode()) == 0 && writeAll(file.get(), bytes)
                         && ::fsync(file.get()) == 0;
    // The rename replaces a file only when told to, even one made meanwhile.
    if (!written || !(replace ? ::rename(temporary.c_str(), path.c_str()) == 0 : renameNew(temporary, path))) {
        // Saved first, since unlink may change errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return error == EEXIST ? "the file exists" : errnoText(error);
    }
    return {};
}

// The lock is on the folder itself, so no lock file is needed. flock is advisory: it holds back
// only those who take it too.
FolderLock::FolderLock(const std::string& path, std::chrono::milliseconds patience)
    : folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!folder.valid())
        return;
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    // LOCK_NB makes a busy lock fail at once, so that `patience` can bound the wait; even with no
    // patience one try is made.
    while (!(held = ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0)) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Returns the bytes written, or nothing when the lock, the target, `change` or the write fails.
// `change` is called after a failed read too, so it must look at what it is given before it
// returns bytes that replace the file.
std::optional<std::string> updateFile(const std::string& path, off_t limit,
                                      const std::function<std::optional<std::string>(const FileBytes&)>& change, bool keepStart)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // A failure here is left to the write.
    QDir().mkpath(QFile::decodeName(folder.c_str()));
    // Held from the read to the rename, so that copies updating at once take turns and none
    // overwrites a change it has not read. It is the folder of `path` that is locked, even when
    // `path` is a link into another.
    const FolderLock lock(folder);
    if (!lock.isHeld() || !replaceableTarget(path, true))
        return std::nullopt;
    const FileBytes old = readRegularFile(path, true, limit, keepStart);
    std::optional<std::string> bytes = change(old);
    if (!bytes || !replaceFile(path, *bytes, true))
        return std::nullopt;
    return bytes;
}

} // namespace gravitix
