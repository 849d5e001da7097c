#pragma once
// Fills a combo box with the built-in German town names.

class QComboBox;

namespace zb {

void LoadStaedte(QComboBox* comboBox);

} // namespace zb
