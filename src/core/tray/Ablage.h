#pragma once
// The booking tray: reusable booking templates per book (tab_ablage). A
// template holds text, category, receipt, gross amount, tax rate and kind;
// no date, number or document.

#include <QList>
#include <QString>

namespace zb {

// Data handed between the booking editor and the tray. From the editor,
// Buchungsart is the editor's kind index (0 income, 1 expense) and the texts
// are the fields as shown; from the tray, Buchungsart is the stored kind
// (1 or 2) and amount and rate are formatted "%7.2f".
struct TAblageBuchungData {
    bool CanAdd = false;
    QString Buchungstext;
    QString Kategorie;
    QString Beleg;
    QString Betrag;
    QString Steuer;
    int Buchungsart = 0;
};

// One stored template as read from the table.
struct TAblageEintrag {
    QString Ablage_ID;
    QString Buch_ID;
    QString Buchungstext;
    QString Kategorie;
    QString Beleg;
    QString Betrag;      // storage form (decimal point)
    QString Steuer;      // storage form (decimal point)
    int Buchungsart = 1; // 1 income, 2 expense
};

// A stored kind that is not a whole number counts as 1.
int AblageBuchungsart(const QString& stored);
// Amount or rate of a template as the tray shows it: "%7.2f", empty when it
// cannot be read.
QString AblageZahl(const QString& stored);

// The book's templates in the order they were added; empty when the table
// does not exist.
QList<TAblageEintrag> LadeAblage(const QString& buchId);
// Reads one template; false when there is none with that key.
bool LadeAblageEintrag(const QString& ablageId, TAblageEintrag& eintrag);
// Stores the editor's data (kind index 0 or 1) as a new template in one
// transaction and returns its key. Empty when the table does not exist, the
// kind index is neither 0 nor 1 (cases the page never offers the action
// for, so an empty key is an answer, not a failure to report). When no key can be made, EStoreError (NoKey,
// "Fehler beim Erstellen der \"Ablage_ID\"!") is thrown; database errors are
// thrown as EDatabaseError after the rollback; nothing is stored.
QString AblageHinzufuegen(const QString& buchId, const TAblageBuchungData& data, TAblageEintrag* stored = nullptr);
// The template as data for the editor (stored kind, formatted numbers).
TAblageBuchungData AblageAlsBuchungData(const TAblageEintrag& eintrag);

} // namespace zb
