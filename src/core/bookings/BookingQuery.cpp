#include "core/bookings/BookingQuery.h"

#include "core/store/Cp1252.h"
#include "core/store/SqliteDb.h"

#include <QHash>

namespace zb {

namespace {
// Upper/lower pairs of the non-ASCII letters of Windows-1252 (the ASCII
// letters are already folded by SQLite's LIKE).
const QHash<QChar, QChar>& lowerToUpper()
{
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString s = DecodeCp1252(QByteArray(1, char(b)));
            if (s.size() != 1)
                continue;
            const QChar c = s.at(0);
            const QChar up = c.toUpper();
            if (up == c || !c.isLower())
                continue;
            QByteArray probe;
            if (EncodeCp1252(QString(up), probe))
                m.insert(c, up);
        }
        return m;
    }();
    return map;
}

// "yyyy-mm-dd" (anything after the tenth character ignored); invalid otherwise.
// Written out by hand: the format parser costs more than the whole row.
QDate storedDate(const QString& text)
{
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return QDate();
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = from[p]; i < from[p] + len[p]; ++i) {
            const QChar c = text[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QDate();
            v[p] = v[p] * 10 + (c.unicode() - '0');
        }
    return QDate(v[0], v[1], v[2]);
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// "col LIKE :Muster" with the accented capitals of the searched letters
// folded on the column side; the pattern itself is folded beforehand.
QString foldedLike(const QString& column, const QString& foldedPattern, SqlParams& params)
{
    QString expr = column;
    QList<QChar> done;
    for (const QChar c : foldedPattern) {
        const auto it = lowerToUpper().constFind(c);
        if (it == lowerToUpper().constEnd() || done.contains(c))
            continue;
        done << c;
        const QString n = QString::number(done.size());
        expr = QStringLiteral("replace(%1,:Gross%2,:Klein%2)").arg(expr, n);
        params.append({QStringLiteral("Gross") + n, QString(it.value())});
        params.append({QStringLiteral("Klein") + n, QString(c)});
    }
    return QStringLiteral("AND (%1 LIKE :Muster)").arg(expr);
}
} // namespace

QString FoldSearchText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const QChar low = c.toLower();
        if (low != c && (c.unicode() < 0x80 || lowerToUpper().value(low) == c))
            c = low;
    }
    return out;
}

bool FilterAktiv(const TBuchungFilter& filter)
{
    return !filter.suche.isEmpty() || filter.buchungsart == 1 || filter.buchungsart == 2
        || (filter.monat >= 1 && filter.monat <= 12);
}

std::vector<TBuchungRow> LadeBuchungsliste(const TBuchungFilter& filter)
{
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
            lines << foldedLike(QStringLiteral("Buchungstext"), muster, params);
            break;
        case TSuchSpalte::Kategorie:
            muster = FoldSearchText(muster);
            lines << foldedLike(QStringLiteral("Kategorie"), muster, params);
            break;
        case TSuchSpalte::Beleg:
            muster = FoldSearchText(muster);
            lines << foldedLike(QStringLiteral("Beleg"), muster, params);
            break;
        }
        params.append({QStringLiteral("Muster"), muster});
    }
    if (filter.buchungsart == 1 || filter.buchungsart == 2) {
        lines << QStringLiteral("AND (Buchungsart=:Art)");
        params.append({QStringLiteral("Art"), filter.buchungsart});
    }
    lines << QStringLiteral("ORDER BY Datum");

    const QueryResult r = db.Query(SqlLines(lines), params);
    rows.resize(size_t(r.RecordCount()));
    for (int i = 0; i < r.RecordCount(); ++i) {
        TBuchungRow& row = rows[size_t(i)];
        row.LaufNr = i + 1;
        row.Buchung_ID = r.Field(i, QStringLiteral("Buchung_ID"));
        row.Buch_ID = filter.buchId;
        row.Nummer = r.Field(i, QStringLiteral("Nummer"));
        row.Datum = storedDate(r.Field(i, QStringLiteral("Datum")));
        row.Buchungstext = r.Field(i, QStringLiteral("Buchungstext"));
        row.Kategorie = r.Field(i, QStringLiteral("Kategorie"));
        row.Beleg = r.Field(i, QStringLiteral("Beleg"));
        row.BetragOk = LeseGespeichertenBetrag(r.Field(i, QStringLiteral("Betrag")), row.Betrag);
        if (!row.BetragOk)
            row.Betrag = 0;
        row.SteuerOk = LeseGespeichertenBetrag(r.Field(i, QStringLiteral("Steuer")), row.Steuer);
        if (!row.SteuerOk)
            row.Steuer = 0;
        bool ok = false;
        const int art = r.Field(i, QStringLiteral("Buchungsart")).trimmed().toInt(&ok);
        row.Buchungsart = ok ? art : 1;
        row.DokumentState = r.Field(i, QStringLiteral("HatDokument")) == QLatin1String("1");
    }
    return rows;
}

} // namespace zb
