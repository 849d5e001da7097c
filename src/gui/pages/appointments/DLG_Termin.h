#pragma once
// TDLG_Termin: edits one appointment of a book (date, description, reminder,
// done date) and writes it. Opened from the appointments page and from the
// reminder dialog.

#include "core/appointments/Termine.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zb {

class TQVTDatePickerEdit;

class TDLG_Termin : public QDialog {
    Q_OBJECT
public:
    // With a key the appointment is edited ("Termin bearbeiten...", with
    // "Als neuen Termin speichern"); without one a new appointment of the
    // book buchId is entered ("Neuer Termin...").
    TDLG_Termin(QWidget* owner, const QString& terminId, const QString& buchId);
    ~TDLG_Termin() override;

    // The key of the appointment edited; after a save the key written.
    QString GetTerminID() const { return FTerminID; }

    static constexpr int kHelpTopic = 1012;

public slots:
    // Recomputes the enabled states (runs every 300 ms).
    void Timer1Timer();
    void Button_SaveClick();
    void Button_SaveAsNewClick();

private:
    void BuildControls();
    void LoadFields();
    void Edit_BeschreibungChange();
    // Reads the fields; dates that do not parse stay invalid.
    zb::TTermin ReadFields() const;
    // Checks and writes; the dialog ends with OK once written. asNew writes
    // a copy under a new key and leaves the edited record as it was.
    void Save(bool asNew);

    QString FTerminID;
    QString FBuchID;

    TQVTDatePickerEdit* DatePickerEdit_Datum = nullptr;
    QLineEdit* Edit_Beschreibung = nullptr;
    QLabel* Label_Beschreibung_Count = nullptr;
    QCheckBox* CheckBox_Erinnerung = nullptr;
    QLineEdit* Edit_Tage = nullptr;
    QLabel* Label_Tage = nullptr;
    QCheckBox* CheckBox_Erledigt = nullptr;
    TQVTDatePickerEdit* DatePickerEdit_EndDatum = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_SaveAsNew = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace zb
