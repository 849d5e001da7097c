#pragma once
// Amounts as banks write them: "1234.5" (XML) or "1234,56" (MT940). Strict:
// digits, one decimal separator, at most two decimals, at most 13 digits
// before it, so any amount read fits the program's sums.

#include <QString>
#include <QtGlobal>

namespace zb {

bool LeseBankBetrag(QStringView text, QChar dezimalzeichen, qint64& cents);

} // namespace zb
