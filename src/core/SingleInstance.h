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
    // After a failed TryAcquire: why, in German: "Das Programm wurde bereits
    // gestartet!" or "Verzeichnis für Einstellungen konnte nicht angelegt
    // werden!" (the settings folder that keeps the lock cannot be made).
    QString RefusalText() const;
    // Gives the lock up now (also when the program ends abnormally).
    void Release();

private:
    std::unique_ptr<QLockFile> FLock;
    bool FHeld = false;
};

// Path of the program's lock file (settings folder + "Zahlbord 3.lock").
QString InstanceLockPath();

} // namespace zb
