#pragma once
// The part of the scanner that runs on the worker thread and talks to the
// SANE library (see SaneScanner.h).

#include "render/scan/ScanTypes.h"

#include <QImage>
#include <QObject>
#include <atomic>
#include <memory>

namespace zb {

class TSaneWorker : public QObject {
    Q_OBJECT
public:
    explicit TSaneWorker(std::shared_ptr<std::atomic_bool> cancel);

public slots:
    void ListDevices();
    void ReadOptions(const QString& device);
    void Scan(const TScanRequest& request);

signals:
    void DevicesListed(bool libraryLoaded, const QList<TScanDevice>& devices);
    void OptionsRead(const TScanOptions& options);
    void Progress(int percent);
    void Scanned(const QImage& page);
    void Failed(TScanFailure why, const QString& detail);
    // After the answer of every job.
    void JobDone();

private:
    std::shared_ptr<std::atomic_bool> FCancel;
};

} // namespace zb
