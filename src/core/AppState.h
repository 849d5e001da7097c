#pragma once
// Process-wide state set up at start-up and held for the whole run.

#include <QString>

namespace zb {

struct AppState {
    // Folders always end with a slash.
    QString programFolder;
    QString helpFile;
    QString settingsFolder;
    QString settingsFile;
    QString dataDir;
    QString documentsRoot;
    QString dbFile;

    QString CurrentBuchID;
    QString DBPassword;      // lives only in memory, never written or shown

    // Settings values read at start-up and written at shutdown.
    bool dbPathDefault = true;
    QString dbPathOther;
    QString backupPath;
    QString backupDate;
    QString waehrung = QStringLiteral("€");
    int printerIndex = -1;
};

AppState& App();

} // namespace zb
