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
// A file the program brings along (the help file): beside the program in
// the build folder, else in the installed data folder relative to the
// program (<prefix>/bin/../share/zahlbord/). The first place that holds the
// file wins; when neither does, the path beside the program.
QString ProgramDataFile(const QString& fileName);
// The same for a given program folder (ends with a slash).
QString ProgramDataFileFor(const QString& programFolder, const QString& fileName);

} // namespace zb
