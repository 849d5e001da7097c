/*
 * Turns the raw bytes of a stored booking into checked figures: the date and kind are parsed by
 * hand, the amount and rate go through the money readers, and the tax split is computed only after
 * all four have been read.
 */
#include "core/money/Buchungswerte.h"

namespace zb {

QDate DatumAusSpeicher(QByteArrayView text)
{
    // The fields sit at fixed positions: "2021-03-05 12:00" gives the year from bytes 0 to 3, the
    // month from 5 and 6 and the day from 8 and 9, and whatever follows is not looked at.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return QDate();
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = from[p]; i < from[p] + len[p]; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return QDate();
            v[p] = v[p] * 10 + (c - '0');
        }
    // QDate refuses days that do not exist (2021-02-30).
    return QDate(v[0], v[1], v[2]);
}

int ArtAusSpeicher(QByteArrayView stored)
{
    const QByteArrayView t = stored.trimmed();
    // Blanks around the digit are dropped, so " 2" reads as 2, while "12" or "3" give 0.
    if (t.size() == 1 && (t[0] == '1' || t[0] == '2'))
        return t[0] - '0';
    return 0;
}

bool LeseBuchungswerte(QByteArrayView datum, QByteArrayView art, QByteArrayView betrag, QByteArrayView steuer,
                       TBuchungswerte& werte)
{
    werte.Datum = DatumAusSpeicher(datum);
    werte.Art = ArtAusSpeicher(art);
    if (!werte.Datum.isValid() || werte.Art == 0)
        return false;
    if (!CentsAusSpeicher(betrag, werte.Brutto.Wert) || !SatzAusSpeicher(steuer, werte.Satz.Hundertstel))
        return false;
    werte.Anteil = SteuerAnteil(werte.Brutto, werte.Satz);
    return true;
}

QString UnlesbarHinweis(int anzahl)
{
    if (anzahl <= 0)
        return QString();
    if (anzahl == 1)
        return QStringLiteral("1 Buchung mit unlesbaren Werten wurde nicht berücksichtigt.");
    return QStringLiteral("%1 Buchungen mit unlesbaren Werten wurden nicht berücksichtigt.").arg(anzahl);
}

} // namespace zb
