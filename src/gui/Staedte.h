#pragma once
// Fills a combo box with the built-in German town names.

class QComboBox;

void LoadStaedte(QComboBox* comboBox);
