#pragma once
// The lock beside the database file ("Konvix.dbs.lock"). Whoever opens the
// database, the program or a command of zahlbord-cli, on this computer or
// on another one that shares the data directory, holds it for as long as
// the database is open. The file names the holder: computer, user, program
// and time, and for a holder on the same computer its process.
//
// A lock whose holder runs on this computer is known to be in use or left
// behind; a lock of another computer cannot be checked from here. Both
// kinds of left-behind lock can be taken over, but only after the user was
// asked (the program) or said so (the command line's option).

#include <QDateTime>
#include <QString>

namespace zb {

struct TLockHolder {
    QString computer;
    QString user;
    QString program;
    QDateTime since;          // local time
    qint64 pid = 0;
    QString bootId;
    QString processStart;     // start time of the process (system ticks)
    QString token;            // unique per lock
    bool readable = false;    // false: the file holds nothing we can read
};

enum class TLockResult {
    Taken,        // this process holds the lock now
    InUse,        // held by a running process on this computer
    LeftBehind,   // held by a process that no longer runs, or by another
                  // computer (or unreadable): may be taken over after a
                  // question
    Failed,       // the lock file could not be made (errorNumber says why)
};

class TDatabaseLock {
public:
    // program: the name written into the lock ("Zahlbord 3", "zahlbord-cli").
    TDatabaseLock(const QString& dbFile, const QString& program);
    ~TDatabaseLock();
    TDatabaseLock(const TDatabaseLock&) = delete;
    TDatabaseLock& operator=(const TDatabaseLock&) = delete;

    TLockResult Take();
    // After Take() said LeftBehind: takes the lock over if it is still the
    // one then found. Anything else gives the new state.
    TLockResult TakeOver();
    // Removes the lock file if it is still this process's own.
    void Release();

    bool IsHeld() const { return FHeld; }
    const QString& Path() const { return FPath; }
    // The holder found by the last Take() or TakeOver().
    const TLockHolder& Holder() const { return FHolder; }
    // Whether that holder ran on this computer and is known to be gone.
    bool HolderGone() const { return FHolderGone; }
    int ErrorNumber() const { return FError; }

private:
    TLockResult Examine();

    QString FPath;
    QString FProgram;
    QString FToken;
    QByteArray FSeen;        // the file's content as Take() found it
    TLockHolder FHolder;
    bool FHolderGone = false;
    bool FHeld = false;
    int FError = 0;
};

// "Rechner „pc1“, Benutzer „anna“, Programm „Zahlbord 3“, seit 14.12.2026 06:30 Uhr"
QString LockHolderText(const TLockHolder& holder);
// The message when the lock is in use by a running program.
QString LockInUseMessage(const TLockHolder& holder);
// The question (or, on the command line, the explanation) for a lock left
// behind; gone: the holder is known to have ended.
QString LockTakeOverQuestion(const TLockHolder& holder, bool gone);
// The message when the lock file cannot be made.
QString LockFailedMessage(const QString& path, int err);

} // namespace zb
