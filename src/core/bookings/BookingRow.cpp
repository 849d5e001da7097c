#include "core/bookings/BookingRow.h"

#include "core/NumberText.h"

namespace zb {

qint64 EnthalteneSteuer(qint64 grossCents, qint64 rateHundredths)
{
    const qint64 den = 10000 + rateHundredths;
    if (den == 0)
        return 0;
    // The product fits: amounts stay far below 10^12 cents, rates below 10^6.
    const __int128 num = __int128(grossCents) * rateHundredths;
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 absR = r < 0 ? -r : r;
    const __int128 absDen = den < 0 ? -den : den;
    if (2 * absR >= absDen)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return qint64(q);
}

qint64 NettoBetrag(qint64 grossCents, qint64 rateHundredths)
{
    return grossCents - EnthalteneSteuer(grossCents, rateHundredths);
}

qint64 TBuchungRow::MwSt() const
{
    return BetragOk && SteuerOk ? EnthalteneSteuer(Betrag, Steuer) : 0;
}

QString NummerAnzeige(const QString& stored)
{
    const QString n = stored.trimmed();
    if (n.size() <= 4)
        return n;
    return n.left(4) + QLatin1Char('-') + n.mid(4);
}

QString NummerSpeicherform(const QString& shown)
{
    QString n = shown.trimmed();
    n.remove(QLatin1Char('-'));
    return n;
}

QString BetragSpeicherform(qint64 cents)
{
    return CommaToPoint(FormatCents(cents));
}

bool LeseGespeichertenBetrag(const QString& stored, qint64& hundredths)
{
    return ParseAmount(PointToComma(stored), hundredths);
}

} // namespace zb
