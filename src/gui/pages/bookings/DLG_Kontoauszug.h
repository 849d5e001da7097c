#pragma once
// The statement import of the booking page: the file is chosen and read,
// then this dialog shows what would be booked, one line per entry, with a
// check box, date, kind, text (editable), amount, proposed category
// (editable, from the book's list for the kind) and rate, and why a line is
// unchecked or may be booked already. A rule can be made from a line, and
// the book's rules listed and deleted; the proposals are then made again. "Buchen" stores the checked lines, all or
// nothing; when that fails the reason is shown and the choices stay.

#include "core/bank/KontoImport.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zb {

class TFrame_Buchen;

class TDLG_Kontoauszug : public QDialog {
    Q_OBJECT
public:
    enum TSpalte { kAuswahl, kDatum, kArt, kText, kBetrag, kKategorie, kSteuer, kHinweis, kSpalten };

    // Throws EStoreError when the book's category lists cannot be read.
    TDLG_Kontoauszug(QWidget* parent, const QString& buchId, const QList<zb::TKontoauszug>& auszuege,
                     const QList<zb::TImportZeile>& zeilen);

    // The lines as the table holds them: check box, text, category and
    // rate as edited (a rate that cannot be read counts as 0 here; "Buchen"
    // refuses it).
    QList<zb::TImportZeile> Zeilen() const;
    // Bookings stored per year, after "Buchen" succeeded.
    const QMap<int, int>& ProJahr() const { return FProJahr; }

    QTableWidget* Tabelle() const { return FTabelle; }
    QPushButton* BuchenButton() const { return Button_Buchen; }
    QPushButton* RegelButton() const { return Button_Regel; }
    QPushButton* RegelnButton() const { return Button_Regeln; }
    QPushButton* AbbrechenButton() const { return Button_Abbrechen; }

    // The text a line's hint column shows.
    static QString HinweisText(const zb::TImportZeile& zeile);

private:
    void FuelleZeile(int row);
    void ZeigeAnzahl();
    void ButtonRegelClick();
    // The list of the book's rules; after a deletion the proposals are made again.
    void ButtonRegelnClick();
    void ButtonBuchenClick();
    // Makes the proposals again (after a rule was added or deleted): lines
    // the user has not edited, and the line a new rule came from (-1: none),
    // take the new ones.
    void NeuVorschlagen(int regelZeile);

    QString FBuchID;
    QList<zb::TKontoauszug> FAuszuege;
    QList<zb::TImportZeile> FZeilen;
    QList<bool> FBearbeitet;   // the user changed text, category or rate of the line
    QStringList FKategorien[2];  // the book's categories: income, expenses
    QMap<int, int> FProJahr;
    bool FLaedt = false;

    QTableWidget* FTabelle = nullptr;
    QLabel* Label_Anzahl = nullptr;
    QPushButton* Button_Regel = nullptr;
    QPushButton* Button_Regeln = nullptr;
    QPushButton* Button_Buchen = nullptr;
    QPushButton* Button_Abbrechen = nullptr;
};

// "Kontoauszug importieren..." of the booking page: settles unsaved input,
// asks for the file, reads it, shows the preview and, after "Buchen", shows
// the year of the imported bookings and says how many were stored. Errors
// go through the message presenter. True when bookings were stored.
bool KontoauszugImportieren(TFrame_Buchen* page);

// The file filter of the statement's file dialog.
QString KontoauszugDateiFilter();

} // namespace zb
