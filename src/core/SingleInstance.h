#pragma once
// Only one instance per user: a lock file in the settings folder. A lock
// left behind by a crashed process is taken over.

#include <QString>
#include <memory>

class QLockFile;

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& lockPath);
    ~SingleInstanceLock();
    // True when this process now holds the lock.
    bool TryAcquire();
    bool IsHeld() const { return m_held; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

// Takes the lock, or tells the user that the program already runs (plain
// box "Das Programm wurde bereits gestartet!") and returns false.
bool TakeInstanceLockOrRefuse(SingleInstanceLock& lock);

// Path of the program's lock file (settings folder + "Zahlbord 3.lock").
QString InstanceLockPath();
