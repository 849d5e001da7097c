/*
 * Builds the program's folder paths from Qt's standard locations and the executable's folder, each
 * ending with a slash.
 */
#include "core/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zb {

namespace {
const QString kFolderName = QStringLiteral("Zahlbord 3");
}

QString WithSlash(const QString& path)
{
    // An empty path stays empty rather than becoming "/", the root of the file system.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

QString ProgramFolder()
{
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString SettingsFolderPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When no configuration location is known, the folder is relative to the working directory.
    return base.isEmpty() ? WithSlash(kFolderName) : WithSlash(base) + kFolderName + QLatin1Char('/');
}

QString PersonalDocumentsFolder()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString DefaultDataDir()
{
    return PersonalDocumentsFolder() + kFolderName + QLatin1Char('/');
}

QString DocumentsRootPath()
{
    return DefaultDataDir() + QStringLiteral("Dokumente/");
}

QString DataDirFor(bool useDefault, const QString& other)
{
    return useDefault ? DefaultDataDir() : WithSlash(other);
}

#ifndef ZB_SHARE_FROM_BIN
#define ZB_SHARE_FROM_BIN "../share/zahlbord"
#endif

QString ProgramDataFileFor(const QString& programFolder, const QString& fileName)
{
    const QString beside = programFolder + fileName;
    if (QFileInfo(beside).isFile())
        return beside;
    // cleanPath folds the "..": a program in "/usr/bin/" looks for "/usr/share/zahlbord/x".
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral(ZB_SHARE_FROM_BIN) + QLatin1Char('/') + fileName);
    if (QFileInfo(installed).isFile())
        return installed;
    // When neither place holds the file, the path beside the program is returned, so the caller
    // still has a path to name.
    return beside;
}

QString ProgramDataFile(const QString& fileName)
{
    return ProgramDataFileFor(ProgramFolder(), fileName);
}

} // namespace zb
