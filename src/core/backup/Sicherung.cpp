#include "core/backup/Sicherung.h"

#include "core/FileErrors.h"
#include "core/store/DBCrypt.h"
#include "core/store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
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

// The temporary name of a document copy: short and fixed in length, so a
// document whose own name is as long as the system allows still gets one.
QString tempBeside(const QString& target)
{
    static std::atomic<unsigned> counter {0};
    return QFileInfo(target).absolutePath() + QStringLiteral("/.zbk%1-%2.tmp")
                                                  .arg(::getpid())
                                                  .arg(counter.fetch_add(1) + 1);
}

// Copies one file through a temporary name beside the target and gives it
// the source's modification time.
bool copyDocument(const QString& src, const QString& dst)
{
    const QString tmp = tempBeside(dst);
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

struct TMirror {
    bool always = false;                  // copy every file, not only changed ones
    std::function<bool()> abgebrochen;    // asked before each file
    int copied = 0;
    QStringList failed;                   // paths relative to the source root
    bool stopped = false;
};

// Mirrors the files below src into dst, hidden ones included; links to
// folders are not followed. False when a folder could not be made or the
// work was stopped.
bool mirrorTree(const QString& src, const QString& dst, const QString& relative, TMirror& m)
{
    if (!QDir().mkpath(dst)) {
        m.failed << (relative.isEmpty() ? QStringLiteral(".") : relative);
        return false;
    }
    const QDir dir(src);
    const QFileInfoList dirs =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& d : dirs) {
        if (d.isSymLink())
            continue;
        if (!mirrorTree(d.filePath(), dst + QLatin1Char('/') + d.fileName(), relative + d.fileName() + QLatin1Char('/'),
                        m))
            return false;
    }
    static const QRegularExpression ownTemp(QStringLiteral("^\\.zbk\\d+-\\d+\\.tmp$"));
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : files) {
        if (ownTemp.match(f.fileName()).hasMatch())
            continue;   // a copy a killed run did not finish
        if (m.abgebrochen && m.abgebrochen()) {
            m.stopped = true;
            return false;
        }
        const QString target = dst + QLatin1Char('/') + f.fileName();
        const QFileInfo t(target);
        if (!m.always && t.isFile() && t.lastModified() == f.lastModified() && t.size() == f.size())
            continue;
        if (copyDocument(f.filePath(), target))
            ++m.copied;
        else
            m.failed << relative + f.fileName();
    }
    return true;
}

// The failure message of a documents copy, naming the files that failed.
QString mitDateiname(const QString& text, const TMirror& m)
{
    if (m.failed.isEmpty())
        return text;
    QString out = text + QStringLiteral("\n\nFolgende Datei konnte nicht kopiert werden:\n")
        + QDir::toNativeSeparators(m.failed.first());
    if (m.failed.size() > 1)
        out += QStringLiteral("\n(und %1 weitere)").arg(m.failed.size() - 1);
    return out;
}

// A failure of the backup or restore itself (not of a file): the text as
// it is; a notice when the user only has to choose otherwise.
EStoreError fehler(const QString& text, bool hinweis = false)
{
    return EStoreError(hinweis ? TStoreFault::Invalid : TStoreFault::Other, text);
}

// The failure of a copy from src (empty: only target is written) to the
// file target: the headline, then the file that could not be read or
// written and the reason, as far as the paths tell (EIO when they tell
// nothing).
EStoreError kopierFehler(const QString& headline, const QString& src, const QString& target)
{
    int err = src.isEmpty() ? 0 : PathProblem(src, false);
    QString sentence = FileNotReadText(QDir::toNativeSeparators(src));
    if (err == 0) {
        err = PathProblem(target, true);
        sentence = FileNotWrittenText(QDir::toNativeSeparators(target));
    }
    if (err == 0)
        err = EIO;
    return EStoreError(TStoreFault::FileError,
                       headline + QStringLiteral("\n\n") + sentence + QLatin1Char(' ') + FileErrorReason(err),
                       SystemDetail(err));
}

// The private scratch folder could not be made (its fallback place is the
// data directory): the headline, then that folder and the reason.
EStoreError arbeitsordnerFehler(const QString& headline, const QString& dataDir)
{
    int err = PathProblem(QDir(dataDir).filePath(QStringLiteral("arbeitsordner")), true);
    if (err == 0)
        err = EIO;
    return EStoreError(TStoreFault::FileError,
                       headline + QStringLiteral("\n\nIm Ordner \"%1\" konnte kein Arbeitsordner angelegt werden. ")
                                      .arg(QDir::toNativeSeparators(dataDir))
                           + FileErrorReason(err),
                       SystemDetail(err));
}

// Writes the backup's database file: complete in a temporary file first.
void sichereDatenbank(const TDatenOrte& orte, const QString& backupDir, const QString& password)
{
    const QString target = backupDir + QLatin1Char('/') + QLatin1String(kSicherungsDatei);
    const QString tmp = target + kTempSuffix;
    QFile::remove(tmp);
    const QString copyFailed = QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!");
    const QString state = DBEncryptionState(orte.dbFile);
    if (state.isEmpty())
        throw kopierFehler(copyFailed, orte.dbFile, target);
    if (state != QLatin1String(kDBStateUnencrypted)) {
        // Encrypted at rest: the file goes into the backup as it is.
        if (!copySynced(orte.dbFile, tmp) || DBEncryptionState(tmp) != state || !stage("db-temp")) {
            QFile::remove(tmp);
            throw kopierFehler(copyFailed, orte.dbFile, target);
        }
    } else if (password.trimmed().isEmpty()) {
        if (!sqliteCopy(orte.dbFile, tmp) || !stage("db-temp")) {
            QFile::remove(tmp);
            throw kopierFehler(copyFailed, orte.dbFile, target);
        }
    } else {
        // The plain copy stays in the private scratch folder; only the
        // encrypted one reaches the backup folder.
        const auto scratch = scratchDir(orte.dataDir);
        if (!scratch)
            throw arbeitsordnerFehler(copyFailed, orte.dataDir);
        const QString plain = scratch->filePath(QString::fromLatin1(kDatabaseFileName));
        if (!sqliteCopy(orte.dbFile, plain))
            throw kopierFehler(copyFailed, orte.dbFile, plain);
        const bool enc = DBEncryptCopy(plain, tmp, password.trimmed());
        QFile::remove(plain);
        if (!enc || DBEncryptionState(tmp) != QLatin1String(kDBStateEncrypted)) {
            QFile::remove(tmp);
            throw fehler(QStringLiteral("Fehler beim Verschlüsseln der Datenbank!"));
        }
        if (!stage("db-temp")) {
            QFile::remove(tmp);
            throw kopierFehler(copyFailed, orte.dbFile, target);
        }
    }
    if (!renameOver(tmp, target)) {
        QFile::remove(tmp);
        throw kopierFehler(QStringLiteral("Die alte Sicherungsdatei konnte nicht ersetzt werden!"), QString(), target);
    }
}

QString asideName(const QString& root, const char* what)
{
    return noSlash(root) + QLatin1Char('.') + QLatin1String(what);
}

bool renameNative(const QString& from, const QString& to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool existsEntry(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// The working names of a restore beside the live files, and its journal.
struct TRestoreNamen {
    QString tmpDb;     // the restored database, complete before any swap
    QString oldDb;     // the live database, kept aside until both swaps are done
    QString docsNeu;   // the restored documents tree
    QString docsAlt;   // the live documents tree, kept aside likewise
    QString docs;      // the live documents root, without a final slash
    QString journal;   // "Stand=vorbereitung" or "Stand=tausch", and whether documents take part
};

TRestoreNamen restoreNamen(const TDatenOrte& orte)
{
    return {orte.dbFile + kTempSuffix, orte.dbFile + QStringLiteral(".vorher"), asideName(orte.documentsRoot, "neu"),
            asideName(orte.documentsRoot, "alt"), noSlash(orte.documentsRoot),
            orte.dbFile + QStringLiteral(".wiederherstellung")};
}

// Writes the journal completely under another name first, then renames it.
// ohneAlteDokumente: the live documents root did not exist when the swaps
// began, so a documents root found there on a roll-back is the restored one.
bool writeJournal(const TRestoreNamen& n, const char* stand, bool dokumente, bool ohneAlteDokumente = false)
{
    const QString tmp = n.journal + QStringLiteral(".neu");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = QByteArray("Stand=") + stand + "\nDokumente=" + (dokumente ? "1" : "0") + "\n";
    if (ohneAlteDokumente)
        text += "OhneAlteDokumente=1\n";
    const bool written = f.write(text) == text.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    if (!written || !renameNative(tmp, n.journal)) {
        QFile::remove(tmp);
        return false;
    }
    syncDir(QFileInfo(n.journal).absolutePath());
    return true;
}

void dropJournal(const TRestoreNamen& n)
{
    QFile::remove(n.journal + QStringLiteral(".neu"));
    if (QFile::remove(n.journal))
        syncDir(QFileInfo(n.journal).absolutePath());
}

// Everything of a restore that did not reach its swaps goes; what was set
// aside comes back. The old state is then complete again.
// ohneAlteDokumente as in the journal: there was no live documents root, so
// a root that is there now came from the restore and goes as well.
bool rollBack(const TRestoreNamen& n, const QString& dbFile, bool ohneAlteDokumente = false)
{
    bool ok = true;
    if (existsEntry(n.oldDb))
        ok = renameNative(n.oldDb, dbFile) && ok;
    if (ohneAlteDokumente && !existsEntry(n.docsAlt) && existsEntry(n.docs)) {
        QDir(n.docsNeu).removeRecursively();
        ok = renameNative(n.docs, n.docsNeu) && ok;
    }
    if (existsEntry(n.docsAlt)) {
        if (existsEntry(n.docs)) {
            // The restored tree had already taken the place: it goes.
            QDir(n.docsNeu).removeRecursively();
            ok = renameNative(n.docs, n.docsNeu) && ok;
        }
        ok = renameNative(n.docsAlt, n.docs) && ok;
    }
    QFile::remove(n.tmpDb);
    QDir(n.docsNeu).removeRecursively();
    syncDir(QFileInfo(dbFile).absolutePath());
    if (ok)
        dropJournal(n);
    return ok;
}

// The swaps of a restore whose copies are complete: each step checks what
// is already done, so the same steps finish a restore that was killed
// half-way. The journal goes once both new states are in place; only then
// are the old ones removed.
bool rollForward(const TRestoreNamen& n, const QString& dbFile, bool dokumente)
{
    if (existsEntry(n.tmpDb)) {
        if (existsEntry(dbFile)) {
            if (!stage("db-aside"))
                return false;
            QFile::remove(n.oldDb);
            if (!renameNative(dbFile, n.oldDb))
                return false;
        }
        if (!stage("db-rename") || !renameNative(n.tmpDb, dbFile))
            return false;
        syncDir(QFileInfo(dbFile).absolutePath());
    }
    if (dokumente && existsEntry(n.docsNeu)) {
        if (!stage("docs-swap"))
            return false;
        if (existsEntry(n.docs)) {
            QDir(n.docsAlt).removeRecursively();
            if (!renameNative(n.docs, n.docsAlt))
                return false;
        }
        if (!stage("docs-rename") || !renameNative(n.docsNeu, n.docs))
            return false;
        syncDir(QFileInfo(n.docs).absolutePath());
    }
    if (!stage("commit"))
        return false;
    dropJournal(n);
    stage("cleanup");
    QFile::remove(n.oldDb);
    QDir(n.docsAlt).removeRecursively();
    return true;
}

} // namespace

std::unique_ptr<QTemporaryDir> PrivaterArbeitsordner(const QString& fallback)
{
    QString base = privateRuntimeDir();
    if (base.isEmpty())
        base = noSlash(fallback);
    auto dir = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + QLatin1String(kArbeitsordnerPrefix)
                                               + QStringLiteral("XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    // The mark first: a folder without it is never removed as ours.
    QFile mark(dir->filePath(QLatin1String(kArbeitsordnerMarke)));
    if (!mark.open(QIODevice::WriteOnly) || mark.write(kArbeitsordnerMarkeInhalt) != qint64(qstrlen(kArbeitsordnerMarkeInhalt)))
        return nullptr;
    mark.close();
    return dir;
}

bool IstArbeitsordner(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink() || !info.fileName().startsWith(QLatin1String(kArbeitsordnerPrefix))
        || info.fileName().size() != int(qstrlen(kArbeitsordnerPrefix)) + 6)
        return false;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || st.st_uid != ::getuid())
        return false;
    QFile mark(path + QLatin1Char('/') + QLatin1String(kArbeitsordnerMarke));
    const qint64 size = qint64(qstrlen(kArbeitsordnerMarkeInhalt));
    return !QFileInfo(mark.fileName()).isSymLink() && mark.open(QIODevice::ReadOnly) && mark.size() == size
        && mark.readAll() == QByteArray(kArbeitsordnerMarkeInhalt);
}

int VerwaisteArbeitsordnerEntfernen(const QString& fallback)
{
    int removed = 0;
    for (const QString& base : {privateRuntimeDir(), noSlash(fallback)}) {
        if (base.isEmpty())
            continue;
        // The pattern is matched with letter case: only our own prefix.
        QDir dir(base);
        dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::CaseSensitive);
        dir.setNameFilters({QLatin1String(kArbeitsordnerPrefix) + QStringLiteral("??????")});
        const QFileInfoList left = dir.entryInfoList();
        for (const QFileInfo& d : left)
            if (IstArbeitsordner(d.filePath()) && QDir(d.filePath()).removeRecursively())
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

TAbbruchStand WiederherstellungNachAbbruch(const TDatenOrte& orte)
{
    const TRestoreNamen n = restoreNamen(orte);
    TAbbruchStand result = TAbbruchStand::Nichts;
    if (existsEntry(n.journal) || existsEntry(n.journal + QStringLiteral(".neu"))) {
        QString stand;
        bool dokumente = false;
        bool ohneAlte = false;
        QFile f(n.journal);
        if (f.open(QIODevice::ReadOnly) && f.size() < 4096) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line.startsWith("Stand="))
                    stand = QString::fromLatin1(line.mid(6)).trimmed();
                else if (line.trimmed() == "Dokumente=1")
                    dokumente = true;
                else if (line.trimmed() == "OhneAlteDokumente=1")
                    ohneAlte = true;
            }
        }
        f.close();
        // Once the swaps had begun every copy was complete and checked:
        // the restore is finished. Before that it is taken back.
        if (stand == QLatin1String("tausch") && rollForward(n, orte.dbFile, dokumente))
            return TAbbruchStand::Abgeschlossen;
        return rollBack(n, orte.dbFile, ohneAlte) ? TAbbruchStand::Zurueckgenommen : TAbbruchStand::Fehlgeschlagen;
    }
    // Without a journal: copies of a restore that never began its swaps,
    // and what a finished one had not removed yet.
    if (existsEntry(n.tmpDb) || existsEntry(n.docsNeu))
        result = TAbbruchStand::Zurueckgenommen;
    QFile::remove(n.tmpDb);
    QDir(n.docsNeu).removeRecursively();
    if (existsEntry(n.oldDb)) {
        if (existsEntry(orte.dbFile))
            QFile::remove(n.oldDb);
        else if (!renameNative(n.oldDb, orte.dbFile))
            return TAbbruchStand::Fehlgeschlagen;
    }
    if (DokumenteNachAbbruchReparieren(orte.documentsRoot))
        result = TAbbruchStand::Zurueckgenommen;
    else
        QDir(n.docsAlt).removeRecursively();
    return result;
}

TSicherungsErgebnis DokumenteSichern(const QString& documentsRoot, const QString& backupDir)
{
    const QString docs = noSlash(documentsRoot);
    if (!QFileInfo(docs).isDir())
        throw fehler(QStringLiteral("Das Dokumente-Verzeichnis wurde nicht gefunden!"));
    const QString target = noSlash(backupDir) + QLatin1Char('/') + QLatin1String(kSicherungsDokumente);
    // The mirror must neither be the documents root itself (the backup
    // folder holds the root) nor lie inside it or around it.
    const QString docsReal = QFileInfo(docs).canonicalFilePath();
    const QString backupReal = QFileInfo(noSlash(backupDir)).canonicalFilePath();
    const QString targetReal =
        (backupReal.isEmpty() ? noSlash(QFileInfo(backupDir).absoluteFilePath()) : backupReal) + QLatin1Char('/')
        + QLatin1String(kSicherungsDokumente);
    const QString targetFolded = targetReal.toCaseFolded(), docsFolded = docsReal.toCaseFolded();
    if (GleichesVerzeichnis(target, docs) || targetFolded == docsFolded
        || targetFolded.startsWith(docsFolded + QLatin1Char('/')) || docsFolded.startsWith(targetFolded + QLatin1Char('/')))
        throw fehler(QStringLiteral("Die Dokumente können nicht in dieses Verzeichnis gesichert werden, weil es das "
                                     "Dokumente-Verzeichnis enthält. Bitte wählen Sie ein anderes Verzeichnis für "
                                     "die Datensicherung."));
    if (!QDir().mkpath(target))
        throw FileError(QStringLiteral("Das Backupverzeichnis für Dokumente \"%1\" konnte nicht angelegt werden.")
                            .arg(QDir::toNativeSeparators(target)),
                        PathProblem(target, true) != 0 ? PathProblem(target, true) : EIO);
    TSicherungsErgebnis r;
    TMirror m;
    const bool complete = mirrorTree(docs, target, QString(), m);
    r.dokumenteKopiert = m.copied;
    if (!complete || !m.failed.isEmpty())
        throw EStoreError(TStoreFault::FileError,
                          mitDateiname(QStringLiteral("Die Dokumente konnten nicht gesichert werden!"), m));
    return r;
}

TSicherungsErgebnis DatenSichern(const TDatenOrte& orte, const QString& backupDirIn, const QString& password,
                                 bool dokumente)
{
    const QString backupDir = noSlash(backupDirIn);
    if (backupDir.isEmpty() || GleichesVerzeichnis(orte.dataDir, backupDir))
        throw fehler(kIdentisch);
    if (!QFileInfo(noSlash(orte.dataDir)).isDir())
        throw fehler(QStringLiteral("Datenverzeichnis wurde nicht gefunden!"));
    // A backup folder inside the documents root would be mirrored into
    // itself, deeper on every pass.
    const QString docs = QFileInfo(noSlash(orte.documentsRoot)).canonicalFilePath();
    if (dokumente && !docs.isEmpty()) {
        QString probe = QFileInfo(backupDir).absoluteFilePath();
        while (!probe.isEmpty() && !QFileInfo::exists(probe) && probe != QFileInfo(probe).path())
            probe = QFileInfo(probe).path();
        const QString target = QFileInfo(probe).canonicalFilePath();
        if (target == docs || target.startsWith(docs + QLatin1Char('/')))
            throw fehler(QStringLiteral("Die Datensicherung darf nicht im Dokumente-Verzeichnis liegen!"));
        const QString mirror = noSlash(backupDir) + QLatin1Char('/') + QLatin1String(kSicherungsDokumente);
        if (GleichesVerzeichnis(mirror, orte.documentsRoot))
            return DokumenteSichern(orte.documentsRoot, backupDir);   // refused there, before anything is written
    }
    if (!QFileInfo(backupDir).isDir() && !QDir().mkpath(backupDir)) {
        const int err = PathProblem(backupDir, true);
        throw FileError(QStringLiteral("Das Verzeichnis \"%1\" für die Datensicherung konnte nicht angelegt werden.")
                            .arg(QDir::toNativeSeparators(backupDir)),
                        err != 0 ? err : EIO);
    }
    DokumenteNachAbbruchReparieren(orte.documentsRoot);

    if (QFileInfo::exists(orte.dbFile))
        sichereDatenbank(orte, backupDir, password);
    TSicherungsErgebnis r;
    if (dokumente)
        r = DokumenteSichern(orte.documentsRoot, backupDir);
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
        throw fehler(kIdentisch);
    const QString source = backupDir + QLatin1Char('/') + QLatin1String(kSicherungsDatei);
    if (!QFileInfo(source).isFile())
        throw fehler(QStringLiteral("Es wurden keine gesicherten Daten gefunden!"));
    const QString docsSource = backupDir + QLatin1Char('/') + QLatin1String(kSicherungsDokumente);
    if (dokumente && !QFileInfo(docsSource).isDir())
        throw fehler(QStringLiteral("Es wurden keine gesicherten Dokumente gefunden."), true);
    const QString restoreHead = QStringLiteral("Fehler beim Wiederherstellen der Daten!");
    const QString restoreFailed = restoreHead + kUrsachen;
    const QString docsFailed = QStringLiteral("Die Dokumente konnten nicht wieder hergestellt werden!");
    const EStoreError stopped =
        fehler(QStringLiteral("Die Wiederherstellung wurde abgebrochen. Es wurde nichts verändert."));
    auto abgebrochen = [&] { return hilfen.abgebrochen && hilfen.abgebrochen(); };

    // What an earlier restore left is settled first.
    if (WiederherstellungNachAbbruch(orte) == TAbbruchStand::Fehlgeschlagen)
        throw fehler(restoreFailed);
    const TRestoreNamen n = restoreNamen(orte);
    // From here on a start after a kill takes everything back.
    if (!writeJournal(n, "vorbereitung", dokumente))
        throw fehler(restoreFailed);
    auto dropTemps = [&] { rollBack(n, orte.dbFile); };

    // 1. The database copy, complete and checked beside the live file. A
    //    protected database never lies there plain: with a password in
    //    force a plain backup is checked in the private scratch folder and
    //    written encrypted with that password.
    const QString state = DBEncryptionState(source);
    const QString pwInForce = password.trimmed();
    bool valid = false;
    if (state == QLatin1String(kDBStateUnencrypted) && pwInForce.isEmpty()) {
        if (!copySynced(source, n.tmpDb)) {
            dropTemps();
            throw kopierFehler(restoreHead, source, orte.dbFile);
        }
        valid = istProgrammDatenbank(n.tmpDb);
    } else if (state == QLatin1String(kDBStateUnencrypted)) {
        const auto scratch = scratchDir(orte.dataDir);
        if (!scratch) {
            dropTemps();
            throw arbeitsordnerFehler(restoreHead, orte.dataDir);
        }
        const QString plain = scratch->filePath(QStringLiteral("pruefung.dbs"));
        if (!copySynced(source, plain)) {
            dropTemps();
            throw kopierFehler(restoreHead, source, plain);
        }
        valid = istProgrammDatenbank(plain);
        if (valid
            && (!DBEncryptCopy(plain, n.tmpDb, pwInForce)
                || DBEncryptionState(n.tmpDb) != QLatin1String(kDBStateEncrypted) || !syncFile(n.tmpDb))) {
            QFile::remove(plain);
            dropTemps();
            throw fehler(QStringLiteral("Fehler beim Verschlüsseln der Datenbank!"));
        }
        QFile::remove(plain);
    } else if (!state.isEmpty()) {
        if (!copySynced(source, n.tmpDb)) {
            dropTemps();
            throw kopierFehler(restoreHead, source, orte.dbFile);
        }
        const auto scratch = scratchDir(orte.dataDir);
        if (!scratch) {
            dropTemps();
            throw arbeitsordnerFehler(restoreHead, orte.dataDir);
        }
        const QString plain = scratch->filePath(QStringLiteral("pruefung.dbs"));
        QString pw = pwInForce;
        for (;;) {
            TDBDecryptResult res = TDBDecryptResult::WrongPassword;
            if (!pw.isEmpty()) {
                QFile::remove(plain);
                if (!copySynced(n.tmpDb, plain)) {
                    dropTemps();
                    throw kopierFehler(restoreHead, n.tmpDb, plain);
                }
                res = DBDecryptEx(plain, pw);
            }
            if (res == TDBDecryptResult::Ok) {
                valid = istProgrammDatenbank(plain);
                break;
            }
            QFile::remove(plain);
            pw = hilfen.askPassword && !abgebrochen() ? hilfen.askPassword().trimmed() : QString();
            if (pw.isEmpty()) {
                dropTemps();
                throw abgebrochen() ? stopped : fehler(QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
            }
        }
        QFile::remove(plain);
    }
    if (!valid) {
        dropTemps();
        throw fehler(kKeineDb);
    }
    if (abgebrochen()) {
        dropTemps();
        throw stopped;
    }
    if (!stage("db-temp")) {
        dropTemps();
        throw fehler(restoreFailed);
    }

    // 2. The documents copy, complete beside the live root.
    TSicherungsErgebnis r;
    if (dokumente) {
        TMirror m;
        m.always = true;
        m.abgebrochen = abgebrochen;
        const bool complete = mirrorTree(docsSource, n.docsNeu, QString(), m);
        r.dokumenteKopiert = m.copied;
        if (m.stopped || abgebrochen()) {
            dropTemps();
            throw stopped;
        }
        if (!complete || !m.failed.isEmpty() || !stage("docs-temp")) {
            dropTemps();
            throw EStoreError(TStoreFault::FileError, mitDateiname(docsFailed, m));
        }
    }

    // 3. Only now the store lets go of the live file.
    if (abgebrochen()) {
        dropTemps();
        throw stopped;
    }
    if (hilfen.closeStore && !hilfen.closeStore()) {
        dropTemps();
        throw abgebrochen() ? stopped : fehler(QStringLiteral("Datenbankverbindung konnte nicht beendet werden!"));
    }
    if (storeGeschlossen)
        *storeGeschlossen = true;

    // 4. The swaps. The journal says they have begun: a start after a kill
    //    finishes them. The old database and documents stay aside until
    //    both new ones are in place; any failure puts them back.
    const bool ohneAlteDokumente = dokumente && !existsEntry(n.docs);
    if (!writeJournal(n, "tausch", dokumente, ohneAlteDokumente) || !stage("swap-begin")
        || !rollForward(n, orte.dbFile, dokumente)) {
        rollBack(n, orte.dbFile, ohneAlteDokumente);
        throw fehler(dokumente ? docsFailed + QStringLiteral("\n\n") + restoreFailed : restoreFailed);
    }
    return r;
}

} // namespace zb
