#include "core/backup/Sicherung.h"

#include "core/store/DBCrypt.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>


namespace zb {

namespace {

const QString kUrsachen = QStringLiteral("\n\nMögliche Ursachen:\n- Kein Datenträger vorhanden\n"
                                         "- Datenträger ist schreibgeschützt\n- Es fehlen die nötigen Zugriffsrechte");
const QString kIdentisch = QStringLiteral("Backup- und Datenverzeichnis dürfen nicht identisch sein!");
const QString kKeineDb = QStringLiteral(
    "Die gesicherte Datei ist keine Datenbank dieses Programms oder sie ist beschädigt. Es wurde nichts verändert.");
const QString kTempSuffix = QStringLiteral(".sicherung-tmp");

std::function<bool(const char*)>& StageHook()
{
    static std::function<bool(const char*)> hook;
    return hook;
}

bool stage(const char* name)
{
    return !StageHook() || StageHook()(name);
}

QString noSlash(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool syncDir(const QString& dir)
{
    const int fd = ::open(native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncFile(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies src to dst (created 0600 or truncated), synced.
bool copySynced(const QString& src, const QString& dst)
{
    const int in = ::open(native(src).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(native(dst).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::unique_ptr<char[]> buf(new char[1 << 20]);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf.get(), 1 << 20);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(out, buf.get() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    if (ok && ::fsync(out) != 0)
        ok = false;
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    return ok;
}

// Renames tmp over target and syncs the folder.
bool renameOver(const QString& tmp, const QString& target)
{
    if (!stage("db-rename"))
        return false;
    if (::rename(native(tmp).constData(), native(target).constData()) != 0)
        return false;
    syncDir(QFileInfo(target).absolutePath());
    return true;
}

// A consistent copy of the database at src into dst (a new file), through
// SQLite's backup API from a connection of its own.
bool sqliteCopy(const QString& src, const QString& dst)
{
    QFile::remove(dst);
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = sqlite3_open_v2(src.toUtf8().constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_open_v2(dst.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(from, 5000);
        sqlite3_exec(to, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        ok = b != nullptr;
        if (b) {
            int rc;
            do {
                rc = sqlite3_backup_step(b, 1024);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            ok = rc == SQLITE_DONE;
            if (sqlite3_backup_finish(b) != SQLITE_OK)
                ok = false;
        }
    }
    sqlite3_close(from);
    if (sqlite3_close(to) != SQLITE_OK)
        ok = false;
    if (ok)
        ok = ::chmod(native(dst).constData(), 0600) == 0 && syncFile(dst);
    if (!ok)
        QFile::remove(dst);
    return ok;
}

// True when the file is a plain database of this program in good order.
bool istProgrammDatenbank(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    auto scalar = [&](const char* sql) {
        QString value;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return value;
    };
    if (ok)
        ok = scalar("PRAGMA quick_check") == QLatin1String("ok")
            && scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                      "lower(name) IN ('tab_buecher','tab_buchungen')")
                == QLatin1String("2");
    sqlite3_close(db);
    return ok;
}

QString privateRuntimeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && ::stat(native(runtime).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
        return noSlash(runtime);
    return QString();
}

std::unique_ptr<QTemporaryDir> scratchDir(const QString& fallback)
{
    return PrivaterArbeitsordner(fallback);
}

bool isHidden(const QFileInfo& info)
{
    return info.fileName().startsWith(QLatin1Char('.'));
}

// Copies one file through a temporary name beside the target and gives it
// the source's modification time.
bool copyDocument(const QString& src, const QString& dst)
{
    const QString tmp = dst + kTempSuffix;
    if (!stage("doc-copy") || !copySynced(src, tmp)) {
        QFile::remove(tmp);
        return false;
    }
    QFile f(tmp);
    if (!f.open(QIODevice::ReadWrite)
        || !f.setFileTime(QFileInfo(src).lastModified(), QFileDevice::FileModificationTime)) {
        f.close();
        QFile::remove(tmp);
        return false;
    }
    f.close();
    if (::rename(native(tmp).constData(), native(dst).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

// Mirrors the files below src into dst; with `always` every file is copied.
// Counts copies and failures; false when a folder could not be made.
bool mirrorTree(const QString& src, const QString& dst, bool always, int& copied, int& failed)
{
    if (!QDir().mkpath(dst))
        return false;
    const QDir dir(src);
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& d : dirs) {
        if (isHidden(d) || d.isSymLink())
            continue;
        if (!mirrorTree(d.filePath(), dst + QLatin1Char('/') + d.fileName(), always, copied, failed))
            return false;
    }
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        if (isHidden(f))
            continue;
        const QString target = dst + QLatin1Char('/') + f.fileName();
        const QFileInfo t(target);
        if (!always && t.exists() && t.lastModified() == f.lastModified())
            continue;
        if (copyDocument(f.filePath(), target))
            ++copied;
        else
            ++failed;
    }
    return true;
}

TSicherungsErgebnis fehler(const QString& text, bool hinweis = false)
{
    TSicherungsErgebnis r;
    r.meldung = text;
    r.nurHinweis = hinweis;
    return r;
}

// Writes the backup's database file: complete in a temporary file first.
bool sichereDatenbank(const TDatenOrte& orte, const QString& backupDir, const QString& password, QString& meldung)
{
    const QString target = backupDir + QLatin1Char('/') + QLatin1String(kSicherungsDatei);
    const QString tmp = target + kTempSuffix;
    QFile::remove(tmp);
    const QString copyFailed = QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!") + kUrsachen;
    const QString state = DBEncryptionState(orte.dbFile);
    if (state.isEmpty()) {
        meldung = copyFailed;
        return false;
    }
    if (state != QLatin1String(kDBStateUnencrypted)) {
        // Encrypted at rest: the file goes into the backup as it is.
        if (!copySynced(orte.dbFile, tmp) || DBEncryptionState(tmp) != state || !stage("db-temp")) {
            QFile::remove(tmp);
            meldung = copyFailed;
            return false;
        }
    } else if (password.trimmed().isEmpty()) {
        if (!sqliteCopy(orte.dbFile, tmp) || !stage("db-temp")) {
            QFile::remove(tmp);
            meldung = copyFailed;
            return false;
        }
    } else {
        // The plain copy stays in the private scratch folder; only the
        // encrypted one reaches the backup folder.
        const auto scratch = scratchDir(orte.dataDir);
        const QString plain = scratch ? scratch->filePath(QStringLiteral("Konvix.dbs")) : QString();
        if (!scratch || !sqliteCopy(orte.dbFile, plain)) {
            meldung = copyFailed;
            return false;
        }
        const bool enc = DBEncryptCopy(plain, tmp, password.trimmed());
        QFile::remove(plain);
        if (!enc || DBEncryptionState(tmp) != QLatin1String(kDBStateEncrypted)) {
            QFile::remove(tmp);
            meldung = QStringLiteral("Fehler beim Verschlüsseln der Datenbank!");
            return false;
        }
        if (!stage("db-temp")) {
            QFile::remove(tmp);
            meldung = copyFailed;
            return false;
        }
    }
    if (!renameOver(tmp, target)) {
        QFile::remove(tmp);
        meldung = QStringLiteral("Die alte Sicherungsdatei konnte nicht entfernt werden!");
        return false;
    }
    return true;
}

QString asideName(const QString& root, const char* what)
{
    return noSlash(root) + QLatin1Char('.') + QLatin1String(what);
}

// Puts the complete copy `fresh` in the place of the documents root; the
// old tree is removed afterwards. Atomic where the system can exchange two
// folders; otherwise the old tree is moved aside first and moved back on
// failure.
bool swapDocuments(const QString& fresh, const QString& root)
{
    if (!stage("docs-swap"))
        return false;
    const QString live = noSlash(root);
    if (!QFileInfo::exists(live)) {
        if (::rename(native(fresh).constData(), native(live).constData()) != 0)
            return false;
        syncDir(QFileInfo(live).absolutePath());
        return true;
    }
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, native(fresh).constData(), AT_FDCWD, native(live).constData(), RENAME_EXCHANGE) == 0) {
        syncDir(QFileInfo(live).absolutePath());
        QDir(fresh).removeRecursively();   // now the old tree
        return true;
    }
#endif
    const QString old = asideName(root, "alt");
    QDir(old).removeRecursively();
    if (::rename(native(live).constData(), native(old).constData()) != 0)
        return false;
    if (::rename(native(fresh).constData(), native(live).constData()) != 0) {
        ::rename(native(old).constData(), native(live).constData());
        return false;
    }
    syncDir(QFileInfo(live).absolutePath());
    QDir(old).removeRecursively();
    return true;
}

} // namespace

std::unique_ptr<QTemporaryDir> PrivaterArbeitsordner(const QString& fallback)
{
    QString base = privateRuntimeDir();
    if (base.isEmpty())
        base = noSlash(fallback);
    auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zahlbord-XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    return dir;
}

int VerwaisteArbeitsordnerEntfernen(const QString& fallback)
{
    int removed = 0;
    for (const QString& base : {privateRuntimeDir(), noSlash(fallback)}) {
        if (base.isEmpty())
            continue;
        const QFileInfoList left =
            QDir(base).entryInfoList({QStringLiteral("zahlbord-??????")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& d : left)
            if (!d.isSymLink() && QDir(d.filePath()).removeRecursively())
                ++removed;
    }
    return removed;
}

void SetSicherungStageHook(std::function<bool(const char*)> hook)
{
    StageHook() = std::move(hook);
}

bool GleichesVerzeichnis(const QString& a, const QString& b)
{
    const QString ca = noSlash(a), cb = noSlash(b);
    if (ca.compare(cb, Qt::CaseInsensitive) == 0)
        return true;
    const QString ra = QFileInfo(ca).canonicalFilePath(), rb = QFileInfo(cb).canonicalFilePath();
    return !ra.isEmpty() && ra == rb;
}

bool DokumenteNachAbbruchReparieren(const QString& documentsRoot)
{
    const QString live = noSlash(documentsRoot);
    const QString old = asideName(documentsRoot, "alt");
    if (!QFileInfo::exists(live) && QFileInfo(old).isDir())
        return ::rename(native(old).constData(), native(live).constData()) == 0;
    return false;
}

TSicherungsErgebnis DokumenteSichern(const QString& documentsRoot, const QString& backupDir)
{
    if (!QFileInfo(noSlash(documentsRoot)).isDir())
        return fehler(QStringLiteral("Das Dokumente-Verzeichnis wurde nicht gefunden!"));
    const QString target = noSlash(backupDir) + QLatin1Char('/') + QLatin1String(kSicherungsDokumente);
    if (!QDir().mkpath(target))
        return fehler(QStringLiteral("Da Backupverzeichnis für Dokumente konnte nicht angelegt werden!"));
    TSicherungsErgebnis r;
    if (!mirrorTree(noSlash(documentsRoot), target, false, r.dokumenteKopiert, r.dokumenteFehler)
        || r.dokumenteFehler > 0) {
        r.meldung = QStringLiteral("Die Dokumente konnten nicht gesichert werden!");
        return r;
    }
    r.ok = true;
    return r;
}

TSicherungsErgebnis DatenSichern(const TDatenOrte& orte, const QString& backupDirIn, const QString& password,
                                 bool dokumente)
{
    const QString backupDir = noSlash(backupDirIn);
    if (backupDir.isEmpty() || GleichesVerzeichnis(orte.dataDir, backupDir))
        return fehler(kIdentisch);
    if (!QFileInfo(backupDir).isDir() && !QDir().mkpath(backupDir))
        return fehler(QStringLiteral("Verzeichnis für die Datensicherung konnte nicht angelegt werden!") + kUrsachen);
    if (!QFileInfo(noSlash(orte.dataDir)).isDir())
        return fehler(QStringLiteral("Datenverzeichnis wurde nicht gefunden!"));
    // A backup folder inside the documents root would be mirrored into
    // itself, deeper on every pass.
    const QString docs = QFileInfo(noSlash(orte.documentsRoot)).canonicalFilePath();
    const QString target = QFileInfo(backupDir).canonicalFilePath();
    if (dokumente && !docs.isEmpty() && (target == docs || target.startsWith(docs + QLatin1Char('/'))))
        return fehler(QStringLiteral("Die Datensicherung darf nicht im Dokumente-Verzeichnis liegen!"));
    DokumenteNachAbbruchReparieren(orte.documentsRoot);

    if (QFileInfo::exists(orte.dbFile)) {
        QString meldung;
        if (!sichereDatenbank(orte, backupDir, password, meldung))
            return fehler(meldung);
    }
    TSicherungsErgebnis r;
    if (dokumente) {
        r = DokumenteSichern(orte.documentsRoot, backupDir);
        if (!r.ok)
            return r;
    }
    r.ok = true;
    return r;
}

TSicherungsErgebnis DatenWiederherstellen(const TDatenOrte& orte, const QString& backupDirIn, const QString& password,
                                          bool dokumente, const TWiederherstellenHilfen& hilfen,
                                          bool* storeGeschlossen)
{
    if (storeGeschlossen)
        *storeGeschlossen = false;
    const QString backupDir = noSlash(backupDirIn);
    if (backupDir.isEmpty() || GleichesVerzeichnis(orte.dataDir, backupDir))
        return fehler(kIdentisch);
    const QString source = backupDir + QLatin1Char('/') + QLatin1String(kSicherungsDatei);
    if (!QFileInfo(source).isFile())
        return fehler(QStringLiteral("Es wurden keine gesicherten Daten gefunden!"));
    const QString docsSource = backupDir + QLatin1Char('/') + QLatin1String(kSicherungsDokumente);
    if (dokumente && !QFileInfo(docsSource).isDir())
        return fehler(QStringLiteral("Es wurden keine gesicherten Dokumente gefunden."), true);
    DokumenteNachAbbruchReparieren(orte.documentsRoot);

    // 1. The database copy, complete beside the live file.
    const QString tmpDb = orte.dbFile + kTempSuffix;
    QFile::remove(tmpDb);
    const QString restoreFailed = QStringLiteral("Fehler beim Wiederherstellen der Daten!") + kUrsachen;
    if (!copySynced(source, tmpDb)) {
        QFile::remove(tmpDb);
        return fehler(restoreFailed);
    }
    auto dropTemps = [&](const QString& docsTmp) {
        QFile::remove(tmpDb);
        if (!docsTmp.isEmpty())
            QDir(docsTmp).removeRecursively();
    };

    // 2. It must be a database of this program; an encrypted one is checked
    //    on a decrypted copy in the private scratch folder.
    const QString state = DBEncryptionState(tmpDb);
    bool valid = false;
    if (state == QLatin1String(kDBStateUnencrypted)) {
        valid = istProgrammDatenbank(tmpDb);
    } else if (!state.isEmpty()) {
        const auto scratch = scratchDir(orte.dataDir);
        if (!scratch) {
            dropTemps(QString());
            return fehler(restoreFailed);
        }
        const QString plain = scratch->filePath(QStringLiteral("pruefung.dbs"));
        QString pw = password.trimmed();
        for (;;) {
            TDBDecryptResult res = TDBDecryptResult::WrongPassword;
            if (!pw.isEmpty()) {
                QFile::remove(plain);
                if (!copySynced(tmpDb, plain)) {
                    dropTemps(QString());
                    return fehler(restoreFailed);
                }
                res = DBDecryptEx(plain, pw);
            }
            if (res == TDBDecryptResult::Ok) {
                valid = istProgrammDatenbank(plain);
                break;
            }
            QFile::remove(plain);
            pw = hilfen.askPassword ? hilfen.askPassword().trimmed() : QString();
            if (pw.isEmpty()) {
                dropTemps(QString());
                return fehler(QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
            }
        }
        QFile::remove(plain);
    }
    if (!valid) {
        dropTemps(QString());
        return fehler(kKeineDb);
    }
    if (!stage("db-temp")) {
        dropTemps(QString());
        return fehler(restoreFailed);
    }

    // 3. The documents copy, complete beside the live root.
    QString docsTmp;
    if (dokumente) {
        docsTmp = asideName(orte.documentsRoot, "neu");
        QDir(docsTmp).removeRecursively();
        int copied = 0, failed = 0;
        if (!mirrorTree(docsSource, docsTmp, true, copied, failed) || failed > 0 || !stage("docs-temp")) {
            dropTemps(docsTmp);
            return fehler(QStringLiteral("Die Dokumente konnten nicht wieder hergestellt werden!"));
        }
    }

    // 4. Only now the store lets go of the live file.
    if (hilfen.closeStore && !hilfen.closeStore()) {
        dropTemps(docsTmp);
        return fehler(QStringLiteral("Datenbankverbindung konnte nicht beendet werden!"));
    }
    if (storeGeschlossen)
        *storeGeschlossen = true;

    // 5. The swaps: each leaves either the old or the new state complete.
    if (!renameOver(tmpDb, orte.dbFile)) {
        dropTemps(docsTmp);
        return fehler(restoreFailed);
    }
    if (dokumente && !swapDocuments(docsTmp, orte.documentsRoot)) {
        QDir(docsTmp).removeRecursively();
        return fehler(QStringLiteral("Die Dokumente konnten nicht wieder hergestellt werden!"));
    }
    TSicherungsErgebnis r;
    r.ok = true;
    return r;
}

} // namespace zb
