#include "session/recordings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravitix {

namespace {

const QString suffix = QStringLiteral(".gxs");
constexpr char practiceMark[] = "practice";
constexpr char endMark[] = "end ";
// table-links holds at most ten entries a copy of the game ever wrote.
constexpr off_t largestLinksFile = off_t{1} << 20;

// The recordings, oldest first: their names are their start times. Links and
// files of other names are none of the game's.
QStringList recordingNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*") + suffix}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    names.removeIf([](const QString& name) { return !Recordings::isRecordingName(name); });
    return names;
}

// The `count` recordings of `names` last written, by the times the folder gives.
QStringList newestByTime(const QString& folder, const QStringList& names, int count)
{
    std::vector<std::pair<std::int64_t, QString>> written;
    written.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        struct stat status {};
        if (::lstat(localPath(folder + QLatin1Char('/') + name).c_str(), &status) == 0)
            written.emplace_back(std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec, name);
    }
    const std::size_t kept = std::min(written.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::partial_sort(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(kept), written.end(), std::greater<>());
    QStringList newest;
    for (std::size_t n = 0; n < kept; ++n)
        newest.push_back(written[n].second);
    return newest;
}

// Whether the last whole line of the text says how the game ended.
bool endsWithEnd(std::string_view text)
{
    if (text.empty())
        return false;
    const std::size_t from = text.rfind('\n', text.size() - 2);
    const std::string_view last = text.substr(from == std::string_view::npos ? 0 : from + 1);
    return last.starts_with(std::string("# ") + endMark);
}

// The text up to its last line break: a line cut inside is no line.
std::string_view wholeLines(std::string_view text)
{
    const std::size_t last = text.rfind('\n');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// Whether the file's last line says how the game ended.
bool hasEnded(const QString& file)
{
    std::string problem;
    const Descriptor in = openRegularFile(localPath(file), false, O_RDONLY, problem);
    if (!in.valid())
        return true;
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        return true;
    char tail[64];
    const off_t from = std::max<off_t>(0, status.st_size - static_cast<off_t>(sizeof tail));
    const ssize_t got = ::pread(in.get(), tail, sizeof tail, from);
    return got < 0 || endsWithEnd(wholeLines(std::string_view(tail, static_cast<std::size_t>(got))));
}

// Whether a running copy of the game is writing the file: it holds its lock.
bool beingWritten(const QString& file)
{
    std::string problem;
    const Descriptor in = openRegularFile(localPath(file), false, O_RDONLY, problem);
    if (!in.valid())
        return true;
    return ::flock(in.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// A name in table-links: a recording's own, inside the folder.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".") && name != QStringLiteral("..");
}

struct Link {
    QString file;
    std::int32_t score = 0;
    std::string name;
};

// The links file: one line an entry, "FILE<tab>SCORE<tab>NAME", the name last
// since it may hold anything but a line break. Entries that name no plain file
// of the folder are dropped, and so is a last line without its line break,
// which may be one being written.
std::vector<Link> parseLinks(std::string_view text)
{
    std::vector<Link> links;
    const QByteArray bytes = QByteArray::fromStdString(std::string(wholeLines(text)));
    for (const QByteArray& line : bytes.split('\n')) {
        if (static_cast<std::size_t>(line.size()) > maxLineBytes)
            continue;
        const qsizetype first = line.indexOf('\t');
        const qsizetype second = first < 0 ? -1 : line.indexOf('\t', first + 1);
        if (second < 0)
            continue;
        bool number = false;
        const int score = line.mid(first + 1, second - first - 1).toInt(&number);
        const QString name = QString::fromUtf8(line.left(first));
        if (number && plainName(name))
            links.push_back({name, score, line.mid(second + 1).toStdString()});
    }
    return links;
}

std::vector<Link> readLinks(const QString& path)
{
    const FileBytes file = readRegularFile(localPath(path), false, largestLinksFile);
    return file.bytes ? parseLinks(*file.bytes) : std::vector<Link>();
}

std::string linkLine(const Link& link) { return link.file.toStdString() + '\t' + std::to_string(link.score) + '\t' + link.name + '\n'; }

bool writeLinks(const QString& path, const std::vector<Link>& links)
{
    std::string bytes;
    for (const Link& link : links)
        bytes += linkLine(link);
    // A link at the place of the file is never written through.
    return replaceFile(localPath(path), bytes, false);
}

// The links that could not be made in time, beside table-links: a copy that
// cannot get the folder's lock adds its link here under this file's own lock,
// held only for a moment, and whoever next holds the folder's lock takes them
// into table-links and empties this file.
class PendingLinks {
public:
    // Opens and locks the file, making it when `create` says so.
    PendingLinks(const QString& path, bool create)
        : file(::open(localPath(path).c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0644))
    {
        struct stat status {};
        if (file.valid() && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)))
            file.reset();
        while (file.valid() && ::flock(file.get(), LOCK_EX) != 0)
            if (errno != EINTR)
                file.reset();
    }

    std::vector<Link> links() const
    {
        if (!file.valid())
            return {};
        const FileBytes bytes = readOpenFile(file.get(), largestLinksFile);
        return bytes.bytes ? parseLinks(*bytes.bytes) : std::vector<Link>();
    }

    bool add(const Link& link)
    {
        const std::string line = linkLine(link);
        return file.valid() && ::write(file.get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    // Once its links are in table-links.
    void clear()
    {
        if (file.valid())
            (void)::ftruncate(file.get(), 0);
    }

private:
    Descriptor file;
};

// A regular file of the folder, not a link.
bool isRegular(const QString& file)
{
    struct stat status {};
    return ::lstat(localPath(file).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

ScriptFile parseScript(std::string_view bytes, const std::string& name)
{
    ScriptFile script;
    // Held for as long as it is shown: eight bytes a line, and what a line carries.
    script.lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const ScriptLine line = parseScriptLine(text);
        script.lines.push_back(line);
        if (line.kind == LineKind::malformed) {
            script.problem = name + ": line " + std::to_string(script.lines.size()) + ": " + line.reason;
            return script;
        }
        start = end + 1;
    }
    return script;
}

ScriptFile readScriptFile(const QString& path, bool followLinks)
{
    const FileBytes file = readRegularFile(localPath(path), followLinks);
    if (!file.bytes) {
        ScriptFile script;
        script.problem = localPath(path) + ": " + file.problem;
        return script;
    }
    return parseScript(*file.bytes, localPath(path));
}

std::int64_t lastTime(const ScriptLines& lines)
{
    for (std::size_t n = lines.size(); n-- > 0;)
        if (lines.kind(n) == LineKind::at)
            return lines[n].number;
    return 0;
}

bool Recordings::isRecordingName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{8}-[0-9]{6}-[0-9]{3}(-[1-9][0-9]?)?\\.gxs$"));
    return pattern.match(name).hasMatch();
}

QString Recordings::linksPath() const { return folder + QStringLiteral("/table-links"); }

QString Recordings::pendingPath() const { return folder + QStringLiteral("/table-links-pending"); }

QStringList Recordings::games() const
{
    QStringList files;
    const QStringList names = recordingNames(folder);
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        files.push_back(folder + QLatin1Char('/') + *name);
    return files;
}

bool Recordings::inPlay(const QString& file)
{
    std::string problem;
    const Descriptor in = openRegularFile(localPath(file), false, O_RDONLY, problem);
    return in.valid() && ::flock(in.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

std::string Recordings::remove(const QString& file) const
{
    const QFileInfo info(file);
    if (info.absolutePath() != QFileInfo(folder).absoluteFilePath() || !isRecordingName(info.fileName()))
        return "not a recording of the games folder";
    const std::string path = localPath(file);
    std::string problem;
    const Descriptor game = openRegularFile(path, false, O_RDONLY, problem);
    if (!game.valid())
        return problem;
    if (::flock(game.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? "the game is being played" : std::strerror(errno);
    // The name must still lead to the file locked, not to one put in its place meanwhile.
    struct stat opened {};
    struct stat named {};
    if (::fstat(game.get(), &opened) != 0 || ::lstat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino)
        return "the recording changed while it was being deleted";
    if (::unlink(path.c_str()) != 0)
        return std::strerror(errno);
    return {};
}

QStringList Recordings::unendedGames() const
{
    QStringList games;
    const QStringList names = recordingNames(folder);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString file = folder + QLatin1Char('/') + *name;
        if (!hasEnded(file))
            games.push_back(file);
    }
    return games;
}

Recordings::Claim Recordings::claim(const QString& file) const
{
    Claim claim;
    const std::string path = localPath(file);
    claim.lock = openRegularFile(path, false, O_RDWR, claim.problem);
    // A recording that cannot be written is still shown and played, unrecorded.
    if (!claim.lock.valid() && (errno == EACCES || errno == EROFS))
        claim.lock = openRegularFile(path, false, O_RDONLY, claim.problem);
    if (!claim.lock.valid())
        return claim;
    if (::flock(claim.lock.get(), LOCK_EX | LOCK_NB) != 0) {
        claim.heldElsewhere = errno == EWOULDBLOCK;
        claim.problem = claim.heldElsewhere ? "the game is already open" : std::strerror(errno);
        claim.lock.reset();
        return claim;
    }
    FileBytes bytes = readOpenFile(claim.lock.get());
    if (!bytes.bytes) {
        claim.problem = bytes.problem;
        claim.lock.reset();
        return claim;
    }
    claim.text = std::string(wholeLines(*bytes.bytes));
    claim.ended = endsWithEnd(claim.text);
    return claim;
}

void Recordings::linkEntry(const QString& file, std::int32_t score, const std::string& name) const
{
    const QString entry = QDir(folder).relativeFilePath(file);
    if (!plainName(entry))
        return;
    const Link link{entry, score, name};
    {
        const FolderLock lock(localPath(folder));
        if (lock.isHeld()) {
            PendingLinks pending(pendingPath(), false);
            std::vector<Link> links = readLinks(linksPath());
            for (const Link& waiting : pending.links())
                links.push_back(waiting);
            links.push_back(link);
            if (writeLinks(linksPath(), links)) {
                pending.clear();
                return;
            }
        }
    }
    // Another copy holds the folder longer than the player should wait: the
    // link waits beside the table, and its game is kept, until a copy holds it.
    if (!PendingLinks(pendingPath(), true).add(link))
        std::fprintf(stderr, "gravitix: cannot tie the table's place to %s in %s (%s)\n", localPath(entry).c_str(),
                     localPath(folder).c_str(), std::strerror(errno));
}

void Recordings::linkPending() const
{
    struct stat status {};
    if (folder.isEmpty() || ::stat(localPath(pendingPath()).c_str(), &status) != 0 || status.st_size == 0)
        return;
    // A copy busy with the folder now does it when it is done.
    const FolderLock lock(localPath(folder), std::chrono::milliseconds(200));
    if (!lock.isHeld())
        return;
    PendingLinks pending(pendingPath(), false);
    std::vector<Link> links = readLinks(linksPath());
    for (const Link& waiting : pending.links())
        links.push_back(waiting);
    if (writeLinks(linksPath(), links))
        pending.clear();
}

std::optional<QString> Recordings::recordingOf(std::int32_t score, const std::string& name) const
{
    std::vector<Link> links = readLinks(linksPath());
    // A link still waiting is the newest.
    for (const Link& waiting : parseLinks(readRegularFile(localPath(pendingPath()), false, largestLinksFile).bytes.value_or("")))
        links.push_back(waiting);
    for (auto link = links.crbegin(); link != links.crend(); ++link) {
        const QString file = folder + QLatin1Char('/') + link->file;
        if (link->score == score && link->name == name && isRegular(file))
            return file;
    }
    return std::nullopt;
}

void Recordings::prune(const PrefsFile& table, int newest, const QString& justWritten) const
{
    prune([&table] { return table; }, newest, justWritten);
}

void Recordings::prune(const std::function<PrefsFile()>& currentTable, int newest, const QString& justWritten) const
{
    const FolderLock lock(localPath(folder));
    if (!lock.isHeld())
        return;
    const PrefsFile table = currentTable();
    auto inTable = [&table](const Link& link) {
        for (int p = 1; p <= placeCount; ++p)
            if (table.hiScores[static_cast<std::size_t>(p)] == link.score && table.hiNames[static_cast<std::size_t>(p)] == link.name)
                return true;
        return false;
    };
    // The links waiting beside the table are made here, so that their games stay.
    PendingLinks pending(pendingPath(), false);
    std::vector<Link> links = readLinks(linksPath());
    for (const Link& waiting : pending.links())
        links.push_back(waiting);
    std::vector<Link> kept;
    for (const Link& link : links)
        if (inTable(link) && isRegular(folder + QLatin1Char('/') + link.file))
            kept.push_back(link);

    const QStringList names = recordingNames(folder);
    const QStringList newestWritten = newestByTime(folder, names, newest);
    for (qsizetype i = 0; i + newest < names.size(); ++i) {
        const QString file = folder + QLatin1Char('/') + names[i];
        const bool linked = std::any_of(kept.begin(), kept.end(), [&](const Link& link) { return link.file == names[i]; });
        if (!linked && file != justWritten && !newestWritten.contains(names[i]) && isRegular(file) && !beingWritten(file))
            QFile::remove(file);
    }
    if (writeLinks(linksPath(), kept))
        pending.clear();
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
    // A link in the folder is never written through.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT | O_EXCL : 0);
    fd = ::open(localPath(file).c_str(), flags, 0644);
    if (fd < 0)
        return false;
    // Held while the game is recorded, so that another copy never resumes it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    end = size < 0 ? 0 : size;
    return true;
}

bool GameRecorder::create()
{
    if (fd >= 0)
        endGame(GameEnd::abandoned);
    writer = ScriptWriter();
    QDir().mkpath(recordings.gamesDir());
    const QString stem = recordings.gamesDir() + QLatin1Char('/') + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    bool opened = open(stem + suffix, true);
    for (int n = 2; !opened && errno == EEXIST && n < 100; ++n)
        opened = open(stem + QStringLiteral("-%1").arg(n) + suffix, true);
    if (!opened) {
        giveUp("cannot record the game in");
        return false;
    }
    clock.start();
    startMs = 0;
    return true;
}

void GameRecorder::startGame(const Preferences& prefs, std::uint32_t seed)
{
    if (!create())
        return;
    writer.add(prefsEvent(prefs));
    writer.add(scriptEvent(LineKind::seed, seed));
    flush();
}

void GameRecorder::startPractice(const ScriptLines& played, std::int64_t lastMs)
{
    if (!create())
        return;
    writer.comment(practiceMark);
    for (const ScriptLine& line : played)
        if (line.kind != LineKind::blank && line.kind != LineKind::malformed)
            writer.add(line);
    startMs = lastMs;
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

void GameRecorder::continueGame(const QString& file, std::int64_t lastMs, Descriptor claimed, off_t wholeLength)
{
    writer = ScriptWriter();
    if (fd >= 0)
        ::close(fd);
    path = file;
    fd = claimed.release();
    // A line cut inside by damage from outside goes, or new play would be glued onto it.
    if (fd < 0 || (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY || ::ftruncate(fd, wholeLength) != 0) {
        if (fd >= 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
            errno = EACCES;
        giveUp("cannot go on recording the game in");
        return;
    }
    end = wholeLength;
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
