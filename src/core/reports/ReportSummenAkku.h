#pragma once
// Sums of one book's bookings over a period per kind, category and stored
// rate, in whole cents, gathered in one pass over the rows without letting
// the database sort them.

#include "core/store/SqliteDb.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace zb {

struct TSummenGruppe {
    int art = 0;          // 1 income, 2 expense
    QString kategorie;    // a missing category reads as empty text
    QString steuer;       // the stored rate text
    qint64 cents = 0;
};

// The cents of a stored amount text: the plain form "digits.dd" directly,
// every other form read like any amount text; an unreadable one is 0.
qint64 SummenCents(QStringView betrag);

class TSummenAkku {
public:
    // One booking as stored: the kind as text (an integer column's digits),
    // category, rate and amount. Kinds other than 1 and 2 are left out.
    void Add(QStringView art, QStringView kategorie, QStringView steuer, QStringView betrag);
    // The groups in the order they first appeared.
    std::vector<TSummenGruppe> Gruppen() const;

private:
    int Intern(QStringView text);

    std::vector<QString> FTexte;         // categories and rates, each once
    QHash<QStringView, int> FTextIds;    // views into FTexte
    QHash<quint64, int> FGruppenIds;     // (kind, category, rate) -> group
    std::vector<TSummenGruppe> FGruppen;
};

// Reads the book's rows of the period (both ends included) into akku with
// one aggregate query that hands the columns over as joined texts. False,
// with nothing added, when a stored text holds the separator.
bool LadeSummenAkku(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis, TSummenAkku& akku);

// The same row by row; works for any stored text.
void LadeSummenAkkuZeilen(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                          TSummenAkku& akku);

} // namespace zb
