#pragma once
// File errors in German. A failed file operation is reported with the
// reason in German for the common cases (missing file or folder, no
// permission, disk full, a folder where a file was expected); the system's
// own text follows only as a detail on a line of its own.

#include "core/store/StoreError.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace zb {

// The German reason for an errno value of a file operation, one sentence.
QString FileErrorReason(int err);
// "Systemmeldung: " and the system's text for err.
QString SystemDetail(int err);
// sentence + " " + reason + "\nSystemmeldung: ...", e.g.
// FileErrorMessage("Die Datei \"a.csv\" konnte nicht gelesen werden.", ENOENT).
QString FileErrorMessage(const QString& sentence, int err);

// The error of a failed file operation outside the store, fault FileError:
// the text is the sentence (naming the file) and the German reason, the
// detail the system's text, e.g.
// FileError("Die Datei \"a.csv\" konnte nicht gelesen werden.", ENOENT).
EStoreError FileError(const QString& sentence, int err);
// The sentences of the common cases, naming the file.
QString FileNotReadText(const QString& path);      // "Die Datei "x" konnte nicht gelesen werden."
QString FileNotWrittenText(const QString& path);   // "Die Datei "x" konnte nicht geschrieben werden."

// Reads the whole regular file at path, at most maxBytes; throws FileError
// with FileNotReadText(path) (see ReadWholeFile) when it cannot.
QByteArray ReadWholeFileOrThrow(const QString& path, qint64 maxBytes);
// Writes the file as WriteWholeFile; throws FileError with
// FileNotWrittenText(path) when it cannot.
void WriteWholeFileOrThrow(const QString& path, const QByteArray& bytes);

// What keeps a file at path from being read (writing: written, made or
// replaced), as far as the path tells: ENOENT, ENOTDIR, EISDIR, EACCES;
// 0 when nothing is in the way.
int PathProblem(const QString& path, bool writing);

// The errno value that best explains why the file operation on `file`
// failed, found from its path when the system's value is gone (QFile keeps
// only its text): a missing file or folder, a folder, missing permission,
// a full disk. EIO when nothing more can be told.
int ErrnoFor(const QFileDevice& file, bool writing);

// Reads the whole regular file at path, at most maxBytes; 0 or the errno
// value (EISDIR for a folder, EINVAL for something other than a regular
// file, EFBIG when it is larger).
int ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& out);

// Writes bytes to path: a new or regular file through a temporary file
// beside it that then takes its place (a failure leaves the old file as it
// was), anything else (a device) directly. A link is written through to the
// file it names. 0 or the errno value of the failure.
int WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace zb
