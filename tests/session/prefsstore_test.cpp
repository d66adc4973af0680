#include "session/prefsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gravitix {
namespace {

// A data folder of the test's own; the preferences file goes where the game keeps it.
class DataDir {
public:
    DataDir() { EXPECT_TRUE(QDir().mkpath(folder())); }

    QString dataDir() const { return root.path(); }
    QString folder() const { return root.path() + QStringLiteral("/Gravitix"); }
    QString file() const { return preferencesPath(dataDir()); }
    std::string localFile() const { return QFile::encodeName(file()).toStdString(); }

    void write(const std::string& bytes) const
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }

    std::string bytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }

private:
    QTemporaryDir root;
};

PrefsFile withScores()
{
    PrefsFile content = defaultPrefsFile();
    for (int p = 1; p <= placeCount; ++p) {
        content.hiNames[static_cast<std::size_t>(p)] = "Player " + std::to_string(p);
        content.hiScores[static_cast<std::size_t>(p)] = 12356 - 1000 * p;
    }
    content.savedPrefs[slot::containerSize] = 2;
    return content;
}

// Something other than a regular file at the file's place: it is neither read
// (defaults, at once, even where an open would wait for a writer) nor replaced.
TEST(PrefsStore, OnlyARegularFileIsReadAndReplaced)
{
    struct Case {
        const char* name;
        std::function<void(const DataDir&)> make;
        mode_t type;
    };
    const Case cases[] = {
        {"a pipe", [](const DataDir& d) { ASSERT_EQ(::mkfifo(d.localFile().c_str(), 0600), 0); }, S_IFIFO},
        {"a folder", [](const DataDir& d) { ASSERT_TRUE(QDir().mkpath(d.file())); }, S_IFDIR},
        {"a socket",
         [](const DataDir& d) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(d.localFile().size(), sizeof address.sun_path);
             d.localFile().copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         S_IFSOCK},
        {"a link to an endless device", [](const DataDir& d) { ASSERT_EQ(::symlink("/dev/zero", d.localFile().c_str()), 0); },
         S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataDir data;
        c.make(data);
        EXPECT_EQ(loadPreferencesFile(data.dataDir()), std::nullopt);
        bool changed = false;
        EXPECT_EQ(updatePreferencesFile(data.dataDir(), withScores(), [&](PrefsFile&) { changed = true; }), std::nullopt);
        EXPECT_FALSE(changed);
        struct stat status {};
        ASSERT_EQ(::stat(data.localFile().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        // Nothing is left beside it.
        EXPECT_EQ(QDir(data.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), c.type == S_IFDIR ? 0 : 1);
    }
}

// What a child process did: the status it ended with, or the signal that ended it.
std::string howItEnded(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "not waited for";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "stopped by its alarm" : "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(WEXITSTATUS(status));
}

// A pipe at the file's place with a whole saved file written into it by a real
// writer is still not read: defaults, and the bytes stay in the pipe. The test holds
// the pipe's reading end, so that the bytes wait there once the writer has gone and
// a read that is let through would get them all and then the end of the file. The
// game's read runs in a child under an alarm: one that waits for a writer fails the
// test instead of holding it.
TEST(PrefsStore, APipeIsNotReadEvenWithAWholeFileWaitingInIt)
{
    const DataDir data;
    const std::string saved = preferencesFileBytes(withScores());
    // The same bytes in a regular file are read.
    data.write(saved);
    ASSERT_EQ(loadPreferencesFile(data.dataDir()), withScores());
    ASSERT_TRUE(QFile::remove(data.file()));
    const std::string path = data.localFile();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int held = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::alarm(60);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const bool whole = fd >= 0 && ::write(fd, saved.data(), saved.size()) == static_cast<ssize_t>(saved.size());
        ::_exit(whole ? 0 : 1);
    }
    ASSERT_EQ(howItEnded(writer), "status 0") << "the writer";

    int answer[2];
    ASSERT_EQ(::pipe2(answer, O_CLOEXEC), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        ::alarm(60);
        const std::optional<PrefsFile> loaded = loadPreferencesFile(data.dataDir());
        const char verdict = !loaded ? 'n' : *loaded == withScores() ? 'w' : 'o';
        ::_exit(::write(answer[1], &verdict, 1) == 1 ? 0 : 1);
    }
    ::close(answer[1]);
    ASSERT_EQ(howItEnded(reader), "status 0") << "the game's read";
    char verdict = 0;
    ASSERT_EQ(::read(answer[0], &verdict, 1), 1);
    ::close(answer[0]);
    EXPECT_EQ(verdict, 'n') << "read as " << (verdict == 'w' ? "the writer's file" : "some other file");

    std::string left(saved.size() + 1, '\0');
    EXPECT_EQ(::read(held, left.data(), left.size()), static_cast<ssize_t>(saved.size())) << "the pipe was read from";
    ::close(held);
}

// However large the file, it is read whole: a number is never cut short, a long
// name never makes a valid file look damaged, and a save writes it back as it was.
TEST(PrefsStore, ALargeFileIsReadWholeAndWrittenBackToTheByte)
{
    PrefsFile longName = withScores();
    longName.hiNames[1] = std::string(3 << 20, 'n');

    // The first mebibyte ends between the last score's 4 and 5.
    PrefsFile cutScore = withScores();
    cutScore.hiScores[placeCount] = 12345;
    cutScore.hiNames[1] = "x";
    const std::size_t five = preferencesFileBytes(cutScore).rfind("12345") + 4;
    cutScore.hiNames[1] = std::string(1 + (1 << 20) - five, 'x');
    ASSERT_EQ(preferencesFileBytes(cutScore).substr((1 << 20) - 4, 5), "12345");

    for (const PrefsFile& content : {longName, cutScore}) {
        const DataDir data;
        const std::string bytes = preferencesFileBytes(content);
        data.write(bytes);
        EXPECT_EQ(loadPreferencesFile(data.dataDir()), content);
        const auto saved = updatePreferencesFile(data.dataDir(), defaultPrefsFile(), [](PrefsFile&) {});
        EXPECT_EQ(saved, content);
        EXPECT_TRUE(data.bytes() == bytes);
    }
}

// A save starts from what the file holds now, whatever this copy read before.
TEST(PrefsStore, ASaveChangesOnlyItsOwnPartOfTheFileAsItIsNow)
{
    const DataDir data;
    PrefsFile onDisk = withScores();
    onDisk.savedPrefs[slot::containerSize] = 2;
    data.write(preferencesFileBytes(onDisk));

    PrefsFile stale = defaultPrefsFile();
    const auto saved = updatePreferencesFile(data.dataDir(), stale, [](PrefsFile& file) { file.savedPrefs[slot::startSpeed] = 2; });
    PrefsFile expected = onDisk;
    expected.savedPrefs[slot::startSpeed] = 2;
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(data.bytes(), preferencesFileBytes(expected));

    // A damaged or missing file gives way to what this copy holds.
    data.write("damaged");
    EXPECT_EQ(updatePreferencesFile(data.dataDir(), stale, [](PrefsFile&) {}), stale);
    EXPECT_EQ(data.bytes(), preferencesFileBytes(stale));
}

TEST(PrefsStore, ASaveThroughALinkKeepsTheLink)
{
    const DataDir data;
    const QString target = data.dataDir() + QStringLiteral("/kept elsewhere.PRF");
    ASSERT_TRUE(QFile::link(target, data.file()));
    // A link to nothing yet is not followed: the save fails and creates nothing.
    EXPECT_EQ(updatePreferencesFile(data.dataDir(), withScores(), [](PrefsFile&) {}), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(target));

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(updatePreferencesFile(data.dataDir(), withScores(), [](PrefsFile&) {}), withScores());
    EXPECT_TRUE(QFileInfo(data.file()).isSymLink());
    EXPECT_EQ(loadPreferencesFile(data.dataDir()), withScores());
}

// A save killed between its temporary file and the rename leaves the file
// behind; the next save removes such leftovers once they are a minute old, and
// leaves alone a save going on now and every file of another name.
TEST(PrefsStore, ASaveRemovesTheTemporaryFilesOfKilledSaves)
{
    const DataDir data;
    auto make = [&](const QString& name, int ageSeconds) {
        const QString path = data.folder() + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("half a save");
        out.close();
        const timespec then{std::time(nullptr) - ageSeconds, 0};
        const timespec times[2] = {then, then};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    make(QStringLiteral(".Gravitix.PRF.a1B2c3"), 120);
    make(QStringLiteral(".Gravitix.PRF.Zz9Yy8"), 3600);
    make(QStringLiteral(".Gravitix.PRF.x4Y5z6"), 0);
    make(QStringLiteral(".Gravitix.PRF.notours"), 3600);
    make(QStringLiteral("Gravitix.PRF.a1B2c3"), 3600);
    ASSERT_NE(updatePreferencesFile(data.dataDir(), withScores(), [](PrefsFile&) {}), std::nullopt);
    QStringList left = QDir(data.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral(".Gravitix.PRF.notours"), QStringLiteral(".Gravitix.PRF.x4Y5z6"),
                                 QStringLiteral("Gravitix.PRF"), QStringLiteral("Gravitix.PRF.a1B2c3")}));
}

} // namespace
} // namespace gravitix
