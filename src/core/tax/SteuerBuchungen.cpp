#include "core/tax/SteuerBuchungen.h"

#include "core/bookings/BookingRow.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"

namespace zb {

std::vector<TSteuerBuchung> LadeSteuerBuchungen(SqliteDb& db, const QString& buchId, const QDate& von,
                                                const QDate& bis)
{
    std::vector<TSteuerBuchung> out;
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return out;
    TRowReader rows(db,
                    SqlLines({
                        QStringLiteral("SELECT Buchung_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                                       "Buchungsart, Betrag, Steuer"),
                        QStringLiteral("FROM tab_buchungen"),
                        QStringLiteral("WHERE Buch_ID=:Buch_ID AND Datum >= :Von AND Datum <= :Bis"),
                        QStringLiteral("ORDER BY Datum, Nummer"),
                    }),
                    {{QStringLiteral("Buch_ID"), buchId},
                     {QStringLiteral("Von"), von.toString(Qt::ISODate)},
                     {QStringLiteral("Bis"), bis.toString(Qt::ISODate)}});
    while (rows.Next()) {
        TSteuerBuchung b;
        b.id = rows.Text(0);
        b.nummer = rows.Text(1);
        b.datum = QDate::fromString(rows.Text(2), Qt::ISODate);
        b.text = rows.Text(3);
        b.kategorie = rows.IsNull(4) ? QString() : rows.Text(4);
        b.beleg = rows.Text(5);
        b.art = int(rows.Int64(6));
        const bool betragOk = LeseGespeichertenBetrag(rows.Text(7), b.betrag);
        // A booking without a rate carries no tax.
        const QString satz = rows.Text(8).trimmed();
        const bool satzOk = satz.isEmpty() || LeseGespeichertenBetrag(satz, b.satz);
        b.lesbar = betragOk && satzOk;
        out.push_back(std::move(b));
    }
    return out;
}

QString BuchungAnzeige(const TSteuerBuchung& b)
{
    return QStringLiteral("%1 vom %2 (%3)")
        .arg(NummerAnzeige(b.nummer), b.datum.toString(QStringLiteral("dd.MM.yyyy")), b.text);
}

} // namespace zb
