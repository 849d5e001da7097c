#include "core/bookings/BookingQuery.h"

#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"
#include "core/store/TextFold.h"

#include <QByteArrayView>

namespace zb {

namespace {
// "yyyy-mm-dd" (anything after the tenth character ignored); invalid otherwise.
// Written out by hand: the format parser costs more than the whole row.
QDate storedDate(QByteArrayView text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return QDate();
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = from[p]; i < from[p] + len[p]; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return QDate();
            v[p] = v[p] * 10 + (c - '0');
        }
    return QDate(v[0], v[1], v[2]);
}

// The plain stored amount form "digits" or "digits.d(d)", optionally with a
// minus, read without a detour through text; false for any other form,
// which then goes the general way.
bool plainAmount(QByteArrayView text, qint64& hundredths)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative)
        ++i;
    qint64 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        whole = whole * 10 + (text[i] - '0');
    if (digits == 0 || digits > 15)
        return false;
    qint64 fraction = 0;
    if (i < text.size()) {
        if (text[i] != '.' || text.size() - i < 2 || text.size() - i > 3)
            return false;
        for (qsizetype k = i + 1; k < text.size(); ++k) {
            if (text[k] < '0' || text[k] > '9')
                return false;
            fraction = fraction * 10 + (text[k] - '0');
        }
        if (text.size() - i == 2)
            fraction *= 10;
    }
    const qint64 value = whole * 100 + fraction;
    hundredths = negative ? -value : value;
    return true;
}

// A stored amount or rate as the list reads it: 0 and false when unreadable.
bool storedAmount(const zb::TRowReader& rows, int column, qint64& hundredths)
{
    if (plainAmount(rows.Bytes(column), hundredths))
        return true;
    if (LeseGespeichertenBetrag(rows.Text(column), hundredths))
        return true;
    hundredths = 0;
    return false;
}

// The kind as the list shows it (a number; anything unreadable counts as
// income), and in summed the kind the period's sums count the booking
// under: 1 or 2 only for a stored "1" or "2" (blanks aside), else 0.
int storedKind(const zb::TRowReader& rows, int column, int& summed)
{
    const QByteArrayView bytes = rows.Bytes(column);
    if (bytes.size() == 1 && (bytes[0] == '1' || bytes[0] == '2')) {
        summed = bytes[0] - '0';
        return summed;
    }
    const QString text = rows.Text(column).trimmed();
    summed = text == QLatin1String("1") ? 1 : text == QLatin1String("2") ? 2 : 0;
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
    TGewinnSummen sums;
    // A year holds a few thousand bookings: fewer moves while the list grows.
    rows.reserve(1024);
    while (r.Next()) {
        TBuchungRow& row = rows.emplace_back();
        row.LaufNr = int(rows.size());
        row.Buchung_ID = r.Text(cId);
        row.Buch_ID = filter.buchId;
        row.Nummer = r.Text(cNummer);
        row.Datum = storedDate(r.Bytes(cDatum));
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
        int summed = 0;
        row.Buchungsart = storedKind(r, cArt, summed);
        // An unreadable amount counts as 0 here as there.
        if (summed == 1)
            sums.Einnahmen += row.Betrag;
        else if (summed == 2)
            sums.Ausgaben += row.Betrag;
        // NULL reads as 0.
        row.DokumentState = r.Int64(cDokument) == 1;
    }
    if (sumsWanted)
        *summen = sums;
    return rows;
}

} // namespace zb
