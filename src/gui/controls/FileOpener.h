#pragma once
// Opens a file with the program the desktop associates with its type. The
// opener can be replaced (tests record the paths instead of starting
// programs).

#include <QString>
#include <functional>

namespace zb {

using TFileOpener = std::function<bool(const QString& path)>;

// Opens path through the desktop (as a double-click in the file manager).
// When the desktop refuses, the user reads CannotOpenText(path) in an error
// box and the answer is false.
bool OpenWithAssociatedProgram(const QString& path);
QString CannotOpenText(const QString& path);
// Replaces the opener; an empty function restores the desktop's.
void SetFileOpener(TFileOpener opener);

} // namespace zb
