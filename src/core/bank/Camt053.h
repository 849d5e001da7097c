#pragma once
// Reads an ISO 20022 account statement (camt.053, versions .02 to .08) as
// banks deliver it for download. Only entries with the status "booked" are
// taken; pending and information entries are counted and left out.
//
// The XML is untrusted: a document type declaration (where entity tricks
// live) is refused outright, no external entity is ever loaded, and the
// reader stops at the first malformed element.

#include "core/bank/Kontoumsatz.h"

#include <QByteArray>
#include <QString>

namespace zb {

// Throws EStoreError with a German reason naming the file (anzeigeName)
// when the data is no readable camt.053 statement.
TKontoauszug LeseCamt053(const QByteArray& xml, const QString& anzeigeName);

} // namespace zb
