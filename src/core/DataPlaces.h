#pragma once
// Where the program's data lie. The settings file says which data directory
// is used (the default one, another folder, or a folder on a network
// share); from it follow the database file, its lock file and the documents
// root. The names of these files are given here and nowhere else.

#include "core/NetworkShare.h"

#include <QString>
#include <QStringList>

namespace zb {

// The file names.
inline constexpr const char* kDatabaseFileName = "Konvix.dbs";
inline constexpr const char* kSettingsFileName = "Konvix.ini";
inline constexpr const char* kDatabaseLockSuffix = ".lock";

struct TDataPlaces {
    QString settingsFolder;   // ends with a slash
    QString settingsFile;
    QString dataDir;          // ends with a slash
    QString dbFile;
    QString documentsRoot;    // ends with a slash
    // DBPATH names a folder on a network share (\\server\share\... or
    // //server/share/...); dataDir is then where it is mounted.
    bool onShare = false;
    SharePath share;          // invalid when the share path cannot be read
    QString shareAsTyped;     // the share folder as the user wrote it
};

// settings folder + "Konvix.ini".
QString SettingsFilePath();
// dataDir + "Konvix.dbs".
QString DatabaseFileIn(const QString& dataDir);
// The lock file beside the database file.
QString DatabaseLockFile(const QString& dbFile);

// The places for the data-directory choice of the settings file (DBPATH
// Default and Other, as ReadMainValues reads them).
TDataPlaces DataPlacesFor(bool useDefault, const QString& other);
// Reads the settings file and gives its places.
TDataPlaces ReadDataPlaces();
// The same places with another data directory (an absolute or relative
// folder path), as the command line's --daten gives it.
TDataPlaces WithDataDir(TDataPlaces places, const QString& dataDir);

// The files that belong to the data of `places` and must never be
// overwritten by an output file: the database, its journal files, the
// temporary file of an encryption, its lock file and the settings file;
// `more` adds further files (a decrypted working copy), each again with its
// journal files.
QStringList DataFiles(const TDataPlaces& places, const QStringList& more = {});

// True when both paths name the same file: for existing files the same
// device and inode, for files yet to be made the same name (letter case
// aside) in the same folder, links on the way resolved.
bool SameFile(const QString& a, const QString& b);

// The first of `files` that `target` names (whatever its spelling: relative,
// through a link, "./", a hard link), else empty text.
QString ProtectedFileAt(const QString& target, const QStringList& files);

} // namespace zb
