/*
 * Turns the calculator's typed amount and rate into cents and hundredths, applies the rounding of
 * Money.h and formats the three results. Any unparsable or negative input gives "-,--" in all
 * three texts and ok false.
 */
#include "core/maintenance/SteuerRechnung.h"

#include "core/NumberText.h"
#include "core/money/Money.h"


namespace zb {

TSteuerBetraege SteuerAusBrutto(qint64 bruttoCents, qint64 satzHundertstel)
{
    const TSteuerAnteil a = SteuerAnteil(TCents{bruttoCents}, TRate{satzHundertstel});
    return {bruttoCents, a.Steuer, a.Netto};
}

TSteuerBetraege SteuerAusNetto(qint64 nettoCents, qint64 satzHundertstel)
{
    const TAusNetto a = SteuerAufNetto(TCents{nettoCents}, TRate{satzHundertstel});
    return {a.Brutto, a.Steuer, nettoCents};
}

TSteuerTexte BerechneSteuerTexte(const QString& betrag, const QString& satz, bool brutto)
{
    TSteuerTexte t;
    const QString leer = QString::fromLatin1(kSteuerLeer);
    t.brutto = t.steuer = t.netto = leer;
    qint64 cents = 0;
    qint64 rate = 0;
    // The rate goes through ParseAmount as well, so "19" becomes 1900 hundredths. Example: gross
    // "119" with rate "19" gives 11900 and 1900; tax = 11900*1900/11900 = 1900, net 10000.
    if (!ParseAmount(betrag, cents) || !ParseAmount(satz, rate) || cents < 0 || rate < 0)
        return t;
    const TSteuerBetraege b = brutto ? SteuerAusBrutto(cents, rate) : SteuerAusNetto(cents, rate);
    t.ok = true;
    // Trimmed so that padding from FormatCents does not reach the calculator's fields.
    t.brutto = FormatCents(b.brutto).trimmed();
    t.steuer = FormatCents(b.steuer).trimmed();
    t.netto = FormatCents(b.netto).trimmed();
    return t;
}

} // namespace zb
