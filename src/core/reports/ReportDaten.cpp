/*
 * Builds a statement's figures by stepping through the period's bookings of one book, skipping and
 * counting rows whose figures cannot be read, and accumulating income and expenses separately. For
 * each kind, TTeilAkku keeps the total, the category sums in first-seen order and the month sums
 * parallel to the part's months. Abschliessen then sorts the categories by stored bytes and turns
 * every sum into plain figures, throwing on overflow. The request overload sends tax modes to the
 * tax form builders and statement modes to the row-based build.
 */
#include "core/reports/ReportDaten.h"

#include "core/money/Buchungswerte.h"
#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"

#include <QHash>
#include <algorithm>

namespace zb {

namespace {

const QString kBuchungen = QStringLiteral("tab_buchungen");

// The order the database sorts texts in: their stored bytes.
bool Cp1252Less(const QString& a, const QString& b)
{
    QByteArray x, y;
    EncodeCp1252(a, x);
    EncodeCp1252(b, y);
    return x < y;
}

// Sums of one part while the rows are read, checked for overflow.
struct TTeilAkku {
    // kategorieIndex maps a text to its position in kategorien and kategorieSummen, which grow
    // together in Add so that one index addresses both.
    TBetragSummen summe;
    QHash<QString, int> kategorieIndex;
    std::vector<QString> kategorien;
    std::vector<TBetragSummen> kategorieSummen;
    std::vector<TBetragSummen> monatSummen;   // parallel to the part's months

    void Add(const QString& kategorie, const TBuchungswerte& w)
    {
        summe.Add(w.Brutto.Wert, w.Anteil);
        auto it = kategorieIndex.constFind(kategorie);
        if (it == kategorieIndex.constEnd()) {
            it = kategorieIndex.insert(kategorie, int(kategorien.size()));
            kategorien.push_back(kategorie);
            kategorieSummen.emplace_back();
        }
        kategorieSummen[size_t(it.value())].Add(w.Brutto.Wert, w.Anteil);
    }
};

TBetraege Werte(const TBetragSummen& s)
{
    // Throws the overflow error instead of returning wrapped figures.
    PruefeUeberlauf(s.Ueberlauf());
    return {s.Brutto.Wert(), s.Steuer.Wert(), s.Netto.Wert()};
}

void Abschliessen(TTeilAkku& akku, TReportTeil& teil)
{
    std::vector<int> order(akku.kategorien.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Sorting indices leaves the two category vectors untouched; the stable sort keeps first-seen
    // order for texts with equal bytes.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Cp1252Less(akku.kategorien[size_t(a)], akku.kategorien[size_t(b)]); });
    for (int i : order)
        teil.kategorien.push_back({akku.kategorien[size_t(i)], Werte(akku.kategorieSummen[size_t(i)])});
    // Relies on monatSummen having one entry per month, pushed together with each new TReportMonat
    // while reading.
    for (size_t m = 0; m < teil.monate.size(); ++m)
        teil.monate[m].summe = Werte(akku.monatSummen[m]);
    teil.summe = Werte(akku.summe);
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

TReportModell BaueReportModell(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                               const TReportUmfang& umfang)
{
    TReportModell m;
    m.buchName = LadeBuchName(db, buchId);
    m.hatBuchungen = ReportHatBuchungen(db);
    if (!m.hatBuchungen)
        return m;
    // The period as a range of days, so that a stored date with a time
    // after it belongs to its day, as in the list and the year summary.
    const SqlParams params = {{QStringLiteral("Buch_ID"), buchId},
                              {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
                              {QStringLiteral("Bis"), bis.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}};
    // With bis 2021-12-31 the query asks for Datum < "2022-01-01", so the text comparison keeps
    // "2021-12-31 10:00" in the period.
    QStringList sql = {umfang.buchungen
                           ? QStringLiteral("SELECT Datum, Buchungsart, Betrag, Steuer, Kategorie, Nummer, "
                                            "Buchungstext, Beleg")
                           : QStringLiteral("SELECT Datum, Buchungsart, Betrag, Steuer, Kategorie"),
                       QStringLiteral("FROM tab_buchungen"),
                       QStringLiteral("WHERE (Buch_ID=:Buch_ID) AND (Datum>=:Von) AND (Datum<:Bis)")};
    // Order matters only for the month groups: both orders keep each month's rows together, which
    // the grouping below needs, while the sums alone need no order.
    if (umfang.buchungen)
        sql << (umfang.sortKategorie ? QStringLiteral("ORDER BY substr(Datum,1,7),Kategorie,Datum,Nummer")
                                     : QStringLiteral("ORDER BY Datum,Nummer"));
    // Stepped through row by row: a year holds thousands of rows.
    TRowReader r(db, SqlLines(sql), params);
    const int cDatum = r.ColumnIndex(QStringLiteral("Datum"));
    const int cArt = r.ColumnIndex(QStringLiteral("Buchungsart"));
    const int cBetrag = r.ColumnIndex(QStringLiteral("Betrag"));
    const int cSteuer = r.ColumnIndex(QStringLiteral("Steuer"));
    const int cKategorie = r.ColumnIndex(QStringLiteral("Kategorie"));
    const int cNummer = r.ColumnIndex(QStringLiteral("Nummer"));
    const int cText = r.ColumnIndex(QStringLiteral("Buchungstext"));
    const int cBeleg = r.ColumnIndex(QStringLiteral("Beleg"));

    TTeilAkku akku[2];
    TReportTeil* teile[2] = {&m.einnahmen, &m.ausgaben};
    // Categories repeat from row to row: equal ones share one text.
    QByteArray letzteKategorie;
    QString kategorie;
    TBuchungswerte w;
    while (r.Next()) {
        if (!LeseBuchungswerte(r.Bytes(cDatum), r.Bytes(cArt), r.Bytes(cBetrag), r.Bytes(cSteuer), w)) {
            ++m.unlesbar;
            continue;
        }
        const QByteArrayView k = r.Bytes(cKategorie);
        // kategorie.isNull() forces decoding on the first readable row; after that a row's
        // category is decoded only when its bytes differ from the previous row's.
        if (kategorie.isNull() || k != QByteArrayView(letzteKategorie)) {
            letzteKategorie = k.toByteArray();
            kategorie = k.isEmpty() ? QStringLiteral("") : r.Text(cKategorie);
        }
        // LeseBuchungswerte has checked Art to be 1 or 2, so t is 0 for income and 1 for expenses,
        // the order of akku and teile.
        const int t = w.Art - 1;
        akku[t].Add(kategorie, w);
        if (!umfang.buchungen)
            continue;
        TReportTeil& teil = *teile[t];
        // A new month group starts whenever year or month differs from the last group's; because
        // the query puts each month's rows together, each month forms a single group.
        if (teil.monate.empty() || teil.monate.back().jahr != w.Datum.year()
            || teil.monate.back().monat != w.Datum.month()) {
            TReportMonat monat;
            monat.jahr = w.Datum.year();
            monat.monat = w.Datum.month();
            teil.monate.push_back(std::move(monat));
            akku[t].monatSummen.emplace_back();
        }
        TReportBuchung b;
        b.nummer = r.Text(cNummer);
        b.datum = w.Datum;
        b.buchungstext = r.Text(cText);
        b.kategorie = kategorie;
        b.beleg = r.Text(cBeleg);
        b.brutto = w.Brutto.Wert;
        b.satz = w.Satz.Hundertstel;
        b.anteil = w.Anteil;
        teil.monate.back().buchungen.push_back(std::move(b));
        akku[t].monatSummen.back().Add(w.Brutto.Wert, w.Anteil);
    }
    for (int t = 0; t < 2; ++t)
        Abschliessen(akku[t], *teile[t]);
    // Example: 50000 cents of income and 20000 of expenses give a gross ergebnis of 30000; an
    // overflow on either side carries into ergebnis, and Werte then throws.
    TBetragSummen ergebnis = akku[0].summe;
    ergebnis.Subtract(akku[1].summe);
    m.ergebnis = Werte(ergebnis);
    return m;
}

TReportModell BaueReportModell(SqliteDb& db, const QString& buchId, const TReportRequest& request)
{
    if (IstSteuerReport(request.mode)) {
        TReportModell m;
        m.buchName = LadeBuchName(db, buchId);
        m.hatBuchungen = ReportHatBuchungen(db);
        // rmUStVA builds the VAT return and any other tax mode goes to BaueEuerFormular, both for
        // the year of von.
        m.steuer = request.mode == rmUStVA
                       ? BaueUStVAFormular(db, buchId, request.von.year(), request.steuerZeitraum, request.steuerBuchungen,
                                           request.steuerBerichtigt)
                       : BaueEuerFormular(db, buchId, request.von.year(), request.steuerBuchungen);
        return m;
    }
    // Other modes get an empty model; only rmDetail asks for bookings by month, and sortieren
    // chooses category order within a month.
    if (request.mode != rmSimple && request.mode != rmDetail && request.mode != rmKategorie)
        return TReportModell();
    return BaueReportModell(db, buchId, request.von, request.bis, {request.mode == rmDetail, request.sortieren});
}

} // namespace zb
