#pragma once
// The one rule for a stored booking's figures. A booking counts (in every
// statement, the year summary, the charts, the list's sums and the export)
// only when all of its figures can be read:
//   - the date: "yyyy-mm-dd" of a real calendar day (anything after the
//     tenth character is ignored; "2021-02-30" is no day),
//   - the kind: 1 (income) or 2 (expense),
//   - the amount: a number (see CentsAusSpeicher),
//   - the rate: a number of at least 0, or empty (0 %).
// A booking with any other stored value is left out of every sum and
// counted instead; each statement says how many it left out
// (UnlesbarHinweis).

#include "core/money/Money.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace zb {

struct TBuchungswerte {
    QDate Datum;
    int Art = 0;          // 1 income, 2 expense
    TCents Brutto;
    TRate Satz;
    TSteuerAnteil Anteil; // tax and net of the booking
};

// Reads the stored date (Windows-1252 bytes); invalid when it is no day.
QDate DatumAusSpeicher(QByteArrayView stored);
// Reads the stored kind; 0 when it is neither 1 nor 2.
int ArtAusSpeicher(QByteArrayView stored);

// Reads the four stored figures of a booking (as bytes from the store).
// False when any of them cannot be read; werte is then incomplete.
bool LeseBuchungswerte(QByteArrayView datum, QByteArrayView art, QByteArrayView betrag, QByteArrayView steuer,
                       TBuchungswerte& werte);

// "3 Buchungen mit unlesbaren Werten wurden nicht berücksichtigt." (one:
// "1 Buchung mit unlesbaren Werten wurde nicht berücksichtigt."); empty
// for 0.
QString UnlesbarHinweis(int anzahl);

} // namespace zb
