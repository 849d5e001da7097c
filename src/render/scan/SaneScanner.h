#pragma once
// The scanner, reached through the SANE library. Every call into the
// library runs on one worker thread owned by this object, so the window
// stays responsive while devices are searched and pages are read; the
// results come back as signals on the owner's thread. Each job starts the
// library and ends it again, the way a scan session is one unit for the
// user. Jobs run one after the other in the order they were asked for.

#include "render/scan/ScanTypes.h"

#include <QImage>
#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace zb {

class TSaneWorker;

class TSaneScanner : public QObject {
    Q_OBJECT
public:
    explicit TSaneScanner(QObject* parent = nullptr);
    // Stops a running scan and waits for the worker to end (a running page
    // is read to its end first).
    ~TSaneScanner() override;

    // Answers with DevicesListed.
    void ListDevices();
    // Answers with OptionsRead or Failed.
    void ReadOptions(const QString& device);
    // Answers with Progress (0..100, repeatedly), then Scanned or Failed.
    void Scan(const TScanRequest& request);
    // Stops the running scan; it ends with Failed(sfCancelled). The rest of
    // the page is still read from the device and dropped, because stopping
    // a backend in the middle of a page can hang it.
    void Cancel();
    // True from a request until its answer has come.
    bool IsBusy() const { return FPending > 0; }

signals:
    // libraryLoaded false: the library could not be started at all.
    void DevicesListed(bool libraryLoaded, const QList<TScanDevice>& devices);
    void OptionsRead(const TScanOptions& options);
    void Progress(int percent);
    void Scanned(const QImage& page);
    void Failed(TScanFailure why, const QString& detail);

private:
    void JobDone();

    QThread FThread;
    TSaneWorker* FWorker = nullptr;
    std::shared_ptr<std::atomic_bool> FCancel;
    int FPending = 0;
};

} // namespace zb
