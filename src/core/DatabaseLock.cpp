/*
 * Keeps an exclusive lock file beside the database. Take creates the file with O_EXCL and writes a
 * header line plus key=value lines: computer, user, program, time, pid, boot id, process start and
 * a random token. If the file already exists, Take calls Examine, which reads it and judges
 * whether its holder still runs on this computer. TakeOver moves the file aside and takes the lock
 * only if the moved content equals FSeen, the content the last Examine read. Release deletes the
 * file only while it still carries this object's token.
 */
#include "core/DatabaseLock.h"

#include "core/Clock.h"
#include "core/DataPlaces.h"
#include "core/FileErrors.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

namespace {

// Caps how much of a lock file is read.
constexpr qint64 kMaxLockSize = 4096;
const QByteArray kFirstLine = QByteArrayLiteral("Zahlbord 3 Sperre");

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QByteArray readSmall(const QString& path)
{
    QByteArray out;
    ReadWholeFile(path, kMaxLockSize, out);
    return out;
}

QString firstLine(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine(256)).trimmed() : QString();
}

QString bootId()
{
    return firstLine(QStringLiteral("/proc/sys/kernel/random/boot_id"));
}

// Field 22 of /proc/<pid>/stat: when the process started, in ticks since
// boot; with the boot id it tells a process apart from a later one that got
// the same number.
QString processStart(qint64 pid)
{
    const QString line = firstLine(QStringLiteral("/proc/%1/stat").arg(pid));
    // The last ')' is searched because the process name in parentheses may itself contain spaces
    // or parentheses.
    const qsizetype nameEnd = line.lastIndexOf(QLatin1Char(')'));
    if (nameEnd < 0)
        return QString();
    // mid(nameEnd + 2) skips ") ". Field 22 is then at index 19, since index 0 is field 3.
    const QStringList fields = line.mid(nameEnd + 2).split(QLatin1Char(' '));
    // fields[0] is field 3 (state).
    return fields.size() > 19 ? fields.at(19) : QString();
}

QString userName()
{
    // Without a password entry, the numeric user id stands in for the name.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::getuid());
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString oneLine(QString text)
{
    // Line breaks are replaced so that a value cannot start a key line of its own; values are also
    // capped at 200 characters.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.left(200);
}

TLockHolder parse(const QByteArray& content)
{
    TLockHolder h;
    const QList<QByteArray> lines = content.split('\n');
    // Content without the header line gives an unreadable holder.
    if (lines.isEmpty() || lines.first().trimmed() != kFirstLine)
        return h;
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        // Lines without '=' or with an empty key, the header among them, are skipped.
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "Rechner")
            h.computer = value;
        else if (key == "Benutzer")
            h.user = value;
        else if (key == "Programm")
            h.program = value;
        else if (key == "Zeit")
            h.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == "PID")
            h.pid = value.toLongLong();
        else if (key == "Boot")
            h.bootId = value;
        else if (key == "Start")
            h.processStart = value;
        else if (key == "Kennung")
            h.token = value;
    }
    // Only the computer name and the token are required for the content to count as readable.
    h.readable = !h.computer.isEmpty() && !h.token.isEmpty();
    return h;
}

} // namespace

TDatabaseLock::TDatabaseLock(const QString& dbFile, const QString& program)
    : FPath(DatabaseLockFile(dbFile)), FProgram(program)
{
}

TDatabaseLock::~TDatabaseLock()
{
    Release();
}

TLockResult TDatabaseLock::Take()
{
    // A second Take on a lock already held changes nothing.
    if (FHeld)
        return TLockResult::Taken;
    // The token is two 64-bit random numbers in hex; Release uses it to recognise its own file.
    FToken = QString::number(QRandomGenerator::system()->generate64(), 16)
        + QString::number(QRandomGenerator::system()->generate64(), 16);
    const qint64 pid = ::getpid();
    const QByteArray content = kFirstLine + '\n'
        + QStringLiteral("Rechner=%1\nBenutzer=%2\nProgramm=%3\nZeit=%4\nPID=%5\nBoot=%6\nStart=%7\nKennung=%8\n")
              .arg(oneLine(computerName()), oneLine(userName()), oneLine(FProgram),
                   Clock::Now().toString(Qt::ISODate), QString::number(pid), bootId(), processStart(pid), FToken)
              .toUtf8();
    // The name is made only if nobody holds it (O_EXCL), content and all.
    const int fd = ::open(native(FPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // An existing file leads to Examine; any other error is kept in FError and gives Failed.
        if (errno != EEXIST) {
            FError = errno;
            return TLockResult::Failed;
        }
        return Examine();
    }
    qsizetype done = 0;
    // Writes interrupted by a signal are repeated, and partial writes continue from where they
    // stopped.
    while (done < content.size()) {
        const ssize_t w = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += w;
    }
    const bool ok = done == content.size() && ::fsync(fd) == 0;
    // A short write can leave errno at 0, in which case EIO is recorded.
    FError = ok ? 0 : (errno ? errno : EIO);
    ::close(fd);
    if (!ok) {
        ::unlink(native(FPath).constData());
        return TLockResult::Failed;
    }
    FHeld = true;
    // The holder is parsed from this process's own content, so FHolder describes this lock.
    FHolder = parse(content);
    FHolderGone = false;
    return TLockResult::Taken;
}

TLockResult TDatabaseLock::Examine()
{
    // A holder may be between making the file and writing its lines.
    FSeen = readSmall(FPath);
    // A holder between creating the file and writing it gets up to five retries 100 ms apart,
    // about half a second in all.
    for (int i = 0; i < 5 && !parse(FSeen).readable; ++i) {
        QThread::msleep(100);
        FSeen = readSmall(FPath);
    }
    FHolder = parse(FSeen);
    FHolderGone = false;
    // An unreadable file or another computer cannot be checked from here, so the result is
    // LeftBehind with FHolderGone false.
    if (!FHolder.readable || FHolder.computer != computerName())
        return TLockResult::LeftBehind;
    // On this computer: the process runs (the same one, not a later one with
    // its number) or it is gone.
    const bool sameBoot = !FHolder.bootId.isEmpty() && FHolder.bootId == bootId();
    // kill with signal 0 only probes: EPERM means the process exists under another user. A
    // recorded process start that differs reveals a later process that reused the pid; an empty
    // recorded start skips that test.
    const bool running = sameBoot && FHolder.pid > 0
        && (::kill(pid_t(FHolder.pid), 0) == 0 || errno == EPERM)
        && (FHolder.processStart.isEmpty() || processStart(FHolder.pid) == FHolder.processStart);
    if (running)
        return TLockResult::InUse;
    // FHolderGone marks that the holder is known to be gone, which LockTakeOverQuestion reports.
    FHolderGone = true;
    return TLockResult::LeftBehind;
}

TLockResult TDatabaseLock::TakeOver()
{
    if (FHeld)
        return TLockResult::Taken;
    // Moved aside first: of two processes taking over at once, only one
    // can move the file.
    const QString aside = FPath + QStringLiteral(".alt-")
        + QString::number(QRandomGenerator::system()->generate64(), 16);
    // The rename is a single step, so only one of two concurrent takers moves the file. ENOENT
    // means the file is already gone, and a plain Take follows.
    if (::rename(native(FPath).constData(), native(aside).constData()) != 0) {
        if (errno != ENOENT) {
            FError = errno;
            return TLockResult::Failed;
        }
        return Take();
    }
    const QByteArray moved = readSmall(aside);
    // Content that differs from what Examine saw belongs to a newer holder.
    if (moved != FSeen) {
        // Someone took the lock meanwhile: theirs goes back in place.
        if (::link(native(aside).constData(), native(FPath).constData()) == 0)
            ::unlink(native(aside).constData());
        else
            ::rename(native(aside).constData(), native(FPath).constData());
        // The returned file is judged afresh, so the caller sees the newer holder.
        return Examine();
    }
    ::unlink(native(aside).constData());
    return Take();
}

void TDatabaseLock::Release()
{
    if (!FHeld)
        return;
    // FHeld is cleared first, so a second Release and the destructor do nothing.
    FHeld = false;
    // Taken over by someone else meanwhile: that lock is theirs.
    if (parse(readSmall(FPath)).token == FToken)
        ::unlink(native(FPath).constData());
}

QString LockHolderText(const TLockHolder& holder)
{
    // An unreadable file names no holder.
    if (!holder.readable)
        return QStringLiteral("unbekannt (die Sperrdatei ist unvollständig)");
    QString text = QStringLiteral("Rechner \"%1\", Benutzer \"%2\"").arg(holder.computer, holder.user);
    if (!holder.program.isEmpty())
        text += QStringLiteral(", Programm \"%1\"").arg(holder.program);
    if (holder.since.isValid())
        text += QStringLiteral(", seit %1 Uhr").arg(holder.since.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    return text;
}

QString LockInUseMessage(const TLockHolder& holder)
{
    return QStringLiteral("Die Datenbank wird gerade verwendet:\n%1\n\nBitte beenden Sie das Programm dort und "
                          "versuchen Sie es erneut.")
        .arg(LockHolderText(holder));
}

QString LockTakeOverQuestion(const TLockHolder& holder, bool gone)
{
    // gone comes from Examine: true only when the holder is known to have ended on this computer.
    const QString why = gone ? QStringLiteral("Das Programm wurde dort nicht regulär beendet.")
                             : QStringLiteral("Ob das Programm dort noch läuft, kann von hier aus nicht geprüft "
                                              "werden.");
    return QStringLiteral("Die Datenbank ist gesperrt:\n%1\n\n%2 Übernehmen Sie die Sperre nur, wenn die Datenbank "
                          "dort sicher nicht mehr geöffnet ist, sonst gehen Buchungen verloren.")
        .arg(LockHolderText(holder), why);
}

QString LockFailedMessage(const QString& path, int err)
{
    // FileErrorMessage adds the reason for err to the message about the lock path.
    return FileErrorMessage(QStringLiteral("Die Sperrdatei \"%1\" konnte nicht angelegt werden.").arg(path), err);
}

} // namespace zb
