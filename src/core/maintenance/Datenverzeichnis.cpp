/*
 * Checks a chosen data folder and records the choice in AppState; share paths in either slash form
 * are checked at their local mount point.
 */
#include "core/maintenance/Datenverzeichnis.h"

#include "core/store/StoreError.h"

#include "core/AppState.h"
#include "core/NetworkShare.h"

#include <QFileInfo>


namespace zb {

bool DatenverzeichnisVorhanden(const QString& path)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return false;
    // A share path that cannot be parsed counts as missing rather than being looked up as a local
    // path.
    if (p.startsWith(QLatin1String("\\\\")) || p.startsWith(QLatin1String("//"))) {
        const SharePath share = ParseSharePath(p);
        return share.isValid() && QFileInfo(ShareLocalPath(share)).isDir();
    }
    return QFileInfo(p).isDir();
}

void DatenverzeichnisUebernehmen(AppState& state, bool useDefault, const QString& other)
{
    // The check comes before any assignment, so a refused choice leaves state unchanged.
    if (!useDefault && !DatenverzeichnisVorhanden(other))
        throw EStoreError(TStoreFault::Invalid, QStringLiteral("Bitte wählen Sie ein gültiges Verzeichnis!"));
    state.dbPathDefault = useDefault;
    // With the default chosen, dbPathOther keeps its earlier value.
    if (!useDefault)
        state.dbPathOther = other.trimmed();
}

} // namespace zb
