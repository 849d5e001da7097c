#pragma once
// Money of the program: amounts in whole cents, tax rates in hundredths of
// a percent, exact integer arithmetic only (no binary float anywhere).
//
// - The stored amount text ("119.00") becomes cents here and only here
//   (CentsAusSpeicher), and cents become the stored text here
//   (SpeicherText).
// - The tax and net of one booking follow one rule (SteuerAnteil):
//   tax = gross * rate / (100 + rate), rounded half away from zero to the
//   cent, net = gross - tax. Every statement, the list, the year summary
//   and the tax calculator add up these per-booking figures, so they agree
//   to the cent.
// - Every rounding goes through RundeHalbWeg.
// - Sums are checked: TCentSumme notices an overflow of the 64-bit cents
//   and the caller reports it with UeberlaufText (German), never with a
//   blank or wrapped figure.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace zb {

// An amount in whole cents.
struct TCents {
    qint64 Wert = 0;
    friend constexpr bool operator==(TCents a, TCents b) { return a.Wert == b.Wert; }
};

// A tax rate in hundredths of a percent (1900 = 19,00 %).
struct TRate {
    qint64 Hundertstel = 0;
    friend constexpr bool operator==(TRate a, TRate b) { return a.Hundertstel == b.Hundertstel; }
};

// num / den rounded half away from zero; den must not be 0. The one
// rounding rule of the program's money.
__int128 RundeHalbWeg(__int128 num, __int128 den);

// Tax and net contained in a gross amount.
struct TSteuerAnteil {
    qint64 Steuer = 0;   // cents
    qint64 Netto = 0;    // cents; Steuer + Netto == the gross amount
};

// The one rule for a booking: tax = G * R / (100 + R) rounded half away from
// zero, net = G - tax. A rate below 0 is no rate: no tax, net = gross.
TSteuerAnteil SteuerAnteil(TCents brutto, TRate satz);

// From a net amount: tax = N * R / 100 rounded half away from zero,
// gross = N + tax.
struct TAusNetto {
    qint64 Steuer = 0;
    qint64 Brutto = 0;
};
TAusNetto SteuerAufNetto(TCents netto, TRate satz);

// The stored amount text as cents: the plain form "digits.dd" (optionally
// with a minus, one or no decimals) directly, every other form as a number
// text with decimal point or comma (more than two decimals rounded). False
// for anything that is no number or does not fit.
bool CentsAusSpeicher(QStringView stored, qint64& cents);
// The same for the stored bytes (Windows-1252).
bool CentsAusSpeicher(QByteArrayView stored, qint64& cents);
// A stored rate: like an amount, an empty or missing text is 0 %. Negative
// rates are not readable.
bool SatzAusSpeicher(QStringView stored, qint64& hundertstel);
bool SatzAusSpeicher(QByteArrayView stored, qint64& hundertstel);
// Cents as the stored text with a decimal point ("119.00", "-0.50").
QString SpeicherText(qint64 cents);

// Cents for the eye: German separators, "1.234.567,89", "-0,50".
QString BetragAnzeige(qint64 cents);
// The same with one blank and the currency symbol ("1.234,56 €"); without
// a symbol, the figure alone.
QString BetragMitWaehrung(qint64 cents, const QString& waehrung);

// A sum of cents that notices when it leaves the 64-bit range.
class TCentSumme {
public:
    void Add(qint64 cents);
    void Add(const TCentSumme& other);
    void Subtract(const TCentSumme& other);
    bool Ueberlauf() const { return FUeberlauf; }
    // The sum; only meaningful without overflow.
    qint64 Wert() const { return FWert; }

private:
    qint64 FWert = 0;
    bool FUeberlauf = false;
};

// Gross, tax and net summed together.
struct TBetragSummen {
    TCentSumme Brutto;
    TCentSumme Steuer;
    TCentSumme Netto;
    void Add(qint64 brutto, const TSteuerAnteil& anteil);
    void Add(const TBetragSummen& other);
    void Subtract(const TBetragSummen& other);
    bool Ueberlauf() const { return Brutto.Ueberlauf() || Steuer.Ueberlauf() || Netto.Ueberlauf(); }
};

// The German text for a sum that does not fit.
QString UeberlaufText();
// Throws the store's error with UeberlaufText when the sum overflowed.
void PruefeUeberlauf(bool ueberlauf);

} // namespace zb
