#include "core/charts/Jahresauswertung.h"

#include "core/NumberText.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace zb {

namespace {

struct TSummen {
    qint64 Einnahmen = 0;
    qint64 Ausgaben = 0;
};

// Sums of the book's bookings dated in [von, bis) per value of keyExpr (an
// integer made from Datum). Amounts in the plain stored form "digits.dd"
// are turned into cents by the database, where the rounded product with 100
// is exact; any other stored text comes back once per distinct text with
// its count and is read like an amount typed by the user (unreadable: 0).
QHash<int, TSummen> summenJe(const QString& keyExpr, const QString& buchId, const QDate& von, const QDate& bis)
{
    const QString plain = QStringLiteral(
        "(Betrag GLOB '*[0-9].[0-9][0-9]' AND Betrag NOT GLOB '*[^0-9.]*'"
        " AND instr(Betrag, '.') = length(Betrag) - 2 AND length(Betrag) <= 15)");
    const QueryResult r = Store().Query(
        SqlLines({
            QStringLiteral("SELECT Schluessel, Buchungsart, Odd, SUM(Cents) Cents, COUNT(*) Anzahl"),
            QStringLiteral("FROM (SELECT ") + keyExpr + QStringLiteral(" Schluessel, Buchungsart,"),
            QStringLiteral("  CASE WHEN ") + plain + QStringLiteral(" THEN NULL ELSE Betrag END Odd,"),
            QStringLiteral("  CAST(ROUND(Betrag * 100) AS INTEGER) Cents"),
            QStringLiteral("  FROM tab_buchungen"),
            QStringLiteral("  WHERE (Buch_ID=:Buch_ID) AND (Datum >= :Von) AND (Datum < :Bis))"),
            QStringLiteral("WHERE Schluessel IS NOT NULL"),
            QStringLiteral("GROUP BY Schluessel, Buchungsart, Odd"),
        }),
        {{QStringLiteral("Buch_ID"), buchId},
         {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
         {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}});
    QHash<int, TSummen> sums;
    for (int i = 0; i < r.RecordCount(); ++i) {
        bool ok = false;
        const int key = int(r.Int64(i, QStringLiteral("Schluessel"), &ok));
        if (!ok)
            continue;
        qint64 cents = 0;
        if (r.IsNull(i, QStringLiteral("Odd")) && !r.IsNull(i, QStringLiteral("Cents")))
            cents = r.Int64(i, QStringLiteral("Cents"));
        else if (ParseAmount(r.Field(i, QStringLiteral("Odd")), cents))
            cents *= r.Int64(i, QStringLiteral("Anzahl"));
        else
            cents = 0;
        const QString art = r.Field(i, QStringLiteral("Buchungsart")).trimmed();
        if (art == QLatin1String("1"))
            sums[key].Einnahmen += cents;
        else if (art == QLatin1String("2"))
            sums[key].Ausgaben += cents;
    }
    return sums;
}

} // namespace

qint64 TChartReihen::Gewinn(int i) const
{
    return std::max<qint64>(0, Einnahmen.value(i) - Ausgaben.value(i));
}

QString MonatsKurzname(int month)
{
    static const char* const names[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    if (month < 1 || month > 12)
        return QString();
    return QLatin1String(names[month - 1]);
}

QStringList LadeChartJahre(const QString& buchId)
{
    QStringList years;
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return years;
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT DISTINCT strftime('%Y',Datum) Jahr"),
                                       QStringLiteral("FROM tab_buchungen"),
                                       QStringLiteral("WHERE (Buch_ID=:Buch_ID) AND (Datum IS NOT NULL)"),
                                       QStringLiteral("ORDER BY Jahr"),
                                   }),
                                   {{QStringLiteral("Buch_ID"), buchId}});
    for (int i = 0; i < r.RecordCount(); ++i) {
        const QString year = r.Field(i, QStringLiteral("Jahr")).trimmed();
        if (!year.isEmpty())
            years << year;
    }
    return years;
}

QString StartChartJahr(const QStringList& jahre, int diesesJahr)
{
    const QString heute = QString::number(diesesJahr);
    if (jahre.contains(heute))
        return heute;
    return jahre.isEmpty() ? QString() : jahre.last();
}

bool LadeMonatsauswertung(const QString& buchId, int jahr, TChartReihen& reihen)
{
    reihen = TChartReihen();
    for (int m = 1; m <= 12; ++m) {
        reihen.Labels << MonatsKurzname(m);
        reihen.Einnahmen << 0;
        reihen.Ausgaben << 0;
    }
    if (!Store().TableExists(QStringLiteral("tab_buchungen")))
        return false;
    const QHash<int, TSummen> sums = summenJe(QStringLiteral("CAST(strftime('%m',Datum) AS INTEGER)"), buchId,
                                              QDate(jahr, 1, 1), QDate(jahr + 1, 1, 1));
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key() < 1 || it.key() > 12)
            continue;
        reihen.Einnahmen[it.key() - 1] = it.value().Einnahmen;
        reihen.Ausgaben[it.key() - 1] = it.value().Ausgaben;
    }
    return true;
}

void VergleichsJahre(const QString& buchId, int diesesJahr, int& von, int& bis)
{
    von = GetStartjahr(buchId);
    bis = diesesJahr;
    if (bis < von)
        bis = von + 1;
}

bool LadeJahresvergleich(const QString& buchId, int diesesJahr, TChartReihen& reihen)
{
    reihen = TChartReihen();
    if (!Store().TableExists(QStringLiteral("tab_buchungen")))
        return false;
    int von = 0, bis = 0;
    VergleichsJahre(buchId, diesesJahr, von, bis);
    for (int y = von; y <= bis; ++y) {
        reihen.Labels << QString::number(y);
        reihen.Einnahmen << 0;
        reihen.Ausgaben << 0;
    }
    const QHash<int, TSummen> sums = summenJe(QStringLiteral("CAST(strftime('%Y',Datum) AS INTEGER)"), buchId,
                                              QDate(von, 1, 1), QDate(bis + 1, 1, 1));
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key() < von || it.key() > bis)
            continue;
        reihen.Einnahmen[it.key() - von] = it.value().Einnahmen;
        reihen.Ausgaben[it.key() - von] = it.value().Ausgaben;
    }
    return true;
}

} // namespace zb
