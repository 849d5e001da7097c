#include "core/DateField.h"

#include "core/Clock.h"
#include "core/FormatSettings.h"


namespace zb {

QDate DateFromFieldText(const QString& text)
{
    // The field always holds exactly two dots; anything else is not its text.
    if (text.count(QLatin1Char('.')) != 2)
        return QDate();
    QDate date;
    if (!StrToDate(text, date, Clock::Today()))
        return QDate();
    return date;
}

QString DateFieldText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace zb
