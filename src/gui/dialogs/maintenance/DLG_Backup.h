#pragma once
// Backup and restore of the database file and, on request, the documents
// tree (core/backup/Sicherung.h does the copying). The copy runs on a worker
// thread while the dialog shows a busy bar and keeps painting; the dialog
// cannot be closed meanwhile. A restore ends the program: ProgrammBeenden()
// tells the caller after the dialog has closed.

#include "core/backup/Sicherung.h"

#include <QDialog>
#include <atomic>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
namespace zb { struct AppState; class EStoreError; }

namespace zb {

class TDLG_Backup : public QDialog {
    Q_OBJECT
public:
    // state: folders, password in force and the BACKUP values (read and
    // written in memory). closeStore: lets go of the live database (and of
    // everything that uses it); called on the GUI thread during a restore,
    // false when that failed.
    TDLG_Backup(zb::AppState& state, std::function<bool()> closeStore, QWidget* parent = nullptr);
    ~TDLG_Backup() override;

    static constexpr int HelpTopic = 1007;

    // The prompt for the password of an encrypted backup that the password
    // in force does not open (empty: give up). Replaceable in tests.
    using PasswordPromptFn = std::function<QString(QWidget*)>;
    static PasswordPromptFn& PasswordPrompt();

    // The two operations with their messages; true on success.
    bool DoBackup();
    bool DoRestore();
    // Asked before a restore, after the user confirmed it: false keeps the
    // restore from running (unsaved input that was not settled). The main
    // window settles the booking page's input here.
    void SetRestoreCheck(std::function<bool()> check) { FRestoreCheck = std::move(check); }
    // Disables (or enables again) every control of the dialog.
    void SetBusy(bool busy);
    bool IsBusy() const { return FBusy; }
    // The enabled states of the two action buttons (every 300 ms).
    void UpdateStates();

    // True once a restore replaced the data or left the store closed.
    bool ProgrammBeenden() const { return FProgrammBeenden; }

    QLineEdit* EditBackupPath = nullptr;
    QPushButton* Button_ChangeBackupPath = nullptr;
    QCheckBox* CheckBox_Dokumente = nullptr;
    QLabel* Label_Dokumente_Hinweis = nullptr;
    QLabel* Label_LastBackup_Caption = nullptr;
    QLabel* Label_LastBackup = nullptr;
    QProgressBar* ProgressBar_Busy = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_Backup = nullptr;
    QPushButton* Button_Restore = nullptr;
    QPushButton* Button_Cancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ChangeBackupPathClick();
    void BackupClick();
    void RestoreClick();
    zb::TDatenOrte Orte() const;
    // Runs fn on a worker thread; the dialog's events go on meanwhile. What
    // fn throws is thrown here, on the GUI thread.
    zb::TSicherungsErgebnis RunWorker(const std::function<zb::TSicherungsErgebnis()>& fn);
    // The failure, in a box without a sound: a notice (a choice that cannot
    // work) as information, everything else as an error.
    static void ShowFailure(const zb::EStoreError& e);

    zb::AppState& FState;
    std::function<bool()> FCloseStore;
    std::function<bool()> FRestoreCheck;
    QTimer* Timer1 = nullptr;
    bool FBusy = false;
    // Set when the program is being ended while a worker runs.
    std::atomic<bool> FAbbrechen {false};
    bool FProgrammBeenden = false;
};

} // namespace zb
