#include "core/reports/ReportDaten.h"

#include "core/NumberText.h"
#include "core/reports/ReportMoney.h"

namespace {

const QString kBuchungen = QStringLiteral("tab_buchungen");

SqlParams FilterParams(const QString& buchId, const QDate& von, const QDate& bis)
{
    return {{QStringLiteral("Buch_ID"), buchId},
            {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}};
}

// Accumulates the groups of one kind into categories.
struct TKategorieAkku {
    QString kategorie;
    qint64 summe = 0;
    TExactSum netto;

    TKategorieSumme Ergebnis() const
    {
        TKategorieSumme s;
        s.kategorie = kategorie;
        s.summe = summe;
        s.netto = netto.RoundedCents();
        TExactSum tax;
        tax.AddCents(summe);
        tax.Subtract(netto);
        s.mwst = tax.RoundedCents();
        return s;
    }
};

} // namespace

QString LadeBuchName(SqliteDb& db, const QString& buchId)
{
    if (!db.TableExists(QStringLiteral("tab_buecher")))
        return QString();
    const QueryResult r = db.Query(QStringLiteral("SELECT Bezeichnung FROM tab_buecher WHERE Buch_ID=:Buch_ID"),
                                   {{QStringLiteral("Buch_ID"), buchId}});
    return r.IsEmpty() ? QString() : r.Field(0, QStringLiteral("Bezeichnung"));
}

bool ReportHatBuchungen(SqliteDb& db)
{
    return db.TableExists(kBuchungen);
}

TReportSummen LadeReportSummen(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis)
{
    TReportSummen result;
    if (!ReportHatBuchungen(db))
        return result;
    // Amounts in the plain stored form "digits.dd" become whole cents by
    // dropping the point, so the database adds integers only. Any other
    // stored text comes back once per distinct text with its count and is
    // read here like every amount text.
    const QString plain = QStringLiteral(
        "(Betrag GLOB '*[0-9].[0-9][0-9]' AND Betrag NOT GLOB '*[^0-9.]*'"
        " AND instr(Betrag, '.') = length(Betrag) - 2 AND length(Betrag) <= 15)");
    const QueryResult r = db.Query(
        SqlLines({QStringLiteral("SELECT Buchungsart, Kat, Steuer, Odd, SUM(Cents) AS Cents, COUNT(*) AS Anzahl"),
                  QStringLiteral("FROM (SELECT Buchungsart, COALESCE(Kategorie, '') AS Kat, Steuer,"),
                  QStringLiteral("  CASE WHEN ") + plain + QStringLiteral(" THEN NULL ELSE Betrag END AS Odd,"),
                  QStringLiteral("  CASE WHEN ") + plain
                      + QStringLiteral(" THEN CAST(REPLACE(Betrag, '.', '') AS INTEGER) END AS Cents"),
                  QStringLiteral("  FROM tab_buchungen"),
                  QStringLiteral("  WHERE (Buch_ID=:Buch_ID)"),
                  QStringLiteral("  AND (Datum BETWEEN :Von AND :Bis))"),
                  QStringLiteral("GROUP BY Buchungsart, Kat, Steuer, Odd"),
                  QStringLiteral("ORDER BY Buchungsart, Kat")}),
        FilterParams(buchId, von, bis));

    std::vector<TKategorieAkku> kats[2];
    qint64 gesamtSumme[2] = {0, 0};
    TExactSum gesamtNetto[2];
    for (int i = 0; i < r.RecordCount(); ++i) {
        const qint64 art = r.Int64(i, QStringLiteral("Buchungsart"));
        if (art != kArtEinnahme && art != kArtAusgabe)
            continue;
        const int k = int(art) - 1;
        qint64 cents = 0;
        if (r.IsNull(i, QStringLiteral("Odd")) && !r.IsNull(i, QStringLiteral("Cents")))
            cents = r.Int64(i, QStringLiteral("Cents"));
        else if (ParseAmount(r.Field(i, QStringLiteral("Odd")), cents))
            cents *= r.Int64(i, QStringLiteral("Anzahl"));
        else
            cents = 0;   // not a number (or NULL): counts as 0
        const qint64 rate = RateHundredths(r.Field(i, QStringLiteral("Steuer")));
        const QString kat = r.Field(i, QStringLiteral("Kat"));
        if (kats[k].empty() || kats[k].back().kategorie != kat)
            kats[k].push_back(TKategorieAkku{kat, 0, {}});
        kats[k].back().summe += cents;
        kats[k].back().netto.AddNetto(cents, rate);
        gesamtSumme[k] += cents;
        gesamtNetto[k].AddNetto(cents, rate);
    }
    std::vector<TKategorieSumme>* out[2] = {&result.einnahmen, &result.ausgaben};
    TKategorieSumme* gesamt[2] = {&result.einnahmenGesamt, &result.ausgabenGesamt};
    for (int k = 0; k < 2; ++k) {
        for (const TKategorieAkku& a : kats[k])
            out[k]->push_back(a.Ergebnis());
        *gesamt[k] = TKategorieAkku{QString(), gesamtSumme[k], gesamtNetto[k]}.Ergebnis();
    }
    return result;
}

std::vector<TReportBuchung> LadeReportBuchungen(SqliteDb& db, const QString& buchId, const QDate& von,
                                                const QDate& bis, int art, bool sortKategorie)
{
    std::vector<TReportBuchung> rows;
    if (!ReportHatBuchungen(db))
        return rows;
    SqlParams params = FilterParams(buchId, von, bis);
    params.append({QStringLiteral("Art"), art});
    const QueryResult r = db.Query(
        SqlLines({QStringLiteral("SELECT Nummer, Datum, Buchungstext, Kategorie, Beleg, Betrag, Steuer"),
                  QStringLiteral("FROM tab_buchungen"),
                  QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                  QStringLiteral("AND (Buchungsart=:Art)"),
                  QStringLiteral("AND (Datum BETWEEN :Von AND :Bis)"),
                  sortKategorie ? QStringLiteral("ORDER BY strftime('%Y-%m',Datum),Kategorie,Datum,Nummer")
                                : QStringLiteral("ORDER BY Datum,Nummer")}),
        params);
    rows.reserve(size_t(r.RecordCount()));
    for (int i = 0; i < r.RecordCount(); ++i) {
        TReportBuchung b;
        b.nummer = r.Field(i, QStringLiteral("Nummer"));
        b.datum = r.Field(i, QStringLiteral("Datum"));
        b.buchungstext = r.Field(i, QStringLiteral("Buchungstext"));
        b.kategorie = r.Field(i, QStringLiteral("Kategorie"));
        b.beleg = r.Field(i, QStringLiteral("Beleg"));
        b.betrag = r.Field(i, QStringLiteral("Betrag"));
        b.steuer = r.Field(i, QStringLiteral("Steuer"));
        rows.push_back(b);
    }
    return rows;
}
