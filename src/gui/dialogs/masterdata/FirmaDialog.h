#pragma once
// TFirmaDialog: what the master data dialogs share. It holds the address,
// contact and remark fields with the town and region lists, the remark
// counter, the mail and web buttons, and loading, saving and takeover of the
// record of one kind for one book. TDLG_Unternehmen adds the tax and bank
// fields; TDLG_Firmen serves the three outside parties.

#include "core/masterdata/Firmen.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zb {

class TFirmaDialog : public QDialog {
    Q_OBJECT
public:
    // The Firma_ID of the record shown (empty while the book has none).
    QString GetFirmaID() const { return FFirmaID; }
    zb::TFirmaTyp FirmaTyp() const { return FFirmaTyp; }
    QString BuchID() const { return FBuchID; }

    static constexpr int HelpTopic = 1005;
    static constexpr int MaxBemerkungLength = 255;

    // How mail and web addresses are handed to the desktop; tests replace it.
    static std::function<bool(const QUrl&)>& UrlOpener();

    QLabel* Label_Titel = nullptr;
    QLineEdit* Edit_Name = nullptr;
    QLineEdit* Edit_Bereich = nullptr;
    QLineEdit* Edit_Inhaber = nullptr;
    QLineEdit* Edit_Strasse = nullptr;
    QLineEdit* Edit_Plz = nullptr;
    QComboBox* ComboBox_Ort = nullptr;
    QComboBox* ComboBox_Region = nullptr;
    QLineEdit* Edit_Telefon = nullptr;
    QLineEdit* Edit_Fax = nullptr;
    QLineEdit* Edit_Mail = nullptr;
    QToolButton* Button_Mail = nullptr;
    QLineEdit* Edit_Internet = nullptr;
    QToolButton* Button_Internet = nullptr;
    QLabel* Label_Steuernummer = nullptr;
    QLineEdit* Edit_Steuernummer = nullptr;
    QLabel* Label_Bemerkung_Count = nullptr;
    QPlainTextEdit* Memo_Bemerkung = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_Uebernahme = nullptr;

    // Own company only (nullptr in the dialog of the outside parties).
    QLineEdit* Edit_UStIdNr = nullptr;
    QLineEdit* Edit_Bank = nullptr;
    QLineEdit* Edit_Kontoinhaber = nullptr;
    QLineEdit* Edit_BLZ = nullptr;
    QLineEdit* Edit_Konto = nullptr;
    QLineEdit* Edit_IBAN = nullptr;
    QLineEdit* Edit_BIC = nullptr;

    // "Speichern ", Ctrl+S: checks, writes, links and closes. When the store
    // refuses, the German message is shown and the dialog stays open with
    // the input.
    void SaveClicked();
    // The headline of the message after a failed save.
    static QString NotSavedText();
    // "Übernahme ": fills the form from the record of another book.
    void TakeoverClicked();

protected:
    // trimForButtons: whether blanks alone enable the mail and web buttons
    // while the user types (they do not in the own company's dialog).
    TFirmaDialog(QWidget* parent, zb::TFirmaTyp typ, const QString& buchId, bool trimForButtons);

    // Builders for the subclasses' layouts.
    QLineEdit* MakeEdit(const char* name, int maxLength);
    QWidget* MakeLinkRow(QLineEdit* edit, QToolButton* button);
    QWidget* MakeButtonRow();
    void SetHeading(const QString& heading);

    // Puts the record of the book into the form (at creation).
    void LoadRecord();

private:
    void BuildCommon();
    zb::TFirmaRecord FormRecord() const;
    void ShowRecord(const zb::TFirmaRecord& record);
    void UpdateCounter();
    void UpdateLinkButtons();
    bool ConfirmBankCodes();
    void FocusUnencodableField();
    void OpenMail();
    void OpenInternet();

    zb::TFirmaTyp FFirmaTyp;
    QString FBuchID;
    QString FFirmaID;
    bool FTrimForButtons;
};

} // namespace zb
