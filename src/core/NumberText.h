#pragma once
// Conversions between the display form of numbers (decimal comma, German
// separators) and their stored form (decimal point), and the amount helpers
// every page uses. Numbers are read exactly as decimal text, never through a
// binary float, and every rounding goes half away from zero.
//
// A number text, after PointToComma, is: an optional sign, digits, and at
// most one decimal comma ("12", "12,5", "12,", ",5", "-3,5"). Thousands
// separators, exponents, blanks inside the number and more than 18
// significant digits are not accepted; the operation then returns its
// failure value.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zb {

// The text trimmed, every "," replaced by ".".
QString CommaToPoint(const QString& text);
// The text trimmed, every "." replaced by ",".
QString PointToComma(const QString& text);

// Reads an amount into whole cents; more than two decimals are rounded half
// away from zero. False for anything that is not a number text.
bool ParseAmount(const QString& text, qint64& cents);
// The amount as "%W.2f" with a decimal comma, right-aligned in at least
// width characters.
QString FormatCents(qint64 cents, int width = 0);

// "%W.Df" of the number, or empty text when it does not parse.
QString FormatNumberText(const QString& text, int width, int decimals);
// a*b (op 1), a-b (op 2), a+b (any other op), formatted "%W.2f", or empty
// text when either does not parse or the result is out of range.
QString CalcNumberText(const QString& a, const QString& b, int op, int width);
// Pattern formatting with "0", "#", "." and "," placeholders (see the .cpp),
// German separators in the result; empty text when the number does not parse.
QString FormatFloatText(const QString& text, const QString& pattern);
// "512 Byte", "1.50 KB", "1.00 MB", "3.00 GB": always a decimal point.
QString FormatBytes(qint64 size);
// Splits text at every occurrence of delimiter; a delimiter at the very end
// adds no empty field, an empty text gives no field. An empty delimiter
// gives the whole text as one field.
void SplitText(const QString& text, const QString& delimiter, QStringList& list);

} // namespace zb
