#pragma once
// The CSV booking file as text: one line per booking, eight fields in double
// quotes separated by ";", a double quote inside a field written as two.
// The reader also takes unquoted fields and files whose fields were written
// without doubling their inner quotes.

#include <QByteArray>
#include <QString>
#include <QStringList>


namespace zb {

// The header line, without its line end.
QString CsvKopfzeile();

// One line of fields, each in double quotes with inner quotes doubled, joined
// by ";". Line breaks inside a field become blanks, since the file is read
// line by line.
QString CsvZeile(const QStringList& felder);

// Splits one line into its fields. A field that begins with a double quote
// ends at the next quote followed (after optional blanks) by ";" or the end
// of the line; "" inside it stands for one quote, and a quote followed by
// anything else is kept as it is. An unquoted field runs to the next ";".
// A ";" at the very end of the line adds no empty last field.
QStringList CsvFelder(const QString& zeile);

// Decodes a file: UTF-8 or UTF-16 (either byte order) when it starts with
// the matching byte-order mark, Windows-1252 otherwise. False when the bytes
// are not valid in the encoding the mark names.
bool CsvDekodieren(const QByteArray& bytes, QString& text);

// Splits text at CR LF, LF or CR. A line end after the last line adds no
// empty line.
QStringList CsvZeilen(const QString& text);

// Encodes the lines in Windows-1252, each ended by CR LF, without a
// byte-order mark. False when a character has no Windows-1252 form (the
// offending line number, counted from 1, goes to badLine).
bool CsvKodieren(const QStringList& zeilen, QByteArray& bytes, int* badLine = nullptr);

// The export's file name: ".csv" is appended unless the name already ends in
// ".csv" in any letter case ("Buchungen 2010" -> "Buchungen 2010.csv",
// "a.CSV" stays, "a.txt" -> "a.txt.csv").
QString CsvExportDateiname(const QString& chosen);

} // namespace zb
