/*
 * Exact report arithmetic: net amounts are derived from gross and rate as fractions, and TExactSum
 * adds such fractions without rounding. It keeps a reduced 128-bit numerator and denominator until
 * a step would overflow, then continues in long double. Only RoundedCents rounds, half away from
 * zero, so a sum is rounded once rather than per booking.
 */
#include "core/reports/ReportMoney.h"

#include "core/NumberText.h"

#include <cmath>
#include <numeric>

namespace zb {

namespace {

using Int128 = __int128;

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

Int128 Gcd(Int128 a, Int128 b)
{
    a = Abs(a);
    b = Abs(b);
    while (b != 0) {
        const Int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// num / den (den > 0) rounded half away from zero.
Int128 DivRound(Int128 num, Int128 den)
{
    const bool negative = num < 0;
    const Int128 a = Abs(num);
    Int128 q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    return negative ? -q : q;
}

} // namespace

qint64 RateHundredths(const QString& rateText)
{
    qint64 rate = 0;
    // A rate text that cannot be parsed counts as 0, that is, no tax.
    if (!ParseAmount(rateText, rate))
        return 0;
    return rate;
}

qint64 NettoCents(qint64 grossCents, qint64 rateHundredths)
{
    // Example: 11900 cents at 1900 gives 119000000 / 11900 = 10000 net; a rate of -10000 would
    // make the denominator 0 and yields 0.
    const Int128 den = Int128(10000) + rateHundredths;
    if (den == 0)
        return 0;
    Int128 num = Int128(grossCents) * 10000;
    if (den < 0)
        return qint64(DivRound(-num, -den));
    return qint64(DivRound(num, den));
}

void TExactSum::Add(Int128 num, Int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (!FApprox) {
        // Terms are brought to a common denominator through the gcd: 1/2 plus 1/3 gives g = 1 and
        // c = 1*3 + 1*2 = 5 over 6, which is then reduced by gcd(c, newDen).
        const Int128 g = Gcd(FDen, den);
        const Int128 scaleOther = FDen / g;   // factor for the new term
        const Int128 scaleThis = den / g;     // factor for the sum so far
        Int128 a, b, c, newDen;
        if (!__builtin_mul_overflow(FNum, scaleThis, &a) && !__builtin_mul_overflow(num, scaleOther, &b)
            && !__builtin_add_overflow(a, b, &c) && !__builtin_mul_overflow(FDen, scaleThis, &newDen)) {
            const Int128 r = Gcd(c, newDen);
            FNum = r > 1 ? c / r : c;
            FDen = r > 1 ? newDen / r : newDen;
            return;
        }
        // Far more distinct rates than any book has: continue approximately.
        FApprox = true;
        FValue = static_cast<long double>(FNum) / static_cast<long double>(FDen);
    }
    // Once approximate, every later term is added as long double.
    FValue += static_cast<long double>(num) / static_cast<long double>(den);
}

void TExactSum::AddCents(qint64 cents)
{
    Add(cents, 1);
}

void TExactSum::AddNetto(qint64 grossCents, qint64 rateHundredths)
{
    const Int128 den = Int128(10000) + rateHundredths;
    if (den == 0)
        return;
    Add(Int128(grossCents) * 10000, den);
}

void TExactSum::Subtract(const TExactSum& other)
{
    if (other.FApprox) {
        if (!FApprox) {
            FApprox = true;
            FValue = static_cast<long double>(FNum) / static_cast<long double>(FDen);
        }
        FValue -= other.FValue;
        return;
    }
    // An exact other sum is subtracted as one negated fraction.
    Add(-other.FNum, other.FDen);
}

qint64 TExactSum::RoundedCents() const
{
    if (FApprox)
        return qint64(std::llround(FValue));
    return qint64(DivRound(FNum, FDen));
}

QString ReportBetragText(qint64 cents, const QString& waehrung)
{
    return FormatFloatText(FormatCents(cents), QStringLiteral("#,##0.00")) + QLatin1Char(' ') + waehrung;
}

} // namespace zb
