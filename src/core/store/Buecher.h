#pragma once
// Reading and writing the books (tab_buecher) for the book management page.

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

namespace zb {

// Data carried by each line of the book list.
struct TBuchDaten {
    QString Buch_ID;
    QString Startjahr;
};

// One row of tab_buecher as the edit panel shows it.
struct TBuchRecord {
    QString Bezeichnung;
    QString Startjahr;
    QString Beschreibung;
};

// Year text usable as first booking year: exactly four digits and
// "01.01." + year a valid date.
bool IsValidStartjahr(const QString& text);

// Name and line data of every book, in the order the rows come back.
QList<QPair<QString, TBuchDaten>> LoadBuchRows();
// False when there is no such book.
bool LoadBuch(const QString& buchId, TBuchRecord& record);
// Name and description only: the first booking year never changes.
void UpdateBuch(const QString& buchId, const TBuchRecord& record);
void InsertBuch(const QString& buchId, const TBuchRecord& record);

class SqliteDb;

// At most this many books can exist.
inline constexpr int kMaxBuecher = 10;
// True when no further book may be created.
bool BuchLimitReached(SqliteDb& db);
// Creates a book in one transaction (nested into an open one): the limit
// check, a new key "RB..." and the insert. Returns the new key. Throws
// EStoreError: LimitReached ("Mit diesem Programm können Sie max. 10
// Zahlborde anlegen!", a notice), NoKey ("Fehler beim Erstellen der
// \"Buch_ID\"!"), or the store's error; nothing is written then.
QString CreateBuch(SqliteDb& db, const TBuchRecord& record);

} // namespace zb

Q_DECLARE_METATYPE(zb::TBuchDaten)
