#include "session/recordings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gravitix {

namespace {

const QString suffix = QStringLiteral(".gxs");
constexpr char endMark[] = "end ";

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The recordings, oldest first: their names are their start times.
QStringList recordingNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
    return names;
}

// Whether the file's last line says how the game ended.
bool hasEnded(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return true;
    const qint64 size = in.size();
    in.seek(std::max<qint64>(0, size - 64));
    const QByteArray tail = in.readAll();
    const qsizetype lastLine = tail.lastIndexOf('\n', tail.size() - 2);
    return tail.mid(lastLine + 1).startsWith(QByteArray("# ") + endMark);
}

// Whether a running copy of the game is writing the file: it holds its lock.
bool beingWritten(const QString& file)
{
    const int fd = ::open(localPath(file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

struct Link {
    QString file;
    std::int32_t score = 0;
    std::string name;
};

// The links file: one line an entry, "FILE<tab>SCORE<tab>NAME", the name last
// since it may hold anything but a line break.
std::vector<Link> readLinks(const QString& path)
{
    std::vector<Link> links;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return links;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        const qsizetype first = line.indexOf('\t');
        const qsizetype second = first < 0 ? -1 : line.indexOf('\t', first + 1);
        if (second < 0)
            continue;
        bool number = false;
        const int score = line.mid(first + 1, second - first - 1).toInt(&number);
        if (number)
            links.push_back({QString::fromUtf8(line.left(first)), score, line.mid(second + 1).toStdString()});
    }
    return links;
}

} // namespace

ScriptFile readScriptFile(const QString& path)
{
    ScriptFile script;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        script.problem = localPath(path) + ": " + in.errorString().toStdString();
        return script;
    }
    const QByteArray bytes = in.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        std::string_view text(bytes.constData() + start, static_cast<std::size_t>(end - start));
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        script.lines.push_back(parseScriptLine(text));
        if (script.lines.back().kind == LineKind::malformed) {
            script.problem = localPath(path) + ": line " + std::to_string(script.lines.size()) + ": " + script.lines.back().reason;
            return script;
        }
        start = end + 1;
    }
    return script;
}

std::int64_t lastTime(const std::vector<ScriptLine>& lines)
{
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (line->kind == LineKind::at)
            return line->number;
    return 0;
}

QString Recordings::linksPath() const { return folder + QStringLiteral("/table-links"); }

QStringList Recordings::interruptedGames() const
{
    QStringList games;
    const QStringList names = recordingNames(folder);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString file = folder + QLatin1Char('/') + *name;
        if (!hasEnded(file) && !beingWritten(file))
            games.push_back(file);
    }
    return games;
}

void Recordings::linkEntry(const QString& file, std::int32_t score, const std::string& name) const
{
    QFile out(linksPath());
    if (!out.open(QIODevice::Append))
        return;
    out.write(QDir(folder).relativeFilePath(file).toUtf8() + '\t' + QByteArray::number(score) + '\t' + QByteArray::fromStdString(name) + '\n');
}

std::optional<QString> Recordings::recordingOf(std::int32_t score, const std::string& name) const
{
    const std::vector<Link> links = readLinks(linksPath());
    for (auto link = links.crbegin(); link != links.crend(); ++link) {
        const QString file = folder + QLatin1Char('/') + link->file;
        if (link->score == score && link->name == name && QFile::exists(file))
            return file;
    }
    return std::nullopt;
}

void Recordings::prune(const PrefsFile& table, int newest) const
{
    auto inTable = [&table](const Link& link) {
        for (int p = 1; p <= placeCount; ++p)
            if (table.hiScores[static_cast<std::size_t>(p)] == link.score && table.hiNames[static_cast<std::size_t>(p)] == link.name)
                return true;
        return false;
    };
    std::vector<Link> kept;
    for (const Link& link : readLinks(linksPath()))
        if (inTable(link) && QFile::exists(folder + QLatin1Char('/') + link.file))
            kept.push_back(link);

    const QStringList names = recordingNames(folder);
    for (qsizetype i = 0; i + newest < names.size(); ++i) {
        const bool linked = std::any_of(kept.begin(), kept.end(), [&](const Link& link) { return link.file == names[i]; });
        if (!linked && !beingWritten(folder + QLatin1Char('/') + names[i]))
            QFile::remove(folder + QLatin1Char('/') + names[i]);
    }

    QSaveFile out(linksPath());
    if (!out.open(QIODevice::WriteOnly))
        return;
    for (const Link& link : kept)
        out.write(link.file.toUtf8() + '\t' + QByteArray::number(link.score) + '\t' + QByteArray::fromStdString(link.name) + '\n');
    out.commit();
}

GameRecorder::~GameRecorder()
{
    // A recording still open when the program ends was cut short: it stays
    // without an end, to be resumed.
    if (fd >= 0) {
        flush();
        ::close(fd);
    }
}

bool GameRecorder::open(const QString& file, bool create)
{
    if (fd >= 0)
        ::close(fd);
    path = file;
    // Not appending: the open run of ticks is written ahead and rewritten in place.
    const int flags = O_WRONLY | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    fd = ::open(localPath(file).c_str(), flags, 0644);
    if (fd < 0)
        return false;
    // Held while the game is recorded, so that another copy never resumes it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    end = size < 0 ? 0 : size;
    return true;
}

void GameRecorder::startGame(const Preferences& prefs, std::uint32_t seed)
{
    if (fd >= 0)
        endGame(GameEnd::abandoned);
    writer = ScriptWriter();
    QDir().mkpath(recordings.gamesDir());
    const QString stem = recordings.gamesDir() + QLatin1Char('/') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    bool opened = open(stem + suffix, true);
    for (int n = 2; !opened && errno == EEXIST && n < 100; ++n)
        opened = open(stem + QStringLiteral("-%1").arg(n) + suffix, true);
    if (!opened) {
        giveUp("cannot record the game in");
        return;
    }
    clock.start();
    startMs = 0;
    writer.add(prefsEvent(prefs));
    writer.add(scriptEvent(LineKind::seed, seed));
    flush();
}

void GameRecorder::continueGame(const QString& file, std::int64_t lastMs)
{
    writer = ScriptWriter();
    if (!open(file, false)) {
        giveUp("cannot go on recording the game in");
        return;
    }
    clock.start();
    startMs = lastMs;
}

void GameRecorder::record(const ScriptLine& event)
{
    if (fd < 0)
        return;
    // Ticks keep the pace of Timer1, which the game itself sets; every other event is timed.
    if (event.kind == LineKind::tick || event.kind == LineKind::ticks)
        writer.add(event);
    else
        writer.add(event, startMs + clock.elapsed());
}

void GameRecorder::flush()
{
    if (fd < 0)
        return;
    if (!write(writer.take(), true))
        return;
    // The run of ticks going on is on disk too, as the line it would be now;
    // the next write starts where it starts and overwrites it with a longer one.
    write(writer.openRun(), false);
}

void GameRecorder::endGame(GameEnd how)
{
    if (fd < 0)
        return;
    static constexpr const char* names[] = {"over", "quit", "abandoned"};
    writer.flush();
    writer.comment(std::string(endMark) + names[static_cast<int>(how)]);
    write(writer.take(), true);
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool GameRecorder::write(const std::string& bytes, bool keep)
{
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(end + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A line cut short by a full disk would end the recording in a malformed line.
            const int error = wrote < 0 ? errno : ENOSPC;
            const bool cut = ::ftruncate(fd, end) == 0;
            errno = cut ? error : errno;
            giveUp("cannot go on recording the game in");
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (keep)
        end += static_cast<off_t>(bytes.size());
    return fd >= 0;
}

void GameRecorder::giveUp(const char* what)
{
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!told) {
        told = true;
        std::fprintf(stderr, "gravitix: %s %s (%s); the game plays on unrecorded\n", what,
                     localPath(recordings.gamesDir()).c_str(), std::strerror(error));
    }
}

} // namespace gravitix
