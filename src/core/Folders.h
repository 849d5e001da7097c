#pragma once
// The program's folders. Every folder path ends with a slash.

#include <QString>

namespace zb {

QString WithSlash(const QString& path);
QString ProgramFolder();                 // folder of the executable
QString SettingsFolderPath();            // per-user configuration folder + "Zahlbord 3/"
QString PersonalDocumentsFolder();       // the user's documents folder (XDG)
QString DefaultDataDir();                // documents + "Zahlbord 3/"
QString DocumentsRootPath();             // documents + "Zahlbord 3/Dokumente/"
// Data directory chosen by the settings: the default one, or `other` with a
// slash appended when it has none.
QString DataDirFor(bool useDefault, const QString& other);

} // namespace zb
