#pragma once
// Opening an electronic invoice from the pages: the file choice, reading
// the file (a file that cannot be read is named with the reason in one
// message) and the dialog that shows it.

#include "core/einvoice/ERechnung.h"

#include <QString>

class QWidget;

namespace zb {

// The file filter of the open dialog.
QString ERechnungDateifilter();

// Asks for an invoice file, starting in startFolder; empty when cancelled.
QString ERechnungDateiWaehlen(const QString& startFolder);

// Reads the invoice at pfad; false after showing the German message that
// names the file and the reason.
bool ERechnungLesenMitMeldung(const QString& pfad, TERechnung& r);

// Whether the XML file at pfad is meant as an invoice (its root element is
// a UBL Invoice or CreditNote or a CII CrossIndustryInvoice), read from its
// first bytes only.
bool IstRechnungsXml(const QString& pfad);

// Shows the dialog; true when the user chose "Als Buchung übernehmen".
bool ERechnungDialog(QWidget* parent, const QString& pfad, const TERechnung& r);

} // namespace zb
