#pragma once
// The master data of a book: its own company and the three outside parties
// (employment office, tax office, tax adviser), each a row of tab_firmen
// linked from the book's row in tab_buecher. Every function takes the book
// it works on; each write is one transaction.

#include <QList>
#include <QPair>
#include <QString>


namespace zb {

// The kinds in their stored order; Typ is the position plus one.
enum class TFirmaTyp { ftUnternehmen, ftArbeitsamt, ftFinanzamt, ftSteuerberater };

// Typ as stored (1 to 4).
int FirmaTypValue(TFirmaTyp typ);
// The link column of tab_buecher ("Unternehmen_ID", "Arbeitsamt_ID", ...).
QString FirmaLinkColumn(TFirmaTyp typ);
// Whether the kind keeps the tax and bank columns (UStIdNr, Bank, BLZ, Konto,
// Kontoinhaber, IBAN, BIC): only the own company does.
bool FirmaHasBankData(TFirmaTyp typ);

// One record, every value as text. Remarks use "\n" for line breaks here and
// CR LF in the file, as every multi-line text of the program.
struct TFirmaRecord {
    QString Name;
    QString Bereich;
    QString Inhaber;
    QString Strasse;
    QString Plz;
    QString Ort;
    QString Region;
    QString Telefon;
    QString Fax;
    QString Mail;
    QString Internet;
    QString UStIdNr;
    QString Steuernummer;
    QString Bank;
    QString BLZ;
    QString Konto;
    QString Kontoinhaber;
    QString IBAN;
    QString BIC;
    QString Bemerkung;

    bool operator==(const TFirmaRecord&) const = default;
};

// The record of the kind the book links to. False (record and firmaId left
// empty) when tab_firmen is missing or the book has no such record. For the
// outside parties the tax and bank columns are not read.
bool LoadFirma(const QString& buchId, TFirmaTyp typ, TFirmaRecord& record, QString& firmaId);

// The record of the kind from another book, for taking its values over into
// the form of book ownBuchId. False when fromBuchId is blank or the own book,
// or that book has no record of the kind.
bool LoadFirmaForTakeover(const QString& fromBuchId, const QString& ownBuchId, TFirmaTyp typ, TFirmaRecord& record);

// Writes the record of the kind for the book in one transaction: updates the
// row firmaId when it is given and still exists, else creates a row with a
// new "FA" key; then links the book to it. For the outside parties the tax
// and bank columns are neither written nor changed. Nothing is written when
// tab_firmen is missing or no key can be made. Returns the key of the record
// written and linked; throws EStoreError when nothing could be written (the
// store's fault, NoKey, or Other without the table).
QString SaveFirma(const QString& buchId, TFirmaTyp typ, const QString& firmaId, const TFirmaRecord& record);

// Name and key of every book except hideBuchId, in the order of the table,
// for the book chooser.
QList<QPair<QString, QString>> LoadBuchChoices(const QString& hideBuchId);

} // namespace zb
