#include "cli/CliBefehle.h"

#include "core/Clock.h"
#include "cli/CliPasswort.h"
#include "cli/CliChart.h"
#include "cli/CliOptionen.h"
#include "cli/CliReport.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/NetworkShare.h"
#include "core/NumberText.h"
#include "core/SingleInstance.h"
#include "core/backup/Sicherung.h"
#include "core/bookings/BookingQuery.h"
#include "core/csv/CsvBuchungen.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

using namespace zb;

namespace zbcli {

namespace {

// ------------------------------------------------------------ output

void fehlerText(const QString& text)
{
    QTextStream(stderr) << text << Qt::endl;
}

void ausgabe(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

const char* const kAufrufText =
    "Aufruf:\n"
    "  zahlbord-cli export --buch NAME --jahr JJJJ --csv DATEI [--passwort-fd N]\n"
    "  zahlbord-cli import --buch NAME --csv DATEI [--passwort-fd N]\n"
    "  zahlbord-cli sichern --ziel VERZEICHNIS [--dokumente]\n"
    "  zahlbord-cli info [--passwort-fd N]\n"
    "  zahlbord-cli report {vereinfacht|ausfuehrlich|kategorien} --buch NAME --von TT.MM.JJJJ --bis TT.MM.JJJJ\n"
    "      [--steuer] [--sortieren] [--firma TEXT]... [--daten VERZEICHNIS] [--passwort-fd N] --pdf DATEI\n"
    "  zahlbord-cli chart {jahresauswertung --jahr JJJJ|jahresvergleich} --buch NAME --png DATEI\n"
    "      [--breite PX --hoehe PX] [--passwort-fd N]\n"
    "\n"
    "Ist die Datenbank durch ein Passwort geschützt, wird es am Terminal ohne Anzeige\n"
    "abgefragt oder mit --passwort-fd N als erste Zeile aus dem Dateideskriptor N gelesen.\n"
    "\n"
    "Rückgabewerte: 0 erfolgreich, 1 falscher Aufruf, 2 Fehler, 3 Zahlbord 3 läuft gerade.";

int aufrufFehler(const QString& why)
{
    fehlerText(why);
    fehlerText(QString::fromUtf8(kAufrufText));
    return kAufruf;
}

// ------------------------------------------------------------ options

struct TOptionen {
    QString befehl;
    QString buch;
    QString jahr;
    QString csv;
    QString ziel;
    bool dokumente = false;
    int passwortFd = -1;
};

// Parses the arguments; an empty text on success, else the German reason.
QString parse(const QStringList& args, TOptionen& o)
{
    if (args.isEmpty())
        return QStringLiteral("Es wurde kein Befehl angegeben.");
    o.befehl = args.first();
    static const QStringList befehle = {QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("sichern"),
                                        QStringLiteral("info")};
    if (!befehle.contains(o.befehl))
        return QStringLiteral("Unbekannter Befehl \"%1\".").arg(o.befehl);
    TOptionsArten arten;
    arten.schalter = {QStringLiteral("--dokumente")};
    arten.mitWert = {QStringLiteral("--buch"), QStringLiteral("--jahr"), QStringLiteral("--csv"),
                     QStringLiteral("--ziel"), QStringLiteral("--passwort-fd")};
    arten.passwortAbweisen = true;
    const QString problem = OptionenLesen(args, 1, arten, [&](const QString& name, const QString& value) {
        if (name == QLatin1String("--dokumente"))
            o.dokumente = true;
        else if (name == QLatin1String("--buch"))
            o.buch = value;
        else if (name == QLatin1String("--jahr"))
            o.jahr = value;
        else if (name == QLatin1String("--csv"))
            o.csv = value;
        else if (name == QLatin1String("--ziel"))
            o.ziel = value;
        else
            return PasswortFdLesen(value, o.passwortFd);
        return QString();
    });
    if (!problem.isEmpty())
        return problem;
    auto refuse = [&](bool used, const char* option) -> QString {
        return used ? QStringLiteral("Die Option %1 gilt nicht für den Befehl %2.").arg(QLatin1String(option), o.befehl)
                    : QString();
    };
    QStringList problems;
    if (o.befehl == QLatin1String("export")) {
        problems << OptionFehlt(o.buch, "--buch") << OptionFehlt(o.jahr, "--jahr") << OptionFehlt(o.csv, "--csv")
                 << refuse(!o.ziel.isEmpty(), "--ziel") << refuse(o.dokumente, "--dokumente");
        if (!o.jahr.isEmpty())
            problems << JahrPruefen(o.jahr);
    } else if (o.befehl == QLatin1String("import")) {
        problems << OptionFehlt(o.buch, "--buch") << OptionFehlt(o.csv, "--csv") << refuse(!o.jahr.isEmpty(), "--jahr")
                 << refuse(!o.ziel.isEmpty(), "--ziel") << refuse(o.dokumente, "--dokumente");
    } else if (o.befehl == QLatin1String("sichern")) {
        problems << OptionFehlt(o.ziel, "--ziel") << refuse(!o.buch.isEmpty(), "--buch")
                 << refuse(!o.jahr.isEmpty(), "--jahr") << refuse(!o.csv.isEmpty(), "--csv")
                 << refuse(o.passwortFd >= 0, "--passwort-fd");
    } else {
        problems << refuse(!o.buch.isEmpty(), "--buch") << refuse(!o.jahr.isEmpty(), "--jahr")
                 << refuse(!o.csv.isEmpty(), "--csv") << refuse(!o.ziel.isEmpty(), "--ziel")
                 << refuse(o.dokumente, "--dokumente");
    }
    problems.removeAll(QString());
    return problems.isEmpty() ? QString() : problems.first();
}

// ------------------------------------------------------------ places

// Takes the program lock: kOk, or the exit code with its message on stderr.
int programmSperren(SingleInstanceLock& lock)
{
    if (!lock.TryAcquire()) {
        if (lock.HeldByOther()) {
            fehlerText(QStringLiteral("Zahlbord 3 ist gerade geöffnet. Bitte beenden Sie das Programm und "
                                      "versuchen Sie es erneut."));
            return kProgrammLaeuft;
        }
        fehlerText(QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!"));
        return kFehler;
    }
    return kOk;
}

struct TOrte {
    zb::TDatenOrte daten;
    QString settingsFile;
    bool schutzGewuenscht = false;
    QString letzteSicherung;
};

TOrte orte()
{
    TOrte o;
    o.settingsFile = SettingsFolderPath() + QStringLiteral("Konvix.ini");
    const TIniFile ini(o.settingsFile);
    AppState state;
    ReadMainValues(ini, state);
    QString dataDir = DataDirFor(state.dbPathDefault, state.dbPathOther);
    const QString other = state.dbPathOther.trimmed();
    if (!state.dbPathDefault && (other.startsWith(QLatin1String("\\\\")) || other.startsWith(QLatin1String("//")))) {
        // A share is used where the program mounted it; the command line
        // mounts nothing itself.
        const SharePath share = ParseSharePath(other);
        if (share.isValid())
            dataDir = ShareLocalPath(share);
    }
    o.daten.dataDir = dataDir;
    o.daten.dbFile = dataDir + QStringLiteral("Konvix.dbs");
    o.daten.documentsRoot = DocumentsRootPath();
    o.schutzGewuenscht = ReadProtectionWanted(ini);
    o.letzteSicherung = state.backupDate;
    return o;
}

// ------------------------------------------------------------ working copy

std::mutex g_cleanupMutex;
QString g_cleanupDir;

void registerCleanup(const QString& dir)
{
    std::lock_guard<std::mutex> lock(g_cleanupMutex);
    g_cleanupDir = dir;
}

// The database the command works on: the live file when it is plain; for
// an encrypted one a decrypted copy in a private folder (0700, the copy
// 0600), removed when the object goes, when a signal ends the program, and
// at the next run after a hard kill. The live encrypted file is only
// replaced, in one rename, by the encrypted result of an import.
class TArbeitsDatenbank {
public:
    ~TArbeitsDatenbank() { Schliessen(); }

    // "" on success, else the German message.
    QString Oeffnen(const TOrte& orte, int passwortFd, bool schreiben)
    {
        FOrte = orte;
        const QString db = orte.daten.dbFile;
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
            FScratch = zb::PrivaterArbeitsordner(orte.daten.dataDir);
            if (!FScratch)
                return QStringLiteral("Es konnte kein geschützter Arbeitsordner angelegt werden.");
            registerCleanup(FScratch->path());
            FPlain = FScratch->filePath(QStringLiteral("Konvix.dbs"));
            if (!QFile::copy(db, FPlain) || !QFile::setPermissions(FPlain, QFile::ReadOwner | QFile::WriteOwner))
                return QStringLiteral("Die Datenbank konnte nicht kopiert werden.");
            if (DBDecryptEx(FPlain, pw) != TDBDecryptResult::Ok)
                return QStringLiteral("Fehler beim Entschlüsseln der Datenbank!");
            FPassword = pw;
            path = FPlain;
        }
        try {
            Store().Open(path);
            if (schreiben) {
                if (!CreateTables())
                    return QStringLiteral("Fehler beim Erstellen der Tabellen!");
                UpgradeColumns();
            }
        } catch (const EDatabaseError& e) {
            return e.FullText();
        }
        return QString();
    }

    // After a change: an encrypted database gets the changed copy back,
    // encrypted, in one rename. "" on success.
    QString Zurueckschreiben()
    {
        Store().Close();
        if (FPlain.isEmpty())
            return QString();
        if (!DBEncryptCopy(FPlain, FOrte.daten.dbFile, FPassword))
            return QStringLiteral("Fehler beim Verschlüsseln der Datenbank! Die Datenbank ist unverändert.");
        return QString();
    }

    void Schliessen()
    {
        Store().Close();
        FPassword.fill(QLatin1Char(' '));
        FPassword.clear();
        if (FScratch) {
            registerCleanup(QString());
            FScratch.reset();   // removes the folder and the copy
        }
        FPlain.clear();
    }

private:
    TOrte FOrte;
    std::unique_ptr<QTemporaryDir> FScratch;
    QString FPlain;
    QString FPassword;
};

// ------------------------------------------------------------ commands

int befehlExport(const TOptionen& o, const TOrte& orte)
{
    TArbeitsDatenbank db;
    QString err = db.Oeffnen(orte, o.passwortFd, false);
    if (!err.isEmpty())
        return fehlerText(err), kFehler;
    try {
        const QString buchId = BuchSuchen(o.buch, err);
        if (buchId.isEmpty())
            return fehlerText(err), kFehler;
        TBuchungFilter filter;
        filter.buchId = buchId;
        filter.jahr = o.jahr.toInt();
        const std::vector<TBuchungRow> rows = LadeBuchungsliste(filter);
        if (rows.empty())
            return fehlerText(QStringLiteral("Es sind keine Buchungen zum Exportieren vorhanden!")), kFehler;
        if (!zb::CsvExportSchreiben(o.csv, rows, &err))
            return fehlerText(err), kFehler;
        ausgabe(QStringLiteral("Die Buchungen wurden als CSV-Datei gespeichert. (%1 Buchungen)").arg(rows.size()));
    } catch (const EDatabaseError& e) {
        return fehlerText(e.FullText()), kFehler;
    }
    return kOk;
}

int befehlImport(const TOptionen& o, const TOrte& orte)
{
    QByteArray bytes;
    QString lesefehler;
    if (!zb::CsvDateiLesen(o.csv, bytes, lesefehler))
        return fehlerText(QStringLiteral("Beim Importieren sind Fehler aufgetreten!\n") + lesefehler), kFehler;
    TArbeitsDatenbank db;
    QString err = db.Oeffnen(orte, o.passwortFd, true);
    if (!err.isEmpty())
        return fehlerText(err), kFehler;
    zb::TCsvImportErgebnis res;
    try {
        const QString buchId = BuchSuchen(o.buch, err);
        if (buchId.isEmpty())
            return fehlerText(err), kFehler;
        res = zb::CsvImportDaten(Store(), buchId, bytes);
    } catch (const EDatabaseError& e) {
        return fehlerText(e.FullText()), kFehler;
    }
    if (!res.ok)
        return fehlerText(res.Meldung()), kFehler;
    err = db.Zurueckschreiben();
    if (!err.isEmpty())
        return fehlerText(err), kFehler;
    ausgabe(QStringLiteral("Die Buchungen wurden erfolgreich importiert. (%1 Buchungen)").arg(res.importiert));
    return kOk;
}

int befehlSichern(const TOptionen& o, const TOrte& orte)
{
    if (!QFileInfo(orte.daten.dbFile).isFile())
        return fehlerText(QStringLiteral("Die Datenbank wurde nicht gefunden:\n%1").arg(orte.daten.dbFile)), kFehler;
    const QString state = DBEncryptionState(orte.daten.dbFile);
    if (orte.schutzGewuenscht && state == QLatin1String(kDBStateUnencrypted))
        fehlerText(QStringLiteral("Warnung: Die Datenbank ist nicht verschlüsselt, obwohl ein Passwortschutz "
                                  "eingerichtet ist (das Programm wurde nicht regulär beendet). Die Sicherung ist "
                                  "daher ebenfalls unverschlüsselt."));
    const zb::TSicherungsErgebnis r = zb::DatenSichern(orte.daten, QDir(o.ziel).absolutePath(), QString(), o.dokumente);
    if (!r.ok)
        return fehlerText(r.meldung), kFehler;
    TIniFile ini(orte.settingsFile);
    ini.WriteString(QStringLiteral("BACKUP"), QStringLiteral("Date"),
                    zb::Clock::Now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    QString text = QStringLiteral("Die Datensicherung wurde erfolgreich abgeschlossen.");
    if (o.dokumente)
        text += QStringLiteral(" (%1 Dokumente kopiert)").arg(r.dokumenteKopiert);
    ausgabe(text);
    return kOk;
}

int befehlInfo(const TOptionen& o, const TOrte& orte)
{
    const QString db = orte.daten.dbFile;
    const QFileInfo info(db);
    const QString state = DBEncryptionState(db);
    ausgabe(QStringLiteral("Datenverzeichnis: %1").arg(QDir::toNativeSeparators(orte.daten.dataDir)));
    ausgabe(QStringLiteral("Datenbank: %1").arg(QDir::toNativeSeparators(db)));
    if (!info.isFile()) {
        ausgabe(QStringLiteral("Die Datenbank ist nicht vorhanden."));
        return kOk;
    }
    ausgabe(QStringLiteral("Größe: %1").arg(FormatBytes(info.size())));
    ausgabe(QStringLiteral("Passwortschutz: %1")
                .arg(state == QLatin1String(kDBStateUnencrypted) ? QStringLiteral("nein") : QStringLiteral("ja")));
    ausgabe(QStringLiteral("Dokumente: %1").arg(QDir::toNativeSeparators(orte.daten.documentsRoot)));
    ausgabe(QStringLiteral("Letzte Datensicherung: %1 Uhr").arg(orte.letzteSicherung));
    const bool encrypted = state != QLatin1String(kDBStateUnencrypted);
    if (encrypted && o.passwortFd < 0 && !::isatty(STDIN_FILENO)) {
        ausgabe(QStringLiteral("Zahlborde: nur mit Passwort lesbar"));
        return kOk;
    }
    TArbeitsDatenbank work;
    const QString err = work.Oeffnen(orte, o.passwortFd, false);
    if (!err.isEmpty())
        return fehlerText(err), kFehler;
    try {
        const QueryResult r = Store().Query(SqlLines(
            {QStringLiteral("SELECT b.Bezeichnung, b.Startjahr, (SELECT COUNT(*) FROM tab_buchungen u"),
             QStringLiteral("WHERE u.Buch_ID=b.Buch_ID) N FROM tab_buecher b ORDER BY b.Bezeichnung")}));
        ausgabe(QStringLiteral("Zahlborde: %1").arg(r.RecordCount()));
        for (int i = 0; i < r.RecordCount(); ++i)
            ausgabe(QStringLiteral("  %1 (ab %2): %3 Buchungen")
                        .arg(r.Field(i, QStringLiteral("Bezeichnung")), r.Field(i, QStringLiteral("Startjahr")),
                             r.Field(i, QStringLiteral("N"))));
    } catch (const EDatabaseError& e) {
        return fehlerText(e.FullText()), kFehler;
    }
    return kOk;
}

} // namespace

void AufraeumenBeiSignal()
{
    TerminalWiederherstellen();
    std::lock_guard<std::mutex> lock(g_cleanupMutex);
    if (!g_cleanupDir.isEmpty())
        QDir(g_cleanupDir).removeRecursively();
}

int RunCli(const QStringList& args)
{
    if (!args.isEmpty() && (args.first() == QLatin1String("--hilfe") || args.first() == QLatin1String("--help")
                            || args.first() == QLatin1String("-h") || args.first() == QLatin1String("hilfe"))) {
        ausgabe(QString::fromUtf8(kAufrufText));
        return kOk;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("report"))
        return RunReportCli(args);
    if (!args.isEmpty() && args.first() == QLatin1String("chart"))
        return RunChartCli(args.mid(1));
    TOptionen o;
    const QString problem = parse(args, o);
    if (!problem.isEmpty())
        return aufrufFehler(problem);

    // While this runs, the program cannot start, and it refuses to run
    // while the program is open.
    SingleInstanceLock lock(InstanceLockPath());
    if (const int code = programmSperren(lock); code != kOk)
        return code;
    const TOrte where = orte();
    // Left by a run that was killed: the program is not running, so
    // nothing of it can be in use.
    RemoveStaleDBCryptTemp(where.daten.dbFile);
    zb::VerwaisteArbeitsordnerEntfernen(where.daten.dataDir);

    if (o.befehl == QLatin1String("export"))
        return befehlExport(o, where);
    if (o.befehl == QLatin1String("import"))
        return befehlImport(o, where);
    if (o.befehl == QLatin1String("sichern"))
        return befehlSichern(o, where);
    return befehlInfo(o, where);
}

int MitDatenbankLesen(const QString& datenDir, int passwortFd, const std::function<int()>& work)
{
    SingleInstanceLock lock(InstanceLockPath());
    if (const int code = programmSperren(lock); code != kOk)
        return code;
    TOrte where = orte();
    if (!datenDir.isEmpty()) {
        where.daten.dataDir = QDir(datenDir).absolutePath() + QLatin1Char('/');
        where.daten.dbFile = where.daten.dataDir + QStringLiteral("Konvix.dbs");
    }
    RemoveStaleDBCryptTemp(where.daten.dbFile);
    zb::VerwaisteArbeitsordnerEntfernen(where.daten.dataDir);
    TArbeitsDatenbank db;
    const QString err = db.Oeffnen(where, passwortFd, false);
    if (!err.isEmpty())
        return fehlerText(err), kFehler;
    try {
        return work();
    } catch (const EDatabaseError& e) {
        return fehlerText(e.FullText()), kFehler;
    }
}

} // namespace zbcli
