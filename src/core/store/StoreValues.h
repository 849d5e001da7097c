#pragma once
// The stored forms of typed values, for binding them into statements: the
// counterpart of QueryResult::Cents and QueryResult::Date.

#include <QDate>
#include <QString>
#include <QVariant>

namespace zb {

// An amount in cents as the file keeps it: text with a decimal point and two
// decimals ("119.00", "-0.50").
QString CentsToStoreText(qint64 cents);
// A date as "yyyy-mm-dd" text, or NULL for an invalid date.
QVariant DateToStoreValue(const QDate& date);

} // namespace zb
