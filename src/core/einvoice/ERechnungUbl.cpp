// XRechnung in the UBL 2.1 syntax: Invoice and CreditNote. The element
// paths follow the UBL binding of EN 16931 (EN 16931-3-2); each field names
// the business term (BT-n) it carries. A credit note differs in three
// names: CreditNoteTypeCode, CreditNoteLine and CreditedQuantity, and its
// due date lies in PaymentMeans/PaymentDueDate.

#include "core/einvoice/ERechnungXml.h"

#include <QStringList>

namespace zb {

namespace {

// A party while it is read: the legal name wins over the trading name,
// the tax scheme decides whether a tax id is the VAT id or the tax number.
struct TParteiSammler {
    // Name and Handelsname are kept apart until the party ends, so the legal name can win in
    // ParteiFertig; SteuerId and SteuerSchema hold one PartyTaxScheme at a time and are cleared
    // when it ends.
    QString Name, Handelsname, SteuerId, SteuerSchema;
    // Non-empty street lines and contact details are collected here and joined with ", " in
    // ParteiFertig.
    QStringList Strasse, Kontakt;
};

// Amounts of a TaxTotal or TaxSubtotal with their currency: an invoice
// whose tax is also stated in another currency (BT-6) carries a second
// TaxTotal; the one in the document currency is taken.
struct TSteuerZeile {
    // One BG-23 breakdown row; Waehrung stays empty when its TaxAmount has no currencyID, and
    // Fertig keeps such a row.
    TERechnungSteuer Zeile;
    QString Waehrung;
};
// One entry per TaxTotal/TaxAmount, so a second TaxTotal in another currency can be told apart in
// Fertig.
struct TSteuerGesamt {
    qint64 Cents = 0;
    QString Waehrung;
};

// Receives the events of LaufeXml with paths relative to the root element. Anfang opens a new
// record for each repeated group, Ende fills the last record and finishes it when its element
// closes, and Fertig is called once after the walk.
class TUblLeser : public TXmlEreignisse {
public:
    // Only three element names differ between Invoice and CreditNote, so the kind is fixed here
    // and every path test below uses FZeile and FMenge.
    TUblLeser(const QString& anzeigeName, bool gutschrift)
        : FName(anzeigeName),
          FZeile(gutschrift ? QStringLiteral("CreditNoteLine") : QStringLiteral("InvoiceLine")),
          FMenge(gutschrift ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity"))
    {
        R.Syntax = gutschrift ? TERechnungSyntax::UblCreditNote : TERechnungSyntax::UblInvoice;
    }

    void Anfang(QStringView pfad, const QXmlStreamAttributes&) override
    {
        // Only a line directly below the root opens a position; the limit is checked before
        // appending, and ZuViele throws, so the list never grows past kERechnungMaxPositionen.
        if (pfad == FZeile) {
            if (R.Positionen.size() >= kERechnungMaxPositionen)
                ZuViele(QStringLiteral("Positionen"), kERechnungMaxPositionen);
            // Every element ending below this line writes into R.Positionen.last(), so the record
            // must exist before its children end.
            R.Positionen.append(TERechnungPosition());
            // Name and description are buffered per line and combined in PositionFertig; clearing
            // them here keeps one line's text out of the next.
            FBeschreibung.clear();
            FPositionsName.clear();
        } else if (Ist(pfad, "AllowanceCharge")) {
            if (R.ZuAbschlaege.size() >= kERechnungMaxEintraege)
                ZuViele(QStringLiteral("Zu- und Abschläge"), kERechnungMaxEintraege);
            R.ZuAbschlaege.append(TERechnungZuAbschlag());
            // The reason code of the previous allowance or charge must not serve as the fallback
            // reason of this one.
            FGrundCode.clear();
        } else if (Ist(pfad, "TaxTotal/TaxSubtotal")) {
            if (FSteuerZeilen.size() >= kERechnungMaxEintraege)
                ZuViele(QStringLiteral("Steuerzeilen"), kERechnungMaxEintraege);
            // The row is kept for now; Fertig decides by its currency whether it counts.
            FSteuerZeilen.append(TSteuerZeile());
            FBefreiungCode.clear();
        } else if (Ist(pfad, "AccountingSupplierParty/Party") || Ist(pfad, "AccountingCustomerParty/Party")) {
            // A fresh collector for each party keeps the seller's names, streets and contacts out
            // of the buyer.
            FPartei = TParteiSammler();
        } else if (Ist(pfad, "PaymentMeans")) {
            // Resetting the account per PaymentMeans keeps a BIC or holder of an earlier means off
            // a later one that lacks them.
            FIban.clear();
            FBic.clear();
            FInhaber.clear();
        }
    }

    // Children end before their parent, so each "…Fertig" step sees all of its fields. The line
    // prefix is tested first, so line-level elements such as Item or Price never reach the
    // document-level handlers below.
    void Ende(QStringView pfad, const QString& text, const QXmlStreamAttributes& a) override
    {
        // The '/' test keeps a longer sibling name from passing as a child. Example: FZeile
        // "InvoiceLine" (11 characters), path "InvoiceLine/ID": mid(12) gives "ID".
        if (pfad.startsWith(FZeile) && pfad.size() > FZeile.size() && pfad[FZeile.size()] == QLatin1Char('/'))
            return Position(pfad.mid(FZeile.size() + 1), text, a);
        if (pfad == FZeile)
            return PositionFertig();
        if (pfad.startsWith(QLatin1String("AccountingSupplierParty/Party"))) {
            if (Ist(pfad, "AccountingSupplierParty/Party"))
                return ParteiFertig(R.Verkaeufer);
            // "AccountingSupplierParty/Party" has 29 characters, plus the slash makes 30, so
            // Partei gets e.g. "PartyName/Name"; the customer prefix has the same length.
            return Partei(pfad.mid(30), text);
        }
        if (pfad.startsWith(QLatin1String("AccountingCustomerParty/Party"))) {
            if (Ist(pfad, "AccountingCustomerParty/Party"))
                return ParteiFertig(R.Kaeufer);
            return Partei(pfad.mid(30), text);
        }
        // ZuAbschlag gets the full path, so its tests include the "AllowanceCharge" prefix.
        if (pfad.startsWith(QLatin1String("AllowanceCharge")))
            return ZuAbschlag(pfad, text);
        // "TaxTotal/" has 9 characters; the TaxTotal element itself has no slash and falls through
        // to Kopf, where no branch matches it.
        if (pfad.startsWith(QLatin1String("TaxTotal/")))
            return Steuer(pfad.mid(9), text, a);
        // "LegalMonetaryTotal/" has 19 characters.
        if (pfad.startsWith(QLatin1String("LegalMonetaryTotal/")))
            return Summe(pfad.mid(19), text);
        if (pfad.startsWith(QLatin1String("PaymentMeans")))
            return Zahlung(pfad, text);
        // Any path not handled by a branch of Kopf is ignored.
        Kopf(pfad, text);
    }

    // The tax total taken is the first whose currency is absent or equals BT-5; if none matches,
    // SteuerCents keeps its initial value. Every breakdown row in that currency is kept.
    TERechnung Fertig()
    {
        // BT-110 and the breakdown in the document currency (BT-5).
        for (const TSteuerGesamt& g : FSteuerGesamt)
            if (g.Waehrung.isEmpty() || g.Waehrung == R.Waehrung) {
                // Example: TaxTotals of 19.00 EUR and 20.52 USD in an EUR invoice: 1900 is taken,
                // and the USD figure is never used.
                R.SteuerCents = g.Cents;
                break;
            }
        for (const TSteuerZeile& z : FSteuerZeilen)
            if (z.Waehrung.isEmpty() || z.Waehrung == R.Waehrung)
                R.Steuern << z.Zeile;
        // The header DueDate (BT-9) wins; otherwise the first PaymentMeans/PaymentDueDate, which
        // is where a credit note carries it.
        if (R.Faelligkeitsdatum.isNull())
            R.Faelligkeitsdatum = FZahlungsFrist;
        // The two flags say whether BT-112 and BT-115 were present, since an amount of 0 alone
        // cannot tell; the required-field checks there throw on absence.
        ERechnungAbschliessen(R, FName, FLieferdatum, FBedingungen, FBrutto, FZahlbetrag);
        return R;
    }

private:
    // Never returns, so no caller appends past a limit.
    [[noreturn]] void ZuViele(const QString& was, int hoechstens) { ERechnungZuViele(FName, was, hoechstens); }

    // These wrappers pass the field label and file name, so a parse failure throws with both in
    // its message.
    qint64 Cents(const QString& text, const char* feld) { return LeseCents(text, QString::fromUtf8(feld), FName); }
    TRate Satz(const QString& text, const char* feld) { return LeseSatz(text, QString::fromUtf8(feld), FName); }
    QDate Datum(const QString& text, const char* feld) { return LeseIsoDatum(text, QString::fromUtf8(feld), FName); }

    // p is the path below the root, so "ID" matches only the document number, not the IDs nested
    // in parties or lines.
    void Kopf(QStringView p, const QString& text)
    {
        if (Ist(p, "CustomizationID"))
            R.Profil = text;                                           // BT-24
        else if (Ist(p, "ID"))
            R.Nummer = text;                                                  // BT-1
        else if (Ist(p, "IssueDate"))
            R.Rechnungsdatum = Datum(text, "Rechnungsdatum (BT-2)");
        else if (Ist(p, "DueDate"))
            R.Faelligkeitsdatum = Datum(text, "Fälligkeitsdatum (BT-9)");
        else if (Ist(p, "InvoiceTypeCode") || Ist(p, "CreditNoteTypeCode"))
            R.Typcode = text;                                                 // BT-3
        else if (Ist(p, "Note") && !text.isEmpty()) {
            // Empty notes are skipped before counting, so only non-empty notes count toward the
            // limit.
            if (R.Hinweise.size() >= kERechnungMaxEintraege)
                ZuViele(QStringLiteral("Hinweise"), kERechnungMaxEintraege);
            R.Hinweise << text;                                               // BT-22
        } else if (Ist(p, "DocumentCurrencyCode"))
            R.Waehrung = text;                                                // BT-5
        else if (Ist(p, "BuyerReference"))
            R.Kaeuferreferenz = text;                                         // BT-10
        else if (Ist(p, "InvoicePeriod/StartDate"))
            R.LeistungVon = Datum(text, "Beginn des Abrechnungszeitraums (BT-73)");
        else if (Ist(p, "InvoicePeriod/EndDate"))
            R.LeistungBis = Datum(text, "Ende des Abrechnungszeitraums (BT-74)");
        else if (Ist(p, "Delivery/ActualDeliveryDate"))
            FLieferdatum = Datum(text, "Lieferdatum (BT-72)");
        else if (Ist(p, "PaymentTerms/Note") && !text.isEmpty())
            FBedingungen << text;                                             // BT-20
    }

    // Below .../Party: BG-4 seller and BG-7 buyer.
    void Partei(QStringView p, const QString& text)
    {
        // p is the path below Party; the same fields serve seller and buyer.
        if (Ist(p, "PartyLegalEntity/RegistrationName"))
            FPartei.Name = text;                                              // BT-27 / BT-44
        else if (Ist(p, "PartyName/Name"))
            FPartei.Handelsname = text;                                       // BT-28 / BT-45
        else if (Ist(p, "PostalAddress/StreetName") || Ist(p, "PostalAddress/AdditionalStreetName")
                 || Ist(p, "PostalAddress/AddressLine/Line")) {               // BT-35, BT-36, BT-162
            // Empty street lines are dropped so the join does not produce ", , ".
            if (!text.isEmpty())
                FPartei.Strasse << text;
        } else if (Ist(p, "PostalAddress/CityName"))
            FAnschrift.Ort = text;                                            // BT-37 / BT-52
        else if (Ist(p, "PostalAddress/PostalZone"))
            FAnschrift.Plz = text;                                            // BT-38 / BT-53
        else if (Ist(p, "PostalAddress/Country/IdentificationCode"))
            FAnschrift.Land = text;                                           // BT-40 / BT-55
        else if (Ist(p, "PartyTaxScheme/CompanyID"))
            FPartei.SteuerId = text;
        else if (Ist(p, "PartyTaxScheme/TaxScheme/ID"))
            FPartei.SteuerSchema = text;
        else if (Ist(p, "PartyTaxScheme")) {
            // Scheme "VAT": the VAT id (BT-31 / BT-48); any other (XRechnung
            // writes "FC"): the seller's tax number (BT-32).
            if (FPartei.SteuerSchema == QLatin1String("VAT"))
                FUStId = FPartei.SteuerId;
            else
                FSteuernummer = FPartei.SteuerId;
            // A party may hold several PartyTaxScheme elements; clearing lets each one be judged
            // on its own, e.g. "VAT" with DE… then "FC" with a tax number fills both FUStId and
            // FSteuernummer.
            FPartei.SteuerId.clear();
            FPartei.SteuerSchema.clear();
        } else if ((Ist(p, "Contact/Name") || Ist(p, "Contact/Telephone") || Ist(p, "Contact/ElectronicMail"))
                   && !text.isEmpty())
            FPartei.Kontakt << text;                                          // BT-41..BT-43 / BT-56..BT-58
    }

    // FPartei is reset at the party's start, but the address and tax ids are reset here at its
    // end.
    void ParteiFertig(TERechnungPartei& partei)
    {
        partei.Name = FPartei.Name.isEmpty() ? FPartei.Handelsname : FPartei.Name;
        // Example: "Hauptstr. 1" and "Hinterhaus" become "Hauptstr. 1, Hinterhaus".
        FAnschrift.Strasse = FPartei.Strasse.join(QStringLiteral(", "));
        partei.Anschrift = FAnschrift;
        partei.UStId = FUStId;
        partei.Steuernummer = FSteuernummer;
        partei.Kontakt = FPartei.Kontakt.join(QStringLiteral(", "));
        // Without this reset the buyer would inherit the seller's city, postal code, country and
        // tax ids when it omits them.
        FAnschrift = TERechnungAnschrift();
        FUStId.clear();
        FSteuernummer.clear();
    }

    // BG-20 document level allowance, BG-21 charge.
    void ZuAbschlag(QStringView p, const QString& text)
    {
        // last() on an empty list is not allowed; this returns when no allowance or charge has
        // been opened.
        if (R.ZuAbschlaege.isEmpty())
            return;
        TERechnungZuAbschlag& z = R.ZuAbschlaege.last();
        // xsd:boolean allows "true" and "1" for true; every other text marks an allowance.
        if (Ist(p, "AllowanceCharge/ChargeIndicator"))
            z.Zuschlag = text == QLatin1String("true") || text == QLatin1String("1");
        else if (Ist(p, "AllowanceCharge/Amount"))
            z.BetragCents = Cents(text, "Betrag eines Zu- oder Abschlags (BT-92/BT-99)");
        else if (Ist(p, "AllowanceCharge/AllowanceChargeReason"))
            z.Grund = text;                                                   // BT-97 / BT-104
        else if (Ist(p, "AllowanceCharge/AllowanceChargeReasonCode"))
            FGrundCode = text;                                                // BT-98 / BT-105
        else if (Ist(p, "AllowanceCharge/TaxCategory/ID"))
            z.SteuerKategorie = text;                                         // BT-95 / BT-102
        else if (Ist(p, "AllowanceCharge/TaxCategory/Percent"))
            z.Satz = Satz(text, "Steuersatz eines Zu- oder Abschlags (BT-96/BT-103)");
        else if (Ist(p, "AllowanceCharge") && z.Grund.isEmpty())
            z.Grund = FGrundCode;
    }

    // BG-22 totals.
    void Summe(QStringView p, const QString& text)
    {
        if (Ist(p, "LineExtensionAmount"))
            R.SummePositionenCents = Cents(text, "Summe der Positionen (BT-106)");
        else if (Ist(p, "AllowanceTotalAmount"))
            R.SummeAbschlaegeCents = Cents(text, "Summe der Abschläge (BT-107)");
        else if (Ist(p, "ChargeTotalAmount"))
            R.SummeZuschlaegeCents = Cents(text, "Summe der Zuschläge (BT-108)");
        else if (Ist(p, "TaxExclusiveAmount"))
            R.NettoCents = Cents(text, "Gesamtbetrag ohne Umsatzsteuer (BT-109)");
        else if (Ist(p, "TaxInclusiveAmount")) {
            R.BruttoCents = Cents(text, "Gesamtbetrag einschließlich Umsatzsteuer (BT-112)");
            // The flags survive a value of 0, which the cents fields cannot show.
            FBrutto = true;
        } else if (Ist(p, "PrepaidAmount"))
            R.VorausbezahltCents = Cents(text, "Vorauszahlung (BT-113)");
        else if (Ist(p, "PayableRoundingAmount"))
            R.RundungCents = Cents(text, "Rundungsbetrag (BT-114)");
        else if (Ist(p, "PayableAmount")) {
            R.ZahlbetragCents = Cents(text, "Zahlbetrag (BT-115)");
            FZahlbetrag = true;
        }
    }

    // BT-110 and BG-23 tax breakdown.
    void Steuer(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        // Relative "TaxAmount" is the total of one TaxTotal; each is stored with its currencyID
        // for Fertig to choose from.
        if (Ist(p, "TaxAmount")) {
            FSteuerGesamt << TSteuerGesamt{Cents(text, "Umsatzsteuer gesamt (BT-110)"),
                                           a.value(QLatin1String("currencyID")).toString()};
            return;
        }
        // Only subtotal fields are handled, and only when a subtotal was opened.
        if (FSteuerZeilen.isEmpty() || !p.startsWith(QLatin1String("TaxSubtotal")))
            return;
        TSteuerZeile& z = FSteuerZeilen.last();
        if (Ist(p, "TaxSubtotal/TaxableAmount"))
            z.Zeile.BasisCents = Cents(text, "Steuerbemessungsgrundlage (BT-116)");
        else if (Ist(p, "TaxSubtotal/TaxAmount")) {
            z.Zeile.SteuerCents = Cents(text, "Steuerbetrag je Steuersatz (BT-117)");
            // The row's currency comes from its TaxAmount attribute; a missing attribute leaves it
            // empty, which Fertig accepts.
            z.Waehrung = a.value(QLatin1String("currencyID")).toString();
        } else if (Ist(p, "TaxSubtotal/TaxCategory/ID"))
            z.Zeile.Kategorie = text;                                         // BT-118
        else if (Ist(p, "TaxSubtotal/TaxCategory/Percent"))
            z.Zeile.Satz = Satz(text, "Steuersatz (BT-119)");
        else if (Ist(p, "TaxSubtotal/TaxCategory/TaxExemptionReason"))
            z.Zeile.Befreiungsgrund = text;                                   // BT-120
        else if (Ist(p, "TaxSubtotal/TaxCategory/TaxExemptionReasonCode"))
            FBefreiungCode = text;                                            // BT-121
        else if (Ist(p, "TaxSubtotal") && z.Zeile.Befreiungsgrund.isEmpty())
            z.Zeile.Befreiungsgrund = FBefreiungCode;
    }

    // BG-16 payment instructions: the first credit transfer account (BG-17).
    void Zahlung(QStringView p, const QString& text)
    {
        // Each PaymentID and PaymentDueDate is taken only from the first PaymentMeans that carries
        // it.
        if (Ist(p, "PaymentMeans/PaymentID")) {
            if (R.Verwendungszweck.isEmpty())
                R.Verwendungszweck = text;                                    // BT-83
        } else if (Ist(p, "PaymentMeans/PaymentDueDate")) {
            if (FZahlungsFrist.isNull())
                FZahlungsFrist = Datum(text, "Fälligkeitsdatum (BT-9)");
        } else if (Ist(p, "PaymentMeans/PayeeFinancialAccount/ID"))
            FIban = text;                                                     // BT-84
        else if (Ist(p, "PaymentMeans/PayeeFinancialAccount/Name"))
            FInhaber = text;                                                  // BT-85
        else if (Ist(p, "PaymentMeans/PayeeFinancialAccount/FinancialInstitutionBranch/ID"))
            FBic = text;                                                      // BT-86
        else if (Ist(p, "PaymentMeans") && R.ZahlungsempfaengerIban.isEmpty() && !FIban.isEmpty()) {
            R.ZahlungsempfaengerIban = FIban;
            R.ZahlungsempfaengerBic = FBic;
            R.Kontoinhaber = FInhaber;
        }
    }

    // BG-25 invoice line; p is below the line element.
    void Position(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        // Position is only reached for paths below a top-level line, whose start appended this
        // record.
        TERechnungPosition& z = R.Positionen.last();
        if (Ist(p, "ID"))
            z.Nummer = text;                                                  // BT-126
        else if (p == FMenge) {
            z.Menge = LeseDezimal(text, QStringLiteral("Menge (BT-129)"), FName);
            // BT-130 is an attribute of the quantity element, not its own element.
            z.Einheit = a.value(QLatin1String("unitCode")).toString().trimmed();   // BT-130
        } else if (Ist(p, "LineExtensionAmount"))
            z.NettoCents = Cents(text, "Nettobetrag einer Position (BT-131)");
        else if (Ist(p, "Item/Name"))
            FPositionsName = text;                                            // BT-153
        else if (Ist(p, "Item/Description"))
            FBeschreibung = text;                                             // BT-154
        else if (Ist(p, "Item/ClassifiedTaxCategory/ID"))
            z.SteuerKategorie = text;                                         // BT-151
        else if (Ist(p, "Item/ClassifiedTaxCategory/Percent"))
            z.Satz = Satz(text, "Steuersatz einer Position (BT-152)");
        else if (Ist(p, "Price/PriceAmount"))
            z.Einzelpreis = LeseDezimal(text, QStringLiteral("Einzelpreis (BT-146)"), FName);
        else if (Ist(p, "Price/BaseQuantity"))
            z.Basismenge = LeseDezimal(text, QStringLiteral("Basismenge (BT-149)"), FName);
    }

    void PositionFertig()
    {
        TERechnungPosition& z = R.Positionen.last();
        // Examples: name "Beratung" with no description gives "Beratung"; no name with "10 Std"
        // gives "10 Std"; both different give "Beratung – 10 Std"; equal texts give the name once.
        z.Bezeichnung = FBeschreibung.isEmpty() || FBeschreibung == FPositionsName
                            ? FPositionsName
                            : FPositionsName.isEmpty() ? FBeschreibung
                                                       : FPositionsName + QStringLiteral(" – ") + FBeschreibung;
    }

    // R collects the result in place; each handler writes straight into it or into the last record
    // of a list.
    TERechnung R;
    QString FName;
    // Element names of the document kind, set once by the constructor.
    QString FZeile, FMenge;
    TParteiSammler FPartei;
    TERechnungAnschrift FAnschrift;
    QString FUStId, FSteuernummer;
    // Per-element buffers, reset in Anfang when their element starts and used when it ends.
    QString FPositionsName, FBeschreibung, FGrundCode, FBefreiungCode;
    QList<TSteuerGesamt> FSteuerGesamt;
    QList<TSteuerZeile> FSteuerZeilen;
    QString FIban, FBic, FInhaber;
    QStringList FBedingungen;
    QDate FZahlungsFrist, FLieferdatum;
    // True once BT-112 or BT-115 has been read, checked in ERechnungAbschliessen.
    bool FBrutto = false, FZahlbetrag = false;
};

} // namespace

// Builds the reader, runs the walk, then finishes it. A parse error or a missing required field
// throws EStoreError through ERechnungFehler, so no partial invoice is returned.
TERechnung LeseUblRechnung(const QByteArray& xml, const QString& anzeigeName, bool gutschrift)
{
    TUblLeser leser(anzeigeName, gutschrift);
    LaufeXml(xml, anzeigeName, leser);
    return leser.Fertig();
}

} // namespace zb
