/*
 * Reads one book's bookings of a date range from tab_buchungen into TSteuerBuchung values for the
 * tax functions, in date order and, within a day, by booking number. Amounts and rates are read
 * straight from the stored bytes when they have the plain stored form and otherwise through
 * LeseGespeichertenBetrag; a booking that cannot be read is still returned, marked not lesbar, for
 * the callers to skip or report.
 */
#include "core/tax/SteuerBuchungen.h"

#include "core/bookings/BookingRow.h"
#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"

#include <algorithm>

namespace zb {

namespace {

// The plain stored forms read straight from the bytes: an amount "-123.45"
// or a whole rate "19"; false for anything else, which then goes the
// general way.
bool schnellHundertstel(QByteArrayView t, qint64& out)
{
    // Accepts an optional '-', digits and at most one '.' followed by exactly two digits:
    // "-123.45" gives -12345, "19" gives 1900; "19.5", "1." and "-" alone return false.
    qsizetype i = 0;
    const bool neg = !t.isEmpty() && t[0] == '-';
    if (neg)
        i = 1;
    // At most 16 characters keep the value below 10^16 before the ×100 for a whole number, well
    // inside qint64.
    if (i >= t.size() || t.size() > 16)
        return false;
    qint64 v = 0;
    int nachPunkt = -1;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && nachPunkt < 0) {
            nachPunkt = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        if (nachPunkt >= 0)
            ++nachPunkt;
    }
    if (nachPunkt == 0 || nachPunkt == 1 || nachPunkt > 2)
        return false;
    if (nachPunkt < 0)
        v *= 100;
    out = neg ? -v : v;
    return true;
}

QDate datumAus(QByteArrayView t)
{
    // Fast path only for the exact shape yyyy-MM-dd with digits in every place; QDate gives an
    // invalid date for values such as month 13. Anything else goes to Qt's ISO parser.
    if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
        auto zahl = [&](int from, int n) {
            int v = 0;
            for (int k = from; k < from + n; ++k) {
                if (t[k] < '0' || t[k] > '9')
                    return -1;
                v = v * 10 + (t[k] - '0');
            }
            return v;
        };
        const int y = zahl(0, 4), m = zahl(5, 2), d = zahl(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return QDate::fromString(QString::fromLatin1(t), Qt::ISODate);
}

} // namespace

std::vector<TSteuerBuchung> LadeSteuerBuchungen(SqliteDb& db, const QString& buchId, const QDate& von,
                                                const QDate& bis, bool mitTexten)
{
    std::vector<TSteuerBuchung> out;
    // A store without the bookings table gives an empty list instead of an error.
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return out;
    // The dates are compared as ISO text, which sorts the same way as the dates themselves.
    TRowReader rows(db,
                    SqlLines({
                        mitTexten ? QStringLiteral("SELECT Buchung_ID, Nummer, Datum, Buchungstext, Kategorie, "
                                                   "Beleg, Buchungsart, Betrag, Steuer")
                                  : QStringLiteral("SELECT Buchung_ID, Nummer, Datum, NULL, Kategorie, NULL, "
                                                   "Buchungsart, Betrag, Steuer"),
                        QStringLiteral("FROM tab_buchungen"),
                        QStringLiteral("WHERE Buch_ID=:Buch_ID AND Datum >= :Von AND Datum <= :Bis"),
                        // The index (Buch_ID, Datum) gives the date order without a
                        // sort; bookings of the same day are put in number order below.
                        QStringLiteral("ORDER BY Datum"),
                    }),
                    {{QStringLiteral("Buch_ID"), buchId},
                     {QStringLiteral("Von"), von.toString(Qt::ISODate)},
                     {QStringLiteral("Bis"), bis.toString(Qt::ISODate)}});
    // The few category words of a book are decoded once each and shared.
    std::vector<std::pair<QByteArray, QString>> woerter;
    // Linear search, enough for a few words; after 256 distinct words the rest are decoded on
    // every row without being kept, which gives the same text.
    auto kategorie = [&woerter](QByteArrayView bytes) -> QString {
        for (const auto& [raw, text] : woerter)
            if (raw == bytes)
                return text;
        QString text = DecodeCp1252(bytes.data(), int(bytes.size()));
        if (woerter.size() < 256)
            woerter.emplace_back(bytes.toByteArray(), text);
        return text;
    };
    out.reserve(1024);
    while (rows.Next()) {
        TSteuerBuchung b;
        b.id = rows.Text(0);
        b.nummer = rows.Text(1);
        b.datum = datumAus(rows.Bytes(2));
        if (mitTexten) {
            b.text = rows.Text(3);
            b.beleg = rows.Text(5);
        }
        // A NULL category gives an empty string, which then matches no assignment in the callers.
        b.kategorie = rows.IsNull(4) ? QString() : kategorie(rows.Bytes(4));
        b.art = int(rows.Int64(6));
        const bool betragOk =
            schnellHundertstel(rows.Bytes(7), b.betrag) || LeseGespeichertenBetrag(rows.Text(7), b.betrag);
        // A booking without a rate carries no tax.
        bool satzOk = rows.Bytes(8).isEmpty() || schnellHundertstel(rows.Bytes(8), b.satz);
        if (!satzOk) {
            const QString satz = rows.Text(8).trimmed();
            satzOk = satz.isEmpty() || LeseGespeichertenBetrag(satz, b.satz);
        }
        // Either part unreadable marks the whole booking; the booking stays in the list with
        // whatever value the failed read left.
        b.lesbar = betragOk && satzOk;
        out.push_back(std::move(b));
    }
    // Stable, so the database's date order is kept and only same-day bookings are reordered;
    // numbers are compared as text, so "10" comes before "9".
    std::stable_sort(out.begin(), out.end(), [](const TSteuerBuchung& a, const TSteuerBuchung& b) {
        return a.datum != b.datum ? a.datum < b.datum : a.nummer < b.nummer;
    });
    return out;
}

QString BuchungAnzeige(const TSteuerBuchung& b)
{
    const QString kopf = QStringLiteral("%1 vom %2").arg(NummerAnzeige(b.nummer), b.datum.toString(QStringLiteral("dd.MM.yyyy")));
    // Without texts (mitTexten false) the text is empty and only the number and date are shown.
    return b.text.isEmpty() ? kopf : kopf + QStringLiteral(" (%1)").arg(b.text);
}

} // namespace zb
