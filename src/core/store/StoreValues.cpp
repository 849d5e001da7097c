#include "core/store/StoreValues.h"


namespace zb {

QString CentsToStoreText(qint64 cents)
{
    // Unsigned arithmetic, so the smallest 64-bit value has a magnitude too.
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QVariant DateToStoreValue(const QDate& date)
{
    if (!date.isValid())
        return QVariant();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zb
