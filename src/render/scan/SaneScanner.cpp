/*
 * Front end of the scanner: the constructor creates a TSaneWorker, moves it onto FThread and
 * forwards the worker's signals as this object's own. Each request raises FPending and is queued
 * to the worker thread. The worker's JobDone lowers FPending again. FCancel is shared with the
 * worker, so Cancel takes effect while the worker thread is busy reading.
 */
#include "render/scan/SaneScanner.h"
#include "render/scan/SaneWorker.h"

namespace zb {

QString TScanDevice::ProductName() const
{
    const QString name = (Vendor + QLatin1Char(' ') + Model).trimmed();
    return name.isEmpty() ? Name : name;
}

TSaneScanner::TSaneScanner(QObject* parent)
    : QObject(parent)
    , FCancel(std::make_shared<std::atomic_bool>(false))
{
    // Registered so values of these types can travel through the queued cross-thread connections.
    qRegisterMetaType<TScanDevice>();
    qRegisterMetaType<QList<TScanDevice>>();
    qRegisterMetaType<TScanOptions>();
    qRegisterMetaType<TScanRequest>();
    qRegisterMetaType<TScanFailure>();

    FThread.setObjectName(QStringLiteral("Scanner"));
    FWorker = new TSaneWorker(FCancel);
    FWorker->moveToThread(&FThread);
    connect(FWorker, &TSaneWorker::DevicesListed, this, &TSaneScanner::DevicesListed);
    connect(FWorker, &TSaneWorker::OptionsRead, this, &TSaneScanner::OptionsRead);
    connect(FWorker, &TSaneWorker::Progress, this, &TSaneScanner::Progress);
    connect(FWorker, &TSaneWorker::Scanned, this, &TSaneScanner::Scanned);
    connect(FWorker, &TSaneWorker::Failed, this, &TSaneScanner::Failed);
    // Connected last: a job counts as running until its answer was handled.
    connect(FWorker, &TSaneWorker::JobDone, this, &TSaneScanner::JobDone);
    FThread.start();
}

TSaneScanner::~TSaneScanner()
{
    FCancel->store(true);
    FThread.quit();
    FThread.wait();
    // The worker has no parent and lives on FThread, so it is deleted here, only after the thread
    // has stopped.
    delete FWorker;
}

void TSaneScanner::ListDevices()
{
    ++FPending;
    QMetaObject::invokeMethod(FWorker, &TSaneWorker::ListDevices, Qt::QueuedConnection);
}

void TSaneScanner::ReadOptions(const QString& device)
{
    ++FPending;
    QMetaObject::invokeMethod(FWorker, [worker = FWorker, device] { worker->ReadOptions(device); },
                              Qt::QueuedConnection);
}

void TSaneScanner::Scan(const TScanRequest& request)
{
    ++FPending;
    // Cleared so that a Cancel from an earlier scan does not stop this one.
    FCancel->store(false);
    QMetaObject::invokeMethod(FWorker, [worker = FWorker, request] { worker->Scan(request); },
                              Qt::QueuedConnection);
}

void TSaneScanner::Cancel()
{
    FCancel->store(true);
}

void TSaneScanner::JobDone()
{
    // The guard keeps FPending from dropping below zero.
    if (FPending > 0)
        --FPending;
}

} // namespace zb
