/*
 * Builds UBL invoice XML from figures that a test sets as plain strings. TTestRechnung holds the
 * header, parties, lines, tax rows and totals, and its defaults form one consistent single-rate
 * invoice. UblRechnung copies each figure verbatim into a fixed template and does no arithmetic,
 * so totals that disagree reach the XML unchanged. ZweiSaetze starts from the defaults and adds a
 * second line and tax row.
 */
#pragma once
// Electronic invoices the tests write themselves: an XRechnung in the UBL
// syntax with the figures a test needs (lines, tax rows, totals, parties),
// so a test can also state totals that do not add up.

#include <QByteArray>
#include <QList>
#include <QString>

// One invoice line, written as one cac:InvoiceLine; netto is not derived from menge times preis,
// so the test must keep them consistent itself.
struct TTestPosition {
    QString name;
    QString menge;     // "2"
    QString einheit;   // "HUR"
    QString preis;     // "100.00"
    QString netto;     // "200.00"
    QString satz;      // "19"
};

// One tax row, written as a cac:TaxSubtotal whose tax category ID is always S.
struct TTestSteuer {
    QString basis;     // "200.00"
    QString steuer;    // "38.00"
    QString satz;      // "19"
};

// The defaults agree with each other: 2 × 100.00 = 200.00 net, 19 % of that is 38.00, and 200.00 +
// 38.00 = 238.00 gross. Changing one figure updates none of the others.
struct TTestRechnung {
    QString nummer = QStringLiteral("RE-2026-17");
    QString typ = QStringLiteral("380");
    QString datum = QStringLiteral("2026-11-30");
    QString verkaeufer = QStringLiteral("Muster GmbH");
    QString verkaeuferUStId = QStringLiteral("DE123456789");
    QString kaeufer = QStringLiteral("Handel Meier");
    QList<TTestPosition> positionen{{QStringLiteral("Beratung"), QStringLiteral("2"), QStringLiteral("HUR"),
                                     QStringLiteral("100.00"), QStringLiteral("200.00"), QStringLiteral("19")}};
    QList<TTestSteuer> steuern{{QStringLiteral("200.00"), QStringLiteral("38.00"), QStringLiteral("19")}};
    // Maps in order to LineExtensionAmount, TaxExclusiveAmount, TaxInclusiveAmount and
    // PayableAmount.
    QString summePositionen = QStringLiteral("200.00");
    QString netto = QStringLiteral("200.00");
    QString steuer = QStringLiteral("38.00");
    QString brutto = QStringLiteral("238.00");
    QString zahlbetrag = QStringLiteral("238.00");
};

// Appends fixed fragments in document order: header, seller and buyer, payment, tax total with its
// rows, monetary totals, then the invoice lines.
inline QByteArray UblRechnung(const TTestRechnung& t)
{
    // Builds one cac:Party with name, address, country DE and legal name; the tax scheme block
    // appears only for a non-empty ustId, and the buyer is always passed an empty one.
    auto partei = [](const QString& name, const QString& ustId, const QString& strasse, const QString& plz,
                     const QString& ort) {
        // arg(name, strasse, ort, plz) fills %1 to %4 in that order, so ort lands in CityName and
        // plz in PostalZone.
        QString s = QStringLiteral("<cac:Party><cac:PartyName><cbc:Name>%1</cbc:Name></cac:PartyName>"
                                   "<cac:PostalAddress><cbc:StreetName>%2</cbc:StreetName><cbc:CityName>%3</cbc:CityName>"
                                   "<cbc:PostalZone>%4</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE"
                                   "</cbc:IdentificationCode></cac:Country></cac:PostalAddress>")
                        .arg(name, strasse, ort, plz);
        if (!ustId.isEmpty())
            s += QStringLiteral("<cac:PartyTaxScheme><cbc:CompanyID>%1</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT"
                                "</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>")
                     .arg(ustId);
        s += QStringLiteral("<cac:PartyLegalEntity><cbc:RegistrationName>%1</cbc:RegistrationName>"
                            "</cac:PartyLegalEntity></cac:Party>")
                 .arg(name);
        return s;
    };
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ubl:Invoice xmlns:ubl=\"urn:oasis:names:tc:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:tc:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:tc:ubl:schema:xsd:CommonBasicComponents-2\">\n"
        "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</cbc:CustomizationID>\n"
        "<cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>\n");
    // Only the invoice number, issue date and type code come from t; the due date, period, note
    // and buyer reference stay fixed.
    x += QStringLiteral("<cbc:ID>%1</cbc:ID>\n<cbc:IssueDate>%2</cbc:IssueDate>\n<cbc:DueDate>2026-12-14</cbc:DueDate>\n"
                        "<cbc:InvoiceTypeCode>%3</cbc:InvoiceTypeCode>\n<cbc:Note>Vielen Dank für Ihren Auftrag.</cbc:Note>\n"
                        "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>\n"
                        "<cbc:BuyerReference>04011000-12345-67</cbc:BuyerReference>\n"
                        "<cac:InvoicePeriod><cbc:StartDate>2026-11-01</cbc:StartDate>"
                        "<cbc:EndDate>2026-11-30</cbc:EndDate></cac:InvoicePeriod>\n")
             .arg(t.nummer, t.datum, t.typ);
    x += QStringLiteral("<cac:AccountingSupplierParty>") +
         partei(t.verkaeufer, t.verkaeuferUStId, QStringLiteral("Hauptstraße 1"), QStringLiteral("10115"),
                QStringLiteral("Berlin")) +
         QStringLiteral("</cac:AccountingSupplierParty>\n<cac:AccountingCustomerParty>") +
         partei(t.kaeufer, QString(), QStringLiteral("Marktplatz 3"), QStringLiteral("04109"), QStringLiteral("Leipzig")) +
         QStringLiteral("</cac:AccountingCustomerParty>\n");
    // The payment block is fixed text and does not follow t.nummer or t.verkaeufer.
    x += QStringLiteral("<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
                        "<cbc:PaymentID>RE-2026-17</cbc:PaymentID>"
                        "<cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051</cbc:ID>"
                        "<cbc:Name>Muster GmbH</cbc:Name></cac:PayeeFinancialAccount></cac:PaymentMeans>\n"
                        "<cac:PaymentTerms><cbc:Note>Zahlbar innerhalb von 14 Tagen ohne Abzug.</cbc:Note>"
                        "</cac:PaymentTerms>\n");
    // The overall tax amount is t.steuer, not the sum of the rows below it, so a test can make the
    // two disagree.
    x += QStringLiteral("<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">%1</cbc:TaxAmount>").arg(t.steuer);
    for (const TTestSteuer& s : t.steuern)
        x += QStringLiteral("<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">%1</cbc:TaxableAmount>"
                            "<cbc:TaxAmount currencyID=\"EUR\">%2</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID>"
                            "<cbc:Percent>%3</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>"
                            "</cac:TaxCategory></cac:TaxSubtotal>")
                 .arg(s.basis, s.steuer, s.satz);
    x += QStringLiteral("</cac:TaxTotal>\n");
    x += QStringLiteral("<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"EUR\">%1</cbc:LineExtensionAmount>"
                        "<cbc:TaxExclusiveAmount currencyID=\"EUR\">%2</cbc:TaxExclusiveAmount>"
                        "<cbc:TaxInclusiveAmount currencyID=\"EUR\">%3</cbc:TaxInclusiveAmount>"
                        "<cbc:PayableAmount currencyID=\"EUR\">%4</cbc:PayableAmount></cac:LegalMonetaryTotal>\n")
             .arg(t.summePositionen, t.netto, t.brutto, t.zahlbetrag);
    int n = 0;
    // unitCode takes einheit and the quantity element takes menge, the reverse of the fields'
    // order in TTestPosition.
    for (const TTestPosition& p : t.positionen)
        x += QStringLiteral("<cac:InvoiceLine><cbc:ID>%1</cbc:ID><cbc:InvoicedQuantity unitCode=\"%2\">%3"
                            "</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID=\"EUR\">%4"
                            "</cbc:LineExtensionAmount><cac:Item><cbc:Name>%5</cbc:Name><cac:ClassifiedTaxCategory>"
                            "<cbc:ID>S</cbc:ID><cbc:Percent>%6</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
                            "</cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item><cac:Price>"
                            "<cbc:PriceAmount currencyID=\"EUR\">%7</cbc:PriceAmount></cac:Price></cac:InvoiceLine>\n")
                 .arg(QString::number(++n), p.einheit, p.menge, p.netto, p.name, p.satz, p.preis);
    x += QStringLiteral("</ubl:Invoice>\n");
    // UTF-8 matches the encoding the XML declaration states.
    return x.toUtf8();
}

// The same figures with two rates: 19 % on 200,00 and 7 % on 50,00.
inline TTestRechnung ZweiSaetze()
{
    // Appends to the default invoice, so the total net is 200.00 + 50.00 = 250.00, the tax is
    // 38.00 + 3.50 = 41.50 and the gross is 250.00 + 41.50 = 291.50.
    TTestRechnung t;
    t.positionen << TTestPosition{QStringLiteral("Fachbuch"), QStringLiteral("1"), QStringLiteral("H87"),
                                  QStringLiteral("50.00"), QStringLiteral("50.00"), QStringLiteral("7")};
    t.steuern << TTestSteuer{QStringLiteral("50.00"), QStringLiteral("3.50"), QStringLiteral("7")};
    // The chained assignment sets both the line total and the net total to the same value.
    t.summePositionen = t.netto = QStringLiteral("250.00");
    t.steuer = QStringLiteral("41.50");
    t.brutto = t.zahlbetrag = QStringLiteral("291.50");
    return t;
}
