#pragma once
// An electronic invoice as the program reads it: the figures of an
// XRechnung (UBL Invoice or CreditNote, UN/CEFACT CII) or of the XML that a
// ZUGFeRD/Factur-X PDF carries, independent of the syntax it came in.
//
// Amounts are whole cents (the invoice's currency, normally EUR). Figures
// that an invoice may give with more decimals than cents (quantities, unit
// prices) are kept as exact decimals: a count of units of 1/10^Stellen.
// Rates are hundredths of a percent (TRate). Texts are as the file gives
// them, trimmed; empty when the file leaves them out.

#include "core/money/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zb {

enum class TERechnungSyntax {
    UblInvoice,      // UBL 2 Invoice (OASIS namespace ending in ubl:schema:xsd:Invoice-2)
    UblCreditNote,   // UBL 2 CreditNote (ending in ubl:schema:xsd:CreditNote-2)
    Cii,             // urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100
};

// An exact decimal figure: Wert / 10^Stellen (e.g. 1,5 h = {15, 1}).
struct TDezimal {
    qint64 Wert = 0;
    int Stellen = 0;
    friend bool operator==(const TDezimal& a, const TDezimal& b) = default;
};

struct TERechnungAnschrift {
    QString Strasse;      // street lines joined with ", "
    QString Plz;
    QString Ort;
    QString Land;         // ISO 3166 code, e.g. "DE"
};

struct TERechnungPartei {
    QString Name;
    TERechnungAnschrift Anschrift;
    QString UStId;        // VAT identification number (e.g. DE123456789)
    QString Steuernummer; // tax number of the tax office, when given
    QString Kontakt;      // contact name, phone, e-mail as one line
};

struct TERechnungPosition {
    QString Nummer;           // line id
    QString Bezeichnung;      // item name (and description)
    TDezimal Menge;           // invoiced quantity
    QString Einheit;          // unit code, e.g. "H87", "HUR"
    TDezimal Einzelpreis;     // net unit price in the currency
    TDezimal Basismenge{1, 0};// the quantity the unit price is for
    qint64 NettoCents = 0;    // line net amount
    QString SteuerKategorie;  // UNCL5305: S, Z, E, AE, K, G, O, L, M
    TRate Satz;               // line VAT rate
};

// One row of the tax breakdown.
struct TERechnungSteuer {
    QString Kategorie;        // UNCL5305 code
    TRate Satz;
    qint64 BasisCents = 0;    // taxable amount
    qint64 SteuerCents = 0;   // tax amount
    QString Befreiungsgrund;  // exemption reason text, when given
};

// One surcharge or allowance on document level (positive amounts; Zuschlag
// tells which).
struct TERechnungZuAbschlag {
    bool Zuschlag = false;
    qint64 BetragCents = 0;
    QString Grund;
    QString SteuerKategorie;
    TRate Satz;
};

struct TERechnung {
    TERechnungSyntax Syntax = TERechnungSyntax::UblInvoice;
    QString Profil;           // BT-24: CustomizationID (UBL) or the guideline parameter (CII)
    QString Nummer;           // invoice number
    QString Typcode;          // UNCL1001, e.g. "380" invoice, "381" credit note
    QDate Rechnungsdatum;
    QDate Faelligkeitsdatum;  // invalid when not given
    QDate LeistungVon;        // delivery or invoicing period; invalid when not given
    QDate LeistungBis;
    QString Waehrung;         // ISO 4217, e.g. "EUR"
    QString Kaeuferreferenz;  // buyer reference (Leitweg-ID for public buyers)
    QStringList Hinweise;     // invoice notes

    TERechnungPartei Verkaeufer;
    TERechnungPartei Kaeufer;

    QList<TERechnungPosition> Positionen;
    QList<TERechnungZuAbschlag> ZuAbschlaege;
    QList<TERechnungSteuer> Steuern;

    // Document totals as the invoice states them.
    qint64 SummePositionenCents = 0;   // sum of line net amounts
    qint64 SummeZuschlaegeCents = 0;
    qint64 SummeAbschlaegeCents = 0;
    qint64 NettoCents = 0;             // total without VAT
    qint64 SteuerCents = 0;            // total VAT
    qint64 BruttoCents = 0;            // total with VAT
    qint64 VorausbezahltCents = 0;     // prepaid amount
    qint64 RundungCents = 0;           // rounding amount
    qint64 ZahlbetragCents = 0;        // amount due for payment

    // Payment.
    QString Zahlungsbedingungen;       // payment terms text
    QString ZahlungsempfaengerIban;    // payee's IBAN (credit transfer)
    QString ZahlungsempfaengerBic;
    QString Kontoinhaber;
    QString Verwendungszweck;          // remittance information

    // Credit note: by its syntax or its type code (UNCL1001 381 credit
    // note, 396 factored credit note, 261 self-billed credit note).
    bool IstGutschrift() const
    {
        return Syntax == TERechnungSyntax::UblCreditNote || Typcode == QLatin1String("381")
            || Typcode == QLatin1String("396") || Typcode == QLatin1String("261");
    }
};

// A mismatch found by the arithmetic checks, as a German sentence naming
// the figures ("Summe der Positionen 100,00 € ≠ angegebene Summe 101,00 €").
struct TERechnungWarnung {
    QString Text;
};

} // namespace zb
