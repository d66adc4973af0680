#include "session/prefsstore.h"

#include "session/safefile.h"

#include <QDir>

namespace gravitix {

namespace {

std::optional<PrefsFile> readFileAt(const std::string& path)
{
    const FileBytes file = readRegularFile(path, true);
    return file.bytes ? readPreferencesFile(*file.bytes) : std::nullopt;
}

} // namespace

QString preferencesPath(const QString& dataDir) { return dataDir + QStringLiteral("/Gravitix/Gravitix.PRF"); }

std::optional<PrefsFile> loadPreferencesFile(const QString& dataDir) { return readFileAt(localPath(preferencesPath(dataDir))); }

std::optional<PrefsFile> updatePreferencesFile(const QString& dataDir, const PrefsFile& fallback,
                                               const std::function<void(PrefsFile&)>& change)
{
    // A data folder that was never set up would put the file at the root.
    if (dataDir.isEmpty())
        return std::nullopt;
    PrefsFile content;
    // A link to the file is followed, as the player may keep it elsewhere.
    const std::optional<std::string> written
        = updateFile(localPath(preferencesPath(dataDir)), largestFile, [&](const FileBytes& old) -> std::optional<std::string> {
              content = (old.bytes ? readPreferencesFile(*old.bytes) : std::nullopt).value_or(fallback);
              change(content);
              return preferencesFileBytes(content);
          });
    if (!written)
        return std::nullopt;
    return content;
}

} // namespace gravitix
