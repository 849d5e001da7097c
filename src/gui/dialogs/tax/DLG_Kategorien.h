#pragma once
// "Kategorien zuordnen": the tax assignment of every category word of one
// book (income and expense, from its lists and its bookings) with its VAT
// treatment, its line of the Anlage EÜR and its DATEV accounts, and on a
// second tab the book's tax settings. Words without an assignment are
// marked. Saving stores the changed rows and the settings through the core
// in one transaction; refused input is shown through the presenter and
// stays in the dialog.

#include "core/tax/Zuordnung.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace zb {

class TDLG_Kategorien : public QDialog {
    Q_OBJECT
public:
    // Reads the book's words, their assignments and the settings; store
    // errors propagate (the dialog is then not made). formjahr: the year
    // whose Anlage EÜR lines the line column offers.
    TDLG_Kategorien(QWidget* parent, const QString& buchId, int formjahr);

    // Columns of the table.
    enum TSpalte { spArt, spKategorie, spBehandlung, spEuer, spSKR03, spSKR04, spAnzahl };

    // The row of a word; -1 when the book has no such word.
    int Zeile(int art, const QString& kategorie) const;
    // The assignment a row holds as the user has set it.
    zb::TKategorieZuordnung ZeilenWert(int row) const;
    // Whether the row is marked as not assigned.
    bool Offen(int row) const;
    // The settings as the user has set them.
    zb::TSteuerEinstellungen Einstellungen() const;
    // Rows the user has changed since loading or the last save.
    QList<zb::TKategorieZuordnung> GeaenderteZeilen() const;

    // The text under the table: how many words have no assignment.
    static QString OffenText(int anzahl);

    QTabWidget* Tabs = nullptr;
    QTableWidget* Grid_Kategorien = nullptr;
    QLabel* Label_Offen = nullptr;
    QCheckBox* CheckBox_Kleinunternehmer = nullptr;
    QComboBox* ComboBox_Zeitraum = nullptr;
    QCheckBox* CheckBox_Dauerfrist = nullptr;
    QRadioButton* Radio_SKR03 = nullptr;
    QRadioButton* Radio_SKR04 = nullptr;
    QLineEdit* Edit_Geldkonto = nullptr;
    QLineEdit* Edit_Berater = nullptr;
    QLineEdit* Edit_Mandant = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;

public slots:
    // Stores the changed rows and the settings; on success the dialog is
    // accepted, on a refusal or store error the message is shown and the
    // input stays.
    void Button_SaveClick();

private:
    void BuildControls();
    void FillRows(const QList<zb::TKategorieStand>& woerter, const QStringList& euerZeilen);
    void FillSettings(const zb::TSteuerEinstellungen& e);
    void MarkRow(int row);
    void UpdateOffen();

    QString FBuchID;
    QList<zb::TKategorieZuordnung> FGeladen;   // per row, as loaded or last saved
    QList<bool> FZugeordnet;                   // per row: had an assignment when loaded
    zb::TSteuerEinstellungen FEinstellungen;   // as loaded or last saved
};

} // namespace zb
