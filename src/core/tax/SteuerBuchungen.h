#pragma once
// The bookings of one book and period as the tax figures read them:
// amounts in cents and rates in hundredths of a percent, read once with the
// row reader, in the order of date and number.

#include <QDate>
#include <QString>
#include <vector>

namespace zb {

class SqliteDb;

struct TSteuerBuchung {
    QString id;            // Buchung_ID
    QString nummer;        // stored number
    QDate datum;
    QString text;
    QString kategorie;
    QString beleg;
    int art = 0;           // 1 income, 2 expense
    qint64 betrag = 0;     // gross cents
    qint64 satz = 0;       // rate, hundredths of a percent
    bool lesbar = false;   // amount and rate could both be read
};

// Bookings of the book dated from von to bis, both days included. Empty when
// there is no bookings table. Without mitTexten, text and Beleg stay empty
// (the figures need neither; BuchungAnzeige then names number and date).
std::vector<TSteuerBuchung> LadeSteuerBuchungen(SqliteDb& db, const QString& buchId, const QDate& von,
                                                const QDate& bis, bool mitTexten = true);

// "2025-0007 vom 03.02.2025 (Text)" for messages.
QString BuchungAnzeige(const TSteuerBuchung& b);

} // namespace zb
