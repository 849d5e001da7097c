/*
 * Carries out the file work on the documents folder with QFile, QDir and std::filesystem.
 * CopyFolder walks the tree through copyTree, which copies each file with ReplaceWithCopy. So
 * every file lands through a single rename of a finished copy. IsSameFile uses
 * std::filesystem::equivalent, so a link or another spelling of the same file is caught before a
 * copy could overwrite its own source. The delete helpers and IsValidEntryName work on their own.
 */
#include "core/documents/DateiHelfer.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>


namespace zb {

namespace {

QString withoutTrailingSlash(QString path)
{
    // The size check keeps a lone "/" instead of cutting it to nothing. Example: "a/b//" becomes
    // "a/b".
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

std::filesystem::path fsPath(const QString& path)
{
    // The path is handed over as UTF-16, so non-ASCII names reach std::filesystem as they are.
    return std::filesystem::path(path.toStdU16String());
}

// Copies the bytes of source into the open file out; false on any error.
bool copyBytes(const QString& source, QFile& out)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
    // The flush makes buffered write errors show up here, before the temporary file is renamed.
    return out.flush();
}

// Copies one file with its permissions and modification time.
bool copyOneFile(const QString& source, const QString& target)
{
    const TReplaceResult r = ReplaceWithCopy(source, target);
    // In a tree copy, a file that already is its target counts as done.
    return r == TReplaceResult::Copied || r == TReplaceResult::SameFile;
}

bool copyTree(const QString& source, const QString& target)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) {
        const QString to = target + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            // isDir follows links, so linked folders are skipped here to keep the walk inside
            // source. A link to a file passes isFile and is copied as the file's content.
            if (e.isSymLink())
                continue;
            // The recursion comes before "&& ok", so one failure does not stop the copying of the
            // remaining entries.
            ok = copyTree(e.absoluteFilePath(), to) && ok;
        } else if (e.isFile()) {
            ok = copyOneFile(e.absoluteFilePath(), to) && ok;
        }
    }
    return ok;
}

} // namespace

bool DeleteFolder(const QString& path)
{
    const QString p = withoutTrailingSlash(path);
    if (p.isEmpty())
        return false;
    const QFileInfo info(p);
    // This is checked before isDir, which follows links; otherwise removeRecursively would empty
    // the folder the link points to.
    if (info.isSymLink())
        return QFile::remove(p);
    if (!info.isDir())
        return false;
    QDir dir(p);
    // Existence is checked again so the call is only reported as done when the folder is really
    // gone.
    return dir.removeRecursively() && !QFileInfo::exists(p);
}

bool DeleteFile(const QString& path)
{
    const QFileInfo info(path);
    // isSymLink also catches links whose target is missing, which isFile does not.
    if (!info.isSymLink() && !info.isFile())
        return false;
    return QFile::remove(path);
}

bool CopyFolder(const QString& source, const QString& target)
{
    const QString from = withoutTrailingSlash(source);
    const QString to = withoutTrailingSlash(target);
    const QFileInfo src(from);
    if (from.isEmpty() || to.isEmpty() || !src.isDir())
        return false;
    // Canonical paths catch a target inside source reached through links or relative spellings. A
    // target that does not exist yet has no canonical path, so its absolute path is used.
    const QString fromAbs = src.canonicalFilePath();
    QString toAbs = QFileInfo(to).absoluteFilePath();
    if (QFileInfo::exists(to))
        toAbs = QFileInfo(to).canonicalFilePath();
    // The "/" keeps "/d/ab" apart from "/d/a": copying "/d/a" into "/d/ab" is allowed, but into
    // "/d/a/b" it is refused.
    if (toAbs == fromAbs || toAbs.startsWith(fromAbs + QLatin1Char('/')))
        return false;
    return copyTree(from, to);
}

bool IsSameFile(const QString& a, const QString& b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(fsPath(a), fsPath(b), ec);
    // When either file is missing, equivalent sets ec, and the result is false.
    return !ec && same;
}

TReplaceResult ReplaceWithCopy(const QString& source, const QString& target)
{
    const QFileInfo src(source);
    if (!src.isFile())
        return TReplaceResult::CopyFailed;
    if (QFileInfo::exists(target) && IsSameFile(source, target))
        return TReplaceResult::SameFile;
    const QFileInfo dst(target);
    // A folder at the target is reported as RemoveFailed and left untouched.
    if (dst.isDir())
        return TReplaceResult::RemoveFailed;

    // The copy is written beside the target under a hidden name, so it is
    // on the same file system and the final move cannot be half done.
    QTemporaryFile temp(dst.absolutePath() + QStringLiteral("/.") + dst.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open() || !copyBytes(source, temp))
        return TReplaceResult::CopyFailed;
    // Permissions and modification time are set on the copy before the rename, so they arrive with
    // it. Their results are not checked.
    temp.setPermissions(src.permissions());
    temp.setFileTime(src.lastModified(), QFileDevice::FileModificationTime);
    temp.close();

    // exists() is false for a link whose target is missing, so isSymLink is also checked. The
    // result decides which failure a refused rename reports.
    const bool existed = dst.exists() || dst.isSymLink();
    std::error_code ec;
    std::filesystem::rename(fsPath(temp.fileName()), fsPath(dst.absoluteFilePath()), ec);
    if (ec)
        return existed ? TReplaceResult::RemoveFailed : TReplaceResult::CopyFailed;
    // Auto-removal is turned off only after a successful rename. On every earlier return, the
    // QTemporaryFile deletes the partial copy.
    temp.setAutoRemove(false);
    return TReplaceResult::Copied;
}

bool EntryExistsIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact name is checked first, including a link whose target is missing. Only then is the
    // folder listed for a match that ignores case.
    if (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink())
        return true;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsValidEntryName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.size() > 255 || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return false;
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    // Only the part before the first dot counts, trimmed and upper-cased: "con.txt" and "nul .x"
    // are both refused.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList reserved {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL")};
    if (reserved.contains(stem))
        return false;
    // Only digits 1 to 9 are reserved: "COM0" is allowed, while "COM1" and "LPT9.log" are refused.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9'))
        return false;
    return true;
}

} // namespace zb
