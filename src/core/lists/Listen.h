#pragma once
// The four word lists of a book that fill the drop-downs of the booking
// editor: booking texts and categories, each for income and for expenses.
// A list is stored as one row of tab_listen per book and kind, its entries
// joined into one text, each entry followed by CR LF.

#include <QString>
#include <QStringList>

namespace zb {

enum TListenArt : int {
    laTexteEinnahmen = 1,
    laTexteAusgaben = 2,
    laKategorienEinnahmen = 3,
    laKategorienAusgaben = 4,
};

bool IsListenArt(int art);
// The dialog caption of a kind ("Buchungstexte - Einnahmen" ...); empty for others.
QString ListenName(int art);
// The entries a new book starts with; empty for unknown kinds.
QStringList StandardListe(int art);

// Stored form and back: every entry followed by CR LF; reading splits at
// CR LF, CR or LF and ignores the break after the last entry.
QString ListeText(const QStringList& entries);
QStringList ListeAusText(const QString& text);

// The stored entries of the book's list; empty when the table or the row
// does not exist.
QStringList ListeLaden(const QString& buchId, int art);
// Stores the whole list in one transaction (update of the existing row or
// insert of a new one). Throws EStoreError: "Fehler beim Speichern der
// Liste!" when the table is missing, NoKey ("Fehler beim Erstellen der
// \"Liste_ID\"!") when no key can be made, and the store's errors, e.g. a
// character the store cannot hold, after the rollback: nothing is stored.
void ListeSpeichern(const QString& buchId, int art, const QStringList& entries);
// Creates the kind's list with its defaults when the book has none yet; an
// existing list, even an empty one, stays as it is. False without the table
// (a database of an older layout): the lists are an aid, not the user's
// action, so the page tells and goes on; store errors are thrown.
bool StandardListeAnlegen(const QString& buchId, int art);
// StandardListeAnlegen for kinds 1 to 4, stopping at the first failure;
// false at once when tab_listen does not exist (as above).
bool ListenAnlegen(const QString& buchId);

// In-memory edits of the list dialog. Each returns the index of the entry
// that is selected afterwards, or -1 when nothing changed.
//
// Appends value as typed unless it is blank or an entry equal to it exists
// (compared without regard to case).
int ListeEintragHinzufuegen(QStringList& entries, const QString& value);
// Replaces the entry with value as typed unless value is blank; equal
// entries are not checked.
int ListeEintragAendern(QStringList& entries, int index, const QString& value);
// Swaps the entry with its neighbour above (delta -1) or below (delta +1).
int ListeEintragVerschieben(QStringList& entries, int index, int delta);
// Removes the entry; the selection moves to the entry now at its place (or
// the new last entry); -1 when the list became empty or index was invalid.
int ListeEintragEntfernen(QStringList& entries, int index);

} // namespace zb
