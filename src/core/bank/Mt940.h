#pragma once
// Reads an MT940 account statement as German banks deliver it: fields :20:,
// :25:, :28C:, :60F:/:62F:, one :61: per entry followed by its :86: with the
// German subfields (?00 label, ?20-?29 and ?60-?63 purpose, ?31 IBAN of the
// other party, ?32/?33 its name). MT940 holds booked entries only.

#include "core/bank/Kontoumsatz.h"

#include <QByteArray>
#include <QString>

namespace zb {

// Throws EStoreError with a German reason naming the file and the line.
TKontoauszug LeseMt940(const QByteArray& bytes, const QString& anzeigeName);

// The purpose of a SEPA payment: the text after "SVWZ+" up to the next
// keyword (EREF+, MREF+ …); a text without keywords stays as it is.
// endToEnd receives the EREF+ value when there is one.
QString SepaVerwendungszweck(const QString& zweck, QString* endToEnd = nullptr);

} // namespace zb
