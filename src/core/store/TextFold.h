#pragma once
// Case folding of stored Windows-1252 text for searches: one table of 256
// bytes, used both for the search text and, as the SQL function
// zb_fold(text), for the column searched, so that "über" finds "Überweisung"
// and "ÜBER" alike.

#include <QString>
#include <array>

struct sqlite3;

namespace zb {

// Byte -> byte: every letter of the code page whose lower-case form is in
// the code page as well maps to that form ('A' -> 'a', 'Ü' -> 'ü',
// 'Ÿ' -> 'ÿ'); every other byte maps to itself.
const std::array<unsigned char, 256>& Cp1252FoldTable();

// The text folded by the table; characters outside the code page stay.
QString FoldCp1252Text(const QString& text);

// Makes zb_fold(text, letters) known on the connection: text with each
// byte whose folded form is one of the bytes of letters replaced by that
// form, all other bytes as they are (same length); NULL stays NULL. Folding
// only the letters a search text holds gives exactly what one replace() per
// letter gives, in one pass. Returns the engine's result code.
int RegisterTextFold(sqlite3* db);

} // namespace zb
