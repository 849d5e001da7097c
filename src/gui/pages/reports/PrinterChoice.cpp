/*
 * Supplies the list of printer names, either from a replaceable source function or from Qt's
 * QPrinterInfo, and builds the status and error texts around it. One static QPrinter serves all
 * printing. SelectCurrentPrinter points that printer at a name taken from the same list, and only
 * when the index fits that list.
 */
#include "gui/pages/reports/PrinterChoice.h"

#include "core/AppState.h"
#include "gui/Messages.h"
#include "core/PrinterMessage.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zb {

namespace {
std::function<QStringList()>& namesSource()
{
    // A function-local static starts out empty and is created on first use. While it is empty,
    // PrinterNames falls back to the system list.
    static std::function<QStringList()> source;
    return source;
}
} // namespace

QStringList PrinterNames()
{
    if (namesSource())
        return namesSource()();
    return QPrinterInfo::availablePrinterNames();
}

void SetPrinterNamesSource(std::function<QStringList()> source)
{
    namesSource() = std::move(source);
}

bool PrinterInstalled()
{
    return !PrinterNames().isEmpty();
}

QString PrinterStatusText(const QStringList& printers, int index)
{
    // Any index outside the list gives "[Unbekannt]". For example, index 2 in a list of two names,
    // or -1.
    const QString name = (index >= 0 && index < printers.size()) ? printers.at(index) : QStringLiteral("[Unbekannt]");
    return QStringLiteral("Drucker: ") + name;
}

QString PrinterStatusText()
{
    return PrinterStatusText(PrinterNames(), App().printerIndex);
}

QPrinter& CurrentPrinter()
{
    // A single static object keeps the settings made on it from one print to the next.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void SelectCurrentPrinter(int index)
{
    const QStringList names = PrinterNames();
    if (index >= 0 && index < names.size())
        CurrentPrinter().setPrinterName(names.at(index));
}

QString PrintNotStartedText(const QString& printerName)
{
    return QStringLiteral("Der Drucker \"") + printerName
        + QStringLiteral("\" konnte nicht gestartet werden; es wurde nichts gedruckt.\r\n\r\n"
                         "Bitte prüfen Sie, ob der Drucker eingeschaltet und in den Systemeinstellungen "
                         "eingerichtet ist.");
}

void CheckPrinterMessage()
{
    zb::ShowInfoBox(zb::NoPrinterMessageText());
}

} // namespace zb
