#pragma once

#include "prefs/prefsfile.h"

#include <QString>

namespace gravitix {

// The preferences file on disk, below the data folder.
QString preferencesPath(const QString& dataDir);

// Reads the file once, at start-up; nullopt when it is missing, unreadable or damaged.
// Nothing is created.
std::optional<PrefsFile> loadPreferencesFile(const QString& dataDir);

// Writes the whole file: its folders are made first (a failure there is left to
// the write), then the new file is written beside the old one and renamed over
// it only when complete, so that a failed save never shortens the old file.
// False when the file could not be written.
bool writePreferencesFile(const QString& dataDir, const PrefsFile& content);

} // namespace gravitix
