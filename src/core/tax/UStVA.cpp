#include "core/tax/UStVA.h"

#include "core/appointments/Termine.h"
#include "core/masterdata/Firmen.h"
#include "core/summary/Gewinnermittlung.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/tax/BookingTax.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamWriter>

namespace zb {

qint64 BasisInEuro(qint64 cents)
{
    // Under the cutting rule the result is cents / 100, so 123456 gives 1234 and -150 gives -1.
    // The lines below are compiled but only reached when the rule is switched to rounding.
    if constexpr (kBasisCentRegel == TCentRegel::Abschneiden)
        return cents / 100;   // C++ division cuts toward zero
    // Rounding works on the magnitude, so halves go away from zero: 150 gives 2, 149 gives 1 and
    // -150 gives -2.
    const qint64 a = cents < 0 ? -cents : cents;
    const qint64 e = (a + 50) / 100;
    return cents < 0 ? -e : e;
}

QString UStVAZeitraumFehlerText()
{
    return QStringLiteral("Der Zeitraum muss 01 bis 12 (Monat) oder 41 bis 44 (Quartal) eines Jahres von 1900 "
                          "bis 9999 sein.");
}

TUStVAZeitraum UStVAZeitraumAus(int jahr, int code)
{
    TUStVAZeitraum z;
    // The year is checked before the code, so a bad year gets the same message as a bad code.
    if (jahr < 1900 || jahr > 9999)
        throw EStoreError(TStoreFault::Invalid, UStVAZeitraumFehlerText());
    z.jahr = jahr;
    z.code = code;
    if (code >= 1 && code <= 12) {
        z.von = QDate(jahr, code, 1);
        // The last day is the first of the next month minus one day, so February follows leap
        // years: code 2 of 2024 ends on 29 February.
        z.bis = z.von.addMonths(1).addDays(-1);
        return z;
    }
    if (code >= 41 && code <= 44) {
        // The quarter's first month is (code - 41) * 3 + 1. Code 42 starts on 1 April and, three
        // months on less a day, ends on 30 June.
        z.von = QDate(jahr, (code - 41) * 3 + 1, 1);
        z.bis = z.von.addMonths(3).addDays(-1);
        return z;
    }
    throw EStoreError(TStoreFault::Invalid, UStVAZeitraumFehlerText());
}

QString UStVAZeitraumText(int code)
{
    // Pads to two digits: 7 becomes "07", and quarter codes stay "41" to "44".
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
}

QString UStVAZeitraumName(const TUStVAZeitraum& z)
{
    // Any code from 41 up counts as a quarter, 42 giving "2. Quartal". The name assumes the code
    // already passed UStVAZeitraumAus.
    if (z.code >= 41)
        return QStringLiteral("%1. Quartal %2").arg(z.code - 40).arg(z.jahr);
    return MonatsName(z.code) + QLatin1Char(' ') + QString::number(z.jahr);
}

// Kennzahlen and their meaning: kivitendo sql/Pg-upgrade2/USTVA_abstraction.pl,
// stesie/geierlein chrome/content/lib/geierlein/ustva.js, 365businessdev/docs.
QString KennzahlText(int kz)
{
    switch (kz) {
    case 10: return QStringLiteral("Berichtigte Anmeldung");
    case 81: return QStringLiteral("Steuerpflichtige Umsätze zum Steuersatz von 19 %");
    case 86: return QStringLiteral("Steuerpflichtige Umsätze zum Steuersatz von 7 %");
    case 35: return QStringLiteral("Umsätze zu anderen Steuersätzen");
    case 36: return QStringLiteral("Steuer auf Umsätze zu anderen Steuersätzen");
    case 41: return QStringLiteral("Innergemeinschaftliche Lieferungen an Abnehmer mit USt-IdNr.");
    case 43: return QStringLiteral("Weitere steuerfreie Umsätze mit Vorsteuerabzug");
    case 48: return QStringLiteral("Steuerfreie Umsätze ohne Vorsteuerabzug");
    case 66: return QStringLiteral("Vorsteuerbeträge aus Rechnungen von anderen Unternehmern");
    case 83: return QStringLiteral("Verbleibende Umsatzsteuer-Vorauszahlung bzw. verbleibender Überschuss");
    default: return QString();
    }
}

qint64 TUStVA::Kz(int kz) const
{
    // Kz 83 and Kz 10 are never items of posten. 83 is the computed field, and 10 is the
    // correction flag, given as 1 or 0.
    if (kz == 83)
        return kz83;
    if (kz == 10)
        return berichtigt ? 1 : 0;
    const auto it = posten.find(kz);
    return it == posten.end() ? 0 : it->second.wert;
}

QString KeineUStVAText()
{
    return QStringLiteral("Als Kleinunternehmer (§ 19 UStG) geben Sie keine Umsatzsteuer-Voranmeldung ab.");
}

TUStVA BerechneUStVA(SqliteDb& db, const QString& buchId, int jahr, int code, bool berichtigt)
{
    TUStVA u;
    // The period is checked before the store is read, so a bad code throws without touching the
    // database.
    u.zeitraum = UStVAZeitraumAus(jahr, code);
    const TSteuerEinstellungen einst = LadeSteuerEinstellungen(db, buchId);
    if (einst.kleinunternehmer)
        throw EStoreError(TStoreFault::Invalid, KeineUStVAText());
    u.berichtigt = berichtigt;
    u.buchungen = LadeSteuerBuchungen(db, buchId, u.zeitraum.von, u.zeitraum.bis);
    const TZuordnungen alle = LadeZuordnungen(db, buchId);
    // The cache answers repeated categories without new lookups. alle stays alive beside it for
    // the whole loop.
    TZuordnungsCache zuordnungen(alle);

    // Each call adds the cents to the item's exact sum and records the booking index. One booking
    // can land in two items (35 and 36).
    auto add = [&u](int kz, qint64 cents, int index) {
        TUStVAPosten& p = u.posten[kz];
        p.kz = kz;
        p.exakt += cents;
        p.buchungen.push_back(index);
    };
    for (int i = 0; i < int(u.buchungen.size()); ++i) {
        const TSteuerBuchung& b = u.buchungen[size_t(i)];
        // Bookings that are neither income (1) nor expense (2) are left out of the figures and are
        // not reported.
        if (b.art != 1 && b.art != 2)
            continue;
        const TKategorieZuordnung* zu = zuordnungen.Finde(b.art, b.kategorie);
        if (!zu) {
            const QString name = KategorieAnzeige(b.art, b.kategorie);
            // Each unassigned category is listed once by display name, and its bookings stay out
            // of every figure.
            if (!u.offeneKategorien.contains(name))
                u.offeneKategorien << name;
            continue;
        }
        if (!b.lesbar) {
            u.probleme << BuchungAnzeige(b) + QStringLiteral(": Betrag oder Steuersatz ist keine Zahl.");
            continue;
        }
        // BookingTax splits the gross amount by the rate into a net part and a tax part. The net
        // part feeds the bases, and the tax part feeds Kz 36 and 66.
        const tax::TSteuerTeile t = tax::BookingTax(b.betrag, b.satz);
        if (b.art == 1) {
            switch (zu->behandlung) {
            case TUStBehandlung::Steuerpflichtig:
                // Rates are in hundredths of a percent, so 1900 is 19 % and 700 is 7 %. Any other
                // positive rate goes to Kz 35, with its tax in Kz 36; zero or less is reported as
                // a problem.
                if (b.satz == 1900)
                    add(81, t.netto, i);
                else if (b.satz == 700)
                    add(86, t.netto, i);
                else if (b.satz > 0) {
                    add(35, t.netto, i);
                    add(36, t.steuer, i);
                } else
                    u.probleme << BuchungAnzeige(b)
                                      + QStringLiteral(": steuerpflichtige Kategorie ohne Steuersatz.");
                break;
            // Tax-free income carries no tax, so the gross amount is the base.
            case TUStBehandlung::SteuerfreiIgL: add(41, b.betrag, i); break;
            case TUStBehandlung::SteuerfreiMitVSt: add(43, b.betrag, i); break;
            case TUStBehandlung::SteuerfreiOhneVSt: add(48, b.betrag, i); break;
            default: break;   // not taxable, VAT paid or refunded: no Kennzahl
            }
        } else {
            // On the expense side only the tax part of a taxable purchase counts, and a purchase
            // with zero tax adds nothing. A booking of a Vorsteuer category holds nothing but
            // input tax, so its whole amount counts.
            if (zu->behandlung == TUStBehandlung::Steuerpflichtig && t.steuer != 0)
                add(66, t.steuer, i);
            else if (zu->behandlung == TUStBehandlung::Vorsteuer)
                add(66, b.betrag, i);
        }
    }
    u.offeneKategorien.sort();
    for (auto& [kz, p] : u.posten) {
        // Only the bases are cut to whole euros. Kz 36 and 66 keep their cents, and for them wert
        // equals exakt.
        p.ganzeEuro = kz == 81 || kz == 86 || kz == 35 || kz == 41 || kz == 43 || kz == 48;
        p.wert = p.ganzeEuro ? BasisInEuro(p.exakt) : p.exakt;
    }
    // The tax of lines 81 and 86 is the whole-euro base times the rate, to
    // the cent, as the form computes it: euros × 19 are exactly the cents.
    u.steuer81 = u.Kz(81) * 19;
    // Example: net bases of 1234.56 € at 19 % give exakt 123456 and Kz 81 of 1234 €, so steuer81 =
    // 1234 × 19 = 23446 cents. The dropped 0.56 € never enters the tax.
    u.steuer86 = u.Kz(86) * 7;
    // A positive kz83 is a payment and a negative one a refund. 23446 cents from Kz 81 with 5000
    // cents of Kz 66 and nothing else gives 18446.
    u.kz83 = u.steuer81 + u.steuer86 + u.Kz(36) - u.Kz(66);
    return u;
}

namespace {

// ISO-8859-15: Latin-1 with eight places changed (€ Š š Ž ž Œ œ Ÿ). A
// character it cannot hold becomes a character reference, which XML reads
// as the same character.
QByteArray latin9(const QString& text)
{
    QByteArray out;
    // One byte per UTF-16 unit is the starting size; references can make the result longer.
    out.reserve(text.size());
    // Working on UCS-4 keeps a character outside the basic plane as one code point, so it becomes
    // one reference, not two halves.
    const auto& u = text.toUcs4();
    for (char32_t c : u) {
        switch (c) {
        case 0x20AC: out.append(char(0xA4)); continue;
        case 0x0160: out.append(char(0xA6)); continue;
        case 0x0161: out.append(char(0xA8)); continue;
        case 0x017D: out.append(char(0xB4)); continue;
        case 0x017E: out.append(char(0xB8)); continue;
        case 0x0152: out.append(char(0xBC)); continue;
        case 0x0153: out.append(char(0xBD)); continue;
        case 0x0178: out.append(char(0xBE)); continue;
        // These Latin-1 code points are escaped, because their byte means another character in
        // ISO-8859-15.
        case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE:
            break;   // Latin-1 places that hold other characters here
        default:
            // Every other code point below 0x100 is the same byte in both encodings.
            if (c < 0x100) {
                out.append(char(c));
                continue;
            }
        }
        // The reference is decimal: "&#", the code point, then a semicolon.
        out.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return out;
}

QString centText(qint64 cents)
{
    // The sign is written apart from the magnitude, so -5 gives "-0.05" and 12345 gives "123.45".
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

void textElement(QXmlStreamWriter& w, const QString& name, const QString& value)
{
    // Blank values write no element at all; other values are written trimmed.
    if (!value.trimmed().isEmpty())
        w.writeTextElement(name, value.trimmed());
}

// "Am Markt 12 a" -> ("Am Markt", "12 a"): the house number is the part
// from the last word that starts with a digit; none when there is no such word.
void strasseTeilen(const QString& strasse, QString& str, QString& nr)
{
    // SkipEmptyParts leaves no empty word, so at(0) always has a character.
    const QStringList woerter = strasse.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int ab = -1;
    // The search starts at the second word, so a first word that starts with a digit stays in the
    // street. With several digit words the last one wins: "Straße des 17. Juni 5" gives the number
    // "5".
    for (int i = 1; i < woerter.size(); ++i)
        if (woerter[i].at(0).isDigit())
            ab = i;
    if (ab < 0) {
        // With no number found, the whole simplified text is the street, and textElement then
        // leaves out the house number element.
        str = strasse.simplified();
        nr.clear();
        return;
    }
    str = woerter.mid(0, ab).join(QLatin1Char(' '));
    nr = woerter.mid(ab).join(QLatin1Char(' '));
}

} // namespace

// Structure of the upload file: OCA/l10n-germany
// l10n_de_tax_statement_elster/services/elster_export.py (namespace
// http://finkonsens.de/elster/elsteranmeldung/ustva/v<year>, version
// attribute, DatenLieferant, Erstellungsdatum, Steuerfall with Unternehmer
// and Umsatzsteuervoranmeldung; ISO-8859-15; no Kz 09; zero Kennzahlen and
// Kz 83 left out), citing elster.de/eportal/helpGlobal?themaGlobal=ustva_upload.
// The schema's Umsatzsteuervoranmeldung is an xs:all (JAXB class
// usta_UmsatzsteuervoranmeldungCType), so the Kennzahlen may come in any
// order; they are written in ascending number.
QByteArray UStVAElsterXml(const TUStVA& u, const TFirmaRecord& firma, const QDate& erstellt)
{
    QString stnr = firma.Steuernummer;
    // Blanks and slashes are removed, so a number typed with grouping characters can still reach
    // the 13 digits.
    stnr.remove(QRegularExpression(QStringLiteral("[\\s/]")));
    static const QRegularExpression dreizehn(QStringLiteral("^[0-9]{13}$"));
    // Emptiness is judged on the record's own text, so a blank entry gets its own message instead
    // of the format message.
    if (firma.Steuernummer.trimmed().isEmpty())
        throw EStoreError(TStoreFault::Invalid,
                          QStringLiteral("Im Unternehmen des Zahlbords ist keine Steuernummer eingetragen."));
    if (!dreizehn.match(stnr).hasMatch())
        throw EStoreError(TStoreFault::Invalid,
                          QStringLiteral("Die Steuernummer \"%1\" ist nicht im 13-stelligen ELSTER-Format "
                                         "(z. B. 9198012345678) eingetragen.")
                              .arg(firma.Steuernummer.trimmed()));
    const QString jahr = QString::number(u.zeitraum.jahr);
    QString xml;
    // The writer fills a QString, and writeStartDocument is not called. The ISO-8859-15
    // declaration is prepended by hand when the text is converted at the end.
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartElement(QStringLiteral("Anmeldungssteuern"));
    // The namespace and the version attribute carry the period's year, so a 2024 return names the
    // 2024 namespace.
    w.writeDefaultNamespace(QStringLiteral("http://finkonsens.de/elster/elsteranmeldung/ustva/v") + jahr);
    w.writeAttribute(QStringLiteral("version"), jahr);
    w.writeStartElement(QStringLiteral("DatenLieferant"));
    textElement(w, QStringLiteral("Name"), firma.Name);
    textElement(w, QStringLiteral("Strasse"), firma.Strasse);
    textElement(w, QStringLiteral("PLZ"), firma.Plz);
    textElement(w, QStringLiteral("Ort"), firma.Ort);
    textElement(w, QStringLiteral("Telefon"), firma.Telefon);
    textElement(w, QStringLiteral("Email"), firma.Mail);
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("Erstellungsdatum"), erstellt.toString(QStringLiteral("yyyyMMdd")));
    w.writeStartElement(QStringLiteral("Steuerfall"));
    w.writeStartElement(QStringLiteral("Unternehmer"));
    QString str, nr;
    // Unternehmer takes street and house number apart, while DatenLieferant above takes the street
    // as one text.
    strasseTeilen(firma.Strasse, str, nr);
    textElement(w, QStringLiteral("Bezeichnung"), firma.Name);
    textElement(w, QStringLiteral("Str"), str);
    textElement(w, QStringLiteral("Hausnummer"), nr);
    textElement(w, QStringLiteral("Ort"), firma.Ort);
    textElement(w, QStringLiteral("PLZ"), firma.Plz);
    w.writeEndElement();   // Unternehmer
    w.writeStartElement(QStringLiteral("Umsatzsteuervoranmeldung"));
    w.writeTextElement(QStringLiteral("Jahr"), jahr);
    w.writeTextElement(QStringLiteral("Zeitraum"), UStVAZeitraumText(u.zeitraum.code));
    w.writeTextElement(QStringLiteral("Steuernummer"), stnr);
    // Kz 10 is written only when set. posten never holds 10, so it cannot appear twice.
    if (u.berichtigt)
        w.writeTextElement(QStringLiteral("Kz10"), QStringLiteral("1"));
    // posten is a std::map, so the Kennzahlen come out in ascending number. Kz 83 is not an item
    // and is never written here.
    for (const auto& [kz, p] : u.posten) {
        if (p.wert == 0)
            continue;
        // Bases are written as whole euros; the others get a point and two decimals, e.g. 5000
        // cents as "50.00".
        w.writeTextElement(QStringLiteral("Kz%1").arg(kz),
                           p.ganzeEuro ? QString::number(p.wert) : centText(p.wert));
    }
    w.writeEndElement();   // Umsatzsteuervoranmeldung
    w.writeEndElement();   // Steuerfall
    w.writeEndElement();   // Anmeldungssteuern
    // trimmed() drops the whitespace that auto-formatting leaves around the text.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n") + latin9(xml.trimmed())
           + '\n';
}

QDate UStVAFaelligkeit(const TUStVAZeitraum& z, bool dauerfrist)
{
    // The day after the period's end is the first of the next month, and Dauerfrist adds one more
    // month. Example: May 2025 gives 10 June, or 10 July with Dauerfrist.
    const QDate folge = z.bis.addDays(1).addMonths(dauerfrist ? 1 : 0);
    QDate d(folge.year(), folge.month(), 10);
    // dayOfWeek is 6 for Saturday and 7 for Sunday, so Saturday moves two days and Sunday one, to
    // Monday.
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

QString UStVATerminText(const TUStVAZeitraum& z)
{
    return QStringLiteral("Umsatzsteuer-Voranmeldung ") + UStVAZeitraumName(z);
}

int UStVATermineEintragen(SqliteDb& db, const QString& buchId, int jahr)
{
    const TSteuerEinstellungen e = LadeSteuerEinstellungen(db, buchId);
    // Returns before any transaction is opened when there is nothing to enter.
    if (e.kleinunternehmer || e.zeitraum == TUStZeitraumArt::Keiner)
        return 0;
    QList<int> codes;
    if (e.zeitraum == TUStZeitraumArt::Monat)
        for (int m = 1; m <= 12; ++m)
            codes << m;
    else
        codes = {41, 42, 43, 44};
    int added = 0;
    // All inserts run in one RunInTransaction call, and the existing descriptions are read once
    // inside it.
    RunInTransaction(db, [&](SqliteDb& d) {
        QSet<QString> vorhanden;
        for (const TTermin& t : LoadTermine(d, buchId))
            vorhanden.insert(t.Beschreibung);
        for (int code : codes) {
            const TUStVAZeitraum z = UStVAZeitraumAus(jahr, code);
            TTermin t;
            t.Beschreibung = UStVATerminText(z);
            // Entries are matched by description alone, so one with the same text is skipped even
            // if its date differs. The description names the period and year.
            if (vorhanden.contains(t.Beschreibung))
                continue;
            t.Datum = UStVAFaelligkeit(z, e.dauerfrist);
            t.Erinnerung = true;
            // Tage is stored as text.
            t.Tage = QStringLiteral("3");
            InsertTermin(d, buchId, t);
            ++added;
        }
    });
    return added;
}

} // namespace zb
