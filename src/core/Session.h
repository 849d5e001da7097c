#pragma once
// The program's start-up and shutdown sequence. The main window owns one
// session: Startup() finds the folders, reads the settings, unlocks and
// opens the database; Shutdown() (also run by the destructor) writes the
// settings back and locks the database again. Whatever needs a window goes
// through SessionUi, which the GUI implements, the messages of start-up and
// shutdown included: the core shows no box itself.

#include "core/MainSettings.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zb {

struct AppState;
class TDatabaseLock;


struct PrinterList {
    QStringList names;
    QString defaultName;
};

struct ScreenInfo {
    QSize size;        // primary screen, for the default window bounds
    QRect available;   // where a window may be placed
};

class SessionUi {
public:
    virtual ~SessionUi() = default;
    // Start-up password prompt; the entered password, empty when cancelled.
    virtual QString AskPassword() = 0;
    // The password dialog shown after an abnormal end, filled with `current`.
    // The confirmed password (empty: no protection), nothing when cancelled.
    virtual std::optional<QString> ChooseProtection(const QString& current) = 0;
    virtual void UseHelpFile(const QString& path) = 0;
    virtual ScreenInfo Screen() const = 0;
    virtual PrinterList Printers() const = 0;
    // The main window's place: applied at start-up, read at shutdown.
    virtual void ApplyWindowBounds(const WindowBounds& bounds) = 0;
    virtual WindowBounds CurrentWindowBounds() const = 0;
    // Shutdown step 1: the active page goes (and writes its own settings).
    virtual void ReleasePages() = 0;
    // The lock beside the database was left behind by a program that ended
    // abnormally or runs on another computer; question names the holder.
    // True to take the lock over. Without an answer nothing is taken over.
    virtual bool ConfirmLockTakeOver(const QString& question)
    {
        (void)question;
        return false;
    }
    // A German message of start-up or shutdown: an error (the step failed)
    // or a notice.
    virtual void ShowError(const QString& text) = 0;
    virtual void ShowInfo(const QString& text) = 0;
    // The network share of the data directory cannot be reached: text says
    // so; true when the user goes on anyway (OK), false to end (Cancel).
    virtual bool AskContinueWithoutShare(const QString& text) = 0;
};

class Session {
public:
    explicit Session(SessionUi& ui);
    explicit Session(SessionUi& ui, AppState& state);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the start-up steps; false when the program must end (the message,
    // if any, has been shown). Shutdown undoes only what was done.
    bool Startup();
    void Shutdown();
    // The program ends abnormally (terminate, a fatal signal): no window is
    // asked and no box shown; only the store is closed and a protected
    // database encrypted again. Runs once; a later Shutdown does nothing.
    void EmergencyShutdown();

    // The user confirmed a password in the protection dialog: it takes
    // effect at the next encryption, and the wish is recorded at once.
    void ApplyProtectionChoice(const QString& password);

    bool IsStarted() const { return FStarted; }
    bool IsShutDown() const { return FShutdownDone; }

private:
    bool PrepareSettingsFolder();
    void LoadSettings();
    void SaveSettings();
    bool ResolveDataDirectory();
    bool LockDatabase();
    bool CheckDatabaseFileType();
    bool UnlockDatabase();
    bool OpenDatabase();
    bool DatabaseIsRegularFile() const;
    // Closes the store and encrypts a protected database; false when the
    // encryption failed.
    bool ProtectDatabase();

    SessionUi& FUi;
    AppState& FState;
    bool FStarted = false;
    bool FSettingsRead = false;
    bool FDbFileKnown = false;
    // True once the user's protection wish is known for this run; until
    // then the shutdown never touches the Protected flag.
    bool FProtectionKnown = false;
    bool FShutdownDone = false;
    // Held from start-up until the database is closed and protected again.
    std::unique_ptr<TDatabaseLock> FDbLock;
};

// Text shown when something other than a regular file lies at the database
// path (a named pipe, a device, a folder).
QString NotARegularFileMessage(const QString& path);

} // namespace zb
