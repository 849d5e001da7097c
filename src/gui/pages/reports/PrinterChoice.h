#pragma once
// The printers of the system and the program's printer choice: the saved
// printer index (App().printerIndex) and the one printer object the print
// commands use, so that settings made in the print dialog apply to the
// following print.

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace zb {

// Names of the installed printers, in the system's order.
QStringList PrinterNames();
// Replaces where the names come from (nullptr: the system's list again);
// for machines whose printers are not the system's, e.g. in tests.
void SetPrinterNamesSource(std::function<QStringList()> source);

// True when at least one printer is installed.
bool PrinterInstalled();

// "Drucker: " + the name of the printer at the saved index, or
// "Drucker: [Unbekannt]" when the index is no valid index of the list.
QString PrinterStatusText(const QStringList& printers, int index);
QString PrinterStatusText();

// The printer object of the program, set to the printer at index (when it
// is a valid index of the list).
QPrinter& CurrentPrinter();
void SelectCurrentPrinter(int index);

// Shows the warning that no printer is installed as an information box.
void CheckPrinterMessage();

// The message when the printer cannot be started (QPainter::begin refused):
// nothing was printed.
QString PrintNotStartedText(const QString& printerName);

} // namespace zb
