#pragma once
// zahlbord-cli ustva, euer and datev: the VAT return's Kennzahlen (with the
// upload file), the Anlage EÜR (with CSV) and the DATEV batch of a book.

#include <QStringList>

namespace zbcli {

// Whether the command word is one of the three.
bool IstSteuerBefehl(const QString& befehl);

// Runs "ustva|euer|datev ..." (args without the program name).
int RunSteuerCli(const QStringList& args);

} // namespace zbcli
