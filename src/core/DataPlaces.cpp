/*
 * Works out the data locations from the settings file and decides whether two paths name the same
 * file. DataPlacesFor and WithDataDir fill a TDataPlaces, and DataFiles lists the files that
 * belong to those places. ProtectedFileAt tests a target against that list through SameFile.
 * SameFile compares device and inode for existing files; for files not yet made it compares the
 * resolved folder and the name, ignoring letter case.
 */
#include "core/DataPlaces.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/store/DBCrypt.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace zb {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Follows symbolic links at the end of the path (at most 40 steps); the
// result may not exist.
QString followLinks(QString path)
{
    // The 40-step cap ends link cycles: with a→b→a the loop stops after 40 steps and keeps
    // whatever path it reached.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folder (resolved) and the name of a path whose file may not exist.
struct TFolderAndName {
    QString folder;
    QString name;
};

TFolderAndName folderAndName(const QString& path)
{
    const QFileInfo info(followLinks(path));
    // canonicalFilePath is empty when the folder does not exist, so the cleaned absolute path is
    // used instead.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return {folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder, info.fileName()};
}

bool sameNode(const QString& a, const QString& b)
{
    // stat follows links, so a link and its target compare equal, and so do two hard links to one
    // inode.
    struct stat sa {}, sb {};
    return ::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0;
}

} // namespace

QString SettingsFilePath()
{
    return SettingsFolderPath() + QLatin1String(kSettingsFileName);
}

QString DatabaseFileIn(const QString& dataDir)
{
    return WithSlash(dataDir) + QLatin1String(kDatabaseFileName);
}

QString DatabaseLockFile(const QString& dbFile)
{
    return dbFile + QLatin1String(kDatabaseLockSuffix);
}

TDataPlaces DataPlacesFor(bool useDefault, const QString& other)
{
    TDataPlaces p;
    p.settingsFolder = SettingsFolderPath();
    p.settingsFile = SettingsFilePath();
    p.dataDir = DataDirFor(useDefault, other);
    const QString typed = other.trimmed();
    // A share counts only when the user chose a folder other than the default and typed it
    // starting with two backslashes or two slashes.
    p.onShare = !useDefault && (typed.startsWith(QLatin1String("\\\\")) || typed.startsWith(QLatin1String("//")));
    if (p.onShare) {
        p.share = ParseSharePath(typed);
        p.shareAsTyped = ShareFolderAsTyped(typed);
        // When the share path cannot be read, dataDir stays as DataDirFor gave it.
        if (p.share.isValid())
            p.dataDir = ShareLocalPath(p.share);
    }
    p.dbFile = DatabaseFileIn(p.dataDir);
    p.documentsRoot = DocumentsRootPath();
    return p;
}

TDataPlaces ReadDataPlaces()
{
    // A temporary AppState receives the values, so reading them leaves App() unchanged.
    AppState values;
    ReadMainValues(TIniFile(SettingsFilePath()), values);
    return DataPlacesFor(values.dbPathDefault, values.dbPathOther);
}

TDataPlaces WithDataDir(TDataPlaces places, const QString& dataDir)
{
    // A relative folder is resolved against the current working directory, and the share fields
    // are cleared because the folder is now a local path.
    places.dataDir = WithSlash(QDir(dataDir).absolutePath());
    places.dbFile = DatabaseFileIn(places.dataDir);
    places.onShare = false;
    places.share = SharePath();
    places.shareAsTyped.clear();
    return places;
}

QStringList DataFiles(const TDataPlaces& places, const QStringList& more)
{
    QStringList files;
    for (const QString& db : QStringList{places.dbFile} + more) {
        // Empty entries in `more` are skipped, so no journal names are built from an empty path.
        if (db.isEmpty())
            continue;
        files << db << db + QStringLiteral("-journal") << db + QStringLiteral("-wal") << db + QStringLiteral("-shm");
        // The temporary file of an encryption or decryption in place.
        files << DBCryptTempPath(db);
    }
    // The lock file and the settings file are added once, for the main database only.
    files << DatabaseLockFile(places.dbFile) << places.settingsFile;
    return files;
}

bool SameFile(const QString& a, const QString& b)
{
    const bool ea = exists(a), eb = exists(b);
    if (ea && eb)
        return sameNode(a, b);
    // When exactly one of the two exists, they cannot be the same file.
    if (ea != eb)
        return false;
    // Neither exists yet: writing either would make the same file when
    // they name it in the same folder. Letter case is ignored, since a
    // share may not tell it apart.
    const TFolderAndName fa = folderAndName(a), fb = folderAndName(b);
    // A path with an empty file name never matches. Otherwise the folders match either as equal
    // text or as the same inode.
    return !fa.name.isEmpty() && fa.name.compare(fb.name, Qt::CaseInsensitive) == 0
        && (fa.folder == fb.folder || sameNode(fa.folder, fb.folder));
}

QString ProtectedFileAt(const QString& target, const QStringList& files)
{
    for (const QString& f : files)
        if (SameFile(target, f))
            return f;
    return QString();
}

} // namespace zb
