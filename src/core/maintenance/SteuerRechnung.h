#pragma once
// Value-added tax of one amount for the tax calculator: from a gross amount
// its tax and net, from a net amount its tax and gross. Amounts are whole
// cents and rates hundredths of a percent; the figures follow the booking
// rule of core/money/Money.h (the tax rounded half away from zero, the
// third amount the difference), so the calculator shows what the booking
// list and the statements show for the same booking.

#include <QString>
#include <QtGlobal>


namespace zb {

struct TSteuerBetraege {
    qint64 brutto = 0;   // cents
    qint64 steuer = 0;
    qint64 netto = 0;
};

// The amount is gross: tax = gross * rate / (100 + rate), rounded, and
// net = gross - tax.
TSteuerBetraege SteuerAusBrutto(qint64 bruttoCents, qint64 satzHundertstel);
// The amount is net: tax = net * rate / 100, rounded, gross = net + tax.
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
