/*
 * Turns the figures of a read invoice into short German display text. DezimalAnzeige writes an
 * exact decimal with dots between thousands groups (built by the helper tausender) and a decimal
 * comma, and SatzAnzeige reuses it for rates. The remaining functions map dates, the service
 * period, unit codes, address lines, the title and the currency sign to plain strings. None of
 * them keeps state, so they can be called in any order.
 */
#include "core/einvoice/ERechnungAnzeige.h"


namespace zb {

namespace {
// Expects digits only, without a sign. A dot goes before position i whenever the count of digits
// still to come, n - i, is a multiple of three, and i > 0 keeps a dot off the front: "1234567"
// gives "1.234.567" and "123" stays "123".
QString tausender(const QString& ziffern)
{
    QString out;
    const qsizetype n = ziffern.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += ziffern.at(i);
    }
    return out;
}
} // namespace

// Example trace for {-123450, 3} with minStellen 2: betrag 123450, ganz "123", bruch "450", one
// trailing zero dropped to reach two places, result "-123,45". With minStellen 0, {1500, 2} gives
// "15" with no comma at all.
QString DezimalAnzeige(const TDezimal& d, int minStellen)
{
    const bool negativ = d.Wert < 0;
    // The magnitude as digits; an unsigned value so that the smallest
    // figure has a magnitude too.
    const quint64 betrag = negativ ? quint64(0) - quint64(d.Wert) : quint64(d.Wert);
    QString ziffern = QString::number(betrag);
    const int stellen = qMax(0, d.Stellen);
    // Pads so at least one digit stays before the comma: {5, 3} becomes "0005", giving ganz "0"
    // and bruch "005".
    if (ziffern.size() <= stellen)
        ziffern = QString(stellen - ziffern.size() + 1, QLatin1Char('0')) + ziffern;
    QString ganz = ziffern.left(ziffern.size() - stellen);
    QString bruch = ziffern.right(stellen);
    while (bruch.size() > minStellen && bruch.endsWith(QLatin1Char('0')))
        bruch.chop(1);
    while (bruch.size() < minStellen)
        bruch += QLatin1Char('0');
    QString out = tausender(ganz);
    if (!bruch.isEmpty())
        out += QLatin1Char(',') + bruch;
    const bool null = betrag == 0;
    return (negativ && !null ? QStringLiteral("-") : QString()) + out;
}

// Hundredths of a percent read as two decimals: 750 gives "7,5 %" and 1900 gives "19 %", because
// trailing zeros are dropped.
QString SatzAnzeige(TRate satz)
{
    return DezimalAnzeige(TDezimal{satz.Hundertstel, 2}) + QStringLiteral(" %");
}

QString DatumAnzeige(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString LeistungszeitraumAnzeige(const TERechnung& r)
{
    const QString von = DatumAnzeige(r.LeistungVon);
    const QString bis = DatumAnzeige(r.LeistungBis);
    // Identical texts print once. An invalid date yields an empty string, so a single given date
    // is returned alone.
    if (!von.isEmpty() && !bis.isEmpty() && von != bis)
        return von + QStringLiteral(" – ") + bis;
    return von.isEmpty() ? bis : von;
}

QString EinheitAnzeige(const QString& code)
{
    // Codes from UN/ECE Recommendation 20 ("Codes for Units of Measure Used
    // in International Trade") that invoices use most.
    static const struct {
        const char* code;
        const char* text;
    } einheiten[] = {
        {"H87", "Stück"}, {"C62", "Stück"}, {"XPP", "Stück"}, {"EA", "Stück"}, {"HUR", "Std."},
        {"MIN", "Min."},  {"DAY", "Tag"},   {"WEE", "Woche"}, {"MON", "Monat"}, {"ANN", "Jahr"},
        {"KGM", "kg"},    {"GRM", "g"},     {"TNE", "t"},     {"MTR", "m"},     {"KMT", "km"},
        {"MTK", "m²"},    {"MTQ", "m³"},    {"LTR", "l"},     {"SET", "Satz"},  {"LS", "pauschal"},
        {"KWH", "kWh"},   {"P1", "%"},
    };
    // The lookup is exact and case sensitive. Several codes share "Stück", and an unknown or empty
    // code comes back unchanged.
    for (const auto& e : einheiten)
        if (code == QLatin1String(e.code))
            return QString::fromUtf8(e.text);
    return code;
}

QStringList AnschriftZeilen(const TERechnungAnschrift& a)
{
    QStringList zeilen;
    if (!a.Strasse.isEmpty())
        zeilen << a.Strasse;
    // Trimmed after joining, so a lone postcode or city leaves no stray blank and both missing
    // give no line.
    const QString ort = (a.Plz + QLatin1Char(' ') + a.Ort).trimmed();
    if (!ort.isEmpty())
        zeilen << ort;
    if (!a.Land.isEmpty())
        zeilen << a.Land;
    return zeilen;
}

QString ERechnungTitel(const TERechnung& r)
{
    return r.IstGutschrift() ? QStringLiteral("Gutschrift") : QStringLiteral("Rechnung");
}

QString WaehrungsZeichen(const TERechnung& r)
{
    // A missing currency is shown as the euro sign.
    if (r.Waehrung.isEmpty() || r.Waehrung == QLatin1String("EUR"))
        return QStringLiteral("€");
    return r.Waehrung;
}

} // namespace zb
