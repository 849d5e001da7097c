#pragma once
// The figures of an electronic invoice as the eye reads them, shared by the
// readable view and the command line: exact decimals with German
// separators, dates as dd.MM.yyyy, unit codes as German words, addresses
// and the service period as one line each.

#include "core/einvoice/ERechnung.h"

#include <QString>
#include <QStringList>

namespace zb {

// An exact decimal with German separators; at least minStellen decimals,
// trailing zeros beyond them left out ("1.234,5" / with 2: "1.234,50").
QString DezimalAnzeige(const TDezimal& d, int minStellen = 0);
// A rate: "19 %", "7,5 %".
QString SatzAnzeige(TRate satz);
// dd.MM.yyyy, empty for an invalid date.
QString DatumAnzeige(const QDate& d);
// The delivery or service period: "01.11.2026 – 30.11.2026", one date when
// only one is given, empty when none.
QString LeistungszeitraumAnzeige(const TERechnung& r);
// A unit code of UN/ECE Recommendation 20 as a German word for the common
// ones ("HUR" -> "Std."); other codes as they are.
QString EinheitAnzeige(const QString& code);
// The address lines: street, "PLZ Ort", country (only those given).
QStringList AnschriftZeilen(const TERechnungAnschrift& a);
// "Rechnung" or "Gutschrift".
QString ERechnungTitel(const TERechnung& r);
// The currency for BetragMitWaehrung: "€" for EUR (and when none is
// given), else the code.
QString WaehrungsZeichen(const TERechnung& r);

} // namespace zb
