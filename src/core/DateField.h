#pragma once
// Reading the text of a date field. The field's mask "##.##.####" lets the
// user leave digits out, so "1.2.2024" is typed as "1 .2 .2024"; the pages
// read every such text through this one helper.

#include <QDate>
#include <QString>


namespace zb {

// The date of a date field's text: day, month and year separated by dots,
// blanks left by the mask ignored, leading zeros optional ("1 .2 .2024",
// "1.2.2024" and "01.02.2024" are all 1 February 2024). A one- or two-digit
// year is the nearest year with those digits around the clock's today. An
// empty field, a missing part or an impossible date give an invalid QDate.
QDate DateFromFieldText(const QString& text);

// The text a date field shows for the date ("01.02.2024"), empty text for an
// invalid date.
QString DateFieldText(const QDate& date);

} // namespace zb
