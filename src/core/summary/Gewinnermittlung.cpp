#include "core/summary/Gewinnermittlung.h"

#include "core/NumberText.h"
#include "core/store/SqliteDb.h"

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
    // Equal amounts are grouped so a year of bookings comes back as a few
    // hundred rows; the sum itself is made here in whole cents, never by the
    // database in floating point.
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT Buchungsart, Betrag, COUNT(*) Anzahl"),
                                       QStringLiteral("FROM tab_buchungen"),
                                       QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                                       QStringLiteral("AND (Datum >= :Von) AND (Datum < :Bis)"),
                                       QStringLiteral("GROUP BY Buchungsart, Betrag"),
                                   }),
                                   {{QStringLiteral("Buch_ID"), buchId},
                                    {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
                                    {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}});
    for (int i = 0; i < r.RecordCount(); ++i) {
        const QString art = r.Field(i, QStringLiteral("Buchungsart")).trimmed();
        qint64 cents = 0;
        if (!ParseAmount(r.Field(i, QStringLiteral("Betrag")), cents))
            cents = 0;
        const qint64 total = cents * r.Field(i, QStringLiteral("Anzahl")).toLongLong();
        if (art == QLatin1String("1"))
            summen.Einnahmen += total;
        else if (art == QLatin1String("2"))
            summen.Ausgaben += total;
    }
    return true;
}
