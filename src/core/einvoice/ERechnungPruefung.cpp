// The arithmetic checks of an e-invoice: do the figures it states agree
// with each other? The rules are those of EN 16931 (the BR-CO rules named
// below). Every comparison is exact to the cent, with one exception: the
// tax of a rate may differ by one cent from base × rate rounded half away
// from zero, since a sender who rounds the tax of each line and adds them
// up lands there legitimately (the checks of EN 16931 allow even more).
// Every mismatch becomes one German sentence naming both figures.

#include "core/einvoice/ERechnungLesen.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace zb {

namespace {

using Int128 = __int128;

// Line, allowance and tax sums are added up in 128 bits: a hostile invoice
// with many large amounts cannot wrap them.
QString Betrag(Int128 cents, const QString& waehrung)
{
    const QString zeichen = waehrung.isEmpty() || waehrung == QLatin1String("EUR") ? QStringLiteral("€") : waehrung;
    if (cents >= std::numeric_limits<qint64>::min() && cents <= std::numeric_limits<qint64>::max())
        return BetragAnzeige(qint64(cents)) + QLatin1Char(' ') + zeichen;
    return QStringLiteral("(mehr als 92 Billiarden) ") + zeichen;
}

QString SatzText(TRate satz)
{
    QString t = QString::number(satz.Hundertstel / 100);
    if (const qint64 rest = satz.Hundertstel % 100; rest != 0) {
        t += QLatin1Char(',') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        if (t.endsWith(QLatin1Char('0')))
            t.chop(1);
    }
    return t + QStringLiteral(" %");
}

// A tax category and rate as the breakdown groups them; the key sorts by
// category, then by rate.
QString Gruppe(const QString& kategorie, TRate satz)
{
    return QStringLiteral("%1|%2").arg(kategorie).arg(satz.Hundertstel, 8, 10, QLatin1Char('0'));
}

QString GruppeText(const QString& kategorie, TRate satz)
{
    return QStringLiteral("Steuerkategorie %1, %2").arg(kategorie.isEmpty() ? QStringLiteral("?") : kategorie,
                                                        SatzText(satz));
}

} // namespace

QList<TERechnungWarnung> PruefeERechnung(const TERechnung& r)
{
    QList<TERechnungWarnung> w;
    auto B = [&](Int128 c) { return Betrag(c, r.Waehrung); };
    auto warne = [&](const QString& text) { w << TERechnungWarnung{text}; };

    // BR-CO-10: the lines add up to the sum of line net amounts (BT-106).
    Int128 positionen = 0;
    for (const TERechnungPosition& p : r.Positionen)
        positionen += p.NettoCents;
    if (!r.Positionen.isEmpty() && positionen != r.SummePositionenCents)
        warne(QStringLiteral("Summe der Positionen %1 ≠ angegebene Summe der Positionen %2")
                  .arg(B(positionen), B(r.SummePositionenCents)));

    // BR-CO-11 / BR-CO-12: allowances (BT-107) and charges (BT-108).
    Int128 abschlaege = 0, zuschlaege = 0;
    for (const TERechnungZuAbschlag& z : r.ZuAbschlaege)
        (z.Zuschlag ? zuschlaege : abschlaege) += z.BetragCents;
    if (abschlaege != r.SummeAbschlaegeCents)
        warne(QStringLiteral("Summe der Abschläge %1 ≠ angegebene Summe der Abschläge %2")
                  .arg(B(abschlaege), B(r.SummeAbschlaegeCents)));
    if (zuschlaege != r.SummeZuschlaegeCents)
        warne(QStringLiteral("Summe der Zuschläge %1 ≠ angegebene Summe der Zuschläge %2")
                  .arg(B(zuschlaege), B(r.SummeZuschlaegeCents)));

    // BR-CO-13: net total (BT-109) = lines + charges - allowances. An invoice
    // without lines and without their sum (profile MINIMUM) states the net
    // total alone.
    if (!r.Positionen.isEmpty() || r.SummePositionenCents != 0) {
        const Int128 netto = Int128(r.SummePositionenCents) + r.SummeZuschlaegeCents - r.SummeAbschlaegeCents;
        if (netto != r.NettoCents)
            warne(QStringLiteral("Positionen + Zuschläge − Abschläge = %1 ≠ angegebener Nettobetrag %2")
                      .arg(B(netto), B(r.NettoCents)));
    }

    // BR-CO-17: the tax of each rate is its base × rate, rounded.
    for (const TERechnungSteuer& s : r.Steuern) {
        const Int128 soll = RundeHalbWeg(Int128(s.BasisCents) * s.Satz.Hundertstel, 10000);
        const Int128 abstand = soll > s.SteuerCents ? soll - s.SteuerCents : s.SteuerCents - soll;
        if (abstand > 1)
            warne(QStringLiteral("%1: %2 × %3 = %4 ≠ angegebene Steuer %5")
                      .arg(GruppeText(s.Kategorie, s.Satz), B(s.BasisCents), SatzText(s.Satz), B(soll),
                           B(s.SteuerCents)));
    }

    // BR-S-08 and its siblings for the other categories: the base of each
    // rate is the sum of its lines, charges and allowances. Checked when the
    // invoice has lines (the profiles without lines state the base alone).
    if (!r.Positionen.isEmpty()) {
        QMap<QString, Int128> basis;
        QMap<QString, QString> namen;
        auto add = [&](const QString& kategorie, TRate satz, Int128 cents) {
            const QString g = Gruppe(kategorie, satz);
            basis[g] += cents;
            namen.insert(g, GruppeText(kategorie, satz));
        };
        for (const TERechnungPosition& p : r.Positionen)
            add(p.SteuerKategorie, p.Satz, p.NettoCents);
        for (const TERechnungZuAbschlag& z : r.ZuAbschlaege)
            add(z.SteuerKategorie, z.Satz, z.Zuschlag ? Int128(z.BetragCents) : -Int128(z.BetragCents));
        QMap<QString, Int128> angegeben;
        for (const TERechnungSteuer& s : r.Steuern) {
            const QString g = Gruppe(s.Kategorie, s.Satz);
            angegeben[g] += s.BasisCents;
            namen.insert(g, GruppeText(s.Kategorie, s.Satz));
        }
        QStringList gruppen = basis.keys() + angegeben.keys();
        gruppen.removeDuplicates();
        std::sort(gruppen.begin(), gruppen.end());
        for (const QString& g : gruppen) {
            if (!angegeben.contains(g))
                warne(QStringLiteral("%1: Positionen über %2, aber keine Zeile in der Steueraufschlüsselung")
                          .arg(namen.value(g), B(basis.value(g))));
            else if (angegeben.value(g) != basis.value(g))
                warne(QStringLiteral("%1: Summe der Positionen, Zu- und Abschläge %2 ≠ angegebene "
                                     "Bemessungsgrundlage %3")
                          .arg(namen.value(g), B(basis.value(g)), B(angegeben.value(g))));
        }
    }

    // BR-CO-14: the tax total (BT-110) is the sum of the rates' tax.
    if (!r.Steuern.isEmpty()) {
        Int128 steuer = 0;
        for (const TERechnungSteuer& s : r.Steuern)
            steuer += s.SteuerCents;
        if (steuer != r.SteuerCents)
            warne(QStringLiteral("Summe der Steuer je Steuersatz %1 ≠ angegebene Umsatzsteuer %2")
                      .arg(B(steuer), B(r.SteuerCents)));
    }

    // BR-CO-15: gross (BT-112) = net (BT-109) + tax (BT-110).
    const Int128 brutto = Int128(r.NettoCents) + r.SteuerCents;
    if (brutto != r.BruttoCents)
        warne(QStringLiteral("Nettobetrag %1 + Umsatzsteuer %2 = %3 ≠ angegebener Bruttobetrag %4")
                  .arg(B(r.NettoCents), B(r.SteuerCents), B(brutto), B(r.BruttoCents)));

    // BR-CO-16: amount due (BT-115) = gross - prepaid (BT-113) + rounding (BT-114).
    const Int128 zahlbetrag = Int128(r.BruttoCents) - r.VorausbezahltCents + r.RundungCents;
    if (zahlbetrag != r.ZahlbetragCents)
        warne(QStringLiteral("Bruttobetrag %1 − Vorauszahlung %2 + Rundung %3 = %4 ≠ angegebener Zahlbetrag %5")
                  .arg(B(r.BruttoCents), B(r.VorausbezahltCents), B(r.RundungCents), B(zahlbetrag),
                       B(r.ZahlbetragCents)));
    return w;
}

} // namespace zb
