#pragma once
// TDLG_Erinnerung: lists the due appointments of a book when it is opened
// and lets the user edit or delete them.

#include <QDialog>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace zb {

class TDLG_Erinnerung : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Erinnerung(QWidget* owner = nullptr);
    ~TDLG_Erinnerung() override;

    // Fills the list with the due appointments of the book; true when there
    // is at least one.
    bool CheckErinnerungsTermine(const QString& buchId);

    QListWidget* ListBox() const { return ListBox_Erinnerung; }
    // Key of the appointment of the selected line; empty when none.
    QString SelectedTerminID() const;

    static constexpr int kHelpTopic = 1014;

public slots:
    // Recomputes the enabled states (runs every 300 ms).
    void Timer1Timer();
    void Button_EditClick();
    void Button_DeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();

    QString FBuchID;

    QListWidget* ListBox_Erinnerung = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_Edit = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Close = nullptr;
    QTimer* Timer1 = nullptr;
};

// The reminder check of a book being opened: when appointments are due,
// the warning sound plays once and the reminder dialog is shown modally.
// Returns true when the dialog was shown.
bool ShowDueReminders(const QString& buchId, QWidget* owner = nullptr);

// Makes the book management page run ShowDueReminders whenever a book is
// opened (TFrame_Verwaltung::ReminderCheck). Called once at start-up.
void InstallReminderCheck();

} // namespace zb
