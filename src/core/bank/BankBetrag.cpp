/*
 * Turns a bank amount into whole cents by scanning leading digits, then an optional decimal
 * separator with at most two digits; a sign, a second separator or any other leftover character
 * rejects the text, and cents is written only on success.
 */
#include "core/bank/BankBetrag.h"

namespace zb {

bool LeseBankBetrag(QStringView text, QChar dezimalzeichen, qint64& cents)
{
    text = text.trimmed();
    qint64 ganz = 0;
    int ganzStellen = 0;
    int i = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        if (++ganzStellen > 13)
            return false;
        ganz = ganz * 10 + text[i].digitValue();
    }
    qint64 bruch = 0;
    int bruchStellen = 0;
    if (i < text.size() && text[i] == dezimalzeichen) {
        for (++i; i < text.size() && text[i].isDigit(); ++i) {
            if (++bruchStellen > 2)
                return false;
            bruch = bruch * 10 + text[i].digitValue();
        }
    }
    if (i != text.size() || (ganzStellen == 0 && bruchStellen == 0))
        return false;
    // One decimal means tenths: "12.5" reads ganz 12 and bruch 5, which is scaled to 50, giving
    // 1250 cents.
    if (bruchStellen == 1)
        bruch *= 10;
    cents = ganz * 100 + bruch;
    return true;
}

} // namespace zb
