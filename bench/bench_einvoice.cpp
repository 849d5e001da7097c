// Time to open an e-invoice as the program does (read and check): an
// XRechnung of many lines (default 200) in UBL and in CII, and a
// ZUGFeRD PDF carrying the CII one, read from a file. Target: at most
// 100 ms each. Prints the median of repeated runs, wall clock and CPU time
// of the process.
//
//   bench_einvoice [lines [runs]]

#include "core/einvoice/ERechnungLesen.h"

#include "BenchZeit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <hpdf.h>
#include <sys/resource.h>

using namespace zb;

namespace {

// Sums the user and system time of child processes that have ended and been waited for. For
// example, 1 s plus 500,000 µs of user time and 250,000 µs of system time give 1750 ms.
double KinderCpuMs()
{
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    return (double(ru.ru_utime.tv_sec) + double(ru.ru_stime.tv_sec)) * 1e3
           + (double(ru.ru_utime.tv_usec) + double(ru.ru_stime.tv_usec)) / 1e3;
}

// The PDF is read in a child process: its CPU time (the mean per run) is
// shown beside the program's own.
void Messen(const char* was, const std::function<void()>& fn, int runs)
{
    // The total from before the runs is subtracted, so only children that ended during these runs
    // count. Children still running at the end are not included.
    const double kinder = KinderCpuMs();
    const TZeit z = median(fn, runs);
    const double kindMs = (KinderCpuMs() - kinder) / runs;
    std::printf("%-40s %8.1f ms wall %8.1f ms CPU %8.1f ms CPU of the child\n", was, z.wallMs, z.cpuMs, kindMs);
}

// Formats non-negative cents as euros with two decimals. Adding 100 and dropping the first digit
// pads the cents, so 1234 gives 12.34, 5 gives 0.05 and 0 gives 0.00.
QByteArray Cents(qint64 c) { return QByteArray::number(c / 100) + '.' + QByteArray::number(100 + c % 100).mid(1); }

// Line i: (1 + i % 9) units at (10 + i % 50).25, 19 % or 7 %.
struct TZeile {
    // Holds the quantity, the unit price in cents, and their product, which is the net line amount
    // in cents.
    qint64 menge, preis, netto;
    // True for the 19 % rate, false for 7 %.
    bool voll;
};
TZeile Zeile(int i)
{
    // For example, i = 5 gives 6 units at 1525 cents, a net of 9150, at 19 %. Every i divisible by
    // 4, starting with i = 0, is taken at 7 %, so one line in four.
    const qint64 menge = 1 + i % 9, preis = (10 + i % 50) * 100 + 25;
    return {menge, preis, menge * preis, i % 4 != 0};
}

struct TSummen {
    // Net sums per rate and the tax on each sum, all in cents.
    qint64 netto19 = 0, netto7 = 0, steuer19 = 0, steuer7 = 0;
    // Netto and Steuer add both rates; the payable amount written into the invoices is their sum.
    qint64 Netto() const { return netto19 + netto7; }
    qint64 Steuer() const { return steuer19 + steuer7; }
};
TSummen Summen(int n)
{
    TSummen s;
    // Zeile is called twice per line, once to pick the sum and once for its amount; both calls
    // give the same values.
    for (int i = 0; i < n; ++i)
        (Zeile(i).voll ? s.netto19 : s.netto7) += Zeile(i).netto;
    // Tax is taken once on each rate's total and rounded half up. A sum of 9150 cents at 19 %
    // gives (173850 + 50) / 100 = 1739, so 17.385 rounds to 17.39.
    s.steuer19 = (s.netto19 * 19 + 50) / 100;
    s.steuer7 = (s.netto7 * 7 + 50) / 100;
    return s;
}

QByteArray Ubl(int n)
{
    // The header totals come from the same Summen as the lines below. The tax subtotals, net
    // totals and payable amount therefore agree with the sum of the line amounts, and main stops
    // with an error unless the check gives no warnings.
    const TSummen s = Summen(n);
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<Invoice xmlns=\"urn:oasis:names:tc:ubl:schema:xsd:Invoice-2\" "
                   "xmlns:cac=\"urn:oasis:names:tc:ubl:schema:xsd:CommonAggregateComponents-2\" "
                   "xmlns:cbc=\"urn:oasis:names:tc:ubl:schema:xsd:CommonBasicComponents-2\">"
                   "<cbc:ID>B-1</cbc:ID><cbc:IssueDate>2026-03-01</cbc:IssueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>"
                   "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode><cbc:BuyerReference>X</cbc:BuyerReference>"
                   "<cac:AccountingSupplierParty><cac:Party><cac:PostalAddress><cbc:StreetName>Weg 1</cbc:StreetName>"
                   "<cbc:CityName>Ulm</cbc:CityName><cbc:PostalZone>89073</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE"
                   "</cbc:IdentificationCode></cac:Country></cac:PostalAddress><cac:PartyTaxScheme><cbc:CompanyID>DE123456789"
                   "</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme><cac:PartyLegalEntity>"
                   "<cbc:RegistrationName>Lieferant GmbH</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party>"
                   "</cac:AccountingSupplierParty><cac:AccountingCustomerParty><cac:Party><cac:PartyLegalEntity>"
                   "<cbc:RegistrationName>Kunde AG</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party>"
                   "</cac:AccountingCustomerParty>"
                   "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">" + Cents(s.Steuer()) + "</cbc:TaxAmount>"
                   "<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">" + Cents(s.netto19) + "</cbc:TaxableAmount>"
                   "<cbc:TaxAmount currencyID=\"EUR\">" + Cents(s.steuer19) + "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID>"
                   "<cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>"
                   "<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">" + Cents(s.netto7) + "</cbc:TaxableAmount>"
                   "<cbc:TaxAmount currencyID=\"EUR\">" + Cents(s.steuer7) + "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID>"
                   "<cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>"
                   "</cac:TaxTotal><cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"EUR\">" + Cents(s.Netto())
        + "</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID=\"EUR\">" + Cents(s.Netto())
        + "</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID=\"EUR\">" + Cents(s.Netto() + s.Steuer())
        + "</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID=\"EUR\">" + Cents(s.Netto() + s.Steuer())
        + "</cbc:PayableAmount></cac:LegalMonetaryTotal>";
    // Each line states quantity, net amount, rate and unit price. The tax amount appears only in
    // the header, as a total per rate.
    for (int i = 0; i < n; ++i) {
        const TZeile z = Zeile(i);
        x += "<cac:InvoiceLine><cbc:ID>" + QByteArray::number(i + 1) + "</cbc:ID><cbc:InvoicedQuantity unitCode=\"H87\">"
             + QByteArray::number(z.menge) + "</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID=\"EUR\">"
             + Cents(z.netto) + "</cbc:LineExtensionAmount><cac:Item><cbc:Description>Artikel mit einer längeren "
             "Beschreibung " + QByteArray::number(i) + "</cbc:Description><cbc:Name>Artikel " + QByteArray::number(i)
             + "</cbc:Name><cac:SellersItemIdentification><cbc:ID>A-" + QByteArray::number(i)
             + "</cbc:ID></cac:SellersItemIdentification><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>"
             + (z.voll ? "19" : "7") + "</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>"
             "</cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount currencyID=\"EUR\">" + Cents(z.preis)
             + "</cbc:PriceAmount></cac:Price></cac:InvoiceLine>";
    }
    return x + "</Invoice>";
}

QByteArray Cii(int n)
{
    // Writes the lines first, then seller, buyer and settlement with the totals of Summen. The
    // amounts are in the same cents as the UBL invoice, so both documents carry the same figures.
    const TSummen s = Summen(n);
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
                   "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\" "
                   "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">"
                   "<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>"
                   "urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter>"
                   "</rsm:ExchangedDocumentContext><rsm:ExchangedDocument><ram:ID>B-2</ram:ID><ram:TypeCode>380</ram:TypeCode>"
                   "<ram:IssueDateTime><udt:DateTimeString format=\"102\">20260301</udt:DateTimeString></ram:IssueDateTime>"
                   "</rsm:ExchangedDocument><rsm:SupplyChainTradeTransaction>";
    for (int i = 0; i < n; ++i) {
        const TZeile z = Zeile(i);
        // Each line gives its net price, billed quantity, rate and line total; no line carries a
        // tax amount of its own.
        x += "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>"
             + QByteArray::number(i + 1) + "</ram:LineID></ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct>"
             "<ram:Name>Artikel " + QByteArray::number(i) + "</ram:Name><ram:Description>Artikel mit einer längeren "
             "Beschreibung</ram:Description></ram:SpecifiedTradeProduct><ram:SpecifiedLineTradeAgreement>"
             "<ram:NetPriceProductTradePrice><ram:ChargeAmount>" + Cents(z.preis) + "</ram:ChargeAmount>"
             "</ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement><ram:SpecifiedLineTradeDelivery>"
             "<ram:BilledQuantity unitCode=\"H87\">" + QByteArray::number(z.menge) + "</ram:BilledQuantity>"
             "</ram:SpecifiedLineTradeDelivery><ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax>"
             "<ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>"
             + (z.voll ? "19" : "7") + "</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
             "<ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>" + Cents(z.netto)
             + "</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>"
             "</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>";
    }
    // Writes two tax blocks, one per rate, each with its basis and calculated tax. The grand total
    // and the payable amount are net plus tax.
    x += "<ram:ApplicableHeaderTradeAgreement><ram:SellerTradeParty><ram:Name>Lieferant GmbH</ram:Name>"
         "</ram:SellerTradeParty><ram:BuyerTradeParty><ram:Name>Kunde AG</ram:Name></ram:BuyerTradeParty>"
         "</ram:ApplicableHeaderTradeAgreement><ram:ApplicableHeaderTradeDelivery/><ram:ApplicableHeaderTradeSettlement>"
         "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>"
         "<ram:ApplicableTradeTax><ram:CalculatedAmount>" + Cents(s.steuer19) + "</ram:CalculatedAmount><ram:TypeCode>VAT"
         "</ram:TypeCode><ram:BasisAmount>" + Cents(s.netto19) + "</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode>"
         "<ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
         "<ram:ApplicableTradeTax><ram:CalculatedAmount>" + Cents(s.steuer7) + "</ram:CalculatedAmount><ram:TypeCode>VAT"
         "</ram:TypeCode><ram:BasisAmount>" + Cents(s.netto7) + "</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode>"
         "<ram:RateApplicablePercent>7</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
         "<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:LineTotalAmount>" + Cents(s.Netto())
         + "</ram:LineTotalAmount><ram:TaxBasisTotalAmount>" + Cents(s.Netto()) + "</ram:TaxBasisTotalAmount>"
         "<ram:TaxTotalAmount currencyID=\"EUR\">" + Cents(s.Steuer()) + "</ram:TaxTotalAmount><ram:GrandTotalAmount>"
         + Cents(s.Netto() + s.Steuer()) + "</ram:GrandTotalAmount><ram:DuePayableAmount>" + Cents(s.Netto() + s.Steuer())
         + "</ram:DuePayableAmount></ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
           "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>";
    return x;
}

// Empty error handler for libharu, so errors are not reported as they occur. Pdf judges success
// only by the return values of the attach and save calls.
void HpdfFehler(HPDF_STATUS, HPDF_STATUS, void*) {}

// A ZUGFeRD-like PDF: some pages of text and factur-x.xml attached.
bool Pdf(const QString& ordner, const QByteArray& xml, const QString& ziel)
{
    // The XML is written under the name factur-x.xml and attached by that relative name. The
    // working directory is therefore switched to the folder for the duration and restored
    // afterwards.
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(ordner);
    QFile f(QStringLiteral("factur-x.xml"));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        return false;
    f.close();
    HPDF_Doc pdf = HPDF_New(HpdfFehler, nullptr);
    // All streams are compressed, so the file size reflects compressed pages.
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", nullptr);
    // Five pages of 60 text lines at 9 pt, spaced 12 points apart from y = 800 down to 92, give
    // the PDF a body of text besides the attachment.
    for (int s = 0; s < 5; ++s) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetFontAndSize(page, font, 9);
        HPDF_Page_BeginText(page);
        for (int z = 0; z < 60; ++z) {
            const QByteArray zeile = "Position " + QByteArray::number(s * 60 + z) + "  Artikel mit Beschreibung";
            HPDF_Page_TextOut(page, 50, HPDF_REAL(800 - z * 12), zeile.constData());
        }
        HPDF_Page_EndText(page);
    }
    // Both attaching and saving must succeed; the document is freed in either case.
    const bool ok = HPDF_AttachFile(pdf, "factur-x.xml") != nullptr
                    && HPDF_SaveToFile(pdf, ziel.toLocal8Bit().constData()) == HPDF_OK;
    HPDF_Free(pdf);
    QDir::setCurrent(vorher);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The defaults are 200 invoice lines and 21 runs. Values below 1 and unreadable text count as
    // 1.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    QTemporaryDir dir;
    const QByteArray ubl = Ubl(n);
    const QByteArray cii = Cii(n);
    // Only the UBL invoice is read from a file of its own. The CII data are read from memory and
    // are also embedded in the PDF.
    const QString ublPfad = dir.path() + QStringLiteral("/rechnung.xml");
    const QString pdfPfad = dir.path() + QStringLiteral("/rechnung.pdf");
    QFile f(ublPfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(ubl) != ubl.size())
        return std::printf("cannot write %s\n", qPrintable(ublPfad)), 1;
    f.close();
    if (!Pdf(dir.path(), cii, pdfPfad))
        return std::printf("cannot make the PDF\n"), 1;
    // Sizes are printed in kilobytes of 1000 bytes.
    std::printf("%d lines; UBL %.0f KB, CII %.0f KB, PDF %.0f KB; median of %d runs\n", n, ubl.size() / 1e3,
                cii.size() / 1e3, QFile(pdfPfad).size() / 1e3, runs);

    int positionen = 0, warnungen = 0;
    // Reads one invoice, runs the check, and keeps the number of lines and of warnings. The counts
    // that remain are those of the last run.
    auto oeffne = [&](const std::function<TERechnung()>& lese) {
        const TERechnung r = lese();
        positionen = int(r.Positionen.size());
        warnungen = int(PruefeERechnung(r).size());
    };
    // Passes only when every generated line was read and the check found nothing. Otherwise it
    // prints the counts and main returns 1.
    auto pruefe = [&](const char* was) {
        if (positionen != n || warnungen != 0) {
            std::printf("%s: %d lines and %d warnings instead of %d lines and none\n", was, positionen, warnungen, n);
            return false;
        }
        return true;
    };
    // Each format is timed and then checked before the next one, so a failing format stops the
    // benchmark before later ones are measured.
    Messen("UBL file: read and check", [&] { oeffne([&] { return LeseERechnungDatei(ublPfad); }); }, runs);
    if (!pruefe("UBL"))
        return 1;
    Messen("CII in memory: read and check", [&] { oeffne([&] { return LeseERechnungDaten(cii, "c.xml"); }); }, runs);
    if (!pruefe("CII"))
        return 1;
    Messen("ZUGFeRD PDF file: read and check", [&] { oeffne([&] { return LeseERechnungDatei(pdfPfad); }); }, runs);
    if (!pruefe("PDF"))
        return 1;
    return 0;
}
