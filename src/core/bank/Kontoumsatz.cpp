/*
 * Gives each entry of a statement its import reference. It is "ref:" with the account and the
 * bank's reference when there is one other than NONREF. Otherwise it is "sha:" with the first 40
 * hex digits of a SHA-256 over the entry's fields. A base seen again in the same statement gets
 * "#2", "#3" and so on.
 */
#include "core/bank/Kontoumsatz.h"

#include <QCryptographicHash>
#include <QHash>

namespace zb {

void KontoauszugReferenzenSetzen(TKontoauszug& auszug)
{
    QHash<QString, int> seen;
    for (TKontoumsatz& u : auszug.Umsaetze) {
        QString basis;
        const QString ref = u.BankReferenz.trimmed();
        if (!ref.isEmpty() && ref.compare(QLatin1String("NONREF"), Qt::CaseInsensitive) != 0) {
            basis = QStringLiteral("ref:%1:%2").arg(auszug.Konto, ref);
        } else {
            // The 0x1F separator keeps field borders, so name "ab" with purpose "c" hashes
            // differently from "a" with "bc".
            const QString felder = QStringList{auszug.Konto,
                                               u.Buchungsdatum.toString(Qt::ISODate),
                                               u.Gutschrift ? QStringLiteral("C") : QStringLiteral("D"),
                                               QString::number(u.BetragCent),
                                               u.Waehrung,
                                               u.Name,
                                               u.Iban,
                                               u.Verwendungszweck}
                                       .join(QChar(0x1F));
            basis = QStringLiteral("sha:")
                    + QString::fromLatin1(
                          QCryptographicHash::hash(felder.toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
        }
        // Example: two equal payments on one day give "sha:…" and "sha:…#2", in statement order.
        const int n = ++seen[basis];
        u.ImportReferenz = n == 1 ? basis : basis + QStringLiteral("#%1").arg(n);
    }
}

} // namespace zb
