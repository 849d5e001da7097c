/*
 * Turns cents and dates into the stored forms that are bound into statements; an invalid date
 * becomes NULL.
 */
#include "core/store/StoreValues.h"

#include "core/money/Money.h"

namespace zb {

QString CentsToStoreText(qint64 cents)
{
    return SpeicherText(cents);
}

QVariant DateToStoreValue(const QDate& date)
{
    if (!date.isValid())
        return QVariant();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zb
