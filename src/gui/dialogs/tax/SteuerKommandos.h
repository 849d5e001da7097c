#pragma once
// The entries of the menu "Steuern": the assignment dialog of the open
// book, and the VAT due dates added to its appointments.

#include <QString>

class QWidget;

namespace zb {

// Opens "Kategorien zuordnen" for the book, modally, with the lines of
// this year's Anlage EÜR. Without an open book only the information
// "Bitte öffnen Sie zuerst ein Zahlbord!" is shown. Returns the dialog's
// result (QDialog::Rejected when nothing was opened).
int ShowKategorienZuordnen(QWidget* parent, const QString& buchId);

// Adds this year's VAT due dates of the book (by its stored settings) to
// its appointments, each once, and says how many were added or why none.
void UStVATermineEintragenKommando(const QString& buchId);

// The messages of UStVATermineEintragenKommando.
QString UStVATermineText(int anzahl, int jahr);
QString UStVATermineKeinZeitraumText();

} // namespace zb
