#pragma once
// Reading and writing the books (tab_buecher) for the book management page.

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// Data carried by each line of the book list.
struct TBuchDaten {
    QString Buch_ID;
    QString Startjahr;
};
Q_DECLARE_METATYPE(TBuchDaten)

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
