// One walk through an invoice's XML with QXmlStreamReader. The file is
// untrusted: a document type declaration (where entity expansion and
// external entities live) is refused at once, so no entity is ever
// declared, expanded or loaded; nesting is limited; the reader stops at the
// first malformed element.

#include "core/einvoice/ERechnungXml.h"

#include <QList>
#include <QXmlStreamReader>

namespace zb {

namespace {

// Namespaces of the invoice documents (UBL 2.1 and UN/CEFACT CII D16B, the
// syntaxes EN 16931-3 binds; ZUGFeRD 2.x and Factur-X use the CII one).
// A UBL 2 document is told by the OASIS namespace it is in: it begins with
// "urn:oasis:names:" and ends with the schema name of the document kind.
const char* const kOasisAnfang = "urn:oasis:names:";
const char* const kUblInvoice = ":ubl:schema:xsd:Invoice-2";
const char* const kUblCreditNote = ":ubl:schema:xsd:CreditNote-2";
const char* const kCii = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";

[[noreturn]] void DtdFehler(const QString& anzeigeName)
{
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("die Datei enthält eine Dokumenttyp-Deklaration (DOCTYPE). E-Rechnungen "
                                   "enthalten keine; sie wird aus Sicherheitsgründen nicht gelesen."));
}

[[noreturn]] void XmlFehler(const QXmlStreamReader& r, const QString& anzeigeName)
{
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("die XML-Daten sind fehlerhaft (Zeile %1).").arg(r.lineNumber()), r.errorString());
}

} // namespace

TXmlWurzel LeseXmlWurzel(const QByteArray& xml, const QString& anzeigeName)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            DtdFehler(anzeigeName);
        if (token == QXmlStreamReader::StartElement)
            return {r.name().toString(), r.namespaceUri().toString()};
    }
    if (r.hasError())
        XmlFehler(r, anzeigeName);
    ERechnungFehler(TStoreFault::Invalid, anzeigeName, QStringLiteral("die Datei enthält keine XML-Daten."));
}

static bool IstUblNamensraum(const QString& ns, const char* dokument)
{
    return ns.startsWith(QLatin1String(kOasisAnfang)) && ns.endsWith(QLatin1String(dokument));
}

bool IstERechnungsWurzel(const TXmlWurzel& w)
{
    return (w.Name == QLatin1String("Invoice") && IstUblNamensraum(w.Namensraum, kUblInvoice))
           || (w.Name == QLatin1String("CreditNote") && IstUblNamensraum(w.Namensraum, kUblCreditNote))
           || (w.Name == QLatin1String("CrossIndustryInvoice") && w.Namensraum == QLatin1String(kCii));
}

void LaufeXml(const QByteArray& xml, const QString& anzeigeName, TXmlEreignisse& ereignisse)
{
    QXmlStreamReader r(xml);
    QString pfad;                        // "a/b/c" below the root
    QList<qsizetype> laengen;            // length of pfad before each open element
    QList<QXmlStreamAttributes> attribute;
    QString text;
    int tiefe = 0;                       // 1 = the root
    while (!r.atEnd()) {
        const auto token = r.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            DtdFehler(anzeigeName);
        case QXmlStreamReader::StartElement:
            ++tiefe;
            if (tiefe > kERechnungMaxTiefe)
                ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                                QStringLiteral("die Elemente sind tiefer als %1 Ebenen verschachtelt.")
                                    .arg(kERechnungMaxTiefe));
            text.clear();
            if (tiefe == 1)
                break;
            laengen << pfad.size();
            if (!pfad.isEmpty())
                pfad += QLatin1Char('/');
            pfad += r.name();
            attribute << r.attributes();
            ereignisse.Anfang(pfad, attribute.constLast());
            break;
        case QXmlStreamReader::Characters:
            text += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (tiefe > 1) {
                ereignisse.Ende(pfad, text.trimmed(), attribute.constLast());
                pfad.truncate(laengen.takeLast());
                attribute.removeLast();
            }
            --tiefe;
            text.clear();
            break;
        default:
            break;
        }
    }
    if (r.hasError())
        XmlFehler(r, anzeigeName);
}

} // namespace zb
