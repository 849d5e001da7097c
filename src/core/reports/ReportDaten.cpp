#include "core/reports/ReportDaten.h"

#include "core/NumberText.h"
#include "core/reports/ReportMoney.h"
#include "core/reports/ReportSummenAkku.h"
#include "core/store/Cp1252.h"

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

} // namespace zb
