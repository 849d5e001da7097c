#include "core/bookings/BookingQuery.h"

#include "core/money/Buchungswerte.h"
#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"
#include "core/store/TextFold.h"

#include <QByteArrayView>

namespace zb {

namespace {
// A stored amount or rate as the list reads it: 0 and false when unreadable.
bool storedAmount(const zb::TRowReader& rows, int column, qint64& hundredths)
{
    if (CentsAusSpeicher(rows.Bytes(column), hundredths))
        return true;
    hundredths = 0;
    return false;
}

// The kind as the list shows it (a number; anything unreadable counts as
// income).
int storedKind(const zb::TRowReader& rows, int column)
{
    const QByteArrayView bytes = rows.Bytes(column);
    if (bytes.size() == 1 && (bytes[0] == '1' || bytes[0] == '2'))
        return bytes[0] - '0';
    const QString text = rows.Text(column).trimmed();
    bool ok = false;
    const int art = text.toInt(&ok);
    return ok ? art : 1;
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// "col LIKE :Muster" for a text column, with German letters
// folded like ASCII ones (see zb_like).
QString foldedLike(const QString& column)
{
    return QStringLiteral("AND zb_like(:Muster,%1)").arg(column);
}
} // namespace

QString FoldSearchText(const QString& text)
{
    return zb::FoldCp1252Text(text);
}

bool FilterAktiv(const TBuchungFilter& filter)
{
    return !filter.suche.isEmpty() || filter.buchungsart == 1 || filter.buchungsart == 2
        || (filter.monat >= 1 && filter.monat <= 12);
}

std::vector<TBuchungRow> LadeBuchungsliste(const TBuchungFilter& filter, std::optional<TGewinnSummen>* summen)
{
    if (summen)
        summen->reset();
    std::vector<TBuchungRow> rows;
    SqliteDb& db = Store();
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return rows;

    // A date range instead of strftime on every row lets the index on
    // (Buch_ID, Datum) serve the query.
    QDate von(filter.jahr, 1, 1);
    QDate bis(filter.jahr + 1, 1, 1);
    if (filter.monat >= 1 && filter.monat <= 12) {
        von = QDate(filter.jahr, filter.monat, 1);
        bis = von.addMonths(1);
    }
    SqlParams params = {{QStringLiteral("Buch_ID"), filter.buchId},
                        {QStringLiteral("Von"), dateText(von)},
                        {QStringLiteral("Bis"), dateText(bis)}};
    QStringList lines = {
        // The book key is known and the document only matters as a flag:
        // fewer text cells to read per row.
        QStringLiteral("SELECT Buchung_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,Steuer,"
                       "Buchungsart,(COALESCE(Dokument,'')<>'') HatDokument"),
        QStringLiteral("FROM tab_buchungen"),
        QStringLiteral("WHERE Buch_ID=:Buch_ID"),
        QStringLiteral("AND Datum>=:Von AND Datum<:Bis"),
    };
    if (!filter.suche.isEmpty()) {
        QString muster = QLatin1Char('%') + filter.suche + QLatin1Char('%');
        switch (filter.spalte) {
        case TSuchSpalte::Nummer:
            muster.remove(QLatin1Char('-'));
            lines << QStringLiteral("AND (Nummer LIKE :Muster)");
            break;
        case TSuchSpalte::Datum:
            lines << QStringLiteral("AND (strftime('%d.%m.%Y',Datum) LIKE :Muster)");
            break;
        case TSuchSpalte::Buchungstext:
            muster = FoldSearchText(muster);
            lines << foldedLike(QStringLiteral("Buchungstext"));
            break;
        case TSuchSpalte::Kategorie:
            muster = FoldSearchText(muster);
            lines << foldedLike(QStringLiteral("Kategorie"));
            break;
        case TSuchSpalte::Beleg:
            muster = FoldSearchText(muster);
            lines << foldedLike(QStringLiteral("Beleg"));
            break;
        }
        params.append({QStringLiteral("Muster"), muster});
    }
    if (filter.buchungsart == 1 || filter.buchungsart == 2) {
        lines << QStringLiteral("AND (Buchungsart=:Art)");
        params.append({QStringLiteral("Art"), filter.buchungsart});
    }
    lines << QStringLiteral("ORDER BY Datum");

    zb::TRowReader r(db, SqlLines(lines), params);
    const int cId = r.ColumnIndex(QStringLiteral("Buchung_ID"));
    const int cNummer = r.ColumnIndex(QStringLiteral("Nummer"));
    const int cDatum = r.ColumnIndex(QStringLiteral("Datum"));
    const int cText = r.ColumnIndex(QStringLiteral("Buchungstext"));
    const int cKategorie = r.ColumnIndex(QStringLiteral("Kategorie"));
    const int cBeleg = r.ColumnIndex(QStringLiteral("Beleg"));
    const int cBetrag = r.ColumnIndex(QStringLiteral("Betrag"));
    const int cSteuer = r.ColumnIndex(QStringLiteral("Steuer"));
    const int cArt = r.ColumnIndex(QStringLiteral("Buchungsart"));
    const int cDokument = r.ColumnIndex(QStringLiteral("HatDokument"));
    // Categories repeat from row to row: equal ones share one text.
    QByteArray lastKategorie;
    QString kategorie;
    // The whole period of both kinds: the list holds every booking the
    // period's sums add up.
    const bool sumsWanted = summen && filter.suche.isEmpty() && filter.buchungsart != 1 && filter.buchungsart != 2;
    TCentSumme einnahmen, ausgaben;
    TBuchungswerte werte;
    // A year holds a few thousand bookings: fewer moves while the list grows.
    rows.reserve(1024);
    while (r.Next()) {
        TBuchungRow& row = rows.emplace_back();
        row.LaufNr = int(rows.size());
        row.Buchung_ID = r.Text(cId);
        row.Buch_ID = filter.buchId;
        row.Nummer = r.Text(cNummer);
        row.Datum = DatumAusSpeicher(r.Bytes(cDatum));
        row.Buchungstext = r.Text(cText);
        const QByteArrayView k = r.Bytes(cKategorie);
        if (k.isNull()) {
            row.Kategorie = QString();
        } else {
            if (kategorie.isNull() || k != QByteArrayView(lastKategorie)) {
                lastKategorie = k.toByteArray();
                kategorie = r.Text(cKategorie);
            }
            row.Kategorie = kategorie;
        }
        row.Beleg = r.Text(cBeleg);
        row.BetragOk = storedAmount(r, cBetrag, row.Betrag);
        row.SteuerOk = storedAmount(r, cSteuer, row.Steuer);
        row.Buchungsart = storedKind(r, cArt);
        // Only bookings whose figures can all be read count, as in the
        // summary and the statements.
        row.Lesbar = LeseBuchungswerte(r.Bytes(cDatum), r.Bytes(cArt), r.Bytes(cBetrag), r.Bytes(cSteuer), werte);
        if (row.Lesbar) {
            if (werte.Art == 1)
                einnahmen.Add(werte.Brutto.Wert);
            else
                ausgaben.Add(werte.Brutto.Wert);
        }
        // NULL reads as 0.
        row.DokumentState = r.Int64(cDokument) == 1;
    }
    // Sums that do not fit are left to LadeGewinnSummen, which reports them.
    if (sumsWanted && !einnahmen.Ueberlauf() && !ausgaben.Ueberlauf()) {
        TGewinnSummen sums;
        sums.Einnahmen = einnahmen.Wert();
        sums.Ausgaben = ausgaben.Wert();
        *summen = sums;
    }
    return rows;
}

} // namespace zb
