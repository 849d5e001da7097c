#pragma once
// Reading an electronic invoice from a file or from bytes: XRechnung in the
// UBL syntax (Invoice, CreditNote) and in the UN/CEFACT CII syntax, and the
// XML a ZUGFeRD/Factur-X PDF carries as an attachment. The file is untrusted:
// size limits, no DTD and no entities, names inside it never used as paths.
//
// Errors follow the core's rule: a file that cannot be read throws
// EStoreError with a German text that names the file and the reason;
// nothing is changed anywhere.

#include "core/einvoice/ERechnung.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zb {

// Largest invoice file (XML or PDF) the program opens.
inline constexpr qint64 kERechnungMaxDateiBytes = 32LL * 1024 * 1024;
// Largest XML invoice (also an XML attachment unpacked from a PDF).
inline constexpr qint64 kERechnungMaxXmlBytes = 16LL * 1024 * 1024;

// Reads the file at pfad (XML or PDF, told apart by content, not by name).
TERechnung LeseERechnungDatei(const QString& pfad);
// Reads bytes already in memory; anzeigeName is the name messages use.
TERechnung LeseERechnungDaten(const QByteArray& daten, const QString& anzeigeName);

// The arithmetic checks: lines to the net total of the lines, surcharges and
// allowances to the net total, tax per rate, net plus tax to gross, gross
// minus prepaid plus rounding to the amount due. Empty when all agree.
QList<TERechnungWarnung> PruefeERechnung(const TERechnung& r);

} // namespace zb
