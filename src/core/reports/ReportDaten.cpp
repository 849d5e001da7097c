#include "core/reports/ReportDaten.h"

#include "core/NumberText.h"
#include "core/reports/ReportMoney.h"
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
    // Amounts in the plain stored form "digits.dd" become whole cents by
    // dropping the point, so the database adds integers only. Rows of any
    // other stored text (rare) are read once more, one by one, and taken
    // like every amount text.
    const QString plain = QStringLiteral(
        "(Betrag GLOB '*[0-9].[0-9][0-9]' AND Betrag NOT GLOB '*[^0-9.]*'"
        " AND instr(Betrag, '.') = length(Betrag) - 2 AND length(Betrag) <= 15)");
    const QString filter = QStringLiteral("WHERE (Buch_ID=:Buch_ID) AND (Datum BETWEEN :Von AND :Bis)");
    const SqlParams params = FilterParams(buchId, von, bis);
    const QueryResult r = db.Query(
        // NULL and empty categories come out next to each other and are
        // merged below (both read as empty text).
        SqlLines({QStringLiteral("SELECT Buchungsart, Kategorie AS Kat, Steuer, ") + plain + QStringLiteral(" AS Plain,"),
                  QStringLiteral("  SUM(CAST(REPLACE(Betrag, '.', '') AS INTEGER)) AS Cents"),
                  QStringLiteral("FROM tab_buchungen"), filter,
                  QStringLiteral("GROUP BY 1, 2, 3, 4"),
                  QStringLiteral("ORDER BY 1, 2, 3, 4")}),
        params);
    struct TGruppe {
        qint64 art;
        QString kat;
        QString steuer;
        qint64 cents;
    };
    std::vector<TGruppe> gruppen;
    gruppen.reserve(size_t(r.RecordCount()));
    bool odd = false;
    for (int i = 0; i < r.RecordCount(); ++i) {
        if (r.Int64(i, QStringLiteral("Plain")) != 1) {
            odd = true;
            continue;
        }
        gruppen.push_back({r.Int64(i, QStringLiteral("Buchungsart")), r.Field(i, QStringLiteral("Kat")),
                           r.Field(i, QStringLiteral("Steuer")), r.Int64(i, QStringLiteral("Cents"))});
    }
    if (odd) {
        const QueryResult o = db.Query(
            SqlLines({QStringLiteral("SELECT Buchungsart, COALESCE(Kategorie, '') AS Kat, Steuer, Betrag"),
                      QStringLiteral("FROM tab_buchungen"), filter,
                      QStringLiteral("AND NOT COALESCE(") + plain + QStringLiteral(", 0)")}),
            params);
        for (int i = 0; i < o.RecordCount(); ++i) {
            qint64 cents = 0;
            if (!ParseAmount(o.Field(i, QStringLiteral("Betrag")), cents))
                cents = 0;   // not a number (or NULL): counts as 0
            gruppen.push_back({o.Int64(i, QStringLiteral("Buchungsart")), o.Field(i, QStringLiteral("Kat")),
                               o.Field(i, QStringLiteral("Steuer")), cents});
        }
        // Back into the order of the categories' stored text.
        std::stable_sort(gruppen.begin(), gruppen.end(), [](const TGruppe& a, const TGruppe& b) {
            if (a.art != b.art)
                return a.art < b.art;
            return Cp1252Less(a.kat, b.kat);
        });
    }

    std::vector<TKategorieAkku> kats[2];
    qint64 gesamtSumme[2] = {0, 0};
    TExactSum gesamtNetto[2];
    for (const TGruppe& g : gruppen) {
        if (g.art != kArtEinnahme && g.art != kArtAusgabe)
            continue;
        const int k = int(g.art) - 1;
        const qint64 rate = RateHundredths(g.steuer);
        if (kats[k].empty() || kats[k].back().kategorie != g.kat)
            kats[k].push_back(TKategorieAkku{g.kat, 0, {}});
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
