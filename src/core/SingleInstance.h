#pragma once
// Only one instance per user: a lock file in the settings folder. A lock
// left behind by a crashed process is taken over.

#include <QString>
#include <memory>

class QLockFile;

namespace zb {

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& lockPath);
    ~SingleInstanceLock();
    // True when this process now holds the lock.
    bool TryAcquire();
    bool IsHeld() const { return FHeld; }
    // After a failed TryAcquire: true when another running program holds
    // the lock, false when the lock file could not be made at all.
    bool HeldByOther() const;

private:
    std::unique_ptr<QLockFile> FLock;
    bool FHeld = false;
};

// Takes the lock, or returns false after telling the user why not: another
// running program holds it (plain box "Das Programm wurde bereits
// gestartet!"), or the settings folder that keeps it cannot be made (error
// box "Verzeichnis für Einstellungen konnte nicht angelegt werden!").
bool TakeInstanceLockOrRefuse(SingleInstanceLock& lock);

// Path of the program's lock file (settings folder + "Zahlbord 3.lock").
QString InstanceLockPath();

} // namespace zb
