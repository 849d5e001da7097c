#pragma once
// One booking as the booking list and the editor use it: amounts in cents,
// rates in hundredths of a percent, dates as QDate.

#include "core/money/Money.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace zb {

struct TBuchungRow {
    QString Buchung_ID;
    QString Buch_ID;
    QString Nummer;            // stored form, e.g. "20100007" or "201010000"
    QDate Datum;               // invalid when the stored date cannot be read
    QString Buchungstext;
    QString Kategorie;
    QString Beleg;
    qint64 Betrag = 0;         // gross amount in cents
    bool BetragOk = false;     // false: the stored amount is no number
    qint64 Steuer = 0;         // tax rate in hundredths of a percent (1900 = 19,00 %)
    bool SteuerOk = false;
    int Buchungsart = 1;       // 1 income, 2 expense
    bool DokumentState = false;
    int LaufNr = 0;            // running row number in the list (not renumbered on delete)
    // Whether date, kind, amount and rate can all be read
    // (core/money/Buchungswerte.h): only such bookings count in sums and
    // statements and go into an export.
    bool Lesbar = true;

    // Tax and net of the booking (SteuerAnteil); both 0 when the amount is
    // unreadable, no tax when the rate is (an empty rate is 0 %).
    TSteuerAnteil Anteil() const;
    // The tax alone.
    qint64 MwSt() const;
};

// "20100007" -> "2010-0007", "201010000" -> "2010-10000"; shorter texts unchanged.
QString NummerAnzeige(const QString& stored);
// The shown number without its dash.
QString NummerSpeicherform(const QString& shown);

// Cents / hundredths as the stored text with a decimal point ("119.00");
// SpeicherText of the money module.
QString BetragSpeicherform(qint64 cents);
// Reads a stored amount or rate ("119.00", " 19,5 ") into hundredths;
// CentsAusSpeicher of the money module.
bool LeseGespeichertenBetrag(const QString& stored, qint64& hundredths);

} // namespace zb
