/*
 * Collects the helpers for opening e-invoices. They provide the file filter and the open-file
 * choice, read an invoice and report any read error in a box, check whether an XML file's root
 * element is an invoice element, and run the viewer dialog.
 */
#include "gui/dialogs/einvoice/ERechnungOeffnen.h"

#include "core/einvoice/ERechnungLesen.h"
#include "core/store/StoreError.h"
#include "gui/Messages.h"
#include "gui/dialogs/einvoice/DLG_ERechnung.h"

#include <QFile>
#include <QXmlStreamReader>

namespace zb {

QString ERechnungDateifilter()
{
    // Each "label|pattern" pair in the filter is joined to the next by "|".
    return QStringLiteral("E-Rechnung (*.xml;*.pdf)|*.xml;*.pdf|XML-Datei (*.xml)|*.xml|PDF-Datei (*.pdf)|*.pdf|"
                          "Alle Dateien (*.*)|*.*");
}

QString ERechnungDateiWaehlen(const QString& startFolder)
{
    return ChooseOpenFile(QStringLiteral("E-Rechnung öffnen"), startFolder, ERechnungDateifilter());
}

bool ERechnungLesenMitMeldung(const QString& pfad, TERechnung& r)
{
    try {
        // When reading throws, the assignment is never reached and r keeps its old value.
        r = LeseERechnungDatei(pfad);
        return true;
    } catch (const EStoreError& e) {
        ShowErrorBox(e.FullText());
        return false;
    }
}

bool IstRechnungsXml(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The root element comes after at most a declaration, comments and a
    // document type; nothing of it is resolved.
    QXmlStreamReader xml(f.read(64 * 1024));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // Only the local name is compared; the namespace is not checked.
            const QStringView name = xml.name();
            return name == QLatin1String("Invoice") || name == QLatin1String("CreditNote")
                   || name == QLatin1String("CrossIndustryInvoice");
        }
    }
    return false;
}

bool ERechnungDialog(QWidget* parent, const QString& pfad, const TERechnung& r)
{
    TDLG_ERechnung dialog(parent, pfad, r);
    // Closing the dialog or pressing Escape yields false; only the take-over button yields true.
    return dialog.exec() == TDLG_ERechnung::kUebernehmen;
}

} // namespace zb
