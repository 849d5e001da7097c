/*
 * Builds the data series for the monthly and the yearly chart from tab_buchungen. Both loaders
 * first lay out labels and zero values, then fill them from summenJe. summenJe reads the book's
 * bookings in a date range, skips unreadable ones and adds gross amounts into overflow-checked
 * sums keyed by month or year. LadeChartJahre and StartChartJahr choose the year the monthly chart
 * shows; VergleichsJahre fixes the span of the comparison.
 */
#include "core/charts/Jahresauswertung.h"

#include "core/money/Buchungswerte.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace zb {

namespace {

struct TSummen {
    TCentSumme Einnahmen;
    TCentSumme Ausgaben;
};

enum class TSchluessel { Monat, Jahr };

// Sums of the book's bookings dated in [von, bis) per month or per year of
// their date. Bookings with a value that cannot be read count nowhere, as
// in the statements and the year summary (core/money/Buchungswerte.h).
QHash<int, TSummen> summenJe(TSchluessel schluessel, const QString& buchId, const QDate& von, const QDate& bis)
{
    TRowReader r(Store(),
                 SqlLines({QStringLiteral("SELECT Datum, Buchungsart, Betrag, Steuer FROM tab_buchungen"),
                           QStringLiteral("WHERE (Buch_ID=:Buch_ID) AND (Datum >= :Von) AND (Datum < :Bis)")}),
                 {{QStringLiteral("Buch_ID"), buchId},
                  {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}});
    QHash<int, TSummen> sums;
    TBuchungswerte w;
    bool ueberlauf = false;
    while (r.Next()) {
        // A row whose date, kind, amount or rate cannot be read fails here and is skipped
        // entirely.
        if (!LeseBuchungswerte(r.Bytes(0), r.Bytes(1), r.Bytes(2), r.Bytes(3), w))
            continue;
        TSummen& s = sums[schluessel == TSchluessel::Monat ? w.Datum.month() : w.Datum.year()];
        // Kind 1 counts as income; every other readable kind counts as expense.
        TCentSumme& sum = w.Art == 1 ? s.Einnahmen : s.Ausgaben;
        sum.Add(w.Brutto.Wert);
        // Once any sum overflows the flag stays set, and the check after the loop throws instead
        // of returning wrapped figures.
        ueberlauf = ueberlauf || sum.Ueberlauf();
    }
    PruefeUeberlauf(ueberlauf);
    return sums;
}

} // namespace

// value(i) gives 0 outside the lists. Going through TCentSumme makes the subtraction
// overflow-checked: income 50000 and expenses 80000 give -30000.
qint64 TChartReihen::Gewinn(int i) const
{
    TCentSumme gewinn;
    gewinn.Add(Einnahmen.value(i));
    TCentSumme ausgaben;
    ausgaben.Add(Ausgaben.value(i));
    gewinn.Subtract(ausgaben);
    PruefeUeberlauf(gewinn.Ueberlauf());
    return gewinn.Wert();
}

QString MonatsKurzname(int month)
{
    static const char* const names[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Month 0, 13 or a negative value gives an empty string instead of reading outside the table.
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
    // strftime yields each dated booking's four-digit year, and DISTINCT with ORDER BY lists every
    // year once, ascending. Rows with a null date are left out.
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

// For {"2019", "2021"} and this year 2023 the result is "2021"; with this year 2019 it is "2019".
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
    // The twelve zero months are laid down before the table check, so a false return still leaves
    // a complete, empty chart.
    for (int m = 1; m <= 12; ++m) {
        reihen.Labels << MonatsKurzname(m);
        reihen.Einnahmen << 0;
        reihen.Ausgaben << 0;
    }
    if (!Store().TableExists(QStringLiteral("tab_buchungen")))
        return false;
    const QHash<int, TSummen> sums = summenJe(TSchluessel::Monat, buchId, QDate(jahr, 1, 1), QDate(jahr + 1, 1, 1));
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key() < 1 || it.key() > 12)
            continue;
        reihen.Einnahmen[it.key() - 1] = it.value().Einnahmen.Wert();
        reihen.Ausgaben[it.key() - 1] = it.value().Ausgaben.Wert();
    }
    return true;
}

// Normally the span runs from the start year to this year inclusive. With start 2026 and this year
// 2024, bis becomes 2027, giving two points.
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
    const QHash<int, TSummen> sums = summenJe(TSchluessel::Jahr, buchId, QDate(von, 1, 1), QDate(bis + 1, 1, 1));
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key() < von || it.key() > bis)
            continue;
        // The key is a year, so its index is its distance from von: with von 2020, the sums of
        // 2022 go to index 2.
        reihen.Einnahmen[it.key() - von] = it.value().Einnahmen.Wert();
        reihen.Ausgaben[it.key() - von] = it.value().Ausgaben.Wert();
    }
    return true;
}

} // namespace zb
