/*
 * A rich-text label that shows the small-business turnover of the previous and current year
 * against their limits, in red where a limit is exceeded. Lade resets the label for a book and
 * year and hides it, then computes the state from the store and today's date. It shows the label
 * again only when the book's tax settings have the small-business flag. Lade returns only the
 * warnings that newly appeared on a reload of the same book and year.
 */
#include "gui/pages/bookings/KleinunternehmerAnzeige.h"

#include "core/Clock.h"
#include "core/store/SqliteDb.h"
#include "core/tax/AnlageEuer.h"
#include "core/tax/Zuordnung.h"

namespace zb {

TKleinunternehmerAnzeige::TKleinunternehmerAnzeige(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("Label_Kleinunternehmer"));
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setContentsMargins(6, 2, 6, 4);
    hide();
}

QString TKleinunternehmerAnzeige::Text(const TKleinunternehmerStand& s)
{
    auto zeile = [](int jahr, qint64 cents, const QString& grenze, bool ueber) {
        const QString t = QStringLiteral("Umsatz %1: %2 € von %3").arg(jahr).arg(EuroText(cents), grenze);
        return ueber ? QStringLiteral("<span style=\"color:#C00000\"><b>%1</b></span>").arg(t.toHtmlEscaped())
                     : t.toHtmlEscaped();
    };
    QStringList lines;
    lines << QStringLiteral("<b>Kleinunternehmer (§ 19 UStG)</b>");
    lines << zeile(s.jahr - 1, s.umsatzVorjahr, QStringLiteral("25.000 €"), s.vorjahrUeber);
    lines << zeile(s.jahr, s.umsatzJahr, QStringLiteral("100.000 €"), s.jahrUeber);
    for (const QString& w : s.Warnungen())
        lines << QStringLiteral("<span style=\"color:#C00000\">%1</span>").arg(w.toHtmlEscaped());
    return lines.join(QStringLiteral("<br>"));
}

QStringList TKleinunternehmerAnzeige::Lade(const QString& buchId, int jahr)
{
    // The comparison with the earlier book, year and state is made before the reset. A first load,
    // or a change of book or year, returns no warnings, so opening a year does not report old
    // crossings again.
    const bool gleich = FAktiv && buchId == FBuchID && jahr == FJahr;
    const TKleinunternehmerStand vorher = FStand;
    FAktiv = false;
    FBuchID = buchId;
    FJahr = jahr;
    FStand = TKleinunternehmerStand();
    clear();
    hide();
    if (buchId.isEmpty() || jahr <= 0 || !LadeSteuerEinstellungen(Store(), buchId).kleinunternehmer)
        return {};
    FStand = KleinunternehmerStand(Store(), buchId, jahr, Clock::Today());
    FAktiv = true;
    setText(Text(FStand));
    setToolTip(QStringLiteral("Umsätze netto, nach den Zahlungen (§ 19 Abs. 1 und 2 UStG)"));
    show();
    if (!gleich)
        return {};
    // Only what this change brought over a limit.
    QStringList neu;
    const QStringList alle = FStand.Warnungen();
    // A newly crossed previous-year limit reports the first warning, and a newly crossed
    // current-year limit reports the last one.
    if (FStand.vorjahrUeber && !vorher.vorjahrUeber && !alle.isEmpty())
        neu << alle.first();
    if (FStand.jahrUeber && !vorher.jahrUeber)
        neu << alle.last();
    return neu;
}

} // namespace zb
