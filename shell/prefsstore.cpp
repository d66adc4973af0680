#include "shell/prefsstore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace gravitix {

namespace {

// Far beyond any real file: 36 short lines. A larger one is read this far, and
// fails then unless its 36 lines were all in that part.
constexpr qint64 largestRead = 1 << 20;

} // namespace

QString preferencesPath(const QString& dataDir) { return dataDir + QStringLiteral("/Gravitix/Gravitix.PRF"); }

std::optional<PrefsFile> loadPreferencesFile(const QString& dataDir)
{
    QFile file(preferencesPath(dataDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(largestRead);
    return readPreferencesFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool writePreferencesFile(const QString& dataDir, const PrefsFile& content)
{
    // A data folder that was never set up would put the file at the root.
    if (dataDir.isEmpty())
        return false;
    QDir().mkpath(dataDir + QStringLiteral("/Gravitix"));
    QSaveFile file(preferencesPath(dataDir));
    // Unbuffered, so that a write cut short (a full disk) shows in what write()
    // returns; a buffered one reports the whole length and the shortened file was
    // then renamed over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const std::string bytes = preferencesFileBytes(content);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return false;
    return file.commit();
}

} // namespace gravitix
