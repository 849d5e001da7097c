/*
 * Builds the DATEV Buchungsstapel as Windows-1252 bytes: DatevExport checks the period and the
 * adviser numbers, loads the period's bookings and the category assignment, and turns each income
 * or expense booking into one row of kDatevSpalten fields. Every booking that cannot be passed on
 * is collected with its reason rather than stopping the loop, and any such booking means no bytes
 * at all. Only once all bookings pass are the header line (kopfZeile), the column headings
 * (spaltenNamen) and the rows joined with CR LF and encoded. DatevExportSchreiben turns refused
 * bookings into an exception and writes the bytes through QSaveFile.
 */
#include "core/tax/DatevExport.h"

#include "core/store/Cp1252.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/tax/SteuerBuchungen.h"
#include "core/tax/Zuordnung.h"

#include <QSaveFile>
#include <array>

namespace zb {

// Sources of the format rules below (status as collected for this program):
// developer.datev.de/datev/platform/de/dtvf/einstieg and .../formate/header,
// .../formate/buchungsstapel; ledermann/datev lib/datev/base/header.rb and
// booking.rb; alyf-de/erpnext_datev utils/datev_csv.py; ameax/datev-extf
// src/DatevExtfWriter.php and DatevExtfHeader.php; seamless-engineering/
// datev-extf src/columns.ts and extf.ts.

namespace {

// Column headings of format version 13 in their order (ameax/datev-extf
// DatevExtfWriter.php; positions 1-20 and 114-125 also in the DATEV sample).
QStringList spaltenNamen()
{
    // 20 + 16 + 11 + 40 + 38 = 125 names, the same count as kDatevSpalten, so the heading row has
    // as many fields as each booking row; index 113 of a row is therefore "Festschreibung".
    QStringList n = {
        QStringLiteral("Umsatz (ohne Soll/Haben-Kz)"), QStringLiteral("Soll/Haben-Kennzeichen"),
        QStringLiteral("WKZ Umsatz"), QStringLiteral("Kurs"), QStringLiteral("Basis-Umsatz"),
        QStringLiteral("WKZ Basis-Umsatz"), QStringLiteral("Konto"),
        QStringLiteral("Gegenkonto (ohne BU-Schlüssel)"), QStringLiteral("BU-Schlüssel"),
        QStringLiteral("Belegdatum"), QStringLiteral("Belegfeld 1"), QStringLiteral("Belegfeld 2"),
        QStringLiteral("Skonto"), QStringLiteral("Buchungstext"), QStringLiteral("Postensperre"),
        QStringLiteral("Diverse Adressnummer"), QStringLiteral("Geschäftspartnerbank"),
        QStringLiteral("Sachverhalt"), QStringLiteral("Zinssperre"), QStringLiteral("Beleglink")};
    for (int i = 1; i <= 8; ++i)
        n << QStringLiteral("Beleginfo - Art %1").arg(i) << QStringLiteral("Beleginfo - Inhalt %1").arg(i);
    n << QStringLiteral("KOST1 - Kostenstelle") << QStringLiteral("KOST2 - Kostenstelle")
      << QStringLiteral("Kost-Menge") << QStringLiteral("EU-Land u. UStID") << QStringLiteral("EU-Steuersatz")
      << QStringLiteral("Abw. Versteuerungsart") << QStringLiteral("Sachverhalt L+L")
      << QStringLiteral("Funktionsergänzung L+L") << QStringLiteral("BU 49 Hauptfunktionstyp")
      << QStringLiteral("BU 49 Hauptfunktionsnummer") << QStringLiteral("BU 49 Funktionsergänzung");
    for (int i = 1; i <= 20; ++i)
        n << QStringLiteral("Zusatzinformation - Art %1").arg(i)
          << QStringLiteral("Zusatzinformation - Inhalt %1").arg(i);
    n << QStringLiteral("Stück") << QStringLiteral("Gewicht") << QStringLiteral("Zahlweise")
      << QStringLiteral("Forderungsart") << QStringLiteral("Veranlagungsjahr")
      << QStringLiteral("Zugeordnete Fälligkeit") << QStringLiteral("Skontotyp") << QStringLiteral("Auftragsnummer")
      << QStringLiteral("Buchungstyp") << QStringLiteral("USt-Schlüssel (Anzahlungen)")
      << QStringLiteral("EU-Land (Anzahlungen)") << QStringLiteral("Sachverhalt L+L (Anzahlungen)")
      << QStringLiteral("EU-Steuersatz (Anzahlungen)") << QStringLiteral("Erlöskonto (Anzahlungen)")
      << QStringLiteral("Herkunft-Kz") << QStringLiteral("Leerfeld") << QStringLiteral("KOST-Datum")
      << QStringLiteral("SEPA-Mandatsreferenz") << QStringLiteral("Skontosperre")
      << QStringLiteral("Gesellschaftername") << QStringLiteral("Beteiligtennummer")
      << QStringLiteral("Identifikationsnummer") << QStringLiteral("Zeichnernummer")
      << QStringLiteral("Postensperre bis") << QStringLiteral("Bezeichnung SoBil-Sachverhalt")
      << QStringLiteral("Kennzeichen SoBil-Buchung") << QStringLiteral("Festschreibung")
      << QStringLiteral("Leistungsdatum") << QStringLiteral("Datum Zuord. Steuerperiode")
      << QStringLiteral("Fälligkeit") << QStringLiteral("Generalumkehr") << QStringLiteral("Steuersatz")
      << QStringLiteral("Land") << QStringLiteral("Abrechnungsreferenz")
      << QStringLiteral("BVV-Position (Betriebsvermögensvergleich)")
      << QStringLiteral("EU-Mitgliedstaat u. UStID (Ursprung)") << QStringLiteral("EU-Steuersatz (Ursprung)")
      << QStringLiteral("Abw. Skontokonto");
    return n;
}

// A text field: in quotes, inner quotes doubled, no control characters.
QString text(const QString& s)
{
    // Example: a"b becomes "a""b" and a tab or newline inside the text is dropped, so a value can
    // never end a field or a line early.
    QString q;
    q.reserve(s.size() + 2);
    q += QLatin1Char('"');
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        if (c == QLatin1Char('"'))
            q += QLatin1Char('"');
        q += c;
    }
    q += QLatin1Char('"');
    return q;
}

QString betragText(qint64 cents)
{
    // Callers pass only non-negative cents (DatevExport hands in the absolute amount), so the sign
    // never reaches the remainder part; 123456 gives "1234,56" and 5 gives "0,05", with no
    // thousands separator.
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Accounts DATEV books with their tax automatically; a BU key there is
// wrong. Rate in hundredths. kivitendo charts (datevautomatik TRUE): SKR03
// 3300/3400/8300/8400, SKR04 4300/4400/5300/5400 (seamless extf.ts, weak).
int automatikSatz(TKontenrahmen skr, const QString& konto)
{
    // Any chart other than SKR04 is looked up in the SKR03 table; -1 means the account is not an
    // automatic one and a BU key may be written.
    static const QHash<QString, int> skr03 = {{QStringLiteral("8400"), 1900}, {QStringLiteral("8300"), 700},
                                              {QStringLiteral("3400"), 1900}, {QStringLiteral("3300"), 700}};
    static const QHash<QString, int> skr04 = {{QStringLiteral("4400"), 1900}, {QStringLiteral("4300"), 700},
                                              {QStringLiteral("5400"), 1900}, {QStringLiteral("5300"), 700}};
    return (skr == TKontenrahmen::SKR04 ? skr04 : skr03).value(konto, -1);
}

// BU keys 2 USt 7 %, 3 USt 19 %, 8 VSt 7 %, 9 VSt 19 % (datev.de/hilfe/9247333;
// kivitendo taxkeys). Written without leading zeros: one- and two-digit
// keys stay valid next to three- and four-digit ones. Empty when the rate
// has no key.
QString buSchluessel(int art, qint64 satz)
{
    // art 1 (income) takes the output-tax keys, every other art the input-tax keys; 1900 with art
    // 2 gives "9".
    if (satz == 1900)
        return art == 1 ? QStringLiteral("3") : QStringLiteral("9");
    if (satz == 700)
        return art == 1 ? QStringLiteral("2") : QStringLiteral("8");
    return QString();
}

QString kopfZeile(const TSteuerEinstellungen& e, const QString& buchName, const QDate& von, const QDate& bis,
                  const QDateTime& erstellt, int kontenlaenge)
{
    // Fields not set below stay empty strings, so the join still gives 31 fields with empty ones
    // between the semicolons; the numbers in the comments count fields from 1, the indices from 0.
    std::array<QString, kDatevKopfFelder> f;
    f[0] = QStringLiteral("\"EXTF\"");
    f[1] = QStringLiteral("700");
    f[2] = QStringLiteral("21");
    f[3] = QStringLiteral("\"Buchungsstapel\"");
    f[4] = QStringLiteral("13");
    f[5] = erstellt.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // 7 Importiert: empty
    f[7] = text(QStringLiteral("ZB"));                 // Herkunft, 2 characters
    f[8] = text(QStringLiteral("Zahlbord"));           // Exportiert von, at most 25
    // 10 Importiert von: empty
    f[10] = e.berater.trimmed();
    f[11] = e.mandant.trimmed();
    f[12] = QDate(von.year(), 1, 1).toString(QStringLiteral("yyyyMMdd"));   // WJ-Beginn: calendar year
    // The widest account number seen in the booking rows, at least 4 digits; DatevExport refuses a
    // value above 8 before this line is built.
    f[13] = QString::number(kontenlaenge);
    f[14] = von.toString(QStringLiteral("yyyyMMdd"));
    f[15] = bis.toString(QStringLiteral("yyyyMMdd"));
    f[16] = text(buchName.left(30));                   // Bezeichnung, at most 30
    // 18 Diktatkürzel: empty
    f[18] = QStringLiteral("1");                       // Buchungstyp 1 Finanzbuchführung
    // 20 Rechnungslegungszweck: empty
    // 21 Festschreibung: an empty value makes DATEV lock the batch; 0 keeps it open.
    f[20] = QStringLiteral("0");
    f[21] = text(QStringLiteral("EUR"));
    // 23 reserved, 24 Derivatskennzeichen, 25-26 reserved: empty
    f[26] = text(e.kontenrahmen == TKontenrahmen::SKR04 ? QStringLiteral("04") : QStringLiteral("03"));
    // 28 Branchenlösungs-Id, 29-30 reserved, 31 Anwendungsinformation: empty
    QStringList parts(f.begin(), f.end());
    // Fields are joined only; the CR LF after the line is added by DatevExport.
    return parts.join(QLatin1Char(';'));
}

} // namespace

QString DatevDateiname(const QString& buchName, const QDate& von, const QDate& bis)
{
    // Characters outside ASCII become '_' even when they are letters, so "Büro 1" gives "B_ro_1".
    QString name;
    for (QChar c : buchName)
        name += (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
                    ? c
                    : QLatin1Char('_');
    return QStringLiteral("EXTF_Buchungsstapel_%1_%2_%3.csv")
        .arg(name, von.toString(QStringLiteral("yyyyMMdd")), bis.toString(QStringLiteral("yyyyMMdd")));
}

QString DatevBelegfeld(const QString& beleg)
{
    QString out;
    for (QChar c : beleg) {
        const char16_t u = c.unicode();
        // Characters outside the list are dropped, not replaced: "RE 17.3" gives "RE173".
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '$'
                        || u == '&' || u == '%' || u == '*' || u == '+' || u == '-' || u == '/';
        if (ok)
            out += c;
        // Checked after each kept character, so the result stops at exactly 36 and the rest of the
        // input is not read.
        if (out.size() == 36)
            break;
    }
    return out;
}

TDatevErgebnis DatevExport(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                           const QDateTime& erstellt)
{
    TDatevErgebnis r;
    // Every call of abgelehnt throws, so the code after a failed check never runs.
    auto abgelehnt = [](const QString& why) { throw EStoreError(TStoreFault::Invalid, why); };
    if (!von.isValid() || !bis.isValid() || bis < von)
        abgelehnt(QStringLiteral("Das Anfangsdatum muss vor dem Enddatum liegen!"));
    // The booking rows carry only day and month (ddMM), so all of them must fall in the one year
    // of the header's period.
    if (von.year() != bis.year())
        abgelehnt(QStringLiteral("Ein DATEV-Buchungsstapel umfasst höchstens ein Wirtschaftsjahr; "
                                 "Anfang und Ende müssen im selben Jahr liegen."));
    const TSteuerEinstellungen e = LadeSteuerEinstellungen(db, buchId);
    if (e.berater.trimmed().isEmpty() || e.mandant.trimmed().isEmpty())
        abgelehnt(QStringLiteral("Für den DATEV-Export fehlen die Berater- und die Mandantennummer des Zahlbords."));
    QString buchName;
    {
        const QueryResult q = db.Query(QStringLiteral("SELECT Bezeichnung FROM tab_buecher WHERE Buch_ID=:Buch_ID"),
                                       {{QStringLiteral("Buch_ID"), buchId}});
        // A book without a row in tab_buecher gets an empty name; the header then carries an empty
        // Bezeichnung.
        buchName = q.IsEmpty() ? QString() : q.Field(0, QStringLiteral("Bezeichnung"));
    }
    const std::vector<TSteuerBuchung> buchungen = LadeSteuerBuchungen(db, buchId, von, bis);
    // Counted over all loaded bookings, before any is checked or skipped, so the limit applies
    // even to bookings the loop would leave out.
    if (int(buchungen.size()) > kDatevMaxBuchungen)
        abgelehnt(QStringLiteral("Ein DATEV-Buchungsstapel nimmt höchstens %1 Buchungen auf; bitte wählen Sie "
                                 "einen kürzeren Zeitraum.")
                      .arg(kDatevMaxBuchungen));
    const TZuordnungen alle = LadeZuordnungen(db, buchId);
    TZuordnungsCache zuordnungen(alle);
    const QString geldkonto = e.Geldkonto();
    const QString skrName = e.kontenrahmen == TKontenrahmen::SKR04 ? QStringLiteral("SKR04") : QStringLiteral("SKR03");
    // Starts from the money account's length, with 4 as the least, and grows with each booking's
    // account below.
    int kontenlaenge = qMax(4, int(geldkonto.size()));

    QStringList zeilen;
    zeilen.reserve(int(buchungen.size()));
    for (const TSteuerBuchung& b : buchungen) {
        // Bookings of any other art are left out without being listed as refused.
        if (b.art != 1 && b.art != 2)
            continue;
        // Each check below adds one reason and moves on to the next booking, so the result names
        // every refused booking, each with the first rule it broke.
        auto nein = [&](const QString& why) { r.nichtExportierbar << BuchungAnzeige(b) + QStringLiteral(": ") + why; };
        const TKategorieZuordnung* zu = zuordnungen.Finde(b.art, b.kategorie);
        if (!zu) {
            nein(QStringLiteral("Die Kategorie \"%1\" ist nicht zugeordnet.").arg(b.kategorie));
            continue;
        }
        if (!b.lesbar) {
            nein(QStringLiteral("Betrag oder Steuersatz ist keine Zahl."));
            continue;
        }
        if (b.betrag == 0) {
            nein(QStringLiteral("Ein Betrag von 0,00 kann nicht übergeben werden."));
            continue;
        }
        const qint64 umsatz = b.betrag < 0 ? -b.betrag : b.betrag;
        // The amount field allows at most 10 digits before the comma and 2 after, so
        // 9,999,999,999.99 € (999999999999 cents) is the largest amount.
        if (umsatz > 999999999999LL) {   // \d{1,10},\d{2}
            nein(QStringLiteral("Der Betrag ist zu groß."));
            continue;
        }
        const QString konto = e.kontenrahmen == TKontenrahmen::SKR04 ? zu->skr04 : zu->skr03;
        if (konto.isEmpty()) {
            nein(QStringLiteral("Für die Kategorie \"%1\" ist kein Konto im %2 eingetragen.").arg(b.kategorie, skrName));
            continue;
        }
        QString bu;
        // A BU key or the automatic-account check comes only for taxable categories with a rate;
        // tax-free treatments and a rate of 0 leave column 9 empty.
        if (zu->behandlung == TUStBehandlung::Steuerpflichtig && b.satz != 0) {
            const int auto_ = automatikSatz(e.kontenrahmen, konto);
            if (auto_ >= 0) {
                // On an automatic account DATEV adds the tax itself, so no key is written and only
                // a matching rate is accepted: 1900 on SKR03 8400 passes, 700 there is refused.
                if (auto_ != b.satz) {
                    nein(QStringLiteral("Das Konto %1 bucht die Steuer mit %2 %, die Buchung hat einen anderen "
                                        "Steuersatz.")
                             .arg(konto)
                             .arg(auto_ / 100));
                    continue;
                }
            } else {
                bu = buSchluessel(b.art, b.satz);
                if (bu.isEmpty()) {
                    nein(QStringLiteral("Für den Steuersatz der Buchung gibt es keinen BU-Schlüssel."));
                    continue;
                }
            }
        }
        // Only accounts of bookings that passed every check widen the account length.
        kontenlaenge = qMax(kontenlaenge, int(konto.size()));
        // S/H refers to Konto: income is credited to its account, an
        // expense debited; a negative amount turns the side round.
        const bool haben = (b.art == 1) == (b.betrag > 0);
        QString belegfeld = DatevBelegfeld(b.beleg);
        // Falls back to the booking number when the receipt field has no permitted character left
        // after filtering.
        if (belegfeld.isEmpty())
            belegfeld = DatevBelegfeld(b.nummer);
        std::array<QString, kDatevSpalten> f;
        f[0] = betragText(umsatz);
        f[1] = text(haben ? QStringLiteral("H") : QStringLiteral("S"));
        f[6] = konto;
        f[7] = geldkonto;
        f[8] = bu.isEmpty() ? QString() : text(bu);
        f[9] = b.datum.toString(QStringLiteral("ddMM"));
        f[10] = text(belegfeld);
        // Buchungstext is cut to its first 60 characters before quoting.
        f[13] = text(b.text.left(60));
        f[113] = QStringLiteral("0");   // Festschreibung
        zeilen << QStringList(f.begin(), f.end()).join(QLatin1Char(';'));
    }
    // With any refused booking the result has no bytes and a count of 0; the length and encoding
    // checks below are not reached.
    if (!r.nichtExportierbar.isEmpty())
        return r;
    if (kontenlaenge > 8)
        abgelehnt(QStringLiteral("Ein Sachkonto hat mehr als 8 Stellen."));
    // Header and headings are built only now, because the header's account length depends on every
    // exported account.
    QString all = kopfZeile(e, buchName, von, bis, erstellt, kontenlaenge) + QStringLiteral("\r\n")
                  + spaltenNamen().join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const QString& z : zeilen)
        all += z + QStringLiteral("\r\n");
    // A character Windows-1252 cannot hold anywhere in the file throws for the whole file instead
    // of being listed per booking.
    if (!EncodeCp1252(all, r.daten))
        abgelehnt(QStringLiteral("Ein Text kann in der DATEV-Datei (Windows-1252) nicht dargestellt werden."));
    r.buchungen = int(zeilen.size());
    return r;
}

TDatevErgebnis DatevExportSchreiben(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                                    const QDateTime& erstellt, const QString& datei)
{
    TDatevErgebnis r = DatevExport(db, buchId, von, bis, erstellt);
    // Refused bookings become one exception whose text lists each of them on its own line, so the
    // caller gets no partial file.
    if (!r.Ok())
        throw EStoreError(TStoreFault::Invalid, QStringLiteral("Folgende Buchungen können nicht übergeben werden:\n")
                                                    + r.nichtExportierbar.join(QLatin1Char('\n')));
    QSaveFile f(datei);
    // QSaveFile writes to a temporary file and only commit puts it in place, so a failed open, a
    // short write or a failed commit leaves any existing file at that path as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(r.daten) != r.daten.size() || !f.commit())
        throw EStoreError(TStoreFault::FileError,
                          QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(datei),
                          f.errorString());
    return r;
}

} // namespace zb
