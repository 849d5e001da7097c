// The figures of an e-invoice read exactly: amounts, rates, quantities and
// dates come as text (xsd:decimal, xsd:date, udt:DateTimeString) and are
// taken digit by digit, never through a binary floating point number.

#include "core/einvoice/ERechnungXml.h"

namespace zb {

namespace {

// The pieces of an xsd:decimal: sign, digits before the point without
// leading zeros, digits after it as written.
struct TDezimalTeile {
    bool Negativ = false;
    QStringView Ganz;
    QStringView Bruch;
};

bool IstZiffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// xsd:decimal: an optional sign, digits, optionally a point and digits; at
// least one digit before the point (".5" and "5." are refused: EN 16931
// writes neither, and a refused figure is better than a guessed one).
bool Zerlege(QStringView text, TDezimalTeile& t)
{
    text = text.trimmed();
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) {
        t.Negativ = text[0] == QLatin1Char('-');
        ++i;
    }
    const qsizetype ganzAnfang = i;
    while (i < text.size() && IstZiffer(text[i]))
        ++i;
    if (i == ganzAnfang)
        return false;
    t.Ganz = text.mid(ganzAnfang, i - ganzAnfang);
    if (i < text.size()) {
        if (text[i] != QLatin1Char('.'))
            return false;
        const qsizetype bruchAnfang = ++i;
        while (i < text.size() && IstZiffer(text[i]))
            ++i;
        if (i != text.size() || i == bruchAnfang)
            return false;
        t.Bruch = text.mid(bruchAnfang);
    }
    while (t.Ganz.size() > 1 && t.Ganz[0] == QLatin1Char('0'))
        t.Ganz = t.Ganz.mid(1);
    return true;
}

QStringView OhneEndNullen(QStringView bruch)
{
    while (!bruch.isEmpty() && bruch.back() == QLatin1Char('0'))
        bruch.chop(1);
    return bruch;
}

qint64 Ziffern(QStringView ziffern)
{
    qint64 wert = 0;
    for (QChar c : ziffern)
        wert = wert * 10 + (c.unicode() - '0');
    return wert;
}

// A figure with at most two decimal places as hundredths; false when it has
// more places (other than zeros) or more than maxGanz digits before the
// point.
bool Hundertstel(QStringView text, int maxGanz, bool vorzeichen, qint64& out)
{
    TDezimalTeile t;
    if (!Zerlege(text, t) || (t.Negativ && !vorzeichen) || t.Ganz.size() > maxGanz)
        return false;
    const QStringView bruch = OhneEndNullen(t.Bruch);
    if (bruch.size() > 2)
        return false;
    qint64 wert = Ziffern(t.Ganz) * 100 + Ziffern(bruch) * (bruch.size() == 1 ? 10 : 1);
    out = t.Negativ ? -wert : wert;
    return true;
}

QString Kurz(QStringView text)
{
    // A figure quoted in a message: a hostile file may hold a long text.
    const QString t = text.trimmed().toString();
    return t.size() > 40 ? t.left(40) + QStringLiteral("…") : t;
}

} // namespace

void ERechnungFehler(TStoreFault fault, const QString& anzeigeName, const QString& grund, const QString& detail)
{
    throw EStoreError(fault,
                      QStringLiteral("Die E-Rechnung \"%1\" kann nicht gelesen werden: %2").arg(anzeigeName, grund),
                      detail);
}

void ERechnungZuViele(const QString& anzeigeName, const QString& was, int hoechstens)
{
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("die Rechnung enthält mehr als %1 %2.").arg(hoechstens).arg(was));
}

void ERechnungPflicht(const QString& anzeigeName, bool fehlt, const QString& feld)
{
    if (fehlt)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName, QStringLiteral("die Angabe %1 fehlt.").arg(feld));
}

void ERechnungAbschliessen(TERechnung& r, const QString& anzeigeName, const QDate& lieferdatum,
                           const QStringList& bedingungen, bool bruttoGelesen, bool zahlbetragGelesen)
{
    if (r.LeistungVon.isNull() && r.LeistungBis.isNull() && lieferdatum.isValid())
        r.LeistungVon = r.LeistungBis = lieferdatum;
    r.Zahlungsbedingungen = bedingungen.join(QLatin1Char('\n'));
    ERechnungPflicht(anzeigeName, r.Nummer.isEmpty(), QStringLiteral("Rechnungsnummer (BT-1)"));
    ERechnungPflicht(anzeigeName, r.Rechnungsdatum.isNull(), QStringLiteral("Rechnungsdatum (BT-2)"));
    ERechnungPflicht(anzeigeName, r.Waehrung.isEmpty(), QStringLiteral("Währung (BT-5)"));
    ERechnungPflicht(anzeigeName, !bruttoGelesen, QStringLiteral("Gesamtbetrag einschließlich Umsatzsteuer (BT-112)"));
    ERechnungPflicht(anzeigeName, !zahlbetragGelesen, QStringLiteral("Zahlbetrag (BT-115)"));
}

bool LeseDezimalText(QStringView text, TDezimal& out)
{
    TDezimalTeile t;
    if (!Zerlege(text, t))
        return false;
    QStringView bruch = t.Bruch;
    const bool ganzNull = t.Ganz == QLatin1String("0");
    // Significant digits: a qint64 holds 18 decimal digits for sure. Zeros at
    // the end of the fraction give way first when the figure is longer.
    auto stellen = [&] { return (ganzNull ? 0 : t.Ganz.size()) + bruch.size(); };
    while (stellen() > 18 && !bruch.isEmpty() && bruch.back() == QLatin1Char('0'))
        bruch.chop(1);
    if (stellen() > 18)
        return false;
    qint64 wert = ganzNull ? 0 : Ziffern(t.Ganz);
    for (QChar c : bruch)
        wert = wert * 10 + (c.unicode() - '0');
    out.Wert = t.Negativ ? -wert : wert;
    out.Stellen = int(bruch.size());
    return true;
}

qint64 LeseCents(QStringView text, const QString& feld, const QString& anzeigeName)
{
    qint64 cents = 0;
    if (Hundertstel(text, 15, true, cents))
        return cents;
    TDezimalTeile t;
    if (Zerlege(text, t) && t.Ganz.size() <= 15)
        // EN 16931 allows at most two decimals for every amount of the
        // document (rules BR-DEC-01 to BR-DEC-23); rounding it here would
        // change the figure the invoice states, so the file is refused.
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("der Betrag \"%1\" im Feld %2 hat mehr als zwei Nachkommastellen.")
                            .arg(Kurz(text), feld));
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("das Feld %1 enthält keinen gültigen Betrag (\"%2\").").arg(feld, Kurz(text)));
}

TRate LeseSatz(QStringView text, const QString& feld, const QString& anzeigeName)
{
    qint64 hundertstel = 0;
    if (!Hundertstel(text, 3, false, hundertstel))
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("das Feld %1 enthält keinen gültigen Steuersatz (\"%2\").").arg(feld, Kurz(text)));
    return TRate{hundertstel};
}

TDezimal LeseDezimal(QStringView text, const QString& feld, const QString& anzeigeName)
{
    TDezimal d;
    if (!LeseDezimalText(text, d))
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("das Feld %1 enthält keine gültige Zahl (\"%2\").").arg(feld, Kurz(text)));
    return d;
}

QDate LeseIsoDatum(QStringView text, const QString& feld, const QString& anzeigeName)
{
    QStringView t = text.trimmed();
    // xsd:date may carry a time zone ("2026-03-01Z", "2026-03-01+01:00").
    if (t.size() > 10 && (t[10] == QLatin1Char('Z') || t[10] == QLatin1Char('+') || t[10] == QLatin1Char('-')))
        t = t.left(10);
    const QDate d = t.size() == 10 ? QDate::fromString(t.toString(), QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!d.isValid())
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("das Feld %1 enthält kein gültiges Datum (\"%2\").").arg(feld, Kurz(text)));
    return d;
}

QDate LeseCiiDatum(QStringView text, QStringView format, const QString& feld, const QString& anzeigeName)
{
    if (!format.isEmpty() && format.trimmed() != QLatin1String("102"))
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("das Datum im Feld %1 hat das Format \"%2\"; gelesen wird das Format 102 "
                                       "(JJJJMMTT).")
                            .arg(feld, Kurz(format)));
    const QStringView t = text.trimmed();
    bool ziffern = t.size() == 8;
    for (QChar c : t)
        ziffern = ziffern && IstZiffer(c);
    const QDate d = ziffern ? QDate(int(Ziffern(t.left(4))), int(Ziffern(t.mid(4, 2))), int(Ziffern(t.mid(6, 2))))
                            : QDate();
    if (!d.isValid())
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("das Feld %1 enthält kein gültiges Datum (\"%2\").").arg(feld, Kurz(text)));
    return d;
}

} // namespace zb
