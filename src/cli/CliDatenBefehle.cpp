/*
 * Implements four data commands on one pattern: options that need no data are checked first, then
 * the work runs inside MitDaten with just the access it needs. Export reads the database and
 * import writes to it, while sichern and info only take the locks. Errors thrown inside the work
 * are printed by MitDaten. The work itself returns kAufruf for a wrong call and kFehler for a
 * failed step. Import finishes with Zurueckschreiben, and info opens the database itself only when
 * a password can be had.
 */
#include "cli/CliDatenBefehle.h"

#include "cli/CliDaten.h"
#include "cli/CliOptionen.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/NumberText.h"
#include "core/backup/Sicherung.h"
#include "core/bookings/BookingQuery.h"
#include "core/csv/CsvBuchungen.h"
#include "core/money/Buchungswerte.h"
#include "core/store/DBCrypt.h"
#include "core/store/SqliteDb.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using namespace zb;

namespace zbcli {

namespace {

// Hands the backup the data directory, the database file and the documents root, in that order.
TDatenOrte sicherungsOrte(const TDataPlaces& orte)
{
    return {orte.dataDir, orte.dbFile, orte.documentsRoot};
}

} // namespace

int BefehlExport(const TAufruf& aufruf)
{
    // The year is checked before MitDaten, so a malformed --jahr fails without taking any lock;
    // only exactly four digits pass, so "24" or "2024a" are refused.
    if (const QString falsch = JahrPruefen(aufruf.Wert(QStringLiteral("--jahr"))); !falsch.isEmpty())
        return AufrufFehler(aufruf, falsch);
    const QString csv = aufruf.Wert(QStringLiteral("--csv"));
    return MitDaten(aufruf, TZugriff::Lesen, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        // The target is checked after the book is looked up, so a wrong book name is reported
        // first; a target that is one of the data's own files ends with kAufruf.
        if (const QString nein = daten.ZielPruefen(csv); !nein.isEmpty())
            return Meldung(nein), kAufruf;
        TBuchungFilter filter;
        filter.buchId = buchId;
        // The value has passed JahrPruefen above, so it is a four-digit number here.
        filter.jahr = aufruf.Wert(QStringLiteral("--jahr")).toInt();
        const std::vector<TBuchungRow> rows = LadeBuchungsliste(filter);
        // An empty list ends with kFehler, and no CSV file is written.
        if (rows.empty())
            return Meldung(QStringLiteral("Es sind keine Buchungen zum Exportieren vorhanden!")), kFehler;
        // A failure throws; MitDaten prints its text and detail.
        const TCsvExportErgebnis res = CsvExportSchreiben(csv, rows);
        Ausgabe(QStringLiteral("Die Buchungen wurden als CSV-Datei gespeichert. (%1 Buchungen)").arg(res.geschrieben));
        // Rows the export left out do not stop it; the hint with their count follows the success
        // line only when there were any.
        if (res.ausgelassen > 0)
            Ausgabe(UnlesbarHinweis(res.ausgelassen));
        return kOk;
    });
}

int BefehlImport(const TAufruf& aufruf)
{
    const QString csv = aufruf.Wert(QStringLiteral("--csv"));
    // The file is read before the database is opened.
    QByteArray bytes;
    try {
        bytes = CsvDateiLesen(csv);
    } catch (const EStoreError& e) {
        // The general import failure text comes first, with the store error's full text on the
        // next line, and no lock has been taken yet.
        return Meldung(CsvImportFehlerText() + QLatin1Char('\n') + e.FullText()), kFehler;
    }
    return MitDaten(aufruf, TZugriff::Schreiben, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        // A failure throws; MitDaten prints its text and detail.
        const TCsvImportErgebnis res = CsvImportDaten(Store(), buchId, bytes);
        // For a protected database the import changed only the decrypted working copy, so without
        // this step the rows would be lost; a failed write-back makes the command kFehler even
        // though the copy holds the rows.
        if (const QString err = daten.Zurueckschreiben(); !err.isEmpty())
            return Meldung(err), kFehler;
        Ausgabe(QStringLiteral("Die Buchungen wurden erfolgreich importiert. (%1 Buchungen)").arg(res.importiert));
        return kOk;
    });
}

int BefehlSichern(const TAufruf& aufruf)
{
    const bool dokumente = aufruf.Hat(QStringLiteral("--dokumente"));
    // Made absolute before MitDaten runs, so a relative --ziel resolves against the current
    // directory of the call.
    const QString ziel = QDir(aufruf.Wert(QStringLiteral("--ziel"))).absolutePath();
    return MitDaten(aufruf, TZugriff::NurDateien, [&](TCliDaten& daten) -> int {
        const TDataPlaces& orte = daten.Orte();
        // NurDateien does not open the database, so its existence has to be checked here.
        if (!QFileInfo(orte.dbFile).isFile())
            return Meldung(QStringLiteral("Die Datenbank wurde nicht gefunden:\n%1").arg(orte.dbFile)), kFehler;
        const QString state = DBEncryptionState(orte.dbFile);
        // Only for the configured data, not --daten: when the settings ask for a password but the
        // file is unencrypted, the user is warned, and the backup still runs.
        if (!daten.EigenesVerzeichnis() && ReadProtectionWanted(TIniFile(orte.settingsFile))
            && state == QLatin1String(kDBStateUnencrypted))
            Meldung(QStringLiteral("Warnung: Die Datenbank ist nicht verschlüsselt, obwohl ein Passwortschutz "
                                   "eingerichtet ist (das Programm wurde nicht regulär beendet). Die Sicherung ist "
                                   "daher ebenfalls unverschlüsselt."));
        // A failure throws; MitDaten prints its text and detail.
        const TSicherungsErgebnis r = DatenSichern(sicherungsOrte(orte), ziel, QString(), dokumente);
        // The date of the last backup belongs to the configured data.
        if (!daten.EigenesVerzeichnis()) {
            // Reached only after DatenSichern returned, so a backup that threw leaves the recorded
            // date as it was.
            TIniFile ini(orte.settingsFile);
            ini.WriteString(QStringLiteral("BACKUP"), QStringLiteral("Date"),
                            Clock::Now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        }
        QString text = QStringLiteral("Die Datensicherung wurde erfolgreich abgeschlossen.");
        // The document count is reported only when documents were asked for.
        if (dokumente)
            text += QStringLiteral(" (%1 Dokumente kopiert)").arg(r.dokumenteKopiert);
        Ausgabe(text);
        return kOk;
    });
}

int BefehlInfo(const TAufruf& aufruf)
{
    // Only the locks are taken at first; the database is opened further down, and only when a
    // password can be had.
    return MitDaten(aufruf, TZugriff::NurDateien, [&](TCliDaten& daten) -> int {
        const TDataPlaces& orte = daten.Orte();
        const QString db = orte.dbFile;
        const QFileInfo info(db);
        Ausgabe(QStringLiteral("Datenverzeichnis: %1").arg(QDir::toNativeSeparators(orte.dataDir)));
        Ausgabe(QStringLiteral("Datenbank: %1").arg(QDir::toNativeSeparators(db)));
        // A missing database is no error: the places are printed and the command ends with kOk.
        if (!info.isFile()) {
            Ausgabe(QStringLiteral("Die Datenbank ist nicht vorhanden."));
            return kOk;
        }
        const QString state = DBEncryptionState(db);
        Ausgabe(QStringLiteral("Größe: %1").arg(FormatBytes(info.size())));
        Ausgabe(QStringLiteral("Passwortschutz: %1")
                    .arg(state == QLatin1String(kDBStateUnencrypted) ? QStringLiteral("nein") : QStringLiteral("ja")));
        Ausgabe(QStringLiteral("Dokumente: %1").arg(QDir::toNativeSeparators(orte.documentsRoot)));
        Ausgabe(QStringLiteral("Letzte Datensicherung: %1 Uhr").arg(daten.Einstellungen().backupDate));
        const bool encrypted = state != QLatin1String(kDBStateUnencrypted);
        // An encrypted database with no --passwort-fd and a stdin that is not a terminal, such as
        // a pipe, gets a note instead of the book list, still with kOk.
        if (encrypted && aufruf.passwortFd < 0 && !::isatty(STDIN_FILENO)) {
            Ausgabe(QStringLiteral("Zahlborde: nur mit Passwort lesbar"));
            return kOk;
        }
        // Opened for reading (schreiben false), so the schema steps of a change do not run.
        if (const QString err = daten.Oeffnen(aufruf.passwortFd, false); !err.isEmpty())
            return Meldung(err), kFehler;
        // One row per book, sorted by name; the correlated subquery counts the book's bookings
        // into column N, which is 0 for a book without bookings.
        const QueryResult r = Store().Query(SqlLines(
            {QStringLiteral("SELECT b.Bezeichnung, b.Startjahr, (SELECT COUNT(*) FROM tab_buchungen u"),
             QStringLiteral("WHERE u.Buch_ID=b.Buch_ID) N FROM tab_buecher b ORDER BY b.Bezeichnung")}));
        Ausgabe(QStringLiteral("Zahlborde: %1").arg(r.RecordCount()));
        for (int i = 0; i < r.RecordCount(); ++i)
            Ausgabe(QStringLiteral("  %1 (ab %2): %3 Buchungen")
                        .arg(r.Field(i, QStringLiteral("Bezeichnung")), r.Field(i, QStringLiteral("Startjahr")),
                             r.Field(i, QStringLiteral("N"))));
        return kOk;
    });
}

} // namespace zbcli
