#pragma once
// The built-in list of German town names offered in the address fields.

#include <QStringList>

namespace zb {

// The names in their stored (alphabetical) order; empty if the resource is
// missing.
QStringList LoadStaedteList();

} // namespace zb
