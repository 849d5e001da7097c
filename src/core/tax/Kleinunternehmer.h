#pragma once
// The small-business limits of § 19(1) UStG (from 2025): last year's total
// turnover at most 25,000 € and this year's at most 100,000 €, both net
// of VAT on the amounts received (§ 19(2)).

#include <QDate>
#include <QString>
#include <QStringList>

namespace zb {

class SqliteDb;

inline constexpr qint64 kKuGrenzeVorjahr = 2500000;   // cents
inline constexpr qint64 kKuGrenzeJahr = 10000000;

struct TKleinunternehmerStand {
    int jahr = 0;
    qint64 umsatzVorjahr = 0;   // net cents
    qint64 umsatzJahr = 0;      // net cents, up to and including stichtag
    bool vorjahrUeber = false;  // last year above 25,000 €
    bool jahrUeber = false;     // this year above 100,000 €
    QDate ueberschrittenAm;     // the booking that crossed 100,000 € this year; invalid when none
    // German warnings for the year summary; empty when both limits hold.
    QStringList Warnungen() const;
};

// Turnover counts the income bookings whose category is a sale (taxable or
// tax-free sale); each booking's net by the one per-booking tax rule
// (a small business charges no VAT, so its gross normally equals the net).
// Assets sold are not left out: the program does not know them apart.
TKleinunternehmerStand KleinunternehmerStand(SqliteDb& db, const QString& buchId, int jahr, const QDate& stichtag);

} // namespace zb
