#pragma once

#include "prefs/prefsfile.h"

#include <QString>

#include <functional>
#include <optional>

namespace gravitix {

// The preferences file on disk, below the data folder.
QString preferencesPath(const QString& dataDir);

// Reads the whole file; nullopt when it is missing, is not a regular file, cannot
// be read or is damaged. Nothing is created, and nothing can block: a pipe or a
// device at the file's place is not read at all.
std::optional<PrefsFile> loadPreferencesFile(const QString& dataDir);

// One save, safe against another copy of the game saving at the same moment: under
// a lock on the file's folder the file is read afresh and the change is applied to
// what it holds now (to `fallback` when it cannot be read), so that whatever the
// other copy saved meanwhile stays. The new file is written beside the old one and
// renamed over it only when complete; a place that holds something other than a
// regular file (or a link to one) is never replaced. Returns what the file holds
// after the save, nullopt when it could not be saved.
std::optional<PrefsFile> updatePreferencesFile(const QString& dataDir, const PrefsFile& fallback,
                                               const std::function<void(PrefsFile&)>& change);

} // namespace gravitix
