#pragma once
// The tax contained in a single booking, for the VAT return, the Anlage EÜR
// and the DATEV export: the money module's one rule (SteuerAnteil), so these
// figures agree to the cent with the editor, the list and the statements.

#include <QtGlobal>

namespace zb::tax {

struct TSteuerTeile {
    qint64 steuer = 0;   // cents
    qint64 netto = 0;    // cents, gross - steuer
};

// tax = G × R / (100 + R), rounded half away from zero to the cent; net =
// G − tax, so net and tax always add up to the gross. grossCents may be
// negative (a refund); rateHundredths is the rate in hundredths of a
// percent (1900 = 19 %). A rate of 0 or below gives no tax.
TSteuerTeile BookingTax(qint64 grossCents, qint64 rateHundredths);

} // namespace zb::tax
