#include "cli/CliDaten.h"

#include "cli/CliOptionen.h"
#include "cli/CliPasswort.h"
#include "core/DatabaseLock.h"
#include "core/FileErrors.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/SingleInstance.h"
#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <mutex>

using namespace zb;

namespace zbcli {

namespace {

std::mutex g_cleanupMutex;
QString g_cleanupDir;
TDatabaseLock* g_lock = nullptr;

// Takes the program's instance lock: kOk, or the exit code with its message.
int programmSperren(SingleInstanceLock& lock)
{
    if (!lock.TryAcquire()) {
        if (lock.HeldByOther()) {
            Meldung(QStringLiteral("Zahlbord 3 ist gerade geöffnet. Bitte beenden Sie das Programm und "
                                   "versuchen Sie es erneut."));
            return kProgrammLaeuft;
        }
        Meldung(QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!"));
        return kFehler;
    }
    return kOk;
}

// Takes the lock beside the database: kOk, or the exit code with its
// message.
int datenbankSperren(TDatabaseLock& lock, bool uebernehmen)
{
    TLockResult result = lock.Take();
    if (result == TLockResult::LeftBehind && uebernehmen)
        result = lock.TakeOver();
    switch (result) {
    case TLockResult::Taken:
        return kOk;
    case TLockResult::InUse:
        Meldung(LockInUseMessage(lock.Holder()));
        return kProgrammLaeuft;
    case TLockResult::LeftBehind:
        Meldung(LockTakeOverQuestion(lock.Holder(), lock.HolderGone())
                + QStringLiteral("\n\nMit der Option --sperre-uebernehmen wird die Sperre übernommen."));
        return kProgrammLaeuft;
    case TLockResult::Failed:
        break;
    }
    Meldung(LockFailedMessage(lock.Path(), lock.ErrorNumber()));
    return kFehler;
}

} // namespace

// The open database: the live file when it is plain; for an encrypted one
// a decrypted copy in a private folder (0700, the copy 0600) with a name of
// its own, removed when the object goes, when a signal ends the program,
// and at the next run after a hard kill. The live encrypted file is only
// replaced, in one rename, by the encrypted result of a change.
struct TCliDaten::TArbeit {
    std::unique_ptr<QTemporaryDir> scratch;
    QString plain;
    QString password;

    ~TArbeit()
    {
        Store().Close();
        password.fill(QLatin1Char(' '));
        password.clear();
        // Under the lock the signal thread takes: a signal meanwhile finds
        // the folder either still registered or gone.
        std::lock_guard<std::mutex> guard(g_cleanupMutex);
        g_cleanupDir.clear();
        scratch.reset();   // removes the folder and the copy
    }
};

TCliDaten::TCliDaten() = default;

TCliDaten::~TCliDaten()
{
    FArbeit.reset();
}

QString TCliDaten::Oeffnen(int passwortFd, bool schreiben)
{
    FArbeit = std::make_unique<TArbeit>();
    const QString db = FOrte.dbFile;
    if (!QFileInfo(db).isFile())
        return QStringLiteral("Die Datenbank wurde nicht gefunden:\n%1").arg(db);
    const QString state = DBEncryptionState(db);
    if (state.isEmpty())
        return QStringLiteral("Die Datenbank kann nicht gelesen werden:\n%1").arg(db);
    QString path = db;
    if (state != QLatin1String(kDBStateUnencrypted)) {
        QString pw;
        if (passwortFd >= 0) {
            if (!PasswortAusFd(passwortFd, pw))
                return QStringLiteral("Das Passwort konnte nicht aus dem Dateideskriptor %1 gelesen werden.")
                    .arg(passwortFd);
        } else if (!PasswortVomTerminal(pw)) {
            return QStringLiteral("Die Datenbank ist durch ein Passwort geschützt. Bitte geben Sie es am "
                                  "Terminal ein oder übergeben Sie es mit --passwort-fd.");
        }
        if (pw.isEmpty())
            return QStringLiteral("Fehler beim Entschlüsseln der Datenbank!");
        {
            // Made and registered in one step for the signal thread.
            std::lock_guard<std::mutex> guard(g_cleanupMutex);
            FArbeit->scratch = PrivaterArbeitsordner(FOrte.dataDir);
            if (FArbeit->scratch)
                g_cleanupDir = FArbeit->scratch->path();
        }
        if (!FArbeit->scratch)
            return QStringLiteral("Es konnte kein geschützter Arbeitsordner angelegt werden.");
        FArbeit->plain = FArbeit->scratch->filePath(QLatin1String(kDatabaseFileName));
        if (!QFile::copy(db, FArbeit->plain)
            || !QFile::setPermissions(FArbeit->plain, QFile::ReadOwner | QFile::WriteOwner))
            return QStringLiteral("Die Datenbank konnte nicht kopiert werden.");
        if (DBDecryptEx(FArbeit->plain, pw) != TDBDecryptResult::Ok)
            return QStringLiteral("Fehler beim Entschlüsseln der Datenbank!");
        FArbeit->password = pw;
        path = FArbeit->plain;
    }
    try {
        Store().Open(path);
        // Before a change, the schema steps of the program's start-up:
        // tables, columns of later versions and the indexes the queries and
        // the new keys rely on. A reading command leaves the file as it is.
        if (schreiben) {
            if (!CreateTables())
                return QStringLiteral("Fehler beim Erstellen der Tabellen!");
            UpgradeColumns();
            CreateIndexes();
        }
    } catch (const EDatabaseError& e) {
        return e.FullText();
    }
    return QString();
}

QString TCliDaten::Zurueckschreiben()
{
    Store().Close();
    if (!FArbeit || FArbeit->plain.isEmpty())
        return QString();
    if (!DBEncryptCopy(FArbeit->plain, FOrte.dbFile, FArbeit->password))
        return QStringLiteral("Fehler beim Verschlüsseln der Datenbank! Die Datenbank ist unverändert.");
    return QString();
}

QString TCliDaten::ZielPruefen(const QString& target) const
{
    const QStringList eigene = DataFiles(FOrte, FArbeit ? QStringList{FArbeit->plain} : QStringList());
    if (!ProtectedFileAt(target, eigene).isEmpty())
        return QStringLiteral("Die Datei \"%1\" gehört zu den Daten von Zahlbord 3 (die Datenbank, eine ihrer "
                              "Arbeitsdateien oder die Einstellungen) und wird nicht überschrieben.")
            .arg(target);
    if (const int err = PathProblem(target, true); err != 0)
        return FileErrorMessage(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(target), err);
    return QString();
}

int MitDaten(const TAufruf& aufruf, TZugriff zugriff, const std::function<int(TCliDaten&)>& work)
{
    // While this runs, the program cannot start on this computer, and it
    // refuses to run while the program is open.
    SingleInstanceLock instanz(InstanceLockPath());
    if (const int code = programmSperren(instanz); code != kOk)
        return code;

    // Declared before the data, so that the lock is given up only after the
    // database is closed; taking and giving it up happen under the lock the
    // signal thread takes, so a signal never leaves it behind.
    std::unique_ptr<TDatabaseLock> sperre;
    struct TFreigabe {
        std::unique_ptr<TDatabaseLock>& lock;
        ~TFreigabe()
        {
            std::lock_guard<std::mutex> guard(g_cleanupMutex);
            g_lock = nullptr;
            if (lock)
                lock->Release();
        }
    } freigabe {sperre};
    TCliDaten daten;
    ReadMainValues(TIniFile(SettingsFilePath()), daten.FEinstellungen);
    daten.FOrte = DataPlacesFor(daten.FEinstellungen.dbPathDefault, daten.FEinstellungen.dbPathOther);
    if (aufruf.Hat(QStringLiteral("--daten"))) {
        daten.FOrte = WithDataDir(daten.FOrte, aufruf.Wert(QStringLiteral("--daten")));
        daten.FEigenesVerzeichnis = true;
    }

    // The database is this run's alone, also against the program or a
    // command on another computer sharing the data directory. Where the
    // folder is missing there is no database to guard.
    if (QFileInfo(daten.FOrte.dataDir).isDir()) {
        sperre = std::make_unique<TDatabaseLock>(daten.FOrte.dbFile, QStringLiteral("zahlbord-cli"));
        int code = kOk;
        {
            std::lock_guard<std::mutex> guard(g_cleanupMutex);
            code = datenbankSperren(*sperre, aufruf.Hat(QStringLiteral("--sperre-uebernehmen")));
            if (code == kOk)
                g_lock = sperre.get();
        }
        if (code != kOk)
            return code;
    }

    // Left by a run that was killed: nobody else has the database open, so
    // nothing of it can be in use.
    RemoveStaleDBCryptTemp(daten.FOrte.dbFile);
    VerwaisteArbeitsordnerEntfernen(daten.FOrte.dataDir);
    if (WiederherstellungNachAbbruch(TDatenOrte{daten.FOrte.dataDir, daten.FOrte.dbFile, daten.FOrte.documentsRoot})
        == TAbbruchStand::Fehlgeschlagen)
        return Meldung(QStringLiteral("Eine unterbrochene Wiederherstellung der Daten konnte weder abgeschlossen "
                                      "noch zurückgenommen werden.")),
               kFehler;

    if (zugriff != TZugriff::NurDateien) {
        const QString err = daten.Oeffnen(aufruf.passwortFd, zugriff == TZugriff::Schreiben);
        if (!err.isEmpty())
            return Meldung(err), kFehler;
    }
    try {
        return work(daten);
    } catch (const EDatabaseError& e) {
        return Meldung(e.FullText()), kFehler;
    }
}

QString BuchFinden(const TAufruf& aufruf)
{
    QString fehler;
    const QString id = BuchSuchen(aufruf.Wert(QStringLiteral("--buch")), fehler);
    if (id.isEmpty())
        Meldung(fehler);
    return id;
}

void AufraeumenBeiSignal()
{
    TerminalWiederherstellen();
    std::lock_guard<std::mutex> lock(g_cleanupMutex);
    if (!g_cleanupDir.isEmpty())
        QDir(g_cleanupDir).removeRecursively();
    if (g_lock)
        g_lock->Release();
}

} // namespace zbcli
