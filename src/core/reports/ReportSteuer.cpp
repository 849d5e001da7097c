/*
 * Turns the VAT return and the Anlage EÜR computed in core/tax into TSteuerFormular lines for the
 * report page. Each builder copies the title, the unassigned categories and the problems, then
 * adds one line per form item. When asked, a line also lists its bookings, looked up by index in
 * the result's booking list. Notes for below the figures come last.
 */
#include "core/reports/ReportSteuer.h"

#include "core/tax/AnlageEuer.h"
#include "core/tax/UStVA.h"

namespace zb {

namespace {

// Keeps only what the statement names of a booking, in the field order of TSteuerZeilenBuchung.
TSteuerZeilenBuchung zeilenBuchung(const TSteuerBuchung& b)
{
    return {b.nummer, b.datum, b.text, b.kategorie, b.betrag};
}

QString euro(qint64 cents)
{
    return EuroText(cents) + QStringLiteral(" €");
}

} // namespace

TSteuerFormular BaueUStVAFormular(SqliteDb& db, const QString& buchId, int jahr, int code, bool mitBuchungen,
                                  bool berichtigt)
{
    const TUStVA u = BerechneUStVA(db, buchId, jahr, code, berichtigt);
    TSteuerFormular f;
    f.titel = QStringLiteral("Umsatzsteuer-Voranmeldung ") + UStVAZeitraumName(u.zeitraum);
    if (u.berichtigt)
        f.titel += QStringLiteral(", berichtigte Anmeldung (Kz 10)");
    f.offeneKategorien = u.offeneKategorien;
    f.probleme = u.probleme;
    for (const auto& [kz, p] : u.posten) {
        TSteuerZeile z;
        z.kz = QString::number(kz);
        z.text = KennzahlText(kz);
        z.ganzeEuro = p.ganzeEuro;
        // Whole-euro bases hold euros, so they are scaled to cents: a base of 1234 € becomes
        // 123400, while amounts already in cents pass unchanged.
        z.cents = p.ganzeEuro ? p.wert * 100 : p.wert;
        if (kz == 81)
            z.zusatz = QStringLiteral("Steuer ") + euro(u.steuer81);
        else if (kz == 86)
            z.zusatz = QStringLiteral("Steuer ") + euro(u.steuer86);
        // The booking count follows the tax text after a comma, as in "Steuer 190,00 €, 3
        // Buchungen", or stands alone on lines without a tax text.
        z.zusatz += (z.zusatz.isEmpty() ? QString() : QStringLiteral(", "))
                    + QStringLiteral("%1 Buchungen").arg(p.buchungen.size());
        if (mitBuchungen)
            for (int i : p.buchungen)
                z.buchungen.push_back(zeilenBuchung(u.buchungen[size_t(i)]));
        f.zeilen.push_back(std::move(z));
    }
    // Kz 83 is always added last, after every item of u.posten, as a total line with no count and
    // no bookings.
    TSteuerZeile rest;
    rest.kz = QStringLiteral("83");
    rest.text = KennzahlText(83);
    rest.cents = u.kz83;
    rest.summe = true;
    f.zeilen.push_back(rest);
    f.hinweise << QStringLiteral("Bemessungsgrundlagen in vollen Euro, Steuerbeträge mit Cent (Ist-Versteuerung).");
    // The due date depends on the period and on the book's stored dauerfrist setting, which is
    // read from the store again here.
    f.hinweise << QStringLiteral("Fällig am %1.").arg(UStVAFaelligkeit(u.zeitraum, LadeSteuerEinstellungen(db, buchId).dauerfrist)
                                                          .toString(QStringLiteral("dd.MM.yyyy")));
    return f;
}

TSteuerFormular BaueEuerFormular(SqliteDb& db, const QString& buchId, int jahr, bool mitBuchungen)
{
    const TAnlageEuer e = BerechneAnlageEuer(db, buchId, jahr);
    TSteuerFormular f;
    f.titel = QStringLiteral("Anlage EÜR %1 (Formular %2)").arg(e.jahr).arg(e.formular.formjahr);
    f.offeneKategorien = e.offeneKategorien;
    f.probleme = e.probleme;
    for (const TEuerZeile& ez : e.formular.zeilen) {
        // The three sum roles are kept even at zero so the form always shows its totals; every
        // other line with 0 cents is dropped.
        const bool summe = ez.rolle == QLatin1String("SUMBE") || ez.rolle == QLatin1String("SUMBA")
                           || ez.rolle == QLatin1String("GEWINN");
        if (ez.cents == 0 && !summe)
            continue;
        TSteuerZeile z;
        z.kz = ez.kz;
        z.text = ez.text;
        z.cents = ez.cents;
        z.summe = summe;
        if (!summe)
            z.zusatz = QStringLiteral("%1 Buchungen").arg(ez.buchungen.size());
        if (mitBuchungen)
            for (int i : ez.buchungen)
                z.buchungen.push_back(zeilenBuchung(e.buchungen[size_t(i)]));
        f.zeilen.push_back(std::move(z));
    }
    if (e.kleinunternehmer)
        f.hinweise << QStringLiteral("Kleinunternehmer (§ 19 UStG): Die Einnahmen aus Umsätzen stehen in der "
                                     "Zeile der Kleinunternehmer.");
    // The note on amounts outside the form appears only when either of them is non-zero.
    if (e.einnahmenAusserhalb != 0 || e.ausgabenAusserhalb != 0)
        f.hinweise << QStringLiteral("Nicht in der Anlage EÜR (z. B. privat): Einnahmen %1, Ausgaben %2")
                          .arg(euro(e.einnahmenAusserhalb), euro(e.ausgabenAusserhalb));
    return f;
}

} // namespace zb
