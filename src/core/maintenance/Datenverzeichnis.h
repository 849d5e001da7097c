#pragma once
// The choice of the data directory: the default folder below the personal
// documents folder, or another existing folder (also a network share given
// as \\server\share\path or //server/share/path). The choice is kept in the
// process state and written to the settings file at shutdown; the next
// start uses it. Nothing is moved or copied.

#include <QString>

namespace zb {

struct AppState;


// True when the folder exists; a share path is looked up where it is
// mounted.
bool DatenverzeichnisVorhanden(const QString& path);

// Takes the user's choice into state. With the other folder chosen, the
// folder must exist: otherwise EStoreError (Invalid, "Bitte wählen Sie ein
// gültiges Verzeichnis!") is thrown, and state is left exactly as it was (a
// refused choice is not kept for the shutdown to write).
void DatenverzeichnisUebernehmen(AppState& state, bool useDefault, const QString& other);

} // namespace zb
