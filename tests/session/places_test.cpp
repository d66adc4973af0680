/*
 * Checks how findPlaces turns a description of the surroundings into the paths the program uses.
 * Each test builds a temporary folder tree, fills a Surroundings from it and compares the
 * resulting paths as text. The first covers the data and recordings folders, the second the sound
 * folder and audio module, which depend on where the executable sits and which folders hold wave
 * files.
 */
#include "session/places.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gravitix {
namespace {

// A folder tree with wave files where a case puts them.
class Tree {
public:
    Tree() { EXPECT_TRUE(root.isValid()); }

    // cleanPath drops a trailing slash, so "build/sounds/" comes back ending in "build/sounds".
    QString path(const QString& relative) const { return QDir::cleanPath(root.path() + QLatin1Char('/') + relative); }

    QString folder(const QString& relative) const
    {
        // mkpath also succeeds on a folder that exists, so "cwd" can be given wave files first and
        // be asked for again as the current folder.
        QDir().mkpath(path(relative));
        return path(relative);
    }

    void holdWaveFiles(const QString& relative) const
    {
        QFile wave(folder(relative) + QStringLiteral("/SND00.WAV"));
        // Opening for writing creates the file; it stays empty, as only its presence matters here.
        EXPECT_TRUE(wave.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir root;
};

TEST(Places, TheUsersFoldersHoldTheDataFolderAndTheRecordings)
{
    const Tree tree;
    Surroundings around{.configHome = {}, .dataHome = {}, .home = tree.folder("home"), .currentDir = tree.folder("cwd"),
                        .executableDir = tree.folder("bin")};
    EXPECT_EQ(findPlaces(around).dataDir, tree.path("home/.config/GRVX"));
    EXPECT_EQ(findPlaces(around).gamesDir, tree.path("home/.local/share/gravitix/games"));
    // These two folders are named but not created: the paths are expected all the same.
    around.configHome = tree.path("config");
    around.dataHome = tree.path("data");
    EXPECT_EQ(findPlaces(around).dataDir, tree.path("config/GRVX"));
    EXPECT_EQ(findPlaces(around).gamesDir, tree.path("data/gravitix/games"));
}

TEST(Places, WaveFilesAndSpeakerComeFromTheProgramsOwnLayout)
{
    struct Case {
        const char* name;
        const char* executable;
        std::vector<const char*> waveFolders;
        const char* soundDir;
        const char* audioModule;
    };
    const Case cases[] = {
        {"installed", "prefix/bin", {"prefix/share/gravitix"}, "prefix/share/gravitix/", "prefix/lib/gravitix/libgravitix-audio.so"},
        {"build tree", "build/shell", {"build/sounds"}, "build/sounds/", "build/shell/libgravitix-audio.so"},
        {"installed beside a build", "prefix/bin", {"prefix/share/gravitix", "prefix/sounds"}, "prefix/share/gravitix/",
         "prefix/lib/gravitix/libgravitix-audio.so"},
        // Without wave files anywhere the program is taken to be installed; nothing plays.
        {"nothing", "prefix/bin", {}, "prefix/share/gravitix/", "prefix/lib/gravitix/libgravitix-audio.so"},
        {"the current folder", "build/shell", {"build/sounds", "cwd"}, "cwd/", "build/shell/libgravitix-audio.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case keeps one case's wave files from deciding the next.
        const Tree tree;
        for (const char* folder : c.waveFolders)
            tree.holdWaveFiles(QString::fromLatin1(folder));
        const Surroundings around{.configHome = tree.folder("config"), .dataHome = tree.folder("data"), .home = tree.folder("home"), .currentDir = tree.folder("cwd"),
                                  .executableDir = tree.folder(QString::fromLatin1(c.executable))};
        const Places places = findPlaces(around);
        // The sound folder must end in a slash, which path() has removed, so it is put back.
        EXPECT_EQ(places.soundDir, tree.path(QString::fromLatin1(c.soundDir)) + QLatin1Char('/'));
        EXPECT_EQ(places.audioModule, tree.path(QString::fromLatin1(c.audioModule)));
    }
}

} // namespace
} // namespace gravitix
