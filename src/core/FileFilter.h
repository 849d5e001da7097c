#pragma once
// The program writes file-dialog filters as "Description|pattern" pairs
// separated by "|" (patterns within a pair separated by ";"), e.g.
// "CSV-Datei (*.csv)|*.csv|Alle Dateien (*.*)|*.*". Qt's file dialogs want
// "Description (pattern pattern);;Description (pattern)".

#include <QString>

namespace zb {

// Converts a filter of the program's form into Qt's form.
// - Qt reads the patterns from the parentheses at the end of each entry, so a
//   parenthesised pattern list at the end of the description is replaced by
//   the pattern field of the pair.
// - "*.*" becomes "*": on this platform it would otherwise hide every file
//   without an extension.
// - A pair with an empty description shows its patterns alone; a pair with
//   no usable pattern and a trailing description without pattern are dropped.
QString ToQtFileFilter(const QString& filter);

} // namespace zb
