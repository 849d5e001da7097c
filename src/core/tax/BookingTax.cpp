#include "core/tax/BookingTax.h"

#include "core/money/Money.h"

namespace zb::tax {

// The money module's rule, the same the editor, the list and the statements use.
TSteuerTeile BookingTax(qint64 grossCents, qint64 rateHundredths)
{
    const TSteuerAnteil a = SteuerAnteil(TCents{grossCents}, TRate{rateHundredths});
    return TSteuerTeile{a.Steuer, a.Netto};
}

} // namespace zb::tax
