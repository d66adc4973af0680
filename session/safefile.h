#pragma once

#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace gravitix {

// Far beyond any real file of the game; a larger one is refused, never read in part.
constexpr off_t largestFile = off_t{64} << 20;

std::string localPath(const QString& path);

// A file descriptor closed when it goes out of scope, a lock on it with it.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    // Hands the descriptor over, open, to whoever closes it.
    int release();
    void reset(int replacement = -1);

private:
    int fd;
};

// A file's bytes, whole or the start of them, or why they were not read.
struct FileBytes {
    std::optional<std::string> bytes;
    std::string problem;
    // Nothing is there by that name (a link to nothing is something).
    bool missing = false;
    // Only the first `limit` bytes were read: the file is larger.
    bool cut = false;
};
// Opens a regular file for reading without blocking: a pipe, a device or a
// folder at the path is refused, and so is a link when links are not followed.
// An empty descriptor and the reason (errno-style text) when it cannot be opened.
Descriptor openRegularFile(const std::string& path, bool followLinks, int access, std::string& problem);
// Reads an open regular file from its start, refusing one larger than
// `limit`, or with `keepStart` reading its first `limit` bytes.
FileBytes readOpenFile(int fd, off_t limit = largestFile, bool keepStart = false);
// Both: the bytes of a regular file, or why not.
FileBytes readRegularFile(const std::string& path, bool followLinks, off_t limit = largestFile, bool keepStart = false);

// Replaces the file at `path` by one holding `bytes`: written beside it under a
// hidden temporary name, synced, and renamed over it once whole, so that a
// reader sees the old file or the new one, never a part. The file replaced is
// the path itself, or with `followLinks` the regular file a link there points
// to (the link stays); anything else in the way (a folder, a pipe, a device, a
// link not to be followed) is left alone and the save fails. Temporary files of
// the same name that an earlier save left behind, killed before its rename,
// are removed once they are older than a minute.
bool replaceFile(const std::string& path, const std::string& bytes, bool followLinks);
// Writes a new file at `path`, whole or not at all: written beside it under a
// hidden temporary name, synced, and renamed into place. A regular file
// already there is replaced only with `replace`; a link is never written
// through, nor replaced; a character device such as /dev/null is written
// straight, a terminal never; anything else is not a regular file. An empty
// text, or why not, errno's own words where it has them (a full disk:
// "No space left on device").
std::string writeWholeFile(const std::string& path, const std::string& bytes, bool replace);
// The file replaceFile would replace, or nullopt when it would refuse.
std::optional<std::string> replaceableTarget(const std::string& path, bool followLinks);

// One save of a file that another copy of the game may save at the same moment:
// under the lock of the file's folder (made when missing) the file is read
// afresh, as readRegularFile reads it, and `change` turns what it holds now
// into the new bytes, which replace it as replaceFile does, a link followed;
// `change` may also leave the file as it is (nullopt). The bytes written, or
// nullopt when nothing was saved.
std::optional<std::string> updateFile(const std::string& path, off_t limit,
                                      const std::function<std::optional<std::string>(const FileBytes&)>& change,
                                      bool keepStart = false);

// The lock of a folder while it lives: every copy of the game takes it to
// change what the folder holds. Waits a little for another copy to finish.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder, std::chrono::milliseconds patience = std::chrono::seconds(2));
    bool isHeld() const { return held; }

private:
    Descriptor folder;
    bool held = false;
};

} // namespace gravitix
