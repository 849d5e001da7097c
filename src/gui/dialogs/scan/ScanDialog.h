#pragma once
// Entry point of the documents page's "Scannen" button.

#include <QString>

class QWidget;

namespace zb {

// Shows the scanning dialog modally for targetFolder (absolute path) and
// returns true when a scanned page was saved, so the caller reloads its
// file list.
bool ShowScanDialog(QWidget* parent, const QString& targetFolder);

} // namespace zb
