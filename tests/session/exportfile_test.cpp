// Where an exported picture may go, and how it is written.
#include "session/exportfile.h"

#include "session/places.h"
#include "session/prefsstore.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravitix {
namespace {

// A player's folders with a recording, another one, the links file, the
// preferences and a settings file, and files of the player's own beside them.
class Home {
public:
    Home()
    {
        ::umask(022);
        QDir().mkpath(places.gamesDir);
        QDir().mkpath(QFileInfo(preferencesPath(places.dataDir)).path());
        QDir().mkpath(QFileInfo(places.settingsFile).path());
        QDir().mkpath(path("mine"));
        write(recording, "seed 7\nnew\n");
        write(places.gamesDir + QStringLiteral("/20261202-100000-000.gxs"), "seed 8\nnew\n");
        write(places.gamesDir + QStringLiteral("/table-links"), "");
        write(preferencesPath(places.dataDir), "prefs");
        write(places.settingsFile, "[Look]\nSize=1\n");
        write(path("mine/old.gif"), "old picture");
        ::chmod(QFile::encodeName(path("mine/old.gif")).constData(), 0640);
        session.start();
    }

    QString path(const char* name) const { return root.path() + QLatin1Char('/') + QLatin1String(name); }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir root;
    Places places{root.path() + QStringLiteral("/config/GRVX"), {}, {}, root.path() + QStringLiteral("/data/gravitix/games"),
                  root.path() + QStringLiteral("/config/gravitix/settings.ini"), {}};
    QString recording = places.gamesDir + QStringLiteral("/20261201-100000-000.gxs");
    Session session{places};
};

// What may be written where: the player's own files are written or replaced
// as asked, while the game's own files, reached by any name, are never
// written over, and every refusal names its real reason.
TEST(Export, APictureGoesOnlyWhereItMay)
{
    const Home home;
    const QString mine = home.path("mine");
    // Other names for the game's files, and places that are not files.
    ASSERT_EQ(::link(QFile::encodeName(home.recording).constData(), QFile::encodeName(mine + "/hard.gxs").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(home.places.gamesDir + "/20261202-100000-000.gxs").constData(),
                     QFile::encodeName(mine + "/other.gif").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(preferencesPath(home.places.dataDir)).constData(), QFile::encodeName(mine + "/prefs.gif").constData()), 0);
    ASSERT_TRUE(QFile::link(mine + "/old.gif", mine + "/link.gif"));
    ASSERT_TRUE(QFile::link(mine + "/nothing.gif", mine + "/dangling.gif"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(mine + "/fifo.gif").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(mine + "/folder.gif"));
    const QString unchanged = QStringLiteral("(unchanged)");
    const QString written = QStringLiteral("GIF89a new");
    struct Case {
        QString out;
        bool replace;
        std::string problem;
        QString after; // what the place holds afterwards
    };
    const Case cases[] = {
        {home.recording, true, "it is the recording being exported", unchanged},
        {mine + "/hard.gxs", true, "it is the recording being exported", unchanged},
        {home.places.gamesDir + "/20261202-100000-000.gxs", true, "it is in the games folder, which holds the recorded games", unchanged},
        {home.places.gamesDir + "/table-links", true, "it is in the games folder, which holds the recorded games", unchanged},
        {home.places.gamesDir + "/new.gif", true, "it is in the games folder, which holds the recorded games", QString()},
        {home.places.gamesDir + "/../games/new.gif", true, "it is in the games folder, which holds the recorded games", QString()},
        {mine + "/other.gif", true, "it is a file of the games folder", unchanged},
        {preferencesPath(home.places.dataDir), true, "it is the game's preferences file", unchanged},
        {mine + "/prefs.gif", true, "it is the game's preferences file", unchanged},
        {home.places.settingsFile, true, "it is the game's settings file", unchanged},
        {mine + "/link.gif", true, "it is a link, and a picture is never written through one", unchanged},
        {mine + "/dangling.gif", true, "it is a link, and a picture is never written through one", QString()},
        {mine + "/old.gif", false, "the file exists (--force replaces it)", unchanged},
        {mine + "/fifo.gif", true, "not a regular file", unchanged},
        {mine + "/folder.gif", true, "not a regular file", unchanged},
        {QStringLiteral("/dev/full"), false, "No space left on device", unchanged},
        {mine + "/no such folder/new.gif", true, "No such file or directory", QString()},
        {QStringLiteral("/dev/null"), false, "", unchanged},
        {mine + "/new.gif", false, "", written},
        {mine + "/old.gif", true, "", written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.toStdString() + (c.replace ? " replaced" : ""));
        const QFileInfo place(c.out);
        const QByteArray before = place.isFile() ? Home::read(c.out) : QByteArray();
        EXPECT_EQ(writeExport(home.session, home.recording, c.out, written.toStdString(), c.replace), c.problem);
        if (c.after == unchanged && place.isFile()) {
            EXPECT_EQ(Home::read(c.out), before);
        } else if (c.after == written) {
            EXPECT_EQ(Home::read(c.out), written.toUtf8());
        } else if (c.after.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.out) && !QFileInfo(c.out).isSymLink());
        }
    }
    // The settings file before the game ever saved one: its place is kept for it.
    ASSERT_TRUE(QFile::remove(home.places.settingsFile));
    EXPECT_EQ(writeExport(home.session, home.recording, home.places.settingsFile, written.toStdString(), true), "it is the game's settings file");
    EXPECT_FALSE(QFile::exists(home.places.settingsFile));
    // Links stay links; a replaced file keeps its mode, a new one is the usual 0644, and no temporary file is left.
    EXPECT_TRUE(QFileInfo(mine + "/link.gif").isSymLink());
    EXPECT_TRUE(QFileInfo(mine + "/dangling.gif").isSymLink());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(mine + "/old.gif").constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    ASSERT_EQ(::stat(QFile::encodeName(mine + "/new.gif").constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644U);
    EXPECT_EQ(QDir(mine).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".new.gif")), QStringList());
}

// A picture that cannot be written whole (here the file size limit stops it
// part way) leaves the file it was to replace as it was, and no part behind.
TEST(Export, APictureIsWrittenWholeOrNotAtAll)
{
    const Home home;
    const QString old = home.path("mine/old.gif");
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small = {4096, limit.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string problem = writeExport(home.session, home.recording, old, std::string(10000, 'G'), true);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(problem, "File too large");
    EXPECT_EQ(Home::read(old), "old picture");
    EXPECT_EQ(QDir(home.path("mine")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.gif")});
}

} // namespace
} // namespace gravitix
