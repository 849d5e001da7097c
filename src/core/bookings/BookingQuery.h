#pragma once
// The booking list of one book and year, with the view options of the page
// (month, kind, search in one column).

#include "core/bookings/BookingRow.h"
#include "core/summary/Gewinnermittlung.h"

#include <QString>
#include <optional>
#include <vector>

namespace zb {

enum class TSuchSpalte { Nummer = 0, Datum, Buchungstext, Kategorie, Beleg };

struct TBuchungFilter {
    QString buchId;
    int jahr = 0;
    int monat = 0;                 // 1..12, 0 = the whole year
    QString suche;                 // untrimmed; % and _ act as LIKE wildcards
    TSuchSpalte spalte = TSuchSpalte::Nummer;
    int buchungsart = 0;           // 0 all, 1 income, 2 expense
};

// True while the search, the kind or the month narrows the list.
bool FilterAktiv(const TBuchungFilter& filter);

// The bookings matching the filter, ordered by date (same-date bookings in
// the order the database returns them). Empty when tab_buchungen is missing.
// Rows get LaufNr 1, 2, 3 ... Throws EDatabaseError on a failing statement.
// When summen is given and the filter narrows nothing but the period (no
// search, all kinds), *summen also receives the income and expense sums of
// the period exactly as LadeGewinnSummen computes them; otherwise (or when
// tab_buchungen is missing, or a sum does not fit) it is left empty.
std::vector<TBuchungRow> LadeBuchungsliste(const TBuchungFilter& filter,
                                           std::optional<TGewinnSummen>* summen = nullptr);

// Folds the Windows-1252 letters of a text to lower case the way the search
// does (ASCII and accented letters alike).
QString FoldSearchText(const QString& text);

} // namespace zb
