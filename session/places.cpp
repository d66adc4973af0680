#include "session/places.h"

#include "session/settings.h"

#include <QDir>
#include <QFileInfo>

namespace gravitix {

namespace {

// The program's files relative to its own folder, as a layout keeps them.
struct Layout {
    const char* soundDir;
    const char* audioModule;
    const char* padsModule;
};
constexpr Layout installed{"../share/gravitix", "../lib/gravitix/libgravitix-audio.so", "../lib/gravitix/libgravitix-pads.so"};
constexpr Layout buildTree{"../sounds", "libgravitix-audio.so", "libgravitix-pads.so"};

bool holdsWaveFiles(const QString& folder) { return QFileInfo::exists(folder + QStringLiteral("SND00.WAV")); }

QString inside(const QString& folder, const char* relative)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + QString::fromLatin1(relative));
}

} // namespace

Places findPlaces(const Surroundings& s)
{
    Places places;
    const QString configHome = s.configHome.isEmpty() ? s.home + QStringLiteral("/.config") : s.configHome;
    places.dataDir = configHome + QStringLiteral("/GRVX");
    places.settingsFile = settingsPath(configHome);
    const QString dataHome = s.dataHome.isEmpty() ? s.home + QStringLiteral("/.local/share") : s.dataHome;
    places.gamesDir = dataHome + QStringLiteral("/gravitix/games");

    // The layout whose wave files are there; an installed copy wins where neither is whole.
    Layout layout = installed;
    if (!holdsWaveFiles(inside(s.executableDir, installed.soundDir) + QLatin1Char('/'))
        && holdsWaveFiles(inside(s.executableDir, buildTree.soundDir) + QLatin1Char('/')))
        layout = buildTree;
    places.audioModule = inside(s.executableDir, layout.audioModule);
    places.padsModule = inside(s.executableDir, layout.padsModule);

    const QString current = QDir::cleanPath(s.currentDir) + QLatin1Char('/');
    places.soundDir = holdsWaveFiles(current) ? current : inside(s.executableDir, layout.soundDir) + QLatin1Char('/');
    return places;
}

Surroundings currentSurroundings()
{
    return {
        .configHome = qEnvironmentVariable("XDG_CONFIG_HOME"),
        .dataHome = qEnvironmentVariable("XDG_DATA_HOME"),
        .home = QDir::homePath(),
        .currentDir = QDir::currentPath(),
        // The kernel's word for the running program, so that no application object is needed.
        .executableDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(),
    };
}

} // namespace gravitix
