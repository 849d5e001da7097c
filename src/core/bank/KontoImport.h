#pragma once
// From a read bank statement to bookings: the preview of what would be
// booked (proposals, duplicates, entries that look already typed) and the
// booking of the chosen lines with their import references, all or nothing.

#include "core/bank/Kontoumsatz.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace zb {

class SqliteDb;

// One line of the preview: what the entry would become as a booking.
struct TImportZeile {
    QDate datum;               // the bank's booking date
    int buchungsart = 1;       // 1 income (credit), 2 expense (debit)
    QString text;              // counterparty and purpose, within the text limit
    qint64 betrag = 0;         // cents
    QString kategorie;         // proposed; empty when nothing fits
    qint64 steuer = 0;         // proposed rate in hundredths of a percent
    QString referenz;          // the entry's import reference
    bool duplikat = false;     // the reference was imported into the book before
    QString bereitsGebucht;    // key of a typed booking that may be this entry
    QString hinweis;           // German reason why the line is not checked
    bool ausgewaehlt = true;
    // What the proposal rules look at, as the statement gave it.
    QString name;              // counterparty
    QString iban;              // counterparty's account
    QString zweck;             // purpose
    QString eigenerText;       // the text made from the entry, before any rule
    QString regel;             // key of the rule the proposal came from; empty otherwise
};

// Creates the table of import references when it is missing (new and older
// files); part of the schema upgrade.
void KontoImportTabelleAnlegen(SqliteDb& db);

// The preview of the statements' entries for the book, one line per entry
// in the order read. The category, rate and text come from the first of the
// book's rules that fits (ImportRegeln.h); when none fits, category and rate
// are those of the newest booking whose text starts with the counterparty's
// name. Throws EStoreError when the store cannot be read.
QList<TImportZeile> ErstelleImportVorschau(const QString& buchId, const QList<TKontoauszug>& auszuege);

// Stores every chosen line as a booking of the book (the editor's checks,
// numbers of each year) together with its import reference, in one
// transaction. A line whose reference is already stored is left out.
// Returns the number of bookings stored per year. Throws EStoreError with a
// German text naming the line when one fails; then nothing is stored.
QMap<int, int> BucheImport(const QString& buchId, const QList<TImportZeile>& zeilen);

} // namespace zb
