#pragma once
// Opens the scanning dialog for a folder of the documents page. True when
// at least one scanned file was saved there (the page then reloads its file
// list).

#include <QString>

class QWidget;

bool ShowScanDialog(QWidget* parent, const QString& folder);
