#include "core/SingleInstance.h"

#include "core/Folders.h"

#include <QDir>
#include <QLockFile>

namespace zb {

SingleInstanceLock::SingleInstanceLock(const QString& lockPath)
    : FLock(std::make_unique<QLockFile>(lockPath))
{
    // Never treat a live holder's lock as stale by age; a dead holder's lock
    // is recognised by its process id and taken over.
    FLock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (FHeld)
        FLock->unlock();
}

bool SingleInstanceLock::TryAcquire()
{
    if (!FHeld)
        FHeld = FLock->tryLock(0);
    return FHeld;
}

void SingleInstanceLock::Release()
{
    if (FHeld)
        FLock->unlock();
    FHeld = false;
}

bool SingleInstanceLock::HeldByOther() const
{
    return !FHeld && FLock->error() == QLockFile::LockFailedError;
}

QString InstanceLockPath()
{
    const QString folder = SettingsFolderPath();
    QDir().mkpath(folder);
    return folder + QStringLiteral("Zahlbord 3.lock");
}

QString SingleInstanceLock::RefusalText() const
{
    return HeldByOther() ? QStringLiteral("Das Programm wurde bereits gestartet!")
                         : QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!");
}

} // namespace zb
