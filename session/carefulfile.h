#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace gravitix {

// The bytes of a regular file, whole; nullopt when it is missing, is something
// else (a pipe, a folder, a device), is larger than `largest` bytes or cannot be
// read. Nothing can block: a pipe at the place is not read at all.
std::optional<std::string> readRegularFile(const QString& path, long long largest);

// Why a file could not be read, in a few words for standard error; empty when
// it is a regular file of at most `largest` bytes or missing.
std::string unreadableReason(const QString& path, long long largest);

// One save of a file that another copy of the game may save at the same moment:
// under a lock on the file's folder (made when missing) the file is read afresh
// and `change` turns what it holds now (nullopt when it cannot be read) into the
// new bytes. They are written beside the old file and renamed over it only when
// complete and on disk; a place that holds something other than a regular file
// (or a link to one) is never replaced. Returns the bytes written, nullopt when
// nothing was saved.
std::optional<std::string> updateFileCarefully(const QString& path, long long largest,
                                               const std::function<std::string(const std::optional<std::string>&)>& change);

} // namespace gravitix
