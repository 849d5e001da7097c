#include "gui/controls/FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TFileOpener& current()
{
    static TFileOpener opener;
    return opener;
}
} // namespace

bool OpenWithAssociatedProgram(const QString& path)
{
    if (current())
        return current()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetFileOpener(TFileOpener opener)
{
    current() = std::move(opener);
}
