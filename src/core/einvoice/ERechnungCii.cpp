// XRechnung and ZUGFeRD 2.x / Factur-X in the UN/CEFACT CII syntax
// (CrossIndustryInvoice D16B). The element paths follow the CII binding of
// EN 16931 (EN 16931-3-3); each field names the business term (BT-n) it
// carries. The profiles below EN 16931 (MINIMUM, BASIC WL) have no lines;
// EXTENDED adds elements this reader passes over.

#include "core/einvoice/ERechnungXml.h"

#include <QStringList>

namespace zb {

namespace {

// Holds one party's fields while its element is open. Anfang resets it at the party's start tag,
// and ParteiFertig copies it into the seller or buyer at the end tag. Street lines and contact
// parts are collected as lists and joined with ", " there.
struct TParteiSammler {
    QString Name, Handelsname;
    QStringList Strasse, Kontakt;
    TERechnungAnschrift Anschrift;
    QString UStId, Steuernummer;
};

// One TaxTotalAmount and its currencyID; the currency is empty when the attribute is missing.
struct TSteuerGesamt {
    qint64 Cents = 0;
    QString Waehrung;
};

// Path pieces below "SupplyChainTradeTransaction/". The three header prefixes end in "/" so that
// what follows them is the sub-path the handlers compare against.
const QLatin1String kLinie("IncludedSupplyChainTradeLineItem");
const QLatin1String kVereinbarung("ApplicableHeaderTradeAgreement/");
const QLatin1String kLieferung("ApplicableHeaderTradeDelivery/");
const QLatin1String kAbrechnung("ApplicableHeaderTradeSettlement/");

// Event handler for LaufeXml. Anfang sees each start tag and Ende each end tag, with the element's
// text and attributes and a path such as "ExchangedDocument/ID". A repeating group (line, tax row,
// allowance or charge, payment means) is appended at its start tag, its child fields fill the last
// entry, and the end of the group element itself gives the handlers an empty or exact sub-path
// that finishes the entry. Fertig must be called once after the run.
class TCiiLeser : public TXmlEreignisse {
public:
    explicit TCiiLeser(const QString& anzeigeName)
        : FName(anzeigeName)
    {
        R.Syntax = TERechnungSyntax::Cii;
    }

    // Only the start tags of repeating groups matter here. 28 is the length of
    // "SupplyChainTradeTransaction/". Each limit is checked before appending, and ZuViele does not
    // return.
    void Anfang(QStringView pfad, const QXmlStreamAttributes&) override
    {
        if (!pfad.startsWith(QLatin1String("SupplyChainTradeTransaction/")))
            return;
        const QStringView p = pfad.mid(28);
        // An exact comparison, so only the line element itself opens a new position, not its
        // children.
        if (p == kLinie) {
            if (R.Positionen.size() >= kERechnungMaxPositionen)
                ZuViele(QStringLiteral("Positionen"), kERechnungMaxPositionen);
            R.Positionen.append(TERechnungPosition());
            FPositionsName.clear();
            FBeschreibung.clear();
        } else if (Ist(p, "ApplicableHeaderTradeAgreement/SellerTradeParty")
                   || Ist(p, "ApplicableHeaderTradeAgreement/BuyerTradeParty")) {
            FPartei = TParteiSammler();
        } else if (Ist(p, "ApplicableHeaderTradeSettlement/ApplicableTradeTax")) {
            if (R.Steuern.size() >= kERechnungMaxEintraege)
                ZuViele(QStringLiteral("Steuerzeilen"), kERechnungMaxEintraege);
            R.Steuern.append(TERechnungSteuer());
            // Clears the code held from the previous group so that it cannot become this group's
            // exemption reason.
            FBefreiungCode.clear();
        } else if (Ist(p, "ApplicableHeaderTradeSettlement/SpecifiedTradeAllowanceCharge")) {
            if (R.ZuAbschlaege.size() >= kERechnungMaxEintraege)
                ZuViele(QStringLiteral("Zu- und Abschläge"), kERechnungMaxEintraege);
            R.ZuAbschlaege.append(TERechnungZuAbschlag());
            FGrundCode.clear();
        } else if (Ist(p, "ApplicableHeaderTradeSettlement/SpecifiedTradeSettlementPaymentMeans")) {
            // Resets the account fields so that each payment means group is judged on its own.
            FIban.clear();
            FBic.clear();
            FInhaber.clear();
        }
    }

    void Ende(QStringView pfad, const QString& text, const QXmlStreamAttributes& a) override
    {
        // The guideline ID is the only field taken from the document context; mid(18) cuts
        // "ExchangedDocument/".
        if (pfad.startsWith(QLatin1String("ExchangedDocumentContext/"))) {
            if (Ist(pfad, "ExchangedDocumentContext/GuidelineSpecifiedDocumentContextParameter/ID"))
                R.Profil = text;                                       // BT-24
            return;
        }
        if (pfad.startsWith(QLatin1String("ExchangedDocument/")))
            return Dokument(pfad.mid(18), text, a);
        if (!pfad.startsWith(QLatin1String("SupplyChainTradeTransaction/")))
            return;
        const QStringView p = pfad.mid(28);
        // A longer element name could share the kLinie prefix. An equal size is the end of the
        // line element itself and finishes the position, and a following '/' marks the line's
        // children; anything else is ignored.
        if (p.startsWith(kLinie)) {
            if (p.size() == kLinie.size())
                return PositionFertig();
            if (p[kLinie.size()] == QLatin1Char('/'))
                return Position(p.mid(kLinie.size() + 1), text, a);
            return;
        }
        if (p.startsWith(kVereinbarung))
            return Vereinbarung(p.mid(kVereinbarung.size()), text, a);
        if (p.startsWith(kLieferung)) {
            // The delivery date is held in FLieferdatum and handed to ERechnungAbschliessen
            // instead of being set on R.
            if (Ist(p.mid(kLieferung.size()), "ActualDeliverySupplyChainEvent/OccurrenceDateTime/DateTimeString"))
                FLieferdatum = Datum(text, a, "Lieferdatum (BT-72)");
            return;
        }
        if (p.startsWith(kAbrechnung))
            return Abrechnung(p.mid(kAbrechnung.size()), text, a);
    }

    // Takes the first tax total whose currency is unstated or equals the invoice currency, so a
    // total in a different tax currency is passed over. If none matches, SteuerCents stays 0.
    // Because this runs after the whole document, it does not matter whether the currency code
    // came before or after the totals.
    TERechnung Fertig()
    {
        for (const TSteuerGesamt& g : FSteuerGesamt)
            if (g.Waehrung.isEmpty() || g.Waehrung == R.Waehrung) {
                R.SteuerCents = g.Cents;                                      // BT-110
                break;
            }
        // Hands the values collected on the side (delivery date, payment terms, and whether a
        // gross total and an amount due were seen) to the shared closing step.
        ERechnungAbschliessen(R, FName, FLieferdatum, FBedingungen, FBrutto, FZahlbetrag);
        return R;
    }

private:
    // The helpers pass the German field label and the display name, so a reading error names both
    // the field and the file.
    [[noreturn]] void ZuViele(const QString& was, int hoechstens) { ERechnungZuViele(FName, was, hoechstens); }

    qint64 Cents(const QString& text, const char* feld) { return LeseCents(text, QString::fromUtf8(feld), FName); }
    TRate Satz(const QString& text, const char* feld) { return LeseSatz(text, QString::fromUtf8(feld), FName); }
    // The date format comes from the format attribute of the DateTimeString element.
    QDate Datum(const QString& text, const QXmlStreamAttributes& a, const char* feld)
    {
        return LeseCiiDatum(text, a.value(QLatin1String("format")), QString::fromUtf8(feld), FName);
    }

    // rsm:ExchangedDocument (BG-1 notes, BT-1..BT-3).
    void Dokument(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        if (Ist(p, "ID"))
            R.Nummer = text;                                                  // BT-1
        else if (Ist(p, "TypeCode"))
            R.Typcode = text;                                                 // BT-3
        else if (Ist(p, "IssueDateTime/DateTimeString"))
            R.Rechnungsdatum = Datum(text, a, "Rechnungsdatum (BT-2)");
        else if (Ist(p, "IncludedNote/Content") && !text.isEmpty()) {
            // Empty notes are skipped, and the count limit applies only to the notes that are
            // kept.
            if (R.Hinweise.size() >= kERechnungMaxEintraege)
                ZuViele(QStringLiteral("Hinweise"), kERechnungMaxEintraege);
            R.Hinweise << text;                                               // BT-22
        }
    }

    // ram:ApplicableHeaderTradeAgreement: buyer reference and the parties.
    void Vereinbarung(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        // The end tag of the party element, matched exactly, copies the collector into R. Children
        // have "SellerTradeParty/" (17 characters) or "BuyerTradeParty/" (16) cut off before going
        // to Partei.
        if (Ist(p, "BuyerReference"))
            R.Kaeuferreferenz = text;                                         // BT-10
        else if (Ist(p, "SellerTradeParty"))
            ParteiFertig(R.Verkaeufer);
        else if (Ist(p, "BuyerTradeParty"))
            ParteiFertig(R.Kaeufer);
        else if (p.startsWith(QLatin1String("SellerTradeParty/")))
            Partei(p.mid(17), text, a);
        else if (p.startsWith(QLatin1String("BuyerTradeParty/")))
            Partei(p.mid(16), text, a);
    }

    // BG-4 seller, BG-7 buyer.
    void Partei(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        if (Ist(p, "Name"))
            FPartei.Name = text;                                              // BT-27 / BT-44
        else if (Ist(p, "SpecifiedLegalOrganization/TradingBusinessName"))
            FPartei.Handelsname = text;                                       // BT-28 / BT-45
        else if (Ist(p, "PostalTradeAddress/LineOne") || Ist(p, "PostalTradeAddress/LineTwo")
                 || Ist(p, "PostalTradeAddress/LineThree")) {                 // BT-35, BT-36, BT-162
            // Up to three street lines are kept in document order; empty ones are skipped.
            if (!text.isEmpty())
                FPartei.Strasse << text;
        } else if (Ist(p, "PostalTradeAddress/PostcodeCode"))
            FPartei.Anschrift.Plz = text;                                     // BT-38 / BT-53
        else if (Ist(p, "PostalTradeAddress/CityName"))
            FPartei.Anschrift.Ort = text;                                     // BT-37 / BT-52
        else if (Ist(p, "PostalTradeAddress/CountryID"))
            FPartei.Anschrift.Land = text;                                    // BT-40 / BT-55
        else if (Ist(p, "SpecifiedTaxRegistration/ID")) {
            // schemeID "VA": VAT id (BT-31 / BT-48), "FC": tax number (BT-32).
            const QStringView schema = a.value(QLatin1String("schemeID"));
            // Registrations with any other scheme are ignored. A second registration with the same
            // scheme overwrites the first.
            if (schema == QLatin1String("VA"))
                FPartei.UStId = text;
            else if (schema == QLatin1String("FC"))
                FPartei.Steuernummer = text;
        } else if ((Ist(p, "DefinedTradeContact/PersonName") || Ist(p, "DefinedTradeContact/DepartmentName")
                    || Ist(p, "DefinedTradeContact/TelephoneUniversalCommunication/CompleteNumber")
                    || Ist(p, "DefinedTradeContact/EmailURIUniversalCommunication/URIID"))
                   && !text.isEmpty())
            FPartei.Kontakt << text;                                          // BT-41..BT-43 / BT-56..BT-58
    }

    void ParteiFertig(TERechnungPartei& partei)
    {
        // The trading name stands in only when Name is empty. The whole address is copied first,
        // then its street is replaced by the joined lines.
        partei.Name = FPartei.Name.isEmpty() ? FPartei.Handelsname : FPartei.Name;
        partei.Anschrift = FPartei.Anschrift;
        partei.Anschrift.Strasse = FPartei.Strasse.join(QStringLiteral(", "));
        partei.UStId = FPartei.UStId;
        partei.Steuernummer = FPartei.Steuernummer;
        partei.Kontakt = FPartei.Kontakt.join(QStringLiteral(", "));
    }

    // ram:ApplicableHeaderTradeSettlement.
    void Abrechnung(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        if (Ist(p, "PaymentReference"))
            R.Verwendungszweck = text;                                        // BT-83
        else if (Ist(p, "InvoiceCurrencyCode"))
            R.Waehrung = text;                                                // BT-5
        else if (p.startsWith(QLatin1String("SpecifiedTradeSettlementPaymentMeans")))
            Zahlung(p.mid(36), text);
        else if (p.startsWith(QLatin1String("ApplicableTradeTax")))
            Steuer(p.mid(18), text);
        else if (Ist(p, "BillingSpecifiedPeriod/StartDateTime/DateTimeString"))
            R.LeistungVon = Datum(text, a, "Beginn des Abrechnungszeitraums (BT-73)");
        else if (Ist(p, "BillingSpecifiedPeriod/EndDateTime/DateTimeString"))
            R.LeistungBis = Datum(text, a, "Ende des Abrechnungszeitraums (BT-74)");
        else if (p.startsWith(QLatin1String("SpecifiedTradeAllowanceCharge")))
            ZuAbschlag(p.mid(29), text);
        else if (Ist(p, "SpecifiedTradePaymentTerms/Description")) {
            if (!text.isEmpty())
                FBedingungen << text;                                         // BT-20
        } else if (Ist(p, "SpecifiedTradePaymentTerms/DueDateDateTime/DateTimeString")) {
            // Only the first due date is kept; later ones are passed over.
            if (R.Faelligkeitsdatum.isNull())
                R.Faelligkeitsdatum = Datum(text, a, "Fälligkeitsdatum (BT-9)");
        } else if (p.startsWith(QLatin1String("SpecifiedTradeSettlementHeaderMonetarySummation/")))
            Summe(p.mid(48), text, a);
    }

    // BG-16/BG-17: the first credit transfer account.
    void Zahlung(QStringView p, const QString& text)
    {
        // ProprietaryID fills the account only while no IBANID has been read; an IBANID coming
        // after it overwrites it.
        if (Ist(p, "/PayeePartyCreditorFinancialAccount/IBANID"))
            FIban = text;                                                     // BT-84
        else if (Ist(p, "/PayeePartyCreditorFinancialAccount/ProprietaryID")) {
            if (FIban.isEmpty())
                FIban = text;                                                 // BT-84 without IBAN
        } else if (Ist(p, "/PayeePartyCreditorFinancialAccount/AccountName"))
            FInhaber = text;                                                  // BT-85
        else if (Ist(p, "/PayeeSpecifiedCreditorFinancialInstitution/BICID"))
            FBic = text;                                                      // BT-86
        else if (p.isEmpty() && R.ZahlungsempfaengerIban.isEmpty() && !FIban.isEmpty()) {
            R.ZahlungsempfaengerIban = FIban;
            R.ZahlungsempfaengerBic = FBic;
            R.Kontoinhaber = FInhaber;
        }
    }

    // BG-23 tax breakdown.
    void Steuer(QStringView p, const QString& text)
    {
        // Anfang appends a row at every tax start tag, so the last row is the one currently open.
        // The check only guards against an empty list.
        if (R.Steuern.isEmpty())
            return;
        TERechnungSteuer& z = R.Steuern.last();
        if (Ist(p, "/CalculatedAmount"))
            z.SteuerCents = Cents(text, "Steuerbetrag je Steuersatz (BT-117)");
        else if (Ist(p, "/BasisAmount"))
            z.BasisCents = Cents(text, "Steuerbemessungsgrundlage (BT-116)");
        else if (Ist(p, "/CategoryCode"))
            z.Kategorie = text;                                               // BT-118
        else if (Ist(p, "/RateApplicablePercent"))
            z.Satz = Satz(text, "Steuersatz (BT-119)");
        else if (Ist(p, "/ExemptionReason"))
            z.Befreiungsgrund = text;                                         // BT-120
        else if (Ist(p, "/ExemptionReasonCode"))
            FBefreiungCode = text;                                            // BT-121
        else if (p.isEmpty() && z.Befreiungsgrund.isEmpty())
            z.Befreiungsgrund = FBefreiungCode;
    }

    // BG-20 allowance, BG-21 charge on document level.
    void ZuAbschlag(QStringView p, const QString& text)
    {
        if (R.ZuAbschlaege.isEmpty())
            return;
        TERechnungZuAbschlag& z = R.ZuAbschlaege.last();
        if (Ist(p, "/ChargeIndicator/Indicator"))
            z.Zuschlag = text == QLatin1String("true") || text == QLatin1String("1");
        else if (Ist(p, "/ActualAmount"))
            z.BetragCents = Cents(text, "Betrag eines Zu- oder Abschlags (BT-92/BT-99)");
        else if (Ist(p, "/Reason"))
            z.Grund = text;                                                   // BT-97 / BT-104
        else if (Ist(p, "/ReasonCode"))
            FGrundCode = text;                                                // BT-98 / BT-105
        else if (Ist(p, "/CategoryTradeTax/CategoryCode"))
            z.SteuerKategorie = text;                                         // BT-95 / BT-102
        else if (Ist(p, "/CategoryTradeTax/RateApplicablePercent"))
            z.Satz = Satz(text, "Steuersatz eines Zu- oder Abschlags (BT-96/BT-103)");
        else if (p.isEmpty() && z.Grund.isEmpty())
            z.Grund = FGrundCode;
    }

    // BG-22 totals.
    void Summe(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        if (Ist(p, "LineTotalAmount"))
            R.SummePositionenCents = Cents(text, "Summe der Positionen (BT-106)");
        else if (Ist(p, "ChargeTotalAmount"))
            R.SummeZuschlaegeCents = Cents(text, "Summe der Zuschläge (BT-108)");
        else if (Ist(p, "AllowanceTotalAmount"))
            R.SummeAbschlaegeCents = Cents(text, "Summe der Abschläge (BT-107)");
        else if (Ist(p, "TaxBasisTotalAmount"))
            R.NettoCents = Cents(text, "Gesamtbetrag ohne Umsatzsteuer (BT-109)");
        else if (Ist(p, "TaxTotalAmount"))
            // Once in the document currency (BT-110), possibly once more in
            // the tax currency (BT-111); told apart by currencyID.
            FSteuerGesamt << TSteuerGesamt{Cents(text, "Umsatzsteuer gesamt (BT-110)"),
                                           a.value(QLatin1String("currencyID")).toString()};
        else if (Ist(p, "RoundingAmount"))
            R.RundungCents = Cents(text, "Rundungsbetrag (BT-114)");
        else if (Ist(p, "GrandTotalAmount")) {
            // FBrutto and FZahlbetrag record that these totals were present, which tells a stated
            // 0 apart from a missing figure for the closing step.
            R.BruttoCents = Cents(text, "Gesamtbetrag einschließlich Umsatzsteuer (BT-112)");
            FBrutto = true;
        } else if (Ist(p, "TotalPrepaidAmount"))
            R.VorausbezahltCents = Cents(text, "Vorauszahlung (BT-113)");
        else if (Ist(p, "DuePayableAmount")) {
            R.ZahlbetragCents = Cents(text, "Zahlbetrag (BT-115)");
            FZahlbetrag = true;
        }
    }

    // BG-25 invoice line; p is below the line element.
    void Position(QStringView p, const QString& text, const QXmlStreamAttributes& a)
    {
        // The last position is the one Anfang opened for this line. Name and description are held
        // aside until the line's end tag.
        TERechnungPosition& z = R.Positionen.last();
        if (Ist(p, "AssociatedDocumentLineDocument/LineID"))
            z.Nummer = text;                                                  // BT-126
        else if (Ist(p, "SpecifiedTradeProduct/Name"))
            FPositionsName = text;                                            // BT-153
        else if (Ist(p, "SpecifiedTradeProduct/Description"))
            FBeschreibung = text;                                             // BT-154
        else if (Ist(p, "SpecifiedLineTradeAgreement/NetPriceProductTradePrice/ChargeAmount"))
            z.Einzelpreis = LeseDezimal(text, QStringLiteral("Einzelpreis (BT-146)"), FName);
        else if (Ist(p, "SpecifiedLineTradeAgreement/NetPriceProductTradePrice/BasisQuantity"))
            z.Basismenge = LeseDezimal(text, QStringLiteral("Basismenge (BT-149)"), FName);
        else if (Ist(p, "SpecifiedLineTradeDelivery/BilledQuantity")) {
            // Quantity and prices stay exact decimals. The unit code comes from the unitCode
            // attribute and is trimmed.
            z.Menge = LeseDezimal(text, QStringLiteral("Menge (BT-129)"), FName);
            z.Einheit = a.value(QLatin1String("unitCode")).toString().trimmed();   // BT-130
        } else if (Ist(p, "SpecifiedLineTradeSettlement/ApplicableTradeTax/CategoryCode"))
            z.SteuerKategorie = text;                                         // BT-151
        else if (Ist(p, "SpecifiedLineTradeSettlement/ApplicableTradeTax/RateApplicablePercent"))
            z.Satz = Satz(text, "Steuersatz einer Position (BT-152)");
        else if (Ist(p, "SpecifiedLineTradeSettlement/SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount"))
            z.NettoCents = Cents(text, "Nettobetrag einer Position (BT-131)");
    }

    void PositionFertig()
    {
        TERechnungPosition& z = R.Positionen.last();
        // Example: name "Beratung" and description "Workshop" give "Beratung – Workshop". A
        // missing or identical description gives just the name, and a missing name gives the
        // description.
        z.Bezeichnung = FBeschreibung.isEmpty() || FBeschreibung == FPositionsName
                            ? FPositionsName
                            : FPositionsName.isEmpty() ? FBeschreibung
                                                       : FPositionsName + QStringLiteral(" – ") + FBeschreibung;
    }

    // R is the invoice being filled. The F fields carry state between events: the open party, the
    // line's name and description, the pending group codes, the account of the current payment
    // means, and the values Fertig passes to the closing step.
    TERechnung R;
    QString FName;
    TParteiSammler FPartei;
    QString FPositionsName, FBeschreibung, FGrundCode, FBefreiungCode;
    QList<TSteuerGesamt> FSteuerGesamt;
    QString FIban, FBic, FInhaber;
    QStringList FBedingungen;
    QDate FLieferdatum;
    bool FBrutto = false, FZahlbetrag = false;
};

} // namespace

// Fertig runs only after LaufeXml has returned, so the tax total choice and the closing step see
// the whole document.
TERechnung LeseCiiRechnung(const QByteArray& xml, const QString& anzeigeName)
{
    TCiiLeser leser(anzeigeName);
    LaufeXml(xml, anzeigeName, leser);
    return leser.Fertig();
}

} // namespace zb
