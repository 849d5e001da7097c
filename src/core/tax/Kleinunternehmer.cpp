/*
 * Sums a year's and the previous year's net sales turnover against the two small-business limits
 * and turns the result into German warnings. KleinunternehmerStand loads the assignment once and
 * passes both years' bookings through one summing lambda; for the current year that lambda also
 * records the date on which the running total first went above the limit.
 */
#include "core/tax/Kleinunternehmer.h"

#include "core/tax/AnlageEuer.h"
#include "core/tax/BookingTax.h"
#include "core/tax/SteuerBuchungen.h"
#include "core/tax/Zuordnung.h"

namespace zb {

QStringList TKleinunternehmerStand::Warnungen() const
{
    QStringList w;
    // The previous year's warning comes before this year's; with both limits kept the list is
    // empty.
    if (vorjahrUeber)
        w << QStringLiteral("Der Umsatz des Vorjahres (%1 €) liegt über 25.000 €: Die Kleinunternehmerregelung "
                            "gilt im Jahr %2 nicht.")
                 .arg(EuroText(umsatzVorjahr))
                 .arg(jahr);
    if (jahrUeber)
        w << QStringLiteral("Der Umsatz des Jahres %1 (%2 €) hat am %3 100.000 € überschritten: Ab diesem Umsatz "
                            "ist Umsatzsteuer zu berechnen.")
                 .arg(jahr)
                 .arg(EuroText(umsatzJahr), ueberschrittenAm.toString(QStringLiteral("dd.MM.yyyy")));
    return w;
}

namespace {
bool istUmsatz(TUStBehandlung b)
{
    // Only these four treatments count as sales; every other treatment's income stays out of the
    // turnover.
    return b == TUStBehandlung::Steuerpflichtig || b == TUStBehandlung::SteuerfreiIgL
           || b == TUStBehandlung::SteuerfreiMitVSt || b == TUStBehandlung::SteuerfreiOhneVSt;
}
} // namespace

TKleinunternehmerStand KleinunternehmerStand(SqliteDb& db, const QString& buchId, int jahr, const QDate& stichtag)
{
    TKleinunternehmerStand s;
    s.jahr = jahr;
    const TZuordnungen alle = LadeZuordnungen(db, buchId);
    TZuordnungsCache zuordnungen(alle);
    auto summe = [&](const QDate& von, const QDate& bis, qint64 grenze, QDate* ueber) {
        qint64 total = 0;
        // Loaded without texts, since only art, category, amount, rate and date are used; the
        // bookings arrive in date order, so the first crossing found is the earliest date.
        for (const TSteuerBuchung& b : LadeSteuerBuchungen(db, buchId, von, bis, false)) {
            if (b.art != 1 || !b.lesbar)
                continue;
            const TKategorieZuordnung* zu = zuordnungen.Finde(b.art, b.kategorie);
            if (!zu || !istUmsatz(zu->behandlung))
                continue;
            total += tax::BookingTax(b.betrag, b.satz).netto;
            // Set once, at the first booking that lifts the running total above the limit; a later
            // refund that brings the total back under does not clear it. Example: 99,000 € net and
            // then 2,000 € on 3 May give 101,000 € and the date 3 May.
            if (ueber && !ueber->isValid() && total > grenze)
                *ueber = b.datum;
        }
        return total;
    };
    s.umsatzVorjahr = summe(QDate(jahr - 1, 1, 1), QDate(jahr - 1, 12, 31), kKuGrenzeVorjahr, nullptr);
    // A stichtag that is invalid or in another year counts the whole year up to 31 December.
    const QDate ende = stichtag.isValid() && stichtag.year() == jahr ? stichtag : QDate(jahr, 12, 31);
    s.umsatzJahr = summe(QDate(jahr, 1, 1), ende, kKuGrenzeJahr, &s.ueberschrittenAm);
    // Strictly above: exactly 25,000 € (2500000 cents) last year still keeps the rule.
    s.vorjahrUeber = s.umsatzVorjahr > kKuGrenzeVorjahr;
    s.jahrUeber = s.umsatzJahr > kKuGrenzeJahr;
    return s;
}

} // namespace zb
