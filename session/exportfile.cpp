#include "session/exportfile.h"

#include "session/prefsstore.h"
#include "session/safefile.h"
#include "session/session.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace gravitix {

namespace {

// The path with its folder's links and dots resolved and its own name kept,
// whether or not a file is there; nullopt when its folder is not there.
std::optional<std::string> resolvedPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return std::nullopt;
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return std::string(resolved) + (std::string(resolved) == "/" ? "" : "/") + name;
}

// Whether `path` names the file `status` describes, through any link or other name.
bool sameFile(const struct stat& status, const QString& path)
{
    struct stat other {};
    return !path.isEmpty() && ::stat(localPath(path).c_str(), &other) == 0 && other.st_dev == status.st_dev
           && other.st_ino == status.st_ino;
}

// Whether `path` will be the file at `file` once written: the same place, the
// file there or not.
bool samePlace(const std::optional<std::string>& resolved, const QString& file)
{
    return resolved && !file.isEmpty() && resolvedPath(localPath(file)) == resolved;
}

// Whether the file `status` describes is one of the games folder's, under whatever name.
bool inGamesFolder(const struct stat& status, const QString& gamesDir)
{
    const QDir folder(gamesDir);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (sameFile(status, folder.filePath(name)))
            return true;
    return false;
}

} // namespace

std::string exportRefusal(const Session& session, const QString& recording, const QString& out, bool replace)
{
    const Places& places = session.places();
    const std::string path = localPath(out);
    const std::optional<std::string> resolved = resolvedPath(path);
    if (!resolved)
        return std::strerror(errno);
    struct stat status {};
    const bool there = ::lstat(path.c_str(), &status) == 0;
    if (!there && errno != ENOENT)
        return std::strerror(errno);
    if (there && S_ISLNK(status.st_mode))
        return "it is a link, and a picture is never written through one";
    if (there ? sameFile(status, recording) : samePlace(resolved, recording))
        return "it is the recording being exported";
    // Whatever is written into the games folder could be taken for a recording, or be one.
    const QString name = out.section(QLatin1Char('/'), -1);
    if (!places.gamesDir.isEmpty() && resolvedPath(localPath(places.gamesDir + QLatin1Char('/') + name)) == resolved)
        return "it is in the games folder, which holds the recorded games";
    // A device such as /dev/null takes the picture as it comes; a terminal is refused as it is written.
    if (there && S_ISCHR(status.st_mode))
        return {};
    if (there && !S_ISREG(status.st_mode))
        return "not a regular file";
    if (there && inGamesFolder(status, places.gamesDir))
        return "it is a file of the games folder";
    const QString prefs = places.dataDir.isEmpty() ? QString() : preferencesPath(places.dataDir);
    if (there ? sameFile(status, prefs) : samePlace(resolved, prefs))
        return "it is the game's preferences file";
    if (there ? sameFile(status, places.settingsFile) : samePlace(resolved, places.settingsFile))
        return "it is the game's settings file";
    if (there && !replace)
        return "the file exists (--force replaces it)";
    return {};
}

std::string writeExport(const Session& session, const QString& recording, const QString& out, const std::string& bytes, bool replace)
{
    // Asked again: the picture took a while, and the place may have changed meanwhile.
    if (std::string refusal = exportRefusal(session, recording, out, replace); !refusal.empty())
        return refusal;
    const std::string problem = writeWholeFile(localPath(out), bytes, replace);
    return problem == "the file exists" ? "the file exists (--force replaces it)" : problem;
}

} // namespace gravitix
