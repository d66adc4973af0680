#include "session/prefsstore.h"

#include "session/carefulfile.h"

namespace gravitix {

namespace {

// Far beyond any real file (36 short lines); a larger one is a failed read, never a cut one.
constexpr long long largestFile = 64LL << 20;

std::optional<PrefsFile> readFileAt(const QString& path)
{
    const std::optional<std::string> bytes = readRegularFile(path, largestFile);
    return bytes ? readPreferencesFile(*bytes) : std::nullopt;
}

} // namespace

QString preferencesPath(const QString& dataDir) { return dataDir + QStringLiteral("/Gravitix/Gravitix.PRF"); }

std::optional<PrefsFile> loadPreferencesFile(const QString& dataDir) { return readFileAt(preferencesPath(dataDir)); }

std::optional<PrefsFile> updatePreferencesFile(const QString& dataDir, const PrefsFile& fallback,
                                               const std::function<void(PrefsFile&)>& change)
{
    // A data folder that was never set up would put the file at the root.
    if (dataDir.isEmpty())
        return std::nullopt;
    PrefsFile content;
    const std::optional<std::string> written
        = updateFileCarefully(preferencesPath(dataDir), largestFile, [&](const std::optional<std::string>& bytes) {
              content = (bytes ? readPreferencesFile(*bytes) : std::nullopt).value_or(fallback);
              change(content);
              return preferencesFileBytes(content);
          });
    if (!written)
        return std::nullopt;
    return content;
}

} // namespace gravitix
