#pragma once
// The entry point of the menu "Stammdaten": one call per entry (F5 to F8).

#include "core/masterdata/Firmen.h"

#include <QString>

class QWidget;

namespace zb {

// Opens the master data dialog of the kind for the book, modally: the own
// company's dialog for ftUnternehmen, else the dialog of that outside party.
// Without an open book (blank buchId) only the information "Bitte öffnen Sie
// zuerst ein Zahlbord!" is shown. Returns the dialog's result (QDialog::
// Accepted after saving), QDialog::Rejected when nothing was opened.
int ShowStammdaten(QWidget* parent, zb::TFirmaTyp typ, const QString& buchId);

} // namespace zb
