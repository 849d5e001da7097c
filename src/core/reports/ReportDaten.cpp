#include "core/reports/ReportDaten.h"

#include "core/NumberText.h"
#include "core/reports/ReportMoney.h"
#include "core/reports/ReportSummenAkku.h"
#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"

#include <algorithm>

namespace zb {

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

// The order the database sorts texts in: their stored bytes.
bool Cp1252Less(const QString& a, const QString& b)
{
    QByteArray x, y;
    EncodeCp1252(a, x);
    EncodeCp1252(b, y);
    return x < y;
}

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
    zb::TSummenAkku akku;
    if (!zb::LadeSummenAkku(db, buchId, von, bis, akku))
        zb::LadeSummenAkkuZeilen(db, buchId, von, bis, akku);
    std::vector<zb::TSummenGruppe> gruppen = akku.Gruppen();
    // In the order of the categories' stored text.
    std::stable_sort(gruppen.begin(), gruppen.end(), [](const zb::TSummenGruppe& a, const zb::TSummenGruppe& b) {
        if (a.art != b.art)
            return a.art < b.art;
        return Cp1252Less(a.kategorie, b.kategorie);
    });

    std::vector<TKategorieAkku> kats[2];
    qint64 gesamtSumme[2] = {0, 0};
    TExactSum gesamtNetto[2];
    for (const zb::TSummenGruppe& g : gruppen) {
        const int k = g.art - 1;
        const qint64 rate = RateHundredths(g.steuer);
        if (kats[k].empty() || kats[k].back().kategorie != g.kategorie)
            kats[k].push_back(TKategorieAkku{g.kategorie, 0, {}});
        kats[k].back().summe += g.cents;
        kats[k].back().netto.AddNetto(g.cents, rate);
        gesamtSumme[k] += g.cents;
        gesamtNetto[k].AddNetto(g.cents, rate);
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
    // Stepped through row by row: a year's statement reads thousands of
    // rows, which a QueryResult would first hold as one value per cell.
    TRowReader r(db,
                 SqlLines({QStringLiteral("SELECT Nummer, Datum, Buchungstext, Kategorie, Beleg, Betrag, Steuer"),
                           QStringLiteral("FROM tab_buchungen"),
                           QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                           QStringLiteral("AND (Buchungsart=:Art)"),
                           QStringLiteral("AND (Datum BETWEEN :Von AND :Bis)"),
                           sortKategorie ? QStringLiteral("ORDER BY strftime('%Y-%m',Datum),Kategorie,Datum,Nummer")
                                         : QStringLiteral("ORDER BY Datum,Nummer")}),
                 params);
    const int cNummer = r.ColumnIndex(QStringLiteral("Nummer"));
    const int cDatum = r.ColumnIndex(QStringLiteral("Datum"));
    const int cText = r.ColumnIndex(QStringLiteral("Buchungstext"));
    const int cKategorie = r.ColumnIndex(QStringLiteral("Kategorie"));
    const int cBeleg = r.ColumnIndex(QStringLiteral("Beleg"));
    const int cBetrag = r.ColumnIndex(QStringLiteral("Betrag"));
    const int cSteuer = r.ColumnIndex(QStringLiteral("Steuer"));
    while (r.Next()) {
        TReportBuchung b;
        b.nummer = r.Text(cNummer);
        b.datum = r.Text(cDatum);
        b.buchungstext = r.Text(cText);
        b.kategorie = r.Text(cKategorie);
        b.beleg = r.Text(cBeleg);
        b.betrag = r.Text(cBetrag);
        b.steuer = r.Text(cSteuer);
        rows.push_back(std::move(b));
    }
    return rows;
}

} // namespace zb
