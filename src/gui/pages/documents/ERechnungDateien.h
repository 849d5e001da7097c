#pragma once
// Electronic invoices on the documents page: the button "E-Rechnung
// öffnen..." of the file toolbar, and opening an invoice file of the list
// (double-click, Enter) in the invoice dialog instead of the desktop's
// viewer. A PDF that carries no invoice, and any other file, still opens
// with its associated program.

#include <QString>

class QToolButton;
class QWidget;

namespace zb {

class TQVTFilesListViewEx;

// Adds the button to the file toolbar bar and lets the dialog open the
// invoice files of list.
QToolButton* ERechnungInDateien(QWidget* bar, TQVTFilesListViewEx* list);

// For the list's open handler: true when the file was taken care of here
// (shown, or its reading failure reported), false to open it on the
// desktop.
bool ERechnungDateiOeffnen(QWidget* parent, const QString& pfad);

// Shows the invoice at pfad (read before) and, when the user takes it
// over, switches the main window to the booking page for it.
void ERechnungZeigenUndUebernehmen(QWidget* parent, const QString& pfad);

} // namespace zb
