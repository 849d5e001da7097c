/*
 * Exports booking rows to CSV bytes and imports a CSV file into one book. The export writes each
 * readable row as eight fields and counts the rows it leaves out. The import decodes the file,
 * skips the header line and checks every line by the editor's rules. Within one transaction it
 * gives each line a key and a number, counted on in memory from values read once. Any failing line
 * aborts the whole import: ZeilenFehler carries the line number out of the transaction and
 * importFehler turns it into the EStoreError the caller sees.
 */
#include "core/csv/CsvBuchungen.h"

#include "core/DateField.h"
#include "core/FileErrors.h"
#include "core/NumberText.h"
#include "core/bookings/BookingStore.h"
#include "core/csv/CsvFormat.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"

#include <QHash>

#include <cerrno>


namespace zb {

namespace {

const QString kTable = QStringLiteral("tab_buchungen");

// A failure of one line; caught at the end of the import.
struct ZeilenFehler {
    ZeilenFehler(int z, const QString& g, TStoreFault f = TStoreFault::Invalid, const QString& d = QString())
        : zeile(z), grund(g), fault(f), detail(d)
    {
    }
    int zeile;
    QString grund;
    TStoreFault fault;
    QString detail;
};

// The import's error: its first line, then the line and the reason.
EStoreError importFehler(int zeile, const QString& grund, TStoreFault fault, const QString& detail = QString())
{
    QString text = CsvImportFehlerText();
    if (zeile > 0)
        text += QStringLiteral("\nZeile %1: %2").arg(zeile).arg(grund);
    else if (!grund.isEmpty())
        text += QLatin1Char('\n') + grund;
    return EStoreError(fault, text, detail);
}

// The number that follows `max` in the year, by the same rule as the
// per-booking look-up: the counter after the year grows past four digits.
QString folgeNummer(const QString& year, const QString& max)
{
    // With no booking in the year yet, 2010 starts at "20100001".
    if (max.isEmpty())
        return year + QStringLiteral("0001");
    // "20100007" gives counter 7 and "20100008". "20109999" gives "201010000", because width 4 is
    // only a minimum.
    if (max.size() > year.size() && max.startsWith(year)) {
        bool ok = false;
        const qint64 counter = max.mid(year.size()).toLongLong(&ok);
        if (ok)
            return year + QStringLiteral("%1").arg(counter + 1, 4, 10, QLatin1Char('0'));
    }
    return QString::number(max.toLongLong() + 1);
}

QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Per year: the last number given and the count of bookings, both read once
// and counted on in memory inside the transaction.
struct JahresStand {
    QString letzteNummer;
    int anzahl = 0;
};

JahresStand leseJahr(SqliteDb& db, const QString& buchId, int jahr)
{
    // Casting to INTEGER makes "201010000" rank above "20109999", which a text comparison would
    // not.
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT MAX(CAST(Nummer AS INTEGER)) M, COUNT(*) N"),
                                       QStringLiteral("FROM tab_buchungen"),
                                       QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                                       QStringLiteral("AND (Datum>=:Von AND Datum<:Bis)"),
                                   }),
                                   {{QStringLiteral("Buch_ID"), buchId},
                                    {QStringLiteral("Von"), dateText(QDate(jahr, 1, 1))},
                                    {QStringLiteral("Bis"), dateText(QDate(jahr + 1, 1, 1))}});
    JahresStand s;
    // When this field is empty, folgeNummer starts the year at its first number.
    s.letzteNummer = r.Field(0, QStringLiteral("M")).trimmed();
    s.anzahl = r.Field(0, QStringLiteral("N")).toInt();
    return s;
}

// A field's text in a message, cut after 40 characters.
QString kurz(const QString& text)
{
    // A text longer than 40 characters shows its first 40 followed by an ellipsis.
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

// "BU" + number, padded to eight digits.
QString schluessel(qint64 number)
{
    // 5 becomes "BU00000005"; a number with more than eight digits is kept whole.
    QString digits = QString::number(number);
    while (digits.size() < 8)
        digits.prepend(QLatin1Char('0'));
    return QStringLiteral("BU") + digits;
}

} // namespace

QStringList CsvFelderDerBuchung(const TBuchungRow& row)
{
    // An unreadable amount leaves its column empty instead of writing 0.
    const QString betrag = row.BetragOk ? FormatCents(row.Betrag).trimmed() : QString();
    // The number goes to its shown form and back, so it is written digits-only. The amount goes
    // into the income column for kind 1 and into the expense column for any other kind.
    return {NummerSpeicherform(NummerAnzeige(row.Nummer)),
            DateFieldText(row.Datum),
            row.Buchungstext,
            row.Kategorie,
            row.Beleg,
            row.Buchungsart == 1 ? betrag : QString(),
            row.Buchungsart == 1 ? QString() : betrag,
            row.SteuerOk ? FormatCents(row.Steuer).trimmed() : QString()};
}

QByteArray CsvExportDaten(const std::vector<TBuchungRow>& rows, int* ausgelassen)
{
    QStringList lines;
    lines.reserve(qsizetype(rows.size()) + 1);
    lines << CsvKopfzeile();
    int unlesbar = 0;
    for (const TBuchungRow& row : rows) {
        // As in the statements: a booking with values that cannot be read
        // is left out and counted.
        if (!row.Lesbar) {
            ++unlesbar;
            continue;
        }
        lines << CsvZeile(CsvFelderDerBuchung(row));
    }
    // ausgelassen may be null. It is set before encoding, so it is filled even when encoding then
    // throws.
    if (ausgelassen)
        *ausgelassen = unlesbar;
    QByteArray bytes;
    if (!CsvKodieren(lines, bytes))
        throw EStoreError(TStoreFault::Unencodable,
                          QStringLiteral("Ein Text enthält Zeichen, die in der CSV-Datei nicht gespeichert werden können."));
    return bytes;
}

TCsvExportErgebnis CsvExportSchreiben(const QString& fileName, const std::vector<TBuchungRow>& rows)
{
    TCsvExportErgebnis res;
    const QByteArray bytes = CsvExportDaten(rows, &res.ausgelassen);
    WriteWholeFileOrThrow(fileName, bytes);
    // Only readable rows were written, so the count is the row total minus those left out.
    res.geschrieben = int(rows.size()) - res.ausgelassen;
    return res;
}

QString CsvImportFehlerText()
{
    return QStringLiteral("Beim Importieren sind Fehler aufgetreten!");
}

TCsvImportErgebnis CsvImportDaten(SqliteDb& db, const QString& buchId, const QByteArray& bytes)
{
    TCsvImportErgebnis res;
    QString text;
    // A file that does not decode is refused before any store access, as a failure without a line
    // number.
    if (!CsvDekodieren(bytes, text))
        throw importFehler(0, QStringLiteral("Die Datei enthält Zeichen, die zu ihrer Kodierung nicht passen."),
                           TStoreFault::Invalid);
    const QStringList lines = CsvZeilen(text);
    int count = 0;
    // Counts imported bookings per year; it reaches the result only after the transaction ran
    // without a throw.
    QMap<int, int> proJahr;
    try {
        // These checks run before the transaction, and their line-0 ZeilenFehler goes to the same
        // handler as line failures.
        if (!db.TableExists(kTable) || !db.TableExists(QStringLiteral("tab_buecher")))
            throw ZeilenFehler{0, QStringLiteral("Die Datenbank enthält keine Buchungstabelle."), TStoreFault::Other, {}};
        RunInTransaction(db, [&](SqliteDb& tx) {
            if (tx.Query(QStringLiteral("SELECT Buch_ID FROM tab_buecher WHERE Buch_ID=:Buch_ID"),
                         {{QStringLiteral("Buch_ID"), buchId}})
                    .IsEmpty())
                throw ZeilenFehler{0, QStringLiteral("Das Zahlbord ist nicht vorhanden."), TStoreFault::Other, {}};
            // The next key, read once and counted on.
            const QString firstKey = NewID(tx, QStringLiteral("BU"), kTable, QStringLiteral("Buchung_ID"));
            bool keyOk = false;
            // The digits after "BU" become a counter, so each inserted line takes the next key
            // without asking the store again.
            qint64 nextKey = firstKey.mid(2).toLongLong(&keyOk);
            if (!keyOk)
                throw ZeilenFehler{0, QStringLiteral("Fehler beim Erstellen der \"Buchung_ID\"!"), TStoreFault::NoKey, {}};
            QHash<int, JahresStand> jahre;

            for (qsizetype i = 1; i < lines.size(); ++i) {
                const int nr = int(i + 1);
                const QString& line = lines.at(i);
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList f = CsvFelder(line);
                if (f.size() < 8)
                    throw ZeilenFehler{nr, QStringLiteral("Die Zeile hat %1 statt 8 Felder.").arg(f.size())};
                const QDate datum = DateFromFieldText(f.at(1).trimmed());
                // Only years 1000 to 9999 are taken, so the year always gives a four-digit prefix
                // for the booking number.
                if (!datum.isValid() || datum.year() < 1000 || datum.year() > 9999)
                    throw ZeilenFehler{nr, f.at(1).trimmed().isEmpty()
                                               ? QStringLiteral("Das Datum fehlt.")
                                               : QStringLiteral("Das Datum \"%1\" ist ungültig.")
                                                     .arg(kurz(f.at(1).trimmed()))};
                TBuchungWerte werte;
                werte.datum = datum;
                werte.buchungsart = 1;
                // A filled income column makes the line an income even if the expense column is
                // filled too. Only an empty income column makes it an expense read from the next
                // column.
                QString betragText = f.at(5).trimmed();
                if (betragText.isEmpty()) {
                    werte.buchungsart = 2;
                    betragText = f.at(6).trimmed();
                }
                if (betragText.isEmpty())
                    throw ZeilenFehler{nr, QStringLiteral("Weder Einnahme noch Ausgabe ist angegeben.")};
                if (!LeseEingabeBetrag(betragText, werte.betrag))
                    throw ZeilenFehler{nr, QStringLiteral("Der Betrag \"%1\" ist ungültig.").arg(kurz(betragText))};
                const QString steuerText = f.at(7).trimmed();
                // The rate is required: an empty column fails LeseEingabeBetrag and is reported as
                // missing.
                if (!LeseEingabeBetrag(steuerText, werte.steuer))
                    throw ZeilenFehler{nr, steuerText.isEmpty()
                                               ? QStringLiteral("Der Steuersatz fehlt.")
                                               : QStringLiteral("Der Steuersatz \"%1\" ist ungültig.")
                                                     .arg(kurz(steuerText))};
                // The texts are taken untrimmed and checked with no stored booking, so no
                // over-long text gets through.
                werte.buchungstext = f.at(2);
                werte.kategorie = f.at(3);
                werte.beleg = f.at(4);
                // The editor's rules, so the file brings in nothing the editor refuses.
                const QStringList probleme = PruefeBuchungsWerte(werte);
                if (!probleme.isEmpty())
                    throw ZeilenFehler{nr, probleme.join(QLatin1Char(' '))};

                // A year's last number and count are read the first time that year appears, then
                // counted on here. Later lines of the same year therefore see the earlier ones
                // without another query.
                const int jahr = datum.year();
                auto it = jahre.find(jahr);
                if (it == jahre.end())
                    it = jahre.insert(jahr, leseJahr(tx, buchId, jahr));
                // The limit covers stored bookings plus those imported so far in this run.
                if (it->anzahl >= kMaxBuchungenProJahr)
                    throw ZeilenFehler{nr, QStringLiteral("Das Jahr %1 enthält bereits die höchstmögliche Zahl von "
                                                          "%2 Buchungen.")
                                               .arg(jahr)
                                               .arg(kMaxBuchungenProJahr),
                                       TStoreFault::Invalid, {}};
                const QString nummer = folgeNummer(QString::number(jahr), it->letzteNummer);
                it->letzteNummer = nummer;
                ++it->anzahl;
                // A store failure on insert keeps its fault and detail but is tied to this line.
                try {
                    FuegeBuchungEin(tx, buchId, schluessel(nextKey), nummer, werte);
                } catch (const EStoreError& e) {
                    // The store's own fault and detail stay with the line.
                    throw ZeilenFehler{nr, e.Text(), e.Fault(), e.Detail()};
                }
                ++proJahr[jahr];
                ++nextKey;
                ++count;
            }
        });
    } catch (const ZeilenFehler& e) {
        throw importFehler(e.zeile, e.grund, e.fault, e.detail);
    } catch (const EStoreError& e) {
        // Failures outside any line, such as from the transaction itself, get the import headline
        // without a line number.
        throw importFehler(0, e.Text(), e.Fault(), e.Detail());
    }
    res.importiert = count;
    res.jahre = proJahr;
    return res;
}

QByteArray CsvDateiLesen(const QString& fileName)
{
    QByteArray bytes;
    if (const int err = ReadWholeFile(fileName, kMaxCsvDatei, bytes); err != 0) {
        // EFBIG means the file exceeds kMaxCsvDatei; the message adds that limit in whole
        // megabytes. Any other error becomes the usual file error.
        if (err == EFBIG)
            throw EStoreError(TStoreFault::FileError,
                              FileNotReadText(fileName) + QLatin1Char(' ') + FileErrorReason(err)
                                  + QStringLiteral(" Ein Import liest höchstens %1 MB.").arg(kMaxCsvDatei / (1024 * 1024)),
                              SystemDetail(err));
        throw FileError(FileNotReadText(fileName), err);
    }
    return bytes;
}

TCsvImportErgebnis CsvImportDatei(SqliteDb& db, const QString& buchId, const QString& fileName)
{
    QByteArray bytes;
    try {
        // Read failures also get the import headline, so every failure of this call begins the
        // same way.
        bytes = CsvDateiLesen(fileName);
    } catch (const EStoreError& e) {
        throw importFehler(0, e.Text(), e.Fault(), e.Detail());
    }
    return CsvImportDaten(db, buchId, bytes);
}

} // namespace zb
