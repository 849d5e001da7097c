#include "core/Staedte.h"

#include "core/store/Cp1252.h"

#include <QFile>

// The resource is compiled into the static core library; register it
// explicitly so it is linked in whatever uses the list. The registration
// macro must stand outside any namespace.
static void InitCoreResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(core);
        return true;
    }();
    Q_UNUSED(done);
}

namespace zb {

QStringList LoadStaedteList()
{
    InitCoreResources();
    QFile file(QStringLiteral(":/core/DE_STAEDTE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Windows-1252, lines separated by CR LF, no line break after the last.
    const QString text = DecodeCp1252(file.readAll());
    QStringList names;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace zb
