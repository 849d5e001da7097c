#pragma once
// Exact money for the statements: amounts in cents, net amounts as exact
// fractions of the gross, rounded half away from zero only where a
// statement rounds.

#include <QString>
#include <QtGlobal>

namespace zb {

// A tax rate in hundredths of a percent from its stored text ("19", "7.00",
// "5,5"); an empty or unreadable text is 0 %.
qint64 RateHundredths(const QString& rateText);

// The net of a gross amount at a rate: gross * 100 / (100 + rate), rounded
// to whole cents half away from zero. A rate of -100 % gives 0.
qint64 NettoCents(qint64 grossCents, qint64 rateHundredths);

// An exact sum of cent amounts and net fractions (a rational number).
class TExactSum {
public:
    void AddCents(qint64 cents);
    // Adds gross * 100 / (100 + rate) exactly (nothing for a rate of -100 %).
    void AddNetto(qint64 grossCents, qint64 rateHundredths);
    void Subtract(const TExactSum& other);
    // The sum rounded to whole cents, half away from zero.
    qint64 RoundedCents() const;

private:
    void Add(__int128 num, __int128 den);
    __int128 FNum = 0;
    __int128 FDen = 1;
    bool FApprox = false;     // fell back to long double (denominators too large)
    long double FValue = 0;   // used only when FApprox
};

// The amount text of the statements: "#,##0.00" with German separators,
// one blank and the currency symbol ("1.234,56 €", "-0,50 €").
QString ReportBetragText(qint64 cents, const QString& waehrung);

} // namespace zb
