// The invoice XML inside a ZUGFeRD/Factur-X PDF, read through poppler's
// C++ interface. The PDF is untrusted: its attachments are looked at in
// memory only, their names are never used as paths (they only pick the
// attachment and appear, cut short, in messages), and the number and size
// of attachments are limited.
//
// Which attachment: Factur-X 1.0 and ZUGFeRD 2.1 name it "factur-x.xml",
// ZUGFeRD 2.0 "zugferd-invoice.xml", an XRechnung carried in a PDF
// "xrechnung.xml" (case ignored). Without such a name, the one XML
// attachment whose root is an invoice is taken.

#include "core/einvoice/ERechnungXml.h"

#include <poppler-document.h>
#include <poppler-embedded-file.h>
#include <poppler-global.h>

#include <QStringList>
#include <memory>

namespace zb {

namespace {

// More attachments than any invoice PDF carries (one XML, a few documents).
constexpr int kHoechstensAnhaenge = 100;

const char* const kBekannteNamen[] = {"factur-x.xml", "zugferd-invoice.xml", "xrechnung.xml"};

// poppler reports damaged PDFs on stderr; the program reports them itself.
void Still(const std::string&, void*) {}

// An attachment name as it may appear in a message: printable, short.
QString NameFuerMeldung(const std::string& roh)
{
    QString name = QString::fromUtf8(roh.data(), qsizetype(roh.size()));
    for (QChar& c : name)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return name.size() > 60 ? name.left(60) + QStringLiteral("…") : name;
}

[[noreturn]] void ZuGross(const QString& anzeigeName, const QString& anhang)
{
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("der Anhang \"%1\" ist größer als %2 MB.")
                        .arg(anhang)
                        .arg(kERechnungMaxXmlBytes / (1024 * 1024)));
}

// The bytes of an attachment, at most kERechnungMaxXmlBytes.
QByteArray Daten(const poppler::embedded_file& f, const QString& anzeigeName)
{
    const QString name = NameFuerMeldung(f.name());
    // The size the PDF states is only a claim; it saves unpacking an
    // attachment that says it is too large. The unpacked bytes are checked
    // again below.
    if (f.size() > kERechnungMaxXmlBytes)
        ZuGross(anzeigeName, name);
    const poppler::byte_array bytes = f.data();
    if (qint64(bytes.size()) > kERechnungMaxXmlBytes)
        ZuGross(anzeigeName, name);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// True when the bytes are XML whose root is an invoice document; a
// document type declaration or broken XML counts as no invoice here.
bool IstRechnungsXml(const QByteArray& xml)
{
    try {
        return IstERechnungsWurzel(LeseXmlWurzel(xml, QString()));
    } catch (const EStoreError&) {
        return false;
    }
}

} // namespace

QByteArray ERechnungXmlAusPdf(const QByteArray& pdf, const QString& anzeigeName)
{
    poppler::set_debug_error_function(Still, nullptr);
    if (pdf.size() > kERechnungMaxDateiBytes)
        ERechnungFehler(TStoreFault::FileError, anzeigeName,
                        QStringLiteral("die Datei ist größer als %1 MB.").arg(kERechnungMaxDateiBytes / (1024 * 1024)));
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!doc)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName, QStringLiteral("die PDF-Datei ist beschädigt."));
    if (doc->is_locked())
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei ist mit einem Kennwort geschützt."));
    const std::vector<poppler::embedded_file*> anhaenge = doc->embedded_files();
    // The document owns the attachments it hands out.
    if (anhaenge.size() > size_t(kHoechstensAnhaenge))
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei hat mehr als %1 Anhänge.").arg(kHoechstensAnhaenge));

    // First choice: an attachment with one of the names the formats give it.
    for (const char* bekannt : kBekannteNamen)
        for (const poppler::embedded_file* f : anhaenge)
            if (f && f->is_valid() && QString::fromUtf8(f->name()).compare(QLatin1String(bekannt), Qt::CaseInsensitive) == 0)
                return Daten(*f, anzeigeName);

    // Otherwise the one XML attachment that holds an invoice.
    QByteArray gefunden;
    int anzahl = 0;
    for (const poppler::embedded_file* f : anhaenge) {
        // Other attachments may be anything (a drawing, a delivery note): a
        // large one is passed over, not refused.
        if (!f || !f->is_valid() || f->size() > kERechnungMaxXmlBytes)
            continue;
        const poppler::byte_array bytes = f->data();
        if (qint64(bytes.size()) > kERechnungMaxXmlBytes)
            continue;
        QByteArray daten(bytes.data(), qsizetype(bytes.size()));
        if (IstRechnungsXml(daten)) {
            ++anzahl;
            gefunden = std::move(daten);
        }
    }
    if (anzahl > 1)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei enthält %1 Rechnungsdaten als Anhang; welche gilt, "
                                       "ist nicht zu erkennen.")
                            .arg(anzahl));
    if (anzahl == 0)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei enthält keine Rechnungsdaten (kein ZUGFeRD-/Factur-X-"
                                       "Anhang). Sie ist eine gewöhnliche PDF-Rechnung, keine E-Rechnung."));
    return gefunden;
}

} // namespace zb
