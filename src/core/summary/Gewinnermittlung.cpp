/*
 * Sums the gross income and expenses of one book for a year or a month, reading each booking of
 * the period once through TRowReader.
 */
#include "core/summary/Gewinnermittlung.h"

#include "core/money/Buchungswerte.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"

namespace zb {

void GewinnZeitraum(int year, int month, QDate& von, QDate& bis)
{
    // A month outside 1..12, such as 0 or 13, selects the whole year.
    if (month >= 1 && month <= 12) {
        von = QDate(year, month, 1);
        // addMonths carries over into the next year, so December gives bis as the first of January
        // of year + 1.
        bis = von.addMonths(1);
    } else {
        von = QDate(year, 1, 1);
        bis = QDate(year + 1, 1, 1);
    }
}

QString MonatsName(int month)
{
    static const char* const names[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                        "August", "September", "Oktober", "November", "Dezember"};
    if (month < 1 || month > 12)
        return QString();
    // The names are UTF-8 literals ("März"), so they are decoded with fromUtf8.
    return QString::fromUtf8(names[month - 1]);
}

QString GewinnTitel(int year, int month)
{
    if (month >= 1 && month <= 12)
        return MonatsName(month) + QLatin1Char(' ') + QString::number(year);
    return QStringLiteral("Gewinnermittlung ") + QString::number(year);
}

bool LadeGewinnSummen(const QString& buchId, int year, int month, TGewinnSummen& summen)
{
    summen = TGewinnSummen();
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return false;
    QDate von, bis;
    GewinnZeitraum(year, month, von, bis);
    // Every booking of the period read once: the same rule for unreadable
    // values as the statements and the list (core/money/Buchungswerte.h).
    TRowReader r(db,
                 SqlLines({QStringLiteral("SELECT Datum, Buchungsart, Betrag, Steuer FROM tab_buchungen"),
                           QStringLiteral("WHERE (Buch_ID=:Buch_ID) AND (Datum >= :Von) AND (Datum < :Bis)")}),
                 {{QStringLiteral("Buch_ID"), buchId},
                  {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}});
    TCentSumme einnahmen, ausgaben;
    TBuchungswerte w;
    while (r.Next()) {
        // A booking whose values cannot be read is skipped, so it counts in neither sum.
        if (!LeseBuchungswerte(r.Bytes(0), r.Bytes(1), r.Bytes(2), r.Bytes(3), w))
            continue;
        (w.Art == 1 ? einnahmen : ausgaben).Add(w.Brutto.Wert);
    }
    // The overflow check runs once, after all rows have been added, and throws when either sum has
    // overflowed.
    PruefeUeberlauf(einnahmen.Ueberlauf() || ausgaben.Ueberlauf());
    summen.Einnahmen = einnahmen.Wert();
    summen.Ausgaben = ausgaben.Wert();
    return true;
}

} // namespace zb
