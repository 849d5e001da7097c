#include "core/summary/Gewinnermittlung.h"

#include "core/NumberText.h"
#include "core/store/SqliteDb.h"

namespace zb {

void GewinnZeitraum(int year, int month, QDate& von, QDate& bis)
{
    if (month >= 1 && month <= 12) {
        von = QDate(year, month, 1);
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
    // Amounts in the plain stored form "digits.dd" (at most 15 characters)
    // are turned into whole cents and added by the database in integer
    // arithmetic: for such a text the rounded product with 100 is exact.
    // Every other stored text comes back once per distinct text with its
    // count and is read here like any amount text, so the sums never depend
    // on how the database reads odd text.
    const QString plain = QStringLiteral(
        "(Betrag GLOB '*[0-9].[0-9][0-9]' AND Betrag NOT GLOB '*[^0-9.]*'"
        " AND instr(Betrag, '.') = length(Betrag) - 2 AND length(Betrag) <= 15)");
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT Buchungsart, Odd, SUM(Cents) Cents, COUNT(*) Anzahl"),
                                       QStringLiteral("FROM (SELECT Buchungsart,"),
                                       QStringLiteral("  CASE WHEN ") + plain + QStringLiteral(" THEN NULL ELSE Betrag END Odd,"),
                                       QStringLiteral("  CAST(ROUND(Betrag * 100) AS INTEGER) Cents"),
                                       QStringLiteral("  FROM tab_buchungen"),
                                       QStringLiteral("  WHERE (Buch_ID=:Buch_ID) AND (Datum >= :Von) AND (Datum < :Bis))"),
                                       QStringLiteral("GROUP BY Buchungsart, Odd"),
                                   }),
                                   {{QStringLiteral("Buch_ID"), buchId},
                                    {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
                                    {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}});
    for (int i = 0; i < r.RecordCount(); ++i) {
        const QString art = r.Field(i, QStringLiteral("Buchungsart")).trimmed();
        qint64 cents = 0;
        if (r.IsNull(i, QStringLiteral("Odd")) && !r.IsNull(i, QStringLiteral("Cents"))) {
            cents = r.Field(i, QStringLiteral("Cents")).toLongLong();
        } else if (ParseAmount(r.Field(i, QStringLiteral("Odd")), cents)) {
            cents *= r.Field(i, QStringLiteral("Anzahl")).toLongLong();
        } else {
            cents = 0;   // unreadable (or NULL): counts as 0
        }
        if (art == QLatin1String("1"))
            summen.Einnahmen += cents;
        else if (art == QLatin1String("2"))
            summen.Ausgaben += cents;
    }
    return true;
}

} // namespace zb
