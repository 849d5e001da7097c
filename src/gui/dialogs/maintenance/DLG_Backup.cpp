/*
 * Builds the backup dialog and drives its two operations. A click first asks for confirmation,
 * then stores the chosen folder in AppState and sets the dialog busy. The core copy (DatenSichern
 * or DatenWiederherstellen) then runs on a worker thread through RunWorker while the GUI loop
 * keeps serving events; afterwards busy is cleared and the result is reported. Every exception
 * from the worker is turned into an EStoreError inside the worker lambda, carried back as an
 * exception_ptr and rethrown on the GUI thread. During a restore the worker calls back into the
 * GUI thread, blocking, to close the store and to ask for a password; FAbbrechen, set while the
 * program is being ended, makes those callbacks refuse. FProgrammBeenden records that the caller
 * must end the program.
 */
#include "gui/dialogs/maintenance/DLG_Backup.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/store/StoreError.h"
#include "gui/Messages.h"
#include "gui/HelpViewer.h"
#include "gui/SignalShutdown.h"
#include "gui/dialogs/DLG_Encrypted.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace zb {

namespace {
// What escapes the worker that is no store error (memory, the system): the
// German headline of the operation with the system's text as its detail.
zb::EStoreError unerwartet(const QString& headline, const std::exception& e)
{
    // The fault kind is Other, so ShowFailure shows this as an error box.
    return zb::EStoreError(zb::TStoreFault::Other, headline,
                           QStringLiteral("Systemmeldung: ") + QString::fromLocal8Bit(e.what()));
}
} // namespace

TDLG_Backup::PasswordPromptFn& TDLG_Backup::PasswordPrompt()
{
    // A function-local static, made on first use and shared by every dialog. Assigning through the
    // returned reference replaces the prompt for every later restore.
    static PasswordPromptFn prompt = [](QWidget* parent) { return zb::AskPassword(parent); };
    return prompt;
}

TDLG_Backup::TDLG_Backup(AppState& state, std::function<bool()> closeStore, QWidget* parent)
    : QDialog(parent), FState(state), FCloseStore(std::move(closeStore))
{
    setObjectName(QStringLiteral("DLG_Backup"));
    setWindowTitle(QStringLiteral("Datensicherung"));

    auto* note = new QLabel(QStringLiteral("Bitte wählen Sie das Verzeichnis, in das die zu sichernden Daten kopiert "
                                           "werden sollen. Aus diesem Verzeichnis erfolgt später auch die "
                                           "Datenwiederherstellung."),
                            this);
    note->setWordWrap(true);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);

    auto* pathLabel = new QLabel(QStringLiteral("Verzeichnis der Datensicherung:"), this);
    EditBackupPath = new QLineEdit(this);
    EditBackupPath->setObjectName(QStringLiteral("EditBackupPath"));
    EditBackupPath->setReadOnly(true);
    pathLabel->setBuddy(EditBackupPath);
    Button_ChangeBackupPath = new QPushButton(QStringLiteral("Verzeichnis wählen "), this);
    Button_ChangeBackupPath->setObjectName(QStringLiteral("Button_ChangeBackupPath"));
    Button_ChangeBackupPath->setAutoDefault(false);

    CheckBox_Dokumente = new QCheckBox(QStringLiteral(" Dokumente mitsichern oder wiederherstellen"), this);
    CheckBox_Dokumente->setObjectName(QStringLiteral("CheckBox_Dokumente"));
    CheckBox_Dokumente->setChecked(false);
    Label_Dokumente_Hinweis = new QLabel(
        QStringLiteral("Dieser Vorgang kann einige Zeit dauern und hängt von der Zahl der zu sichernden bzw. "
                       "wiederherzustellenden Dokumente ab."),
        this);
    Label_Dokumente_Hinweis->setWordWrap(true);

    Label_LastBackup_Caption = new QLabel(QStringLiteral("Letzte Datensicherung:"), this);
    // Shows the stored date of the last backup with " Uhr" appended; a successful BackupClick
    // rewrites both the state and this label.
    Label_LastBackup = new QLabel(FState.backupDate + QStringLiteral(" Uhr"), this);
    Label_LastBackup->setObjectName(QStringLiteral("Label_LastBackup"));

    ProgressBar_Busy = new QProgressBar(this);
    ProgressBar_Busy->setObjectName(QStringLiteral("ProgressBar_Busy"));
    ProgressBar_Busy->setRange(0, 0); // runs without knowing the end
    ProgressBar_Busy->setTextVisible(false);
    ProgressBar_Busy->setVisible(false);

    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setAutoDefault(false);
    Button_Backup = new QPushButton(QStringLiteral("Daten sichern "), this);
    Button_Backup->setObjectName(QStringLiteral("Button_Backup"));
    Button_Backup->setToolTip(QStringLiteral("Datensicherung starten"));
    Button_Backup->setAutoDefault(false);
    Button_Restore = new QPushButton(QStringLiteral("Wiederherstellen "), this);
    Button_Restore->setObjectName(QStringLiteral("Button_Restore"));
    Button_Restore->setToolTip(QStringLiteral("Gesicherte Daten ins Programm übernehmen"));
    Button_Restore->setAutoDefault(false);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setAutoDefault(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(EditBackupPath, 1);
    pathRow->addWidget(Button_ChangeBackupPath);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(Label_LastBackup_Caption);
    lastRow->addWidget(Label_LastBackup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Backup);
    buttons->addWidget(Button_Restore);
    buttons->addWidget(Button_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addSpacing(6);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    layout->addSpacing(6);
    layout->addWidget(CheckBox_Dokumente);
    layout->addWidget(Label_Dokumente_Hinweis);
    layout->addSpacing(6);
    layout->addLayout(lastRow);
    layout->addWidget(ProgressBar_Busy);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(480);

    // The hint always shows the whole path.
    connect(EditBackupPath, &QLineEdit::textChanged, EditBackupPath, &QLineEdit::setToolTip);
    // A chosen folder enables the two actions at once, not only on the timer.
    connect(EditBackupPath, &QLineEdit::textChanged, this, &TDLG_Backup::UpdateStates);
    connect(Button_ChangeBackupPath, &QPushButton::clicked, this, &TDLG_Backup::ChangeBackupPathClick);
    connect(Button_Backup, &QPushButton::clicked, this, &TDLG_Backup::BackupClick);
    connect(Button_Restore, &QPushButton::clicked, this, &TDLG_Backup::RestoreClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TDLG_Backup::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic); });

    // The tooltip is also set directly, so it holds the path whether or not setText emits
    // textChanged.
    EditBackupPath->setText(FState.backupPath);
    EditBackupPath->setToolTip(FState.backupPath);

    // Polls every 300 ms in addition to the textChanged signal. UpdateStates does nothing while
    // busy, so the timer cannot enable buttons again during a copy.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Backup::UpdateStates);
    Timer1->start();
    // Sets the button states at once, instead of after the first 300 ms.
    UpdateStates();
}

TDLG_Backup::~TDLG_Backup() = default;

void TDLG_Backup::UpdateStates()
{
    // While busy, SetBusy has disabled every control, and the two actions must not be enabled
    // again midway.
    if (FBusy)
        return;
    // A path of only blanks counts as none, matching the trimmed folder that DoBackup and
    // DoRestore use.
    const bool path = !EditBackupPath->text().trimmed().isEmpty();
    Button_Backup->setEnabled(path);
    Button_Restore->setEnabled(path);
}

void TDLG_Backup::SetBusy(bool busy)
{
    FBusy = busy;
    // The labels are listed as well, so the whole dialog greys out.
    for (QWidget* w : {static_cast<QWidget*>(EditBackupPath), static_cast<QWidget*>(Button_ChangeBackupPath),
                       static_cast<QWidget*>(CheckBox_Dokumente), static_cast<QWidget*>(Label_Dokumente_Hinweis),
                       static_cast<QWidget*>(Button_Help), static_cast<QWidget*>(Button_Backup),
                       static_cast<QWidget*>(Button_Restore), static_cast<QWidget*>(Button_Cancel),
                       static_cast<QWidget*>(Label_LastBackup_Caption), static_cast<QWidget*>(Label_LastBackup)})
        w->setEnabled(!busy);
    ProgressBar_Busy->setVisible(busy);
    // Each SetBusy(true) pushes one override cursor and each SetBusy(false) pops one. Calls must
    // therefore come in pairs, as BackupClick and RestoreClick make them.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // The loop above has just enabled both action buttons unconditionally; this brings back their
    // dependence on the path.
    if (!busy)
        UpdateStates();
    // Paints the disabled controls and the bar at once, before the worker starts.
    repaint();
}

void TDLG_Backup::reject()
{
    // Both Esc and the Cancel button come here.
    if (FBusy)
        return; // a running copy is never left behind
    QDialog::reject();
}

void TDLG_Backup::closeEvent(QCloseEvent* event)
{
    if (FBusy) {
        // Covers the window's close box, which does not pass through reject.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TDLG_Backup::ChangeBackupPathClick()
{
    // A blank field starts the folder dialog in the user's home folder. A cancelled dialog (empty
    // result) keeps the old path.
    const QString start = EditBackupPath->text().trimmed().isEmpty() ? QDir::homePath() : EditBackupPath->text();
    const QString chosen = ChooseFolder(QStringLiteral("Verzeichnis wählen..."), start);
    if (!chosen.isEmpty())
        EditBackupPath->setText(QDir::toNativeSeparators(chosen));
}

zb::TDatenOrte TDLG_Backup::Orte() const
{
    // Aggregate order: data folder, database file, documents root.
    return {FState.dataDir, FState.dbFile, FState.documentsRoot};
}

zb::TSicherungsErgebnis TDLG_Backup::RunWorker(const std::function<zb::TSicherungsErgebnis()>& fn)
{
    zb::TSicherungsErgebnis result;
    std::exception_ptr failure;
    // Starts as true when a shutdown is already requested, so a restore's callbacks refuse from
    // their first call.
    FAbbrechen = ShutdownRequested();
    QEventLoop loop;
    // The thread captures result and failure by reference. They stay valid because this method
    // does not return before the thread has finished and been waited for.
    QThread* worker = QThread::create([&] {
        try {
            result = fn();
        } catch (...) {
            // Catching everything keeps any exception from leaving the thread function; the stored
            // exception_ptr carries it to the GUI thread.
            failure = std::current_exception();
        }
    });
    // Connected before start, so a worker that finishes at once still ends the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The loop also ends when the program is being ended (a signal, the
    // session logging out): the worker is told to stop, and the events it
    // waits for (closing the store, a password prompt) are still served
    // until it has, so neither thread waits for the other.
    while (!worker->isFinished()) {
        FAbbrechen = true;
        // WaitForMoreEvents blocks until an event arrives, so this loop does not spin. The
        // finished signal, queued to this thread, is one such event.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Makes sure the thread has fully returned before its object is deleted.
    worker->wait();
    delete worker;
    // Rethrown here so the callers' catch blocks run on the GUI thread, where message boxes may be
    // shown.
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

void TDLG_Backup::ShowFailure(const zb::EStoreError& e)
{
    // Invalid faults and notices come from a choice that cannot work and get an information box;
    // everything else gets an error box.
    if (e.Fault() == zb::TStoreFault::Invalid || e.IsNotice())
        ShowInfoBoxSilent(e.FullText());
    else
        ShowErrorBoxSilent(e.FullText());
}

bool TDLG_Backup::DoBackup()
{
    // Every input is read on the GUI thread before the worker starts. The worker lambda below
    // copies them by value and touches no widget.
    const zb::TDatenOrte orte = Orte();
    const QString backupDir = EditBackupPath->text().trimmed();
    const QString password = FState.DBPassword.trimmed();
    const bool dokumente = CheckBox_Dokumente->isChecked();
    try {
        RunWorker([=] {
            try {
                return zb::DatenSichern(orte, backupDir, password, dokumente);
            } catch (const zb::EStoreError&) {
                throw;
            } catch (const std::exception& e) {
                throw unerwartet(QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!"), e);
            } catch (...) {
                // Whatever it was, the dialog must come back from busy.
                throw zb::EStoreError(zb::TStoreFault::Other, QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!"));
            }
        });
    } catch (const zb::EStoreError& e) {
        // The returned result is not used here; success means no exception was thrown.
        ShowFailure(e);
        return false;
    }
    return true;
}

bool TDLG_Backup::DoRestore()
{
    const zb::TDatenOrte orte = Orte();
    const QString backupDir = EditBackupPath->text().trimmed();
    const QString password = FState.DBPassword.trimmed();
    const bool dokumente = CheckBox_Dokumente->isChecked();
    // Both helpers are called from the worker; what they do happens on the
    // GUI thread, which owns the store and the windows.
    zb::TWiederherstellenHilfen hilfen;
    // Runs on the worker thread. BlockingQueuedConnection makes it wait until the GUI thread has
    // run the inner lambda, which writes ok through the reference. A missing FCloseStore counts as
    // success, while a pending shutdown counts as failure and closes nothing.
    hilfen.closeStore = [this] {
        bool ok = false;
        QMetaObject::invokeMethod(
            this, [&] { ok = !FAbbrechen && !ShutdownRequested() && (FCloseStore ? FCloseStore() : true); },
            Qt::BlockingQueuedConnection);
        return ok;
    };
    // The same blocking hand-over. While the program is being ended, an empty string is returned
    // without asking, which means giving up.
    hilfen.askPassword = [this] {
        QString pw;
        QMetaObject::invokeMethod(
            this, [&] { pw = FAbbrechen || ShutdownRequested() ? QString() : PasswordPrompt()(this); },
            Qt::BlockingQueuedConnection);
        return pw;
    };
    // Polled by the core copy so it can stop once RunWorker sets FAbbrechen.
    hilfen.abgebrochen = [this] { return FAbbrechen.load(); };
    // DatenWiederherstellen sets this through the pointer once the store is closed; it is read
    // after a failure.
    bool closed = false;
    try {
        // Captures by reference (hilfen, closed and the inputs); RunWorker's wait for the thread
        // keeps them alive.
        RunWorker([&] {
            try {
                return zb::DatenWiederherstellen(orte, backupDir, password, dokumente, hilfen, &closed);
            } catch (const zb::EStoreError&) {
                throw;
            } catch (const std::exception& e) {
                throw unerwartet(QStringLiteral("Fehler beim Wiederherstellen der Daten!"), e);
            } catch (...) {
                // Whatever it was, the dialog must come back from busy.
                throw zb::EStoreError(zb::TStoreFault::Other, QStringLiteral("Fehler beim Wiederherstellen der Daten!"));
            }
        });
    } catch (const zb::EStoreError& e) {
        // Checked before any box is shown, because a modal box would hold the program while it is
        // being ended.
        if (FAbbrechen || ShutdownRequested()) {
            // The program is being ended: no box; it ends through its shutdown.
            FProgrammBeenden = true;
            return false;
        }
        ShowFailure(e);
        // A failure after the store was closed leaves no database to go on with.
        if (closed) {
            // The store has let go of the data: the program cannot go on.
            ShowInfoBoxSilent(QStringLiteral("Die Verbindung zur Datenbank wurde bereits beendet. Das Programm wird "
                                             "jetzt beendet; bitte starten Sie es anschließend neu."));
            FProgrammBeenden = true;
        }
        return false;
    }
    return true;
}

void TDLG_Backup::BackupClick()
{
    if (ShowMessageDlg(QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"),
                       TMsgDlgType::mtConfirmation, TMsgSound::msNone, mbOK | mbCancel)
        != TModalResult::mrOK)
        return;
    // The folder is kept in the state before the copy runs, so it stays even when the backup
    // fails.
    FState.backupPath = EditBackupPath->text();
    SetBusy(true);
    const bool ok = DoBackup();
    SetBusy(false);
    if (ok) {
        // Day, month, year and hours:minutes from Clock::Now; only a successful backup changes it.
        FState.backupDate = zb::Clock::Now().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        Label_LastBackup->setText(FState.backupDate + QStringLiteral(" Uhr"));
        ShowInfoBoxSilent(QStringLiteral("Die Datensicherung wurde erfolgreich abgeschlossen."));
        // On failure the dialog stays open for another try.
        accept();
    }
}

void TDLG_Backup::RestoreClick()
{
    if (ShowMessageDlg(QStringLiteral("Beim Wiederherstellen werden die aktuellen Daten überschrieben!"),
                       TMsgDlgType::mtInformation, TMsgSound::msNone, mbOK | mbCancel)
        != TModalResult::mrOK)
        return;
    // Unsaved input elsewhere is settled first; when it is kept (the user
    // cancelled, or it could not be saved) nothing is restored.
    if (FRestoreCheck && !FRestoreCheck())
        return;
    // Reached only when FRestoreCheck is unset or returned true. As in BackupClick, the folder is
    // stored before the restore runs.
    FState.backupPath = EditBackupPath->text();
    SetBusy(true);
    const bool ok = DoRestore();
    SetBusy(false);
    if (ok) {
        ShowInfoBoxSilent(QStringLiteral("Die Wiederherstellung der Daten war erfolgreich. Zur Datenübernahme muss "
                                         "das Programm neu gestartet werden."));
        // Success always ends the program, because the restored data is only taken over at a new
        // start.
        FProgrammBeenden = true;
    }
    // DoRestore may also set the flag (store closed, or shutdown). The dialog then closes so the
    // caller can read ProgrammBeenden; otherwise it stays open.
    if (FProgrammBeenden)
        accept();
}

} // namespace zb
