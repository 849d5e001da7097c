#pragma once
// The proposal rules of a book for the statement import: "when the
// counterparty's name (or IBAN, or the purpose) contains this text, propose
// this category, this tax rate and, when given, this booking text". The
// preview tries the rules first, in the order they were added, and falls
// back to the newest booking of the same counterparty when none matches.

#include <QList>
#include <QString>

namespace zb {

class SqliteDb;
struct TImportZeile;

// The field of the entry a rule looks at.
enum class TRegelFeld : int {
    Name = 1,             // the counterparty's name
    Iban = 2,             // the counterparty's IBAN (blanks ignored)
    Verwendungszweck = 3, // the purpose
};

struct TImportRegel {
    QString id;                        // key; empty before the rule is stored
    TRegelFeld feld = TRegelFeld::Name;
    QString enthaelt;                  // the text the field contains, case-insensitive
    QString kategorie;                 // proposed for either kind of booking
    qint64 steuer = 0;                 // rate in hundredths of a percent
    QString buchungstext;              // replaces the entry's text when not empty
};

// The German name of a field as the dialog and messages show it.
QString RegelFeldName(TRegelFeld feld);

// Creates the table of rules when it is missing (new and older files);
// the schema upgrade calls it.
void ImportRegelTabelleAnlegen(SqliteDb& db);

// The book's rules in the order they are tried (the order they were added).
// Empty when the table does not exist yet. Throws EStoreError when the
// store cannot be read.
QList<TImportRegel> ImportRegelnLaden(const QString& buchId);

// The problems that keep the rule from being stored, one German sentence
// each; empty when it can be stored as it is.
QStringList PruefeImportRegel(const TImportRegel& regel);

// Stores a new rule for the book (one transaction) and returns its key.
// Refused input (see PruefeImportRegel, or a rule of the book for the same
// field and text) throws EStoreError(TStoreFault::Invalid) with the German
// reasons; a store failure throws the store's error; then nothing is stored.
QString ImportRegelHinzufuegen(const QString& buchId, const TImportRegel& regel);

// Deletes the rule of the book (one transaction). An empty key or a rule
// that is not the book's throws EStoreError(TStoreFault::Invalid).
void ImportRegelLoeschen(const QString& buchId, const QString& regelId);

// A new rule filled from a preview line: it looks at the counterparty's
// name, or at the IBAN when the line has no name, or at the purpose when
// it has neither; category, rate and text are the line's current ones
// (the text only when it differs from the entry's own).
TImportRegel ImportRegelAusZeile(const TImportZeile& zeile);

// True when the rule's field of the line contains the rule's text.
bool ImportRegelPasst(const TImportRegel& regel, const TImportZeile& zeile);

// The first rule of the list that fits the line; nullptr when none does.
const TImportRegel* PassendeImportRegel(const QList<TImportRegel>& regeln, const TImportZeile& zeile);

// The rules prepared for matching many lines: each rule's text is brought
// into its compared form once. Passende gives what PassendeImportRegel gives.
class TImportRegelSuche {
public:
    explicit TImportRegelSuche(const QList<TImportRegel>& regeln);
    const TImportRegel* Passende(const TImportZeile& zeile) const;
    bool IsEmpty() const { return FRegeln.isEmpty(); }

private:
    QList<TImportRegel> FRegeln;
    QStringList FSuche;
};

// Puts the rule's proposal into the line (category, rate, text when the
// rule has one) and notes the rule's key in it.
void ImportRegelAnwenden(const TImportRegel& regel, TImportZeile& zeile);

} // namespace zb
