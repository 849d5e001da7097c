// Reading an e-invoice: the file is told apart by its content (a PDF starts
// with "%PDF-", everything else must be XML), the XML by its root element.

#include "core/einvoice/ERechnungLesen.h"

#include "core/FileErrors.h"
#include "core/einvoice/ERechnungXml.h"

#include <QFileInfo>

#include <cerrno>

namespace zb {

namespace {

QString Mb(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

// The first byte that is no white space; -1 when there is none.
qsizetype ErstesZeichen(const QByteArray& daten)
{
    for (qsizetype i = 0; i < daten.size(); ++i)
        if (!QChar::isSpace(uchar(daten[i])))
            return i;
    return -1;
}

// XML starts with "<", or with a byte order mark (UTF-8, UTF-16).
bool IstXml(const QByteArray& daten, qsizetype erstes)
{
    return daten[erstes] == '<' || daten.startsWith("\xEF\xBB\xBF") || daten.startsWith("\xFE\xFF")
           || daten.startsWith("\xFF\xFE");
}

bool IstPdf(const QByteArray& daten)
{
    // The header may follow some bytes of junk; readers look in the first
    // kilobyte for it.
    const qsizetype pos = daten.indexOf("%PDF-");
    return pos >= 0 && pos < 1024;
}

TERechnung LeseXml(const QByteArray& xml, const QString& anzeigeName)
{
    if (xml.size() > kERechnungMaxXmlBytes)
        ERechnungFehler(TStoreFault::FileError, anzeigeName,
                        QStringLiteral("die XML-Daten sind größer als %1 MB.").arg(Mb(kERechnungMaxXmlBytes)));
    const TXmlWurzel w = LeseXmlWurzel(xml, anzeigeName);
    if (!IstERechnungsWurzel(w)) {
        if (w.Name == QLatin1String("CrossIndustryDocument"))
            throw EStoreError(TStoreFault::Invalid,
                              QStringLiteral("Die Datei \"%1\" ist eine E-Rechnung im älteren Format ZUGFeRD 1.0; "
                                             "gelesen werden XRechnung und ZUGFeRD ab Version 2.0 (Factur-X).")
                                  .arg(anzeigeName),
                              w.Namensraum);
        throw EStoreError(TStoreFault::Invalid,
                          QStringLiteral("Die Datei \"%1\" ist keine E-Rechnung (XRechnung/ZUGFeRD): ihre XML-Daten "
                                         "beginnen mit dem Element \"%2\".")
                              .arg(anzeigeName, w.Name.left(60)),
                          w.Namensraum);
    }
    if (w.Name == QLatin1String("CrossIndustryInvoice"))
        return LeseCiiRechnung(xml, anzeigeName);
    return LeseUblRechnung(xml, anzeigeName, w.Name == QLatin1String("CreditNote"));
}

} // namespace

TERechnung LeseERechnungDaten(const QByteArray& daten, const QString& anzeigeName)
{
    if (daten.size() > kERechnungMaxDateiBytes)
        ERechnungFehler(TStoreFault::FileError, anzeigeName,
                        QStringLiteral("die Datei ist größer als %1 MB.").arg(Mb(kERechnungMaxDateiBytes)));
    const qsizetype erstes = ErstesZeichen(daten);
    if (erstes < 0)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName, QStringLiteral("die Datei ist leer."));
    // XML first: an invoice may well mention "%PDF-" in a note.
    if (IstXml(daten, erstes))
        return LeseXml(daten, anzeigeName);
    if (IstPdf(daten))
        return LeseXml(ERechnungXmlAusPdf(daten, anzeigeName), anzeigeName);
    throw EStoreError(TStoreFault::Invalid,
                      QStringLiteral("Die Datei \"%1\" ist keine E-Rechnung (XRechnung/ZUGFeRD): sie enthält "
                                     "weder XML-Daten noch eine PDF-Datei.")
                          .arg(anzeigeName));
}

TERechnung LeseERechnungDatei(const QString& pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    QByteArray daten;
    const int err = ReadWholeFile(pfad, kERechnungMaxDateiBytes, daten);
    if (err == EFBIG)
        ERechnungFehler(TStoreFault::FileError, name,
                        QStringLiteral("die Datei ist größer als %1 MB.").arg(Mb(kERechnungMaxDateiBytes)));
    if (err != 0)
        throw EStoreError(TStoreFault::FileError,
                          QStringLiteral("Die E-Rechnung \"%1\" kann nicht gelesen werden. %2")
                              .arg(name, FileErrorReason(err)),
                          SystemDetail(err));
    return LeseERechnungDaten(daten, name);
}

} // namespace zb
