/*
 * Opens files through a replaceable opener kept in a function-local static. When none is set, the
 * desktop's URL handler opens the file, and any failure is shown as an error box.
 */
#include "gui/controls/FileOpener.h"

#include "gui/Messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zb {

namespace {
TFileOpener& current()
{
    static TFileOpener opener;
    return opener;
}
} // namespace

QString CannotOpenText(const QString& path)
{
    return QStringLiteral("Die Datei \"") + QFileInfo(path).fileName()
        + QStringLiteral("\" konnte nicht geöffnet werden.\r\n\r\n")
        + QStringLiteral("Für diesen Dateityp ist kein Programm eingerichtet, oder das Programm "
                         "konnte nicht gestartet werden.");
}

bool OpenWithAssociatedProgram(const QString& path)
{
    // An empty std::function tests false, so the desktop path is used.
    const bool opened = current() ? current()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        zb::ShowErrorBox(CannotOpenText(path));
    return opened;
}

void SetFileOpener(TFileOpener opener)
{
    current() = std::move(opener);
}

} // namespace zb
