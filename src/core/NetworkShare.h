#pragma once
// A data directory on a network share, written as \\server\share\folder or
// //server/share/folder, is mounted through GIO (gvfs) and used at its mount
// point.

#include <QString>
#include <functional>

namespace zb {

struct SharePath {
    QString server;
    QString share;
    QString rest;     // folder below the share, '/'-separated, may be empty

    bool isValid() const { return !server.isEmpty() && !share.isEmpty(); }
    QString url() const;            // smb://server/share
    QString DisplayPath() const;    // \\server\share\rest  (without final backslash)
};

// Recognises a share path; an invalid SharePath for anything else.
SharePath ParseSharePath(const QString& path);

// The share folder as the user wrote it, with one kind of separator
// throughout (that of its leading pair) and a final separator, for messages:
// "\\nas\daten\" or "//nas/daten/".
QString ShareFolderAsTyped(const QString& path);

// Where gvfs shows the mounted share (inside the user's runtime folder).
QString ShareMountPoint(const SharePath& share);
// The local folder of the path below the mounted share, with final slash.
QString ShareLocalPath(const SharePath& share);

// Connects the share; true when it is mounted afterwards. Replaceable so
// tests never touch the network.
using ShareConnector = std::function<bool(const SharePath&)>;
void SetShareConnector(ShareConnector connector);
bool ConnectShare(const SharePath& share);

} // namespace zb
