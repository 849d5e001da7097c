/*
 * Checks IBAN and BIC text by form and, for IBANs, by the mod-97 check digits, after removing
 * blanks and raising case.
 */
#include "core/masterdata/BankCheck.h"

#include <QRegularExpression>


namespace zb {

QString CompactBankCode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out.append(c.toUpper());
    return out;
}

bool IsValidIban(const QString& text)
{
    // Checks the form only; the check digits are tested by the loop below.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    const QString iban = CompactBankCode(text);
    if (!form.match(iban).hasMatch())
        return false;
    // Remainder of the digit string, computed piece by piece so that no
    // number grows beyond a few digits.
    const QString moved = iban.mid(4) + iban.left(4);
    // The remainder stays below 97, so at most 96*100+35 = 9635 is ever computed, and an int never
    // overflows.
    int remainder = 0;
    for (QChar c : moved) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') {
            remainder = (remainder * 10 + (u - '0')) % 97;
        } else {
            // A letter stands for two digits, so the remainder shifts by 100: "D" is 13 and "E" is
            // 14.
            const int value = u - 'A' + 10; // two digits, 10 to 35
            remainder = (remainder * 100 + value) % 97;
        }
    }
    return remainder == 1;
}

bool IsValidBic(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    // Only trimmed: unlike an IBAN, a BIC with blanks inside is refused.
    const QString bic = text.trimmed().toUpper();
    return form.match(bic).hasMatch();
}

} // namespace zb
