// Reading e-invoices: XRechnung in UBL (invoice, credit note) and CII, the
// XML inside a ZUGFeRD/Factur-X PDF, the arithmetic checks, and files that
// must be refused. Every invoice and PDF here is written by the test itself
// (the PDFs with libharu).

#include "TestMain.h"
#include "TestFiles.h"
#include "core/einvoice/ERechnungLesen.h"
#include "core/einvoice/ERechnungXml.h"
#include "core/store/StoreError.h"

#include <QTemporaryDir>
#include <hpdf.h>
#include <zlib.h>

using namespace zb;

namespace {

// An XRechnung UBL invoice with two rates: 19 % (10 h consulting at 95.00,
// an allowance of 10.00 and a charge of 5.00) and 7 % (2 books at 24.50),
// 100.00 prepaid and 0.02 rounding.
//   lines 999.00, net 994.00, tax 179.55 + 3.43 = 182.98, gross 1176.98,
//   due 1176.98 - 100.00 + 0.02 = 1077.00
QByteArray UblRechnung()
{
    // Every amount here is consistent, so PruefeERechnung finds nothing. The second line is 2 ×
    // 2.45 per base quantity 0.1 = 49.00, and the 19 % basis is 950.00 − 10.00 + 5.00 = 945.00.
    // The 19 % subtotal writes its rate as "19.00" while the lines write "19". The pruefung and
    // abgelehnt rows rewrite exact substrings of this text, so editing it can make their
    // replacements miss.
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ubl:Invoice xmlns:ubl="urn:oasis:names:tc:ubl:schema:xsd:Invoice-2"
  xmlns:cac="urn:oasis:names:tc:ubl:schema:xsd:CommonAggregateComponents-2"
  xmlns:cbc="urn:oasis:names:tc:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</cbc:CustomizationID>
  <cbc:ID>RE-2026-0815</cbc:ID>
  <cbc:IssueDate>2026-03-02</cbc:IssueDate>
  <cbc:DueDate>2026-04-01</cbc:DueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:Note>Vielen Dank für Ihren Auftrag.</cbc:Note>
  <cbc:Note>Lieferung frei Haus.</cbc:Note>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cbc:BuyerReference>04011000-12345-67</cbc:BuyerReference>
  <cac:InvoicePeriod><cbc:StartDate>2026-02-01</cbc:StartDate><cbc:EndDate>2026-02-28</cbc:EndDate></cac:InvoicePeriod>
  <cac:AccountingSupplierParty><cac:Party>
    <cac:PartyName><cbc:Name>Müller IT</cbc:Name></cac:PartyName>
    <cac:PostalAddress><cbc:StreetName>Hauptstraße 1</cbc:StreetName><cbc:AdditionalStreetName>Hinterhaus</cbc:AdditionalStreetName>
      <cbc:CityName>Köln</cbc:CityName><cbc:PostalZone>50667</cbc:PostalZone>
      <cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
    <cac:PartyTaxScheme><cbc:CompanyID>DE123456789</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
    <cac:PartyTaxScheme><cbc:CompanyID>214/5678/1234</cbc:CompanyID><cac:TaxScheme><cbc:ID>FC</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
    <cac:PartyLegalEntity><cbc:RegistrationName>Müller IT-Beratung GmbH</cbc:RegistrationName></cac:PartyLegalEntity>
    <cac:Contact><cbc:Name>Eva Müller</cbc:Name><cbc:Telephone>0221 123456</cbc:Telephone><cbc:ElectronicMail>eva@mueller-it.example</cbc:ElectronicMail></cac:Contact>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty><cac:Party>
    <cac:PostalAddress><cbc:StreetName>Am Markt 5</cbc:StreetName><cbc:CityName>Bonn</cbc:CityName><cbc:PostalZone>53111</cbc:PostalZone>
      <cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
    <cac:PartyTaxScheme><cbc:CompanyID>DE987654321</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
    <cac:PartyLegalEntity><cbc:RegistrationName>Stadtwerke Bonn</cbc:RegistrationName></cac:PartyLegalEntity>
  </cac:Party></cac:AccountingCustomerParty>
  <cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode><cbc:PaymentID>RE-2026-0815 Kd 4711</cbc:PaymentID>
    <cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051</cbc:ID><cbc:Name>Müller IT-Beratung GmbH</cbc:Name>
      <cac:FinancialInstitutionBranch><cbc:ID>BYLADEM1001</cbc:ID></cac:FinancialInstitutionBranch></cac:PayeeFinancialAccount>
  </cac:PaymentMeans>
  <cac:PaymentTerms><cbc:Note>Zahlbar innerhalb von 30 Tagen ohne Abzug.</cbc:Note></cac:PaymentTerms>
  <cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:AllowanceChargeReason>Treuerabatt</cbc:AllowanceChargeReason>
    <cbc:Amount currencyID="EUR">10.00</cbc:Amount>
    <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:AllowanceCharge>
  <cac:AllowanceCharge><cbc:ChargeIndicator>true</cbc:ChargeIndicator><cbc:AllowanceChargeReasonCode>FC</cbc:AllowanceChargeReasonCode>
    <cbc:Amount currencyID="EUR">5.00</cbc:Amount>
    <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:AllowanceCharge>
  <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">182.98</cbc:TaxAmount>
    <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">945.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">179.55</cbc:TaxAmount>
      <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19.00</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
    <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">49.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">3.43</cbc:TaxAmount>
      <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
  </cac:TaxTotal>
  <cac:LegalMonetaryTotal>
    <cbc:LineExtensionAmount currencyID="EUR">999.00</cbc:LineExtensionAmount>
    <cbc:TaxExclusiveAmount currencyID="EUR">994.00</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="EUR">1176.98</cbc:TaxInclusiveAmount>
    <cbc:AllowanceTotalAmount currencyID="EUR">10.00</cbc:AllowanceTotalAmount>
    <cbc:ChargeTotalAmount currencyID="EUR">5.00</cbc:ChargeTotalAmount>
    <cbc:PrepaidAmount currencyID="EUR">100.00</cbc:PrepaidAmount>
    <cbc:PayableRoundingAmount currencyID="EUR">0.02</cbc:PayableRoundingAmount>
    <cbc:PayableAmount currencyID="EUR">1077.00</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
  <cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode="HUR">10</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">950.00</cbc:LineExtensionAmount>
    <cac:Item><cbc:Description>Einrichtung Server</cbc:Description><cbc:Name>Beratung</cbc:Name>
      <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">95.00</cbc:PriceAmount></cac:Price></cac:InvoiceLine>
  <cac:InvoiceLine><cbc:ID>2</cbc:ID><cbc:InvoicedQuantity unitCode="H87">2</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">49.00</cbc:LineExtensionAmount>
    <cac:Item><cbc:Name>Fachbuch</cbc:Name>
      <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">2.45</cbc:PriceAmount><cbc:BaseQuantity unitCode="H87">0.1</cbc:BaseQuantity></cac:Price></cac:InvoiceLine>
</ubl:Invoice>
)");
}

// A UBL credit note: 3 returned items at 12.345 (price with three
// decimals), 37.04 net, 19 %: 7.04 tax, 44.08 gross.
QByteArray UblGutschrift()
{
    // The root uses a default namespace with no prefix, while UblRechnung uses a prefix. 3 ×
    // 12.345 = 37.035, stated as 37.04, and 37.04 × 19 % = 7.0376, stated as 7.04. The seller has
    // only a tax number under scheme FC and no VAT id, and the due date stands only in
    // PaymentMeans.
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<CreditNote xmlns="urn:oasis:names:tc:ubl:schema:xsd:CreditNote-2"
  xmlns:cac="urn:oasis:names:tc:ubl:schema:xsd:CommonAggregateComponents-2"
  xmlns:cbc="urn:oasis:names:tc:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:ID>GS-17</cbc:ID>
  <cbc:IssueDate>2026-05-10</cbc:IssueDate>
  <cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cbc:BuyerReference>K-99</cbc:BuyerReference>
  <cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>Papier Schulz</cbc:Name></cac:PartyName>
    <cac:PartyTaxScheme><cbc:CompanyID>123/456/78901</cbc:CompanyID><cac:TaxScheme><cbc:ID>FC</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty><cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>Kanzlei Berg</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party></cac:AccountingCustomerParty>
  <cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode><cbc:PaymentDueDate>2026-05-24</cbc:PaymentDueDate></cac:PaymentMeans>
  <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">7.04</cbc:TaxAmount>
    <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">37.04</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">7.04</cbc:TaxAmount>
      <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
  </cac:TaxTotal>
  <cac:LegalMonetaryTotal>
    <cbc:LineExtensionAmount currencyID="EUR">37.04</cbc:LineExtensionAmount>
    <cbc:TaxExclusiveAmount currencyID="EUR">37.04</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="EUR">44.08</cbc:TaxInclusiveAmount>
    <cbc:PayableAmount currencyID="EUR">44.08</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
  <cac:CreditNoteLine><cbc:ID>A</cbc:ID><cbc:CreditedQuantity unitCode="XPK">3</cbc:CreditedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">37.04</cbc:LineExtensionAmount>
    <cac:Item><cbc:Name>Kopierpapier A4</cbc:Name>
      <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">12.345</cbc:PriceAmount></cac:Price></cac:CreditNoteLine>
</CreditNote>
)");
}

// A CII invoice (ZUGFeRD 2 profile EN 16931): one line of 1.5 h at 80.00
// per hour, a 0 % line exempt (category E), the tax also stated in USD.
//   lines 120.00 + 30.00 = 150.00, tax 22.80, gross 172.80
QByteArray CiiRechnung(const QByteArray& profil = "urn:cen.eu:en16931:2017")
{
    // The tax total is stated twice, first in USD and then in EUR, the invoice currency. The first
    // line prices 80.0000 per 1 unit of quantity, so 1.5 × 80.0000 = 120.00; the second line has
    // no base quantity. All dates carry the format attribute 102. PROFIL is a placeholder that the
    // step below fills in.
    QByteArray x = QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
  xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
  xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">
  <rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>PROFIL</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
  <rsm:ExchangedDocument><ram:ID>2026/77</ram:ID><ram:TypeCode>380</ram:TypeCode>
    <ram:IssueDateTime><udt:DateTimeString format="102">20260115</udt:DateTimeString></ram:IssueDateTime>
    <ram:IncludedNote><ram:Content>Leistung wie vereinbart.</ram:Content></ram:IncludedNote></rsm:ExchangedDocument>
  <rsm:SupplyChainTradeTransaction>
    <ram:IncludedSupplyChainTradeLineItem>
      <ram:AssociatedDocumentLineDocument><ram:LineID>10</ram:LineID></ram:AssociatedDocumentLineDocument>
      <ram:SpecifiedTradeProduct><ram:Name>Wartung</ram:Name></ram:SpecifiedTradeProduct>
      <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>80.0000</ram:ChargeAmount><ram:BasisQuantity unitCode="HUR">1</ram:BasisQuantity></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
      <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="HUR">1.5</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
      <ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
        <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>120.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation></ram:SpecifiedLineTradeSettlement>
    </ram:IncludedSupplyChainTradeLineItem>
    <ram:IncludedSupplyChainTradeLineItem>
      <ram:AssociatedDocumentLineDocument><ram:LineID>20</ram:LineID></ram:AssociatedDocumentLineDocument>
      <ram:SpecifiedTradeProduct><ram:Name>Schulung</ram:Name><ram:Description>Kurs Buchhaltung</ram:Description></ram:SpecifiedTradeProduct>
      <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>30</ram:ChargeAmount></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
      <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="C62">1</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
      <ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>E</ram:CategoryCode><ram:RateApplicablePercent>0</ram:RateApplicablePercent></ram:ApplicableTradeTax>
        <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>30.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation></ram:SpecifiedLineTradeSettlement>
    </ram:IncludedSupplyChainTradeLineItem>
    <ram:ApplicableHeaderTradeAgreement>
      <ram:BuyerReference>LW-991</ram:BuyerReference>
      <ram:SellerTradeParty><ram:Name>Technik Weber e.K.</ram:Name>
        <ram:DefinedTradeContact><ram:PersonName>Jan Weber</ram:PersonName><ram:EmailURIUniversalCommunication><ram:URIID>jan@weber.example</ram:URIID></ram:EmailURIUniversalCommunication></ram:DefinedTradeContact>
        <ram:PostalTradeAddress><ram:PostcodeCode>80331</ram:PostcodeCode><ram:LineOne>Marienplatz 2</ram:LineOne><ram:CityName>München</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
        <ram:SpecifiedTaxRegistration><ram:ID schemeID="FC">143/123/45678</ram:ID></ram:SpecifiedTaxRegistration>
        <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE111222333</ram:ID></ram:SpecifiedTaxRegistration>
      </ram:SellerTradeParty>
      <ram:BuyerTradeParty><ram:Name>Bäckerei Korn</ram:Name>
        <ram:PostalTradeAddress><ram:PostcodeCode>01067</ram:PostcodeCode><ram:CityName>Dresden</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
      </ram:BuyerTradeParty>
    </ram:ApplicableHeaderTradeAgreement>
    <ram:ApplicableHeaderTradeDelivery><ram:ActualDeliverySupplyChainEvent><ram:OccurrenceDateTime><udt:DateTimeString format="102">20260110</udt:DateTimeString></ram:OccurrenceDateTime></ram:ActualDeliverySupplyChainEvent></ram:ApplicableHeaderTradeDelivery>
    <ram:ApplicableHeaderTradeSettlement>
      <ram:PaymentReference>2026/77</ram:PaymentReference>
      <ram:TaxCurrencyCode>USD</ram:TaxCurrencyCode>
      <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
      <ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>58</ram:TypeCode>
        <ram:PayeePartyCreditorFinancialAccount><ram:IBANID>DE89370400440532013000</ram:IBANID><ram:AccountName>J. Weber</ram:AccountName></ram:PayeePartyCreditorFinancialAccount>
        <ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>COBADEFFXXX</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution>
      </ram:SpecifiedTradeSettlementPaymentMeans>
      <ram:ApplicableTradeTax><ram:CalculatedAmount>22.80</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>120.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19.00</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:ApplicableTradeTax><ram:CalculatedAmount>0.00</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>30.00</ram:BasisAmount><ram:CategoryCode>E</ram:CategoryCode><ram:ExemptionReasonCode>VATEX-EU-79-C</ram:ExemptionReasonCode><ram:RateApplicablePercent>0</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString format="102">20260101</udt:DateTimeString></ram:StartDateTime><ram:EndDateTime><udt:DateTimeString format="102">20260131</udt:DateTimeString></ram:EndDateTime></ram:BillingSpecifiedPeriod>
      <ram:SpecifiedTradePaymentTerms><ram:Description>Zahlbar bis 14.02.2026</ram:Description><ram:DueDateDateTime><udt:DateTimeString format="102">20260214</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>
      <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
        <ram:LineTotalAmount>150.00</ram:LineTotalAmount>
        <ram:ChargeTotalAmount>0.00</ram:ChargeTotalAmount>
        <ram:AllowanceTotalAmount>0.00</ram:AllowanceTotalAmount>
        <ram:TaxBasisTotalAmount>150.00</ram:TaxBasisTotalAmount>
        <ram:TaxTotalAmount currencyID="USD">24.70</ram:TaxTotalAmount>
        <ram:TaxTotalAmount currencyID="EUR">22.80</ram:TaxTotalAmount>
        <ram:GrandTotalAmount>172.80</ram:GrandTotalAmount>
        <ram:TotalPrepaidAmount>0.00</ram:TotalPrepaidAmount>
        <ram:DuePayableAmount>172.80</ram:DuePayableAmount>
      </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
    </ram:ApplicableHeaderTradeSettlement>
  </rsm:SupplyChainTradeTransaction>
</rsm:CrossIndustryInvoice>
)");
    // QByteArray::replace changes every occurrence, and PROFIL appears only in the guideline ID,
    // so only the profile changes.
    x.replace("PROFIL", profil);
    return x;
}

// Replaces each "old|new" pair once; the test fails when old is missing.
QByteArray Ersetze(QByteArray x, const QStringList& paare)
{
    // Each pair is split at '|' and only the first two parts are used, so neither side may contain
    // '|', and a pair without '|' deletes old. QByteArray::replace changes every occurrence of
    // old, so each old string in pruefung_data occurs once in UblRechnung. A missing old string
    // only logs a qWarning and leaves x unchanged for that pair.
    for (const QString& paar : paare) {
        const QStringList teile = paar.split(QLatin1Char('|'));
        const QByteArray alt = teile.value(0).toUtf8();
        if (x.indexOf(alt) < 0)
            qWarning("fixture lacks %s", alt.constData());
        x.replace(alt, teile.value(1).toUtf8());
    }
    return x;
}

// One attachment for Pdf(): daten is written to a file called name in the working folder and
// attached from there.
struct TAnhang {
    QByteArray name;    // as the PDF names it; may hold "../"
    QByteArray daten;
};

} // namespace

// QList<TAnhang> must be a registered metatype to serve as a QTest column type. The macro has to
// stand outside any namespace, hence the break in the anonymous one.
Q_DECLARE_METATYPE(QList<TAnhang>)

namespace {

// libharu calls this on every error. Doing nothing lets Pdf() go on, so a failure shows only in a
// return value, such as that of HPDF_AttachFile.
void HpdfFehler(HPDF_STATUS, HPDF_STATUS, void*) {}

// A one-page PDF with the attachments, made by libharu. HPDF_AttachFile
// reads a file and takes the name it is given as the attachment's name, so
// each attachment is written below a working folder and attached by its
// (relative) name from there; the files are removed afterwards, so nothing
// of that name exists when the PDF is read.
QByteArray Pdf(const QList<TAnhang>& anhaenge, const char* kennwort = nullptr)
{
    // The working folder lies two levels down, so a name such as "../x" still lands inside the
    // temporary folder, as dir/a/x, and not beside it.
    QTemporaryDir dir;
    const QString arbeit = dir.path() + QStringLiteral("/a/b");
    QDir().mkpath(arbeit);
    const QString vorher = QDir::currentPath();
    // HPDF_AttachFile resolves the name against the current folder, so the current folder is
    // switched here and restored before returning. The temporary folder is removed when dir goes
    // out of scope, so leaving the current folder there would break later tests.
    QDir::setCurrent(arbeit);
    HPDF_Doc pdf = HPDF_New(HpdfFehler, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    for (const TAnhang& a : anhaenge) {
        QFile f(arbeit + QLatin1Char('/') + QString::fromUtf8(a.name));
        if (f.open(QIODevice::WriteOnly))
            f.write(a.daten);
        // Closing writes the bytes to disk before libharu reads the file.
        f.close();
        if (!HPDF_AttachFile(pdf, a.name.constData()))
            qWarning("libharu could not attach %s", a.name.constData());
        f.remove();
    }
    // HPDF_SetPassword takes the owner password first and the user password second. With a user
    // password set, the PDF needs that password to be opened.
    if (kennwort)
        HPDF_SetPassword(pdf, "eigentuemer", kennwort);
    // libharu takes a char* path, so the path is handed over in the local 8-bit encoding and
    // turned back the same way to read the result.
    const QByteArray ziel = (dir.path() + QStringLiteral("/out.pdf")).toLocal8Bit();
    HPDF_SaveToFile(pdf, ziel.constData());
    HPDF_Free(pdf);
    QDir::setCurrent(vorher);
    return readAll(QString::fromLocal8Bit(ziel));
}

// A PDF written by hand with factur-x.xml attached as a zlib stream that
// unpacks to the content, or, when nullen > 0, to that many zero bytes (a
// packing bomb: a few hundred KB in the file).
QByteArray HandPdf(const QByteArray& inhalt, qint64 nullen = 0)
{
    // Deflate runs in one of two modes. Either the given content is packed in one go, or nullen
    // zero bytes are fed in 1 MiB blocks, so the unpacked size can reach hundreds of MB without
    // ever being held in memory.
    QByteArray gepackt;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const QByteArray block(1 << 20, '\0');
    char aus[1 << 16];
    qint64 rest = nullen;
    // Feeds one buffer and collects the output through the 64 KiB buffer. A completely filled
    // output buffer means deflate may hold more, so deflate is called again until some space is
    // left over.
    auto pumpe = [&](const QByteArray& ein, int flush) {
        // zlib's next_in is not const, but deflate only reads the input.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ein.constData()));
        z.avail_in = uInt(ein.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(aus);
            z.avail_out = sizeof(aus);
            deflate(&z, flush);
            gepackt.append(aus, qsizetype(sizeof(aus) - z.avail_out));
        } while (z.avail_out == 0);
    };
    if (nullen == 0)
        pumpe(inhalt, Z_FINISH);
    else {
        // Whole blocks go in while more than one block remains, and the rest goes in with
        // Z_FINISH. For 256 MiB: 255 blocks of 1 MiB go in, rest then equals 1 MiB and the loop
        // stops, and block.left(1 MiB) is the whole last block.
        for (; rest > block.size(); rest -= block.size())
            pumpe(block, Z_NO_FLUSH);
        pumpe(block.left(qsizetype(rest)), Z_FINISH);
    }
    deflateEnd(&z);

    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> stellen;
    // Objects get the numbers 1, 2, 3 and so on in call order, because the number is taken from
    // stellen.size() after the offset is added. References such as 2 0 R and 4 0 R rely on this
    // order.
    auto objekt = [&](const QByteArray& text) {
        stellen << pdf.size();
        pdf += QByteArray::number(stellen.size()) + " 0 obj\n" + text + "\nendobj\n";
    };
    objekt("<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(factur-x.xml) 4 0 R] >> >> >>");
    objekt("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objekt("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    objekt("<< /Type /Filespec /F (factur-x.xml) /UF (factur-x.xml) /EF << /F 5 0 R >> >>");
    // /Length is the packed size and the stream bytes are exactly gepackt, so a reader finds
    // endstream where /Length says.
    objekt("<< /Type /EmbeddedFile /Subtype /text#2Fxml /Filter /FlateDecode /Length "
           + QByteArray::number(gepackt.size()) + " >>\nstream\n" + gepackt + "\nendstream");
    const qsizetype xref = pdf.size();
    // The cross-reference table covers objects 0 to 5: the free entry 0 plus the five objects,
    // each offset padded to 10 digits. A sixth object would need "0 6" and /Size 6 raised
    // together.
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (qsizetype s : stellen)
        pdf += QByteArray::number(s).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Only the warning texts are compared, in the order PruefeERechnung gives them.
QStringList Texte(const QList<TERechnungWarnung>& w)
{
    QStringList t;
    for (const TERechnungWarnung& x : w)
        t << x.Text;
    return t;
}

} // namespace

class TstEInvoice : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramGlobals(); }

    void ublRechnung()
    {
        const TERechnung r = LeseERechnungDaten(UblRechnung(), QStringLiteral("re.xml"));
        QCOMPARE(r.Syntax, TERechnungSyntax::UblInvoice);
        QVERIFY(r.Profil.endsWith(QLatin1String("xrechnung_3.0")));
        QCOMPARE(r.Nummer, QStringLiteral("RE-2026-0815"));
        QCOMPARE(r.Typcode, QStringLiteral("380"));
        QVERIFY(!r.IstGutschrift());
        QCOMPARE(r.Rechnungsdatum, QDate(2026, 3, 2));
        QCOMPARE(r.Faelligkeitsdatum, QDate(2026, 4, 1));
        QCOMPARE(r.LeistungVon, QDate(2026, 2, 1));
        QCOMPARE(r.LeistungBis, QDate(2026, 2, 28));
        QCOMPARE(r.Waehrung, QStringLiteral("EUR"));
        QCOMPARE(r.Kaeuferreferenz, QStringLiteral("04011000-12345-67"));
        QCOMPARE(r.Hinweise, (QStringList{QStringLiteral("Vielen Dank für Ihren Auftrag."),
                                          QStringLiteral("Lieferung frei Haus.")}));

        // The legal name wins over the trading name; VAT id and tax number
        // are told apart by the tax scheme.
        QCOMPARE(r.Verkaeufer.Name, QStringLiteral("Müller IT-Beratung GmbH"));
        // Street name and additional street name are joined with ", ".
        QCOMPARE(r.Verkaeufer.Anschrift.Strasse, QStringLiteral("Hauptstraße 1, Hinterhaus"));
        QCOMPARE(r.Verkaeufer.Anschrift.Plz, QStringLiteral("50667"));
        QCOMPARE(r.Verkaeufer.Anschrift.Ort, QStringLiteral("Köln"));
        QCOMPARE(r.Verkaeufer.Anschrift.Land, QStringLiteral("DE"));
        QCOMPARE(r.Verkaeufer.UStId, QStringLiteral("DE123456789"));
        QCOMPARE(r.Verkaeufer.Steuernummer, QStringLiteral("214/5678/1234"));
        // Name, telephone and mail of the contact are joined with ", "; ciiRechnung shows that a
        // missing telephone is left out together with its separator.
        QCOMPARE(r.Verkaeufer.Kontakt, QStringLiteral("Eva Müller, 0221 123456, eva@mueller-it.example"));
        QCOMPARE(r.Kaeufer.Name, QStringLiteral("Stadtwerke Bonn"));
        QCOMPARE(r.Kaeufer.Anschrift.Strasse, QStringLiteral("Am Markt 5"));
        QCOMPARE(r.Kaeufer.UStId, QStringLiteral("DE987654321"));
        QVERIFY(r.Kaeufer.Steuernummer.isEmpty());

        QCOMPARE(r.Positionen.size(), 2);
        const TERechnungPosition& p1 = r.Positionen.at(0);
        QCOMPARE(p1.Nummer, QStringLiteral("1"));
        // Item name and description are joined with " – ". The second line has no description and
        // keeps only its name.
        QCOMPARE(p1.Bezeichnung, QStringLiteral("Beratung – Einrichtung Server"));
        // TDezimal keeps the digits and the count of decimals as written: "95.00" is {9500, 2} and
        // "10" is {10, 0}.
        QCOMPARE(p1.Menge, (TDezimal{10, 0}));
        QCOMPARE(p1.Einheit, QStringLiteral("HUR"));
        QCOMPARE(p1.Einzelpreis, (TDezimal{9500, 2}));
        // With no base quantity in the price, the base quantity reads as 1.
        QCOMPARE(p1.Basismenge, (TDezimal{1, 0}));
        // 950.00 in cents, the same as the stated line amount and as 10 × 95.00.
        QCOMPARE(p1.NettoCents, 95000LL);
        QCOMPARE(p1.SteuerKategorie, QStringLiteral("S"));
        // Rates are held in hundredths of a percent: 19 is 1900 and 7 is 700.
        QCOMPARE(p1.Satz, TRate{1900});
        const TERechnungPosition& p2 = r.Positionen.at(1);
        QCOMPARE(p2.Bezeichnung, QStringLiteral("Fachbuch"));
        QCOMPARE(p2.Einzelpreis, (TDezimal{245, 2}));
        // The second line's base quantity is 0.1, so its 2.45 is the price per 0.1 unit.
        QCOMPARE(p2.Basismenge, (TDezimal{1, 1}));
        QCOMPARE(p2.Satz, TRate{700});

        QCOMPARE(r.ZuAbschlaege.size(), 2);
        // ChargeIndicator false marks an allowance and true marks a charge.
        QVERIFY(!r.ZuAbschlaege.at(0).Zuschlag);
        QCOMPARE(r.ZuAbschlaege.at(0).BetragCents, 1000LL);
        QCOMPARE(r.ZuAbschlaege.at(0).Grund, QStringLiteral("Treuerabatt"));
        QCOMPARE(r.ZuAbschlaege.at(0).Satz, TRate{1900});
        QVERIFY(r.ZuAbschlaege.at(1).Zuschlag);
        QCOMPARE(r.ZuAbschlaege.at(1).BetragCents, 500LL);
        QCOMPARE(r.ZuAbschlaege.at(1).Grund, QStringLiteral("FC"));   // only the reason code given

        QCOMPARE(r.Steuern.size(), 2);
        QCOMPARE(r.Steuern.at(0).Kategorie, QStringLiteral("S"));
        QCOMPARE(r.Steuern.at(0).Satz, TRate{1900});
        // 950.00 − 10.00 + 5.00 = 945.00, as stated.
        QCOMPARE(r.Steuern.at(0).BasisCents, 94500LL);
        QCOMPARE(r.Steuern.at(0).SteuerCents, 17955LL);
        QCOMPARE(r.Steuern.at(1).Satz, TRate{700});
        QCOMPARE(r.Steuern.at(1).SteuerCents, 343LL);

        QCOMPARE(r.SummePositionenCents, 99900LL);
        QCOMPARE(r.SummeAbschlaegeCents, 1000LL);
        QCOMPARE(r.SummeZuschlaegeCents, 500LL);
        QCOMPARE(r.NettoCents, 99400LL);
        QCOMPARE(r.SteuerCents, 18298LL);
        QCOMPARE(r.BruttoCents, 117698LL);
        QCOMPARE(r.VorausbezahltCents, 10000LL);
        QCOMPARE(r.RundungCents, 2LL);
        QCOMPARE(r.ZahlbetragCents, 107700LL);

        QCOMPARE(r.Zahlungsbedingungen, QStringLiteral("Zahlbar innerhalb von 30 Tagen ohne Abzug."));
        QCOMPARE(r.ZahlungsempfaengerIban, QStringLiteral("DE02120300000000202051"));
        QCOMPARE(r.ZahlungsempfaengerBic, QStringLiteral("BYLADEM1001"));
        // The account holder comes from the account's Name, and the purpose of payment from
        // PaymentID.
        QCOMPARE(r.Kontoinhaber, QStringLiteral("Müller IT-Beratung GmbH"));
        QCOMPARE(r.Verwendungszweck, QStringLiteral("RE-2026-0815 Kd 4711"));

        // A fully consistent invoice yields no warning at all.
        QCOMPARE(Texte(PruefeERechnung(r)), QStringList());
    }

    void ublGutschrift()
    {
        const TERechnung r = LeseERechnungDaten(UblGutschrift(), QStringLiteral("gs.xml"));
        // The syntax is recognised from the CreditNote root in its namespace, even though the root
        // carries no prefix.
        QCOMPARE(r.Syntax, TERechnungSyntax::UblCreditNote);
        QVERIFY(r.IstGutschrift());
        QCOMPARE(r.Typcode, QStringLiteral("381"));
        QCOMPARE(r.Nummer, QStringLiteral("GS-17"));
        // The due date of a UBL 2.1 credit note lies in PaymentMeans.
        QCOMPARE(r.Faelligkeitsdatum, QDate(2026, 5, 24));
        QCOMPARE(r.Verkaeufer.Name, QStringLiteral("Papier Schulz"));
        QVERIFY(r.Verkaeufer.UStId.isEmpty());
        QCOMPARE(r.Verkaeufer.Steuernummer, QStringLiteral("123/456/78901"));
        QCOMPARE(r.Kaeufer.Name, QStringLiteral("Kanzlei Berg"));
        QCOMPARE(r.Positionen.size(), 1);
        QCOMPARE(r.Positionen.at(0).Nummer, QStringLiteral("A"));
        QCOMPARE(r.Positionen.at(0).Menge, (TDezimal{3, 0}));
        QCOMPARE(r.Positionen.at(0).Einheit, QStringLiteral("XPK"));
        // A unit price keeps its three decimals as {12345, 3}; only amounts are limited to two
        // decimals, as abgelehnt shows.
        QCOMPARE(r.Positionen.at(0).Einzelpreis, (TDezimal{12345, 3}));
        // 3704 cents matches the stated line amount; the exact 3 × 12.345 = 37.035 would round to
        // the same.
        QCOMPARE(r.Positionen.at(0).NettoCents, 3704LL);
        QCOMPARE(r.SteuerCents, 704LL);
        QCOMPARE(r.ZahlbetragCents, 4408LL);
        QCOMPARE(Texte(PruefeERechnung(r)), QStringList());
    }

    void ciiRechnung()
    {
        const TERechnung r = LeseERechnungDaten(CiiRechnung(), QStringLiteral("cii.xml"));
        QCOMPARE(r.Syntax, TERechnungSyntax::Cii);
        // The profile is the guideline ID exactly as written once the placeholder is filled in.
        QCOMPARE(r.Profil, QStringLiteral("urn:cen.eu:en16931:2017"));
        QCOMPARE(r.Nummer, QStringLiteral("2026/77"));
        QCOMPARE(r.Typcode, QStringLiteral("380"));
        // Read from the digits of a format-102 date string.
        QCOMPARE(r.Rechnungsdatum, QDate(2026, 1, 15));
        QCOMPARE(r.Faelligkeitsdatum, QDate(2026, 2, 14));
        QCOMPARE(r.LeistungVon, QDate(2026, 1, 1));
        QCOMPARE(r.LeistungBis, QDate(2026, 1, 31));
        QCOMPARE(r.Waehrung, QStringLiteral("EUR"));
        QCOMPARE(r.Kaeuferreferenz, QStringLiteral("LW-991"));
        QCOMPARE(r.Hinweise, QStringList{QStringLiteral("Leistung wie vereinbart.")});
        QCOMPARE(r.Verkaeufer.Name, QStringLiteral("Technik Weber e.K."));
        QCOMPARE(r.Verkaeufer.UStId, QStringLiteral("DE111222333"));
        QCOMPARE(r.Verkaeufer.Steuernummer, QStringLiteral("143/123/45678"));
        QCOMPARE(r.Verkaeufer.Anschrift.Strasse, QStringLiteral("Marienplatz 2"));
        QCOMPARE(r.Verkaeufer.Anschrift.Plz, QStringLiteral("80331"));
        QCOMPARE(r.Verkaeufer.Anschrift.Ort, QStringLiteral("München"));
        // No telephone is given, so only the name and the mail appear.
        QCOMPARE(r.Verkaeufer.Kontakt, QStringLiteral("Jan Weber, jan@weber.example"));
        QCOMPARE(r.Kaeufer.Name, QStringLiteral("Bäckerei Korn"));
        QCOMPARE(r.Kaeufer.Anschrift.Plz, QStringLiteral("01067"));
        QVERIFY(r.Kaeufer.UStId.isEmpty());

        QCOMPARE(r.Positionen.size(), 2);
        QCOMPARE(r.Positionen.at(0).Nummer, QStringLiteral("10"));
        // 1.5 is {15, 1}.
        QCOMPARE(r.Positionen.at(0).Menge, (TDezimal{15, 1}));
        QCOMPARE(r.Positionen.at(0).Einheit, QStringLiteral("HUR"));
        // 80.0000 keeps its four decimals: {800000, 4}.
        QCOMPARE(r.Positionen.at(0).Einzelpreis, (TDezimal{800000, 4}));
        // 1.5 × 80.0000 per base quantity 1 = 120.00.
        QCOMPARE(r.Positionen.at(0).NettoCents, 12000LL);
        QCOMPARE(r.Positionen.at(0).Satz, TRate{1900});
        QCOMPARE(r.Positionen.at(1).Bezeichnung, QStringLiteral("Schulung – Kurs Buchhaltung"));
        QCOMPARE(r.Positionen.at(1).SteuerKategorie, QStringLiteral("E"));
        // Category E with a 0 % rate; its exemption reason code is kept in the breakdown checked
        // below.
        QCOMPARE(r.Positionen.at(1).Satz, TRate{0});

        QCOMPARE(r.Steuern.size(), 2);
        QCOMPARE(r.Steuern.at(0).BasisCents, 12000LL);
        QCOMPARE(r.Steuern.at(0).SteuerCents, 2280LL);
        QCOMPARE(r.Steuern.at(1).Kategorie, QStringLiteral("E"));
        QCOMPARE(r.Steuern.at(1).Befreiungsgrund, QStringLiteral("VATEX-EU-79-C"));
        // The tax in the document currency, not the one in USD (BT-111).
        QCOMPARE(r.SteuerCents, 2280LL);
        // 120.00 + 30.00 = 150.00. There are no allowances or charges, so net equals the line sum,
        // and 150.00 + 22.80 = 172.80.
        QCOMPARE(r.SummePositionenCents, 15000LL);
        QCOMPARE(r.NettoCents, 15000LL);
        QCOMPARE(r.BruttoCents, 17280LL);
        QCOMPARE(r.ZahlbetragCents, 17280LL);
        QCOMPARE(r.ZahlungsempfaengerIban, QStringLiteral("DE89370400440532013000"));
        QCOMPARE(r.ZahlungsempfaengerBic, QStringLiteral("COBADEFFXXX"));
        QCOMPARE(r.Kontoinhaber, QStringLiteral("J. Weber"));
        // The purpose of payment comes from PaymentReference and the account holder from
        // AccountName.
        QCOMPARE(r.Verwendungszweck, QStringLiteral("2026/77"));
        // The payment terms come from the description; the due date checked above comes from
        // DueDateDateTime.
        QCOMPARE(r.Zahlungsbedingungen, QStringLiteral("Zahlbar bis 14.02.2026"));
        QCOMPARE(Texte(PruefeERechnung(r)), QStringList());
    }

    void ohnePositionen()
    {
        // Profile MINIMUM: no lines, no line total; the net total stands
        // alone and is not compared with lines that are not there.
        QByteArray x = CiiRechnung("urn:factur-x.eu:1p0:minimum");
        // Removes everything from the first line item's opening tag to the end of the last one's
        // closing tag, both lines at once. The length is end minus start: lastIndexOf(zu) +
        // zu.size() − indexOf(auf).
        const QByteArray auf = "<ram:IncludedSupplyChainTradeLineItem>";
        const QByteArray zu = "</ram:IncludedSupplyChainTradeLineItem>";
        x.remove(x.indexOf(auf), x.lastIndexOf(zu) + zu.size() - x.indexOf(auf));
        // With the line items gone, the header's 150.00 is the only LineTotalAmount left, so this
        // drops the stated line sum.
        x.replace("<ram:LineTotalAmount>150.00</ram:LineTotalAmount>", "");
        const TERechnung r = LeseERechnungDaten(x, QStringLiteral("min.xml"));
        QVERIFY(r.Positionen.isEmpty());
        QCOMPARE(r.NettoCents, 15000LL);
        QCOMPARE(Texte(PruefeERechnung(r)), QStringList());
        // A wrong net total is still found through net + tax = gross.
        x.replace("<ram:TaxBasisTotalAmount>150.00<", "<ram:TaxBasisTotalAmount>140.00<");
        // Amounts in messages use German formatting with a decimal comma and the euro sign: 140.00
        // + 22.80 = 162.80 against the stated 172.80.
        QCOMPARE(Texte(PruefeERechnung(LeseERechnungDaten(x, QStringLiteral("min.xml")))),
                 QStringList{QStringLiteral("Nettobetrag 140,00 € + Umsatzsteuer 22,80 € = 162,80 € ≠ angegebener "
                                            "Bruttobetrag 172,80 €")});
    }

    void datei()
    {
        // The file is told apart by content: an invoice named .pdf is read
        // as XML, messages name the file without its folder.
        QTemporaryDir dir;
        const QString pfad = dir.path() + QStringLiteral("/rechnung.pdf");
        // The file gets a .pdf name but XML content.
        writeFile(pfad, CiiRechnung());
        QCOMPARE(LeseERechnungDatei(pfad).Nummer, QStringLiteral("2026/77"));

        try {
            LeseERechnungDatei(dir.path() + QStringLiteral("/fehlt.xml"));
            QFAIL("a missing file was read");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::FileError);
            // The message quotes the file name without its folder.
            QVERIFY2(e.Text().contains(QLatin1String("\"fehlt.xml\"")), qPrintable(e.Text()));
            QVERIFY2(e.Text().contains(QLatin1String("nicht vorhanden")), qPrintable(e.Text()));
        }

        // Larger than the limit: refused before anything is read (the file
        // is sparse, so this costs no disk space).
        const QString gross = dir.path() + QStringLiteral("/gross.xml");
        {
            QFile f(gross);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<");
            // One byte over the limit is enough for the file to be refused.
            QVERIFY(f.resize(kERechnungMaxDateiBytes + 1));
        }
        try {
            LeseERechnungDatei(gross);
            QFAIL("an oversize file was read");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::FileError);
            QVERIFY2(e.Text().contains(QLatin1String("\"gross.xml\"")), qPrintable(e.Text()));
            QVERIFY2(e.Text().contains(QStringLiteral("größer als 32 MB")), qPrintable(e.Text()));
        }
    }

    void kodierung_data()
    {
        QTest::addColumn<QByteArray>("daten");
        const QByteArray cii = CiiRechnung();
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF") + cii;
        // The XML declaration is dropped along with everything before the root, since XML allows
        // nothing before a declaration. Only the white space, the root and what follows remain.
        QTest::newRow("white space before") << QByteArray("\n  \r\n") + cii.mid(cii.indexOf("<rsm:"));
        QByteArray utf16;
        // The declaration is rewritten to name UTF-16 so that it agrees with the bytes. Each
        // UTF-16 code unit is then written low byte first, after the two-byte order mark.
        const QString text = QString::fromUtf8(cii).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
        utf16 += "\xFF\xFE";
        for (QChar c : text)
            utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
        QTest::newRow("UTF-16LE") << utf16;
        // Every character of the CII fixture fits Latin-1, so toLatin1 loses nothing and each
        // umlaut becomes a single byte.
        QTest::newRow("ISO-8859-1")
            << QString::fromUtf8(cii).replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1")).toLatin1();
        // Looks like a PDF in its first kilobyte, but is XML.
        QTest::newRow("XML that mentions a PDF")
            << QByteArray(cii).replace("Leistung wie vereinbart.", "Anlage: %PDF-1.7 folgt");
    }

    // Every encoding must yield the same non-ASCII names and the same amount due.
    void kodierung()
    {
        QFETCH(QByteArray, daten);
        const TERechnung r = LeseERechnungDaten(daten, QStringLiteral("k.xml"));
        QCOMPARE(r.Verkaeufer.Anschrift.Ort, QStringLiteral("München"));
        QCOMPARE(r.Kaeufer.Name, QStringLiteral("Bäckerei Korn"));
        QCOMPARE(r.ZahlbetragCents, 17280LL);
    }

    void zugferdPdf_data()
    {
        QTest::addColumn<QList<TAnhang>>("anhaenge");
        QTest::addColumn<QString>("nummer");

        // The profile string here is longer than the default one; every row still expects the
        // attached invoice to be read.
        const QByteArray cii = CiiRechnung("urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended");
        const QByteArray anderes = "<?xml version=\"1.0\"?><Lieferschein><Nr>7</Nr></Lieferschein>";
        QTest::newRow("factur-x.xml") << QList<TAnhang>{{"factur-x.xml", cii}} << "2026/77";
        // The invoice is found by its known attachment name even when other attachments, XML and
        // not, come before it.
        QTest::newRow("ZUGFeRD 2.0 name, other attachments first")
            << QList<TAnhang>{{"lieferschein.xml", anderes}, {"foto.jpg", QByteArray(5000, 'j')},
                              {"ZUGFeRD-invoice.xml", cii}}
            << "2026/77";
        QTest::newRow("xrechnung.xml (UBL)") << QList<TAnhang>{{"xrechnung.xml", UblRechnung()}} << "RE-2026-0815";
        // Two invoices are attached, but one carries a known invoice name, so it wins over the
        // credit note in alt.xml.
        QTest::newRow("named name wins over the other invoice")
            << QList<TAnhang>{{"alt.xml", UblGutschrift()}, {"factur-x.xml", cii}} << "2026/77";
        // No attachment has a known name. Of the two XML attachments only one is an invoice, so
        // that one is taken.
        QTest::newRow("another name: the one invoice among the XML")
            << QList<TAnhang>{{"lieferschein.xml", anderes}, {"rechnung-77.xml", cii}} << "2026/77";
        // The name is only a name: it is never opened or written.
        QTest::newRow("../x") << QList<TAnhang>{{"../x", UblGutschrift()}} << "GS-17";
    }

    void zugferdPdf()
    {
        QFETCH(QList<TAnhang>, anhaenge);
        QFETCH(QString, nummer);
        // Pdf() builds each PDF afresh, so every row reads a separate file made by libharu.
        const QByteArray pdf = Pdf(anhaenge);
        QVERIFY(pdf.startsWith("%PDF-"));

        // Read from a working folder whose parent holds nothing: an
        // attachment name used as a path would leave a file there.
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + QStringLiteral("/a/b"));
        const QString pfad = dir.path() + QStringLiteral("/a/b/rechnung.pdf");
        writeFile(pfad, pdf);
        const QString vorher = QDir::currentPath();
        // The current folder is set to the PDF's own folder while reading and restored right
        // after, so a relative attachment name would resolve there.
        QDir::setCurrent(dir.path() + QStringLiteral("/a/b"));
        const TERechnung r = LeseERechnungDatei(pfad);
        QDir::setCurrent(vorher);
        // The expected number shows which attachment was taken, since the CII fixture and the two
        // UBL fixtures carry different numbers.
        QCOMPARE(r.Nummer, nummer);
        QCOMPARE(Texte(PruefeERechnung(r)), QStringList());
        // Only "b" may be in a, and only the PDF in a/b; a file written under "../x" would have
        // appeared as a/x.
        QCOMPARE(QDir(dir.path() + QStringLiteral("/a")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("b")});
        QCOMPARE(QDir(dir.path() + QStringLiteral("/a/b")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("rechnung.pdf")});
    }

    void packBombe()
    {
        // The child that reads the PDF gets 64 MB beyond what it starts
        // with; the attachment unpacks to 256 MB. The same hand-made PDF
        // with a real invoice reads under that limit, so the refusal is the
        // limit's doing.
        TPdfGrenzen grenzen;
        // 64 × 1024 × 1024 = 67,108,864 bytes.
        grenzen.SpeicherBytes = 64ULL * 1024 * 1024;
        // A real invoice passes through the same hand-made PDF and comes back byte for byte as the
        // attached XML.
        QCOMPARE(ERechnungXmlAusPdf(HandPdf(CiiRechnung()), QStringLiteral("gut.pdf"), grenzen), CiiRechnung());
        // 256 × 1024 × 1024 = 268,435,456 zero bytes, four times the limit.
        const QByteArray bombe = HandPdf(QByteArray(), 256LL * 1024 * 1024);
        // The packed file stays under 1 MiB, so the size of the file itself gives no reason to
        // refuse it.
        QVERIFY(bombe.size() < 1024 * 1024);
        try {
            ERechnungXmlAusPdf(bombe, QStringLiteral("bombe.pdf"), grenzen);
            QFAIL("the packing bomb was unpacked");
        } catch (const EStoreError& e) {
            // The fault is Invalid, and the text names no cause beyond a damaged or too complex
            // PDF.
            QCOMPARE(e.Fault(), TStoreFault::Invalid);
            QCOMPARE(e.Text(), QStringLiteral("Die E-Rechnung \"bombe.pdf\" kann nicht gelesen werden: die PDF-Datei "
                                              "lässt sich nicht auswerten (beschädigt oder zu aufwendig gebaut)."));
        }
    }

    void pruefung_data()
    {
        QTest::addColumn<QStringList>("aenderungen");   // "old|new" in the UBL invoice
        QTest::addColumn<QStringList>("warnungen");

        // Three decimals that end in zero still count as a two-decimal amount: 1077.000 reads as
        // 1077.00. Compare the abgelehnt row with 1077.005.
        QTest::newRow("all agree; zeros after the cents are no decimals")
            << QStringList{QStringLiteral("1077.00</cbc:PayableAmount>|1077.000</cbc:PayableAmount>")} << QStringList();
        // A TaxTotal holding only a USD TaxAmount is put before the real one, and USD is declared
        // as the tax currency. With no warning expected, the tax and its checks must go by the
        // TaxTotal in the document currency.
        QTest::newRow("tax also stated in another currency (BT-111) first")
            << QStringList{QStringLiteral("<cac:TaxTotal>|<cac:TaxTotal><cbc:TaxAmount currencyID=\"USD\">199.99</cbc:TaxAmount>"
                                          "</cac:TaxTotal><cac:TaxTotal>"),
                           QStringLiteral("<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>|"
                                          "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
                                          "<cbc:TaxCurrencyCode>USD</cbc:TaxCurrencyCode>")}
            << QStringList();
        QTest::newRow("line amount off")
            << QStringList{QStringLiteral(">49.00</cbc:LineExtensionAmount>|>48.00</cbc:LineExtensionAmount>")}
            << QStringList{QStringLiteral("Summe der Positionen 998,00 € ≠ angegebene Summe der Positionen 999,00 €"),
                           QStringLiteral("Steuerkategorie S, 7 %: Summe der Positionen, Zu- und Abschläge 48,00 € ≠ "
                                          "angegebene Bemessungsgrundlage 49,00 €")};
        // The allowance becomes 12.00 against the stated total of 10.00, and the 19 % basis from
        // the lines is 950.00 − 12.00 + 5.00 = 943.00. Again there is no net warning, since the
        // stated totals still agree.
        QTest::newRow("allowance off")
            << QStringList{QStringLiteral(">10.00</cbc:Amount>|>12.00</cbc:Amount>")}
            << QStringList{QStringLiteral("Summe der Abschläge 12,00 € ≠ angegebene Summe der Abschläge 10,00 €"),
                           QStringLiteral("Steuerkategorie S, 19 %: Summe der Positionen, Zu- und Abschläge 943,00 € ≠ "
                                          "angegebene Bemessungsgrundlage 945,00 €")};
        // Only the stated net changes, to 995.00. It no longer matches the 994.00 from the parts,
        // and 995.00 + 182.98 = 1177.98 no longer matches the stated gross.
        QTest::newRow("net total off")
            << QStringList{QStringLiteral(">994.00<|>995.00<")}
            << QStringList{QStringLiteral("Positionen + Zuschläge − Abschläge = 994,00 € ≠ angegebener Nettobetrag 995,00 €"),
                           QStringLiteral("Nettobetrag 995,00 € + Umsatzsteuer 182,98 € = 1.177,98 € ≠ angegebener "
                                          "Bruttobetrag 1.176,98 €")};
        // 945.00 × 19 % = 179.55 differs from 179.60 by five cents, and the per-rate taxes then
        // sum to 179.60 + 3.43 = 183.03 against the stated 182.98.
        QTest::newRow("tax of a rate off by five cents")
            << QStringList{QStringLiteral(">179.55<|>179.60<")}
            << QStringList{QStringLiteral("Steuerkategorie S, 19 %: 945,00 € × 19 % = 179,55 € ≠ angegebene Steuer 179,60 €"),
                           QStringLiteral("Summe der Steuer je Steuersatz 183,03 € ≠ angegebene Umsatzsteuer 182,98 €")};
        // A one-cent difference in a rate's tax is tolerated. The other totals are moved by the
        // same cent, to 182.99, 1176.99 and 1077.01, so every other check still agrees.
        QTest::newRow("tax of a rate off by one cent is accepted")
            << QStringList{QStringLiteral(">179.55<|>179.56<"), QStringLiteral(">182.98<|>182.99<"),
                           QStringLiteral(">1176.98<|>1176.99<"), QStringLiteral(">1077.00<|>1077.01<")}
            << QStringList();
        // 1176.98 − 100.00 + 0.02 = 1077.00 against the stated 1078.00, and this is the only
        // warning.
        QTest::newRow("amount due off")
            << QStringList{QStringLiteral(">1077.00<|>1078.00<")}
            << QStringList{QStringLiteral("Bruttobetrag 1.176,98 € − Vorauszahlung 100,00 € + Rundung 0,02 € = "
                                          "1.077,00 € ≠ angegebener Zahlbetrag 1.078,00 €")};
        // Only the line's ClassifiedTaxCategory moves to 5.5 %, not the breakdown. So 5.5 % has
        // lines but no breakdown row, and the 7 % row keeps its stated basis of 49.00 with no line
        // left behind it.
        QTest::newRow("line at a rate the breakdown lacks")
            << QStringList{QStringLiteral("<cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory>|"
                                          "<cbc:Percent>5.5</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory>")}
            << QStringList{QStringLiteral("Steuerkategorie S, 5,5 %: Positionen über 49,00 €, aber keine Zeile in der "
                                          "Steueraufschlüsselung"),
                           QStringLiteral("Steuerkategorie S, 7 %: Summe der Positionen, Zu- und Abschläge 0,00 € ≠ "
                                          "angegebene Bemessungsgrundlage 49,00 €")};
    }

    void pruefung()
    {
        QFETCH(QStringList, aenderungen);
        QFETCH(QStringList, warnungen);
        const QByteArray xml = Ersetze(UblRechnung(), aenderungen);
        // Guards against a pattern that matched nothing, which would test the unchanged invoice.
        QVERIFY(xml != UblRechnung());
        QCOMPARE(Texte(PruefeERechnung(LeseERechnungDaten(xml, QStringLiteral("re.xml")))), warnungen);
    }

    void abgelehnt_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("grund");

        const QByteArray ubl = UblRechnung();
        const QByteArray ublKopf = "<Invoice xmlns=\"urn:oasis:names:tc:ubl:schema:xsd:Invoice-2\" "
                                   "xmlns:cbc=\"urn:oasis:names:tc:ubl:schema:xsd:CommonBasicComponents-2\">";
        // Nine entity levels, each holding ten references to the one before, so i would expand to
        // 10^8 copies of a three-letter text, 300,000,000 characters. The expected reason is the
        // declaration itself, not the size.
        QTest::newRow("billion laughs")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice [\n <!ENTITY a \"lol\">\n"
                          " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                          " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                          " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                          " <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n <!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n]>\n")
                   + ublKopf + "<cbc:ID>&i;</cbc:ID></Invoice>"
            << "Dokumenttyp-Deklaration (DOCTYPE)";
        // Refused for its DOCTYPE, like the row above.
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>")
                   + ublKopf + "<cbc:ID>&x;</cbc:ID></Invoice>"
            << "Dokumenttyp-Deklaration (DOCTYPE)";
        // The DOCTYPE stands after the XML declaration, not at the very start, and is still found.
        QTest::newRow("DOCTYPE later in an invoice")
            << QByteArray(ubl).replace("<ubl:Invoice ", "<!DOCTYPE ubl:Invoice SYSTEM \"x.dtd\"><ubl:Invoice ")
            << "Dokumenttyp-Deklaration (DOCTYPE)";
        // The length is given as sizeof − 1 because the text holds a zero byte, where the plain
        // char* constructor would stop; this keeps every byte but the terminating one.
        QTest::newRow("garbage") << QByteArray("MZ\x90\x00\x03 not an invoice at all", sizeof("MZ\x90\x00\x03 not an invoice at all") - 1)
                                 << "ist keine E-Rechnung (XRechnung/ZUGFeRD): sie enthält weder XML-Daten noch eine "
                                    "PDF-Datei.";
        // Data of white space only counts as an empty file.
        QTest::newRow("empty") << QByteArray("  \n") << "die Datei ist leer.";
        // The data is cut off 30 bytes into the first invoice line, so elements stay open.
        QTest::newRow("broken XML") << ubl.left(ubl.indexOf("<cac:InvoiceLine>") + 30) << "XML-Daten sind fehlerhaft";
        // Well-formed XML with an unknown root is refused with the root's local name. This row
        // checks the whole message, including the file name.
        QTest::newRow("other XML")
            << QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"/>")
            << "Die Datei \"x.dat\" ist keine E-Rechnung (XRechnung/ZUGFeRD): ihre XML-Daten beginnen mit dem "
               "Element \"Document\".";
        // The root's local name matches UBL but its namespace does not, so recognition goes by
        // namespace.
        QTest::newRow("UBL element name, other namespace")
            << QByteArray("<Invoice xmlns=\"urn:example:invoice\"/>") << "ist keine E-Rechnung (XRechnung/ZUGFeRD)";
        QTest::newRow("ZUGFeRD 1.0")
            << QByteArray("<rsm:CrossIndustryDocument xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>")
            << "im älteren Format ZUGFeRD 1.0";
        // Unlike 1077.000 in pruefung_data, a non-zero third decimal is refused, and the message
        // names the field.
        QTest::newRow("total with three decimals")
            << QByteArray(ubl).replace(">1077.00<", ">1077.005<")
            << "der Betrag \"1077.005\" im Feld Zahlbetrag (BT-115) hat mehr als zwei Nachkommastellen.";
        // The 19 % basis written with a decimal comma is not a valid amount.
        QTest::newRow("amount as German text")
            << QByteArray(ubl).replace(">945.00<", ">945,00<")
            << "das Feld Steuerbemessungsgrundlage (BT-116) enthält keinen gültigen Betrag (\"945,00\").";
        // In cents this value exceeds what a signed 64-bit integer holds.
        QTest::newRow("amount too long")
            << QByteArray(ubl).replace(">945.00<", ">9999999999999999945.00<")
            << "das Feld Steuerbemessungsgrundlage (BT-116) enthält keinen gültigen Betrag";
        // Rates are kept in hundredths of a percent, and 19.125 has a third decimal.
        QTest::newRow("rate with three decimals")
            << QByteArray(ubl).replace("<cbc:Percent>19.00<", "<cbc:Percent>19.125<")
            << "das Feld Steuersatz (BT-119) enthält keinen gültigen Steuersatz (\"19.125\").";
        // Exponent notation is not accepted as a number.
        QTest::newRow("quantity no number")
            << QByteArray(ubl).replace(">10</cbc:InvoicedQuantity>", ">1e1</cbc:InvoicedQuantity>")
            << "das Feld Menge (BT-129) enthält keine gültige Zahl (\"1e1\").";
        // A day that the month does not have is refused, even though the text has the right form.
        QTest::newRow("no such day") << QByteArray(ubl).replace(">2026-03-02<", ">2026-02-30<")
                                     << "das Feld Rechnungsdatum (BT-2) enthält kein gültiges Datum (\"2026-02-30\").";
        // A CII date whose format attribute is not 102 is refused, and the message names the
        // format it found.
        QTest::newRow("CII date in another format")
            << CiiRechnung().replace("format=\"102\">20260115<", "format=\"610\">202601<")
            << "das Datum im Feld Rechnungsdatum (BT-2) hat das Format \"610\"";
        // Removing the ID element leaves the invoice without a number, and missing mandatory data
        // is refused by name.
        QTest::newRow("no invoice number") << QByteArray(ubl).replace("<cbc:ID>RE-2026-0815</cbc:ID>", "")
                                           << "die Angabe Rechnungsnummer (BT-1) fehlt.";
        QTest::newRow("no amount due")
            << CiiRechnung().replace("<ram:DuePayableAmount>172.80</ram:DuePayableAmount>", "")
            << "die Angabe Zahlbetrag (BT-115) fehlt.";
        // A hundred nested elements below the root, never closed. The depth limit must fire before
        // the data ends, or the message would be about broken XML.
        QByteArray tief = ublKopf;
        for (int i = 0; i < 100; ++i)
            tief += "<x>";
        QTest::newRow("nesting") << tief << "tiefer als 64 Ebenen verschachtelt";
        QByteArray gross = ubl;
        // Adding the limit's own count of blanks pushes the data over the limit by the length of
        // the fixture.
        gross.insert(gross.indexOf("<cbc:ID>"), QByteArray(kERechnungMaxXmlBytes, ' '));
        QTest::newRow("XML over 16 MB") << gross << "die XML-Daten sind größer als 16 MB.";

        // Pdf({}) gives a PDF with no attachments.
        QTest::newRow("PDF without attachment") << Pdf({}) << "die PDF-Datei enthält keine Rechnungsdaten";
        QTest::newRow("PDF with other attachments only")
            << Pdf({{"notiz.txt", "Hallo"}, {"lieferschein.xml", "<Lieferschein/>"}})
            << "die PDF-Datei enthält keine Rechnungsdaten";
        // Neither invoice has a known invoice name, so none is preferred; the PDF is refused and
        // the message counts them.
        QTest::newRow("PDF with two unnamed invoices")
            << Pdf({{"a.xml", UblGutschrift()}, {"b.xml", CiiRechnung()}})
            << "die PDF-Datei enthält 2 Rechnungsdaten als Anhang";
        // mid(39) drops the 39 bytes of the XML declaration line so that the DOCTYPE can stand
        // first. Attachments are checked as strictly as XML files.
        QTest::newRow("PDF attachment with DOCTYPE")
            << Pdf({{"factur-x.xml", QByteArray("<!DOCTYPE x [<!ENTITY a \"b\">]>") + CiiRechnung().mid(39)}})
            << "Dokumenttyp-Deklaration (DOCTYPE)";
        QByteArray grossCii = CiiRechnung();
        grossCii.insert(grossCii.indexOf("<rsm:ExchangedDocument>"), QByteArray(kERechnungMaxXmlBytes, ' '));
        // The message names the attachment, not only the PDF.
        QTest::newRow("PDF attachment over 16 MB")
            << Pdf({{"factur-x.xml", grossCii}}) << "der Anhang \"factur-x.xml\" ist größer als 16 MB.";
        QList<TAnhang> viele;
        // 101 other attachments plus the invoice make 102, over the limit of 100, even though the
        // invoice itself is fine.
        for (int i = 0; i < 101; ++i)
            viele << TAnhang{"teil" + QByteArray::number(i) + ".txt", "x"};
        viele << TAnhang{"factur-x.xml", CiiRechnung()};
        QTest::newRow("PDF with too many attachments") << Pdf(viele) << "die PDF-Datei hat mehr als 100 Anhänge.";
        QTest::newRow("PDF with a password")
            << Pdf({{"factur-x.xml", CiiRechnung()}}, "geheim") << "die PDF-Datei ist mit einem Kennwort geschützt.";
        // A catalog with no cross-reference table or trailer.
        QTest::newRow("damaged PDF") << QByteArray("%PDF-1.7\n1 0 obj << /Type /Catalog >>\nendobj\n%%EOF\n")
                                     << "die PDF-Datei ist beschädigt.";
    }

    void abgelehnt()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QString, grund);
        try {
            // Every row reads under the name "x.dat", which each message must quote.
            LeseERechnungDaten(daten, QStringLiteral("x.dat"));
            QFAIL("the data was read");
        } catch (const EStoreError& e) {
            // Rows give only the distinctive part of their message, so containment is checked
            // rather than equality.
            QVERIFY2(e.Text().contains(grund), qPrintable(e.Text()));
            QVERIFY2(e.Text().contains(QLatin1String("\"x.dat\"")), qPrintable(e.Text()));
            // Either fault is accepted, since the rows mix content refusals with file-level ones.
            QVERIFY(e.Fault() == TStoreFault::Invalid || e.Fault() == TStoreFault::FileError);
        }
    }
};

ZB_CORE_TEST_MAIN(TstEInvoice)
#include "tst_einvoice.moc"
