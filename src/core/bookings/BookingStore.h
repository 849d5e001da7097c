#pragma once
// Checking, storing and deleting one booking. Every write is one
// transaction; every value is bound.

#include "core/bookings/BookingRow.h"
#include "core/store/StoreError.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zb {

class SqliteDb;

// The most bookings one book may hold in one year.
constexpr int kMaxBuchungenProJahr = 10000;
// Field limits of a booking, in characters: text and category, receipt.
constexpr int kMaxBuchungstext = 100;
constexpr int kMaxBeleg = 30;
// The largest gross amount (cents) and tax rate (hundredths of a percent)
// the editor's fields take: ten and five characters, "9999999999" and
// "99999".
constexpr qint64 kMaxBetrag = 999999999900;
constexpr qint64 kMaxSteuer = 9999900;

// The editor's fields as typed.
struct TBuchungEingabe {
    QString datum;          // "dd.mm." (the year comes from the page)
    QString buchungstext;
    QString kategorie;
    QString beleg;
    QString betrag;         // gross amount, decimal comma
    QString steuer;         // tax rate in percent, decimal comma
    int buchungsart = 1;    // 1 income, 2 expense
};

// The checked values, ready to store.
struct TBuchungWerte {
    QDate datum;
    QString buchungstext;
    QString kategorie;
    QString beleg;
    qint64 betrag = 0;      // cents
    qint64 steuer = 0;      // hundredths of a percent
    int buchungsart = 1;
};

// Reads an amount typed by the user: digits with at most one decimal comma
// (a "." counts as a comma) and at most two decimals, not negative.
bool LeseEingabeBetrag(const QString& text, qint64& cents);
// Reads "dd.mm." (or "d.m.") together with the year; invalid when no such day.
QDate LeseEingabeDatum(const QString& dayMonth, int jahr);

// The rules a booking meets wherever it enters (editor, tray, import):
// a booking text, texts within their field limits and with no character
// the database cannot hold, amount and rate within what the editor takes.
// Returns the messages of the failed rules in order. A text equal to the
// one the stored booking holds (gespeichert) is kept as it is, even beyond
// its limit, so an older booking can still be corrected.
QStringList PruefeBuchungsWerte(const TBuchungWerte& werte, const TBuchungWerte* gespeichert = nullptr);

// Checks the editor's input: date, amount and rate readable, then
// PruefeBuchungsWerte. Returns the messages of the failed rules in order
// (empty when everything is fine) and fills out on success.
QStringList PruefeBuchung(const TBuchungEingabe& in, int jahr, TBuchungWerte& out,
                          const TBuchungWerte* gespeichert = nullptr);

// The net amount the editor shows for its gross amount and rate fields,
// read as PruefeBuchung reads them: false when either cannot be read (an
// empty rate too), the input the save refuses, so no net figure is shown.
bool NettoDerEingabe(const TBuchungEingabe& in, qint64& netto);

// Bookings of the book whose date lies in the year (0 without the table).
int ZaehleBuchungenImJahr(const QString& buchId, int jahr);
bool BuchungsjahrVoll(const QString& buchId, int jahr);

// A booking stored: its key and its number in stored form.
struct TGespeicherteBuchung {
    QString buchungId;
    QString nummer;
};

// Inserts one new booking with its key and number inside the caller's
// transaction (the one insert of the editor and the import).
void FuegeBuchungEin(SqliteDb& tx, const QString& buchId, const QString& buchungId, const QString& nummer,
                     const TBuchungWerte& werte);

// Stores a new booking of the book in the year (key, number and insert in
// one transaction, after the yearly limit is checked once more inside it).
// Throws EStoreError: LimitReached when the year holds the maximum
// (JahrVollText()), NoKey when no key or number can be made, the store's
// fault when it refuses.
TGespeicherteBuchung NeueBuchungSpeichern(const QString& buchId, int jahr, const TBuchungWerte& werte);
// Changes the stored booking of the book; number, document and key stay.
// Throws EStoreError when the booking is gone or the store refuses.
TGespeicherteBuchung BuchungAendern(const QString& buchId, const QString& buchungId, const TBuchungWerte& werte);
// Deletes the booking of the book. Throws EStoreError with "Die Buchung
// konnte nicht gelöscht werden!": EmptyKey without a key, Other when no
// such booking of the book is stored, and the store's fault (its text as
// the detail) when it refuses.
void BuchungLoeschen(const QString& buchId, const QString& buchungId);

// The text shown when the year is full.
QString JahrVollText();

// The row the list shows for stored values.
TBuchungRow ZeileAusWerten(const QString& buchId, const QString& buchungId, const QString& nummer,
                           const TBuchungWerte& werte);

} // namespace zb
