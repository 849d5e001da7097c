#pragma once
// Plain values that travel between the scanner thread and the window.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace zb {

struct TScanDevice {
    QString Name;   // what the scanner library opens the device by
    QString Vendor;
    QString Model;
    QString Type;
    // The name shown to the user: vendor and model.
    QString ProductName() const;
};

// The choices a device offers in the options step and the values it has now.
struct TScanOptions {
    QList<int> Resolutions;  // dots per inch, ascending; empty: not settable
    int Resolution = 0;      // current, 0 when unknown
    QStringList Modes;       // the device's own mode names
    QString Mode;            // current
};

// One scan: the device and the options chosen (0 / empty: leave as is).
struct TScanRequest {
    QString Device;
    int Resolution = 0;
    QString Mode;
};

enum class TScanFailure {
    sfNoLibrary,     // the scanner library could not be started
    sfOpenFailed,    // the device could not be opened
    sfScanFailed,    // the device started but delivered no usable page
    sfCancelled      // stopped by the user
};

} // namespace zb

Q_DECLARE_METATYPE(zb::TScanDevice)
Q_DECLARE_METATYPE(zb::TScanOptions)
Q_DECLARE_METATYPE(zb::TScanRequest)
Q_DECLARE_METATYPE(zb::TScanFailure)
