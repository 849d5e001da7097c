#pragma once
// Case folding of stored Windows-1252 text for searches: one table of 256
// bytes, used both for the search text and, inside the SQL function
// zb_like(pattern, text), for the column searched, so that "über" finds
// "Überweisung" and "ÜBER" alike.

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

// Makes zb_like(pattern, text) known on the connection: LIKE with its two
// wildcards ('%' any run, '_' one character) on the stored Windows-1252
// bytes, one byte one character, both sides folded by the table above; NULL
// when either side is NULL. Returns the engine's result code.
int RegisterTextFold(sqlite3* db);

} // namespace zb
