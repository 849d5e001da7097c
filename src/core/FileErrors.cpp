/*
 * Turns errno values into German reasons and error objects, and reads and writes whole files
 * through POSIX calls, so a failure yields a real errno value and not only a text. Reading opens
 * the file, checks it with fstat and reads up to a limit. Writing goes through a temporary file in
 * the target's folder that is synced and then renamed over the target. PathProblem and ErrnoFor
 * work out an errno value from the path when a QFileDevice keeps only its own error kind.
 */
#include "core/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

namespace {

// The path in the file system's encoding, as the POSIX calls need it.
QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Writes until every byte is out and retries after a signal interruption; a write of zero bytes
// gives EIO, so the loop cannot spin forever.
int writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return w < 0 ? errno : EIO;
        done += w;
    }
    return 0;
}

} // namespace

QString FileErrorReason(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("Die Datei oder der Ordner ist nicht vorhanden.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung für diesen Zugriff.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll.");
    case EISDIR:
        return QStringLiteral("Dies ist ein Ordner, keine Datei.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang.");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß.");
    case EINVAL:
        return QStringLiteral("Dies ist keine gewöhnliche Datei.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei wird gerade von einem anderen Programm verwendet.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele Verknüpfungen.");
    default:
        return QStringLiteral("Beim Zugriff auf den Datenträger ist ein Fehler aufgetreten.");
    }
}

QString SystemDetail(int err)
{
    return QStringLiteral("Systemmeldung: ") + QString::fromLocal8Bit(std::strerror(err));
}

QString FileErrorMessage(const QString& sentence, int err)
{
    return sentence + QLatin1Char(' ') + FileErrorReason(err) + QLatin1Char('\n') + SystemDetail(err);
}

EStoreError FileError(const QString& sentence, int err)
{
    return EStoreError(TStoreFault::FileError, sentence + QLatin1Char(' ') + FileErrorReason(err), SystemDetail(err));
}

QString FileNotReadText(const QString& path)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(path);
}

QString FileNotWrittenText(const QString& path)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(path);
}

QByteArray ReadWholeFileOrThrow(const QString& path, qint64 maxBytes)
{
    QByteArray bytes;
    if (const int err = ReadWholeFile(path, maxBytes, bytes); err != 0)
        throw FileError(FileNotReadText(path), err);
    return bytes;
}

void WriteWholeFileOrThrow(const QString& path, const QByteArray& bytes)
{
    if (const int err = WriteWholeFile(path, bytes); err != 0)
        throw FileError(FileNotWrittenText(path), err);
}

int PathProblem(const QString& path, bool writing)
{
    const QFileInfo info(path);
    if (info.isDir())
        return EISDIR;
    if (!writing) {
        if (!info.exists())
            return ENOENT;
        return info.isReadable() ? 0 : EACCES;
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return ENOENT;
    if (!folder.isDir())
        return ENOTDIR;
    // An existing file must itself be writable; a new one needs a writable folder to be created
    // in.
    if (info.exists() ? !info.isWritable() : !folder.isWritable())
        return EACCES;
    return 0;
}

int ErrnoFor(const QFileDevice& file, bool writing)
{
    // ResourceError is taken as a full disk (ENOSPC); any other error is explained from the path,
    // else EIO.
    if (file.error() == QFileDevice::ResourceError)
        return ENOSPC;
    if (const int err = PathProblem(file.fileName(), writing); err != 0)
        return err;
    return EIO;
}

int ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& out)
{
    out.clear();
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; fstat below then rejects the
    // pipe as not a regular file.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (st.st_size > maxBytes)
        err = EFBIG;
    if (err == 0) {
        out.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                err = errno;
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        // A file that shrank after fstat ends the loop early at end of file, and the buffer is cut
        // to the bytes actually read.
        out.truncate(done);
        // Grown since: read no more than the limit allows.
        char extra = 0;
        if (err == 0 && ::read(fd, &extra, 1) > 0)
            err = EFBIG;
    }
    ::close(fd);
    // On any failure out is left empty, not partly filled.
    if (err != 0)
        out.clear();
    return err;
}

int WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QString target = path;
    const QFileInfo given(path);
    // A link is replaced by the file it names, so the temporary file and the rename happen beside
    // that file and the link itself stays; a dangling link has no canonical path, so its target
    // text is used.
    if (given.isSymLink()) {
        const QString resolved = given.canonicalFilePath();
        target = resolved.isEmpty() ? given.symLinkTarget() : resolved;
    }
    struct stat st {};
    const bool existing = ::stat(native(target).constData(), &st) == 0;
    if (existing && S_ISDIR(st.st_mode))
        return EISDIR;
    if (existing && !S_ISREG(st.st_mode)) {
        // A device or pipe: written as it is.
        const int fd = ::open(native(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return errno;
        int err = writeAll(fd, bytes);
        if (::close(fd) != 0 && err == 0)
            err = errno;
        return err;
    }
    const QFileInfo info(target);
    // The temporary file sits in the target's folder so the rename stays within one file system;
    // its name is hidden with a dot and cut to 40 characters, e.g. "/d/.a.csv.XXXXXX" for
    // "/d/a.csv".
    QByteArray tmpl = native(info.absolutePath() + QStringLiteral("/.") + info.fileName().left(40)
                             + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return errno == EEXIST ? EIO : errno;
    mode_t mode = 0;
    // mkostemp creates the file with mode 0600, so the old file's permission bits are copied, or a
    // new file gets the usual bits.
    if (existing) {
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put back at once; with
        // umask 022 a new file gets 0644, as a plain create would.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (err == 0)
        err = writeAll(fd, bytes);
    // The data reaches the disk before the rename, so the target is never replaced by an
    // incomplete file.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tmpl.constData(), native(target).constData()) != 0)
        err = errno;
    // After any failure the temporary file is removed and the old file stays as it was.
    if (err != 0)
        ::unlink(tmpl.constData());
    return err;
}

} // namespace zb
