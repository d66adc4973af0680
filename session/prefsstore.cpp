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
    const QString folder = dataDir + QStringLiteral("/Gravitix");
    // A failure here is left to the write.
    QDir().mkpath(folder);
    const FolderLock lock(localPath(folder));
    if (!lock.isHeld())
        return std::nullopt;
    const std::string path = localPath(preferencesPath(dataDir));
    if (!replaceableTarget(path, true))
        return std::nullopt;
    PrefsFile content = readFileAt(path).value_or(fallback);
    change(content);
    // A link to the file is followed, as the player may keep it elsewhere.
    if (!replaceFile(path, preferencesFileBytes(content), true))
        return std::nullopt;
    return content;
}

} // namespace gravitix
