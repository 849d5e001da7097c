/*
 * Builds the German warning shown when no printer is installed, as one text whose first sentence
 * stands apart from the advice that follows.
 */
#include "core/PrinterMessage.h"


namespace zb {

QString NoPrinterMessageText()
{
    // The blank line separates the problem from its remedy; the remedy's sentences follow on one
    // line.
    return QStringLiteral("Es wurde kein Drucker gefunden! Ohne Drucker können Probleme während der "
                          "Programmausführung auftreten.")
        + QStringLiteral("\n\n")
        + QStringLiteral("Bitte öffnen Sie in den Systemeinstellungen Ihres Desktops die Druckereinstellungen "
                         "und legen Sie ein Gerät als Standarddrucker fest.")
        + QStringLiteral(" Falls Sie keinen Drucker besitzen, installieren Sie einen PDF-Drucker "
                         "(Paket printer-driver-cups-pdf), um das Problem zu beheben.");
}

} // namespace zb
