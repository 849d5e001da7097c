#include "core/tax/BookingTax.h"

namespace zb::tax {

// THE per-booking tax rule (to be served by the money module at merge).
TSteuerTeile BookingTax(qint64 grossCents, qint64 rateHundredths)
{
    TSteuerTeile t;
    const __int128 den = __int128(10000) + rateHundredths;
    if (den <= 0) {
        t.netto = grossCents;
        return t;
    }
    const __int128 num = __int128(grossCents) * rateHundredths;
    const __int128 absNum = num < 0 ? -num : num;
    __int128 q = absNum / den;
    if (2 * (absNum % den) >= den)
        ++q;   // half away from zero
    t.steuer = qint64(num < 0 ? -q : q);
    t.netto = grossCents - t.steuer;
    return t;
}

} // namespace zb::tax
