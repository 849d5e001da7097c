#pragma once
// Checks of the bank identifiers entered with the master data.

#include <QString>


namespace zb {

// The identifier without blanks and in capitals, the form the checks read
// (IBANs are often written in groups of four: "DE89 3704 0044 ...").
QString CompactBankCode(const QString& text);

// An IBAN (ISO 13616): country code of two letters, two check digits, then
// 11 to 30 letters or digits, 15 to 34 characters in all; the whole number,
// with the first four characters moved to the end and every letter read as
// 10 to 35, leaves the remainder 1 when divided by 97. Blanks anywhere and
// small letters are accepted.
bool IsValidIban(const QString& text);

// A BIC (ISO 9362): four letters for the bank, two for the country, two
// letters or digits for the place, optionally three for the branch (8 or 11
// characters). Blanks around it and small letters are accepted.
bool IsValidBic(const QString& text);

} // namespace zb
