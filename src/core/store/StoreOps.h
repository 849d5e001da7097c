#pragma once
// Record keys, booking numbers and the shared store operations.

#include <QString>
#include <QList>
#include <QStringList>

namespace zb {

class SqliteDb;

// The next free key of a table: prefix + (highest number + 1), padded with
// "0" to at least eight digits, counted in 64-bit integers. Empty text when
// the table does not exist. Throws EStoreError (NoKey) when the highest
// number cannot be raised any further.
QString NewID(SqliteDb& db, const QString& prefix, const QString& table, const QString& keyColumn);
// The number part of a key as NewID reads it, as SQL: the key with the
// prefix letters trimmed off the front, read as a 64-bit integer. NewID and
// the key index that serves it (CreateIndexes) spell it through this one
// function, as the engine uses an index on an expression only for the
// identical expression. The prefix is a program constant of letters only
// (anything else throws EDatabaseError); it is part of the text because an
// index expression cannot hold a bound value.
QString KeyNumberSql(const QString& prefix, const QString& keyColumn);
// The tables whose new keys an index serves: table, key column, prefix.
struct KeyIndexDef {
    const char* table;
    const char* keyColumn;
    const char* prefix;
};
const QList<KeyIndexDef>& KeyIndexes();
// Deletes a book with its bookings, tray entries, lists and its own-company
// and tax-office records in one transaction (nested into an open one).
// Throws EStoreError: EmptyKey for a blank key, or the store's error after
// the rollback.
void RemoveBuch(SqliteDb& db, const QString& buchId);

// Same as zb::NewID on the store, but empty text also when no key can be
// made; the callers then show "Fehler beim Erstellen der ...".
QString GetNewID(const QString& prefix, const QString& table, const QString& keyColumn);
QString GetNewBuchungsNummer(const QString& buchId, const QString& year);
int CountRows(const QString& table);
int CountBuchungen(const QString& buchId, const QString& year);
// The delete operations, each in one transaction. An empty key throws
// EStoreError (EmptyKey, "Keine \"Buch_ID\" zum Löschen vorhanden!" and so
// on), a store error is thrown after the rollback; a missing table deletes
// nothing.
void DeleteBuch(const QString& buchId);
void DeleteBuchung(const QString& buchungId);
void DeleteAblage(const QString& ablageId);
void DeleteTermin(const QString& terminId);
QString GetBuchBezeichnung(const QString& buchId);
// The first booking year of the book, or the year before the current one
// when there is no such book.
int GetStartjahr(const QString& buchId);
// The own-company lines of the book (name, field, "Inhaber: " + owner).
void FillUnternehmenLines(const QString& buchId, QStringList& lines);
bool SQLDateToStr(const QString& text, QString& display);

} // namespace zb
