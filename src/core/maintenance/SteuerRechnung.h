#pragma once
// Value-added tax of one amount: from a gross amount its tax and net, from a
// net amount its tax and gross. Amounts are whole cents and rates hundredths
// of a percent; every result is computed exactly as a fraction and rounded
// half away from zero to whole cents. The two derived amounts are rounded
// independently, so tax and net may add up to one cent more or less than the
// gross amount (and tax and net to the gross amount likewise).

#include <QString>
#include <QtGlobal>


namespace zb {

struct TSteuerBetraege {
    qint64 brutto = 0;   // cents
    qint64 steuer = 0;
    qint64 netto = 0;
};

// The amount is gross: tax = gross * rate / (100 + rate), net = gross - tax
// (each from the exact fraction). Both values must not be negative.
TSteuerBetraege SteuerAusBrutto(qint64 bruttoCents, qint64 satzHundertstel);
// The amount is net: gross = net * (1 + rate / 100), tax = gross - net.
TSteuerBetraege SteuerAusNetto(qint64 nettoCents, qint64 satzHundertstel);

// The calculator's three texts ("119,00"), or "-,--" in each when the
// amount or the rate is no number (or negative).
struct TSteuerTexte {
    bool ok = false;
    QString brutto;
    QString steuer;
    QString netto;
};

inline constexpr const char* kSteuerLeer = "-,--";

// Amount and rate as typed (decimal comma or point), each rounded to two
// decimals first; `brutto` tells whether the amount is the gross one.
TSteuerTexte BerechneSteuerTexte(const QString& betrag, const QString& satz, bool brutto);

} // namespace zb
