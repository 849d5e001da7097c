#include "core/maintenance/SteuerRechnung.h"

#include "core/NumberText.h"


namespace zb {

namespace {

using Wide = __int128;

// num / den rounded half away from zero; den > 0, num >= 0.
qint64 gerundet(Wide num, Wide den)
{
    return qint64((2 * num + den) / (2 * den));
}

constexpr Wide kHundertProzent = 10000; // 100 % in hundredths

} // namespace

TSteuerBetraege SteuerAusBrutto(qint64 bruttoCents, qint64 satzHundertstel)
{
    TSteuerBetraege r;
    r.brutto = bruttoCents;
    const Wide den = kHundertProzent + satzHundertstel;
    r.steuer = gerundet(Wide(bruttoCents) * satzHundertstel, den);
    // gross - tax, taken from the exact tax: gross * 100 / (100 + rate).
    r.netto = gerundet(Wide(bruttoCents) * kHundertProzent, den);
    return r;
}

TSteuerBetraege SteuerAusNetto(qint64 nettoCents, qint64 satzHundertstel)
{
    TSteuerBetraege r;
    r.netto = nettoCents;
    r.brutto = gerundet(Wide(nettoCents) * (kHundertProzent + satzHundertstel), kHundertProzent);
    r.steuer = gerundet(Wide(nettoCents) * satzHundertstel, kHundertProzent);
    return r;
}

TSteuerTexte BerechneSteuerTexte(const QString& betrag, const QString& satz, bool brutto)
{
    TSteuerTexte t;
    const QString leer = QString::fromLatin1(kSteuerLeer);
    t.brutto = t.steuer = t.netto = leer;
    qint64 cents = 0;
    qint64 rate = 0;
    if (!ParseAmount(betrag, cents) || !ParseAmount(satz, rate) || cents < 0 || rate < 0)
        return t;
    const TSteuerBetraege b = brutto ? SteuerAusBrutto(cents, rate) : SteuerAusNetto(cents, rate);
    t.ok = true;
    t.brutto = FormatCents(b.brutto).trimmed();
    t.steuer = FormatCents(b.steuer).trimmed();
    t.netto = FormatCents(b.netto).trimmed();
    return t;
}

} // namespace zb
