/*
 * Builds the Anlage EÜR for one book and year. It loads the newest form file that is not later
 * than that year from the tax resources and parses it into lines with a key number (Kennzahl), a
 * role and a text. It then sends each booking of the year, through its category assignment, to a
 * line, to the VAT lines, or into the totals outside the form. The sum and profit lines are filled
 * last from the other lines' cents. EuroText and AnlageEuerCsv turn the result into German amounts
 * and a semicolon-separated Windows-1252 file.
 */
#include "core/tax/AnlageEuer.h"

#include "core/store/Cp1252.h"
#include "core/store/StoreError.h"
#include "core/tax/BookingTax.h"
#include "core/tax/Zuordnung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a function at file scope.
static void initTaxResources()
{
    Q_INIT_RESOURCE(tax);
}

namespace zb {

// A linear search that returns the first line with this key number, or nullptr.
const TEuerZeile* TEuerFormular::Zeile(const QString& kz) const
{
    for (const auto& z : zeilen)
        if (z.kz == kz)
            return &z;
    return nullptr;
}

TEuerZeile* TEuerFormular::Zeile(const QString& kz)
{
    for (auto& z : zeilen)
        if (z.kz == kz)
            return &z;
    return nullptr;
}

TEuerZeile* TEuerFormular::ErsteZeile(const QString& rolle)
{
    for (auto& z : zeilen)
        if (z.rolle == rolle)
            return &z;
    return nullptr;
}

// Each line is either blank, a '#' comment, "Formjahr;<number>", or exactly "kz;role;text" with a
// known role. A semicolon inside the text therefore makes the line invalid. Duplicate key numbers,
// missing required roles and a missing or zero form year are all refused, and the message counts
// lines from 1.
TEuerFormular EuerFormularAusText(const QString& text)
{
    static const QStringList rollen = {QStringLiteral("KU"),    QStringLiteral("BE"),     QStringLiteral("UST"),
                                       QStringLiteral("USTERST"), QStringLiteral("BA"),  QStringLiteral("VST"),
                                       QStringLiteral("USTGEZ"), QStringLiteral("SUMBE"), QStringLiteral("SUMBA"),
                                       QStringLiteral("GEWINN")};
    // The lambda always throws, so control never continues after a call to it.
    auto abgelehnt = [](const QString& why) { throw EStoreError(TStoreFault::Invalid, why); };
    TEuerFormular f;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(';'));
        const QString bad = QStringLiteral("Zeile %1 der Formulardatei ist ungültig.").arg(i + 1);
        if (parts.size() == 2 && parts[0] == QLatin1String("Formjahr")) {
            bool ok = false;
            f.formjahr = parts[1].toInt(&ok);
            if (!ok)
                abgelehnt(bad);
            continue;
        }
        // f.Zeile(parts[0]) finds an earlier line with the same key number, so a repeated key
        // number is refused.
        if (parts.size() != 3 || parts[0].isEmpty() || !rollen.contains(parts[1]) || f.Zeile(parts[0]))
            abgelehnt(bad);
        f.zeilen.push_back({parts[0], parts[1], parts[2], 0, {}});
    }
    for (const char* pflicht : {"SUMBE", "SUMBA", "GEWINN", "UST", "VST", "KU"})
        if (!f.ErsteZeile(QLatin1String(pflicht)))
            abgelehnt(QStringLiteral("In der Formulardatei fehlt die Zeile \"%1\".").arg(QLatin1String(pflicht)));
    // "Formjahr;0" parses, but is refused here as if the year were missing.
    if (f.formjahr == 0)
        abgelehnt(QStringLiteral("In der Formulardatei fehlt das Formjahr."));
    return f;
}

TEuerFormular LadeEuerFormular(int jahr)
{
    initTaxResources();
    // Example: form files for 2020 and 2023 with jahr 2022 select 2020.
    int best = 0;
    static const QRegularExpression name(QStringLiteral("^euer_([0-9]{4})\\.txt$"));
    for (const QString& file : QDir(QStringLiteral(":/tax")).entryList(QDir::Files)) {
        const auto m = name.match(file);
        if (!m.hasMatch())
            continue;
        const int y = m.captured(1).toInt();
        if (y <= jahr && y > best)
            best = y;
    }
    if (best == 0)
        throw EStoreError(TStoreFault::Invalid,
                          QStringLiteral("Für das Jahr %1 ist kein Formular der Anlage EÜR hinterlegt.").arg(jahr));
    QFile file(QStringLiteral(":/tax/euer_%1.txt").arg(best));
    if (!file.open(QIODevice::ReadOnly))
        throw EStoreError(TStoreFault::FileError,
                          QStringLiteral("Das Formular der Anlage EÜR %1 konnte nicht gelesen werden.").arg(best),
                          file.errorString());
    // The form file is read as UTF-8.
    TEuerFormular f = EuerFormularAusText(QString::fromUtf8(file.readAll()));
    f.quelle = file.fileName();
    return f;
}

qint64 TAnlageEuer::Wert(const QString& kz) const
{
    const TEuerZeile* z = formular.Zeile(kz);
    // An unknown key number reads as 0.
    return z ? z->cents : 0;
}

TAnlageEuer BerechneAnlageEuer(SqliteDb& db, const QString& buchId, int jahr)
{
    TAnlageEuer e;
    e.jahr = jahr;
    e.formular = LadeEuerFormular(jahr);
    e.kleinunternehmer = LadeSteuerEinstellungen(db, buchId).kleinunternehmer;
    // Takes the bookings of the whole calendar year, from the first of January to the thirty-first
    // of December.
    e.buchungen = LadeSteuerBuchungen(db, buchId, QDate(jahr, 1, 1), QDate(jahr, 12, 31), false);
    const TZuordnungen alle = LadeZuordnungen(db, buchId);
    TZuordnungsCache zuordnungen(alle);
    TEuerFormular& f = e.formular;
    TEuerZeile* ust = f.ErsteZeile(QStringLiteral("UST"));
    TEuerZeile* vst = f.ErsteZeile(QStringLiteral("VST"));
    TEuerZeile* ku = f.ErsteZeile(QStringLiteral("KU"));
    static const QStringList einnahmeRollen = {QStringLiteral("KU"), QStringLiteral("BE"), QStringLiteral("UST"),
                                               QStringLiteral("USTERST")};
    static const QStringList ausgabeRollen = {QStringLiteral("BA"), QStringLiteral("VST"), QStringLiteral("USTGEZ")};

    QHash<const TKategorieZuordnung*, TEuerZeile*> zeilen;
    // i is kept as the index into e.buchungen and is stored on each line the booking adds to.
    for (int i = 0; i < int(e.buchungen.size()); ++i) {
        const TSteuerBuchung& b = e.buchungen[size_t(i)];
        if (b.art != 1 && b.art != 2)
            continue;
        const TKategorieZuordnung* zu = zuordnungen.Finde(b.art, b.kategorie);
        // A category with no assignment is listed once by its display name, and its booking is
        // left out of every total.
        if (!zu) {
            const QString n = KategorieAnzeige(b.art, b.kategorie);
            if (!e.offeneKategorien.contains(n))
                e.offeneKategorien << n;
            continue;
        }
        if (!b.lesbar) {
            e.probleme << BuchungAnzeige(b) + QStringLiteral(": Betrag oder Steuersatz ist keine Zahl.");
            continue;
        }
        const bool einnahme = b.art == 1;
        TEuerZeile* zeile = nullptr;
        // An empty key number leaves zeile null, so the amounts go to the totals outside the form.
        if (!zu->euerKz.isEmpty()) {
            // Each assignment's line is looked up once.
            auto it = zeilen.find(zu);
            if (it == zeilen.end()) {
                TEuerZeile* z = f.Zeile(zu->euerKz);
                // A line counts only if its role fits the booking's kind: income roles for Art 1,
                // expense roles for Art 2. The cache also stores a failed lookup as nullptr.
                const bool passt = z && (einnahme ? einnahmeRollen : ausgabeRollen).contains(z->rolle);
                it = zeilen.insert(zu, passt ? z : nullptr);
            }
            zeile = *it;
            if (!zeile) {
                const QString p = QStringLiteral("%1: Die Kennzahl %2 gibt es im Formular %3 für %4 nicht.")
                                      .arg(KategorieAnzeige(b.art, b.kategorie), zu->euerKz)
                                      .arg(f.formjahr)
                                      .arg(einnahme ? QStringLiteral("Einnahmen") : QStringLiteral("Ausgaben"));
                if (!e.probleme.contains(p))
                    e.probleme << p;
                continue;
            }
        }
        // A zero amount with no line is dropped. Any other amount with no line adds to the
        // matching total outside the form.
        auto buche = [&](TEuerZeile* z, qint64 cents) {
            if (cents == 0 && !z)
                return;
            if (!z) {
                (einnahme ? e.einnahmenAusserhalb : e.ausgabenAusserhalb) += cents;
                return;
            }
            z->cents += cents;
            z->buchungen.push_back(i);
        };
        const bool umsatz = zu->behandlung == TUStBehandlung::Steuerpflichtig
                            || zu->behandlung == TUStBehandlung::SteuerfreiIgL
                            || zu->behandlung == TUStBehandlung::SteuerfreiMitVSt
                            || zu->behandlung == TUStBehandlung::SteuerfreiOhneVSt;
        // Only income with a sales treatment and a form line moves to the KU line. Every other
        // booking keeps its own line, or the total outside the form when it has none.
        if (e.kleinunternehmer) {
            // No VAT is charged or deducted: income from sales to the
            // small-business line, everything else gross to its line.
            buche(einnahme && umsatz && zeile ? ku : zeile, b.betrag);
        } else if (zu->behandlung == TUStBehandlung::Steuerpflichtig) {
            // Example: a taxable booking is split by BookingTax into net and tax. The net amount
            // goes to the booking's line, and the tax goes to UST for income or VST for expenses.
            const tax::TSteuerTeile t = tax::BookingTax(b.betrag, b.satz);
            buche(zeile, t.netto);
            if (t.steuer != 0)
                buche(einnahme ? ust : vst, t.steuer);
        } else {
            buche(zeile, b.betrag);
        }
    }
    e.offeneKategorien.sort();
    // Only the income and expense roles are added here. The sum and profit lines are neither, so
    // their old values never count. The totals outside the form are not part of these sums.
    for (const auto& z : f.zeilen) {
        if (einnahmeRollen.contains(z.rolle))
            e.summeEinnahmen += z.cents;
        else if (ausgabeRollen.contains(z.rolle))
            e.summeAusgaben += z.cents;
    }
    e.gewinn = e.summeEinnahmen - e.summeAusgaben;
    // With 1000 cents of income and 300 of expenses, SUMBE holds 1000, SUMBA 300 and GEWINN 700.
    for (auto& z : f.zeilen) {
        if (z.rolle == QLatin1String("SUMBE"))
            z.cents = e.summeEinnahmen;
        else if (z.rolle == QLatin1String("SUMBA"))
            z.cents = e.summeAusgaben;
        else if (z.rolle == QLatin1String("GEWINN"))
            z.cents = e.gewinn;
    }
    return e;
}

QString EuroText(qint64 cents)
{
    // Example: -123456 gives a = 123456 and euros "1234", which becomes "1.234", so the result is
    // "-1.234,56". The dots are inserted from the right, so earlier positions stay valid.
    const qint64 a = cents < 0 ? -cents : cents;
    QString euros = QString::number(a / 100);
    for (int pos = euros.size() - 3; pos > 0; pos -= 3)
        euros.insert(pos, QLatin1Char('.'));
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), euros)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

namespace {
// Only a field holding ';', '"' or a line break is quoted, with each '"' doubled: a"b becomes
// "a""b".
QString csvFeld(const QString& s)
{
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

QByteArray AnlageEuerCsv(const TAnlageEuer& e)
{
    QString text = QStringLiteral("Kennzahl;Bezeichnung;Betrag\r\n");
    for (const auto& z : e.formular.zeilen) {
        const bool summe = z.rolle == QLatin1String("SUMBE") || z.rolle == QLatin1String("SUMBA")
                           || z.rolle == QLatin1String("GEWINN");
        // Zero lines are left out, but the SUMBE, SUMBA and GEWINN lines are always written.
        if (z.cents == 0 && !summe)
            continue;
        QString betrag = EuroText(z.cents);
        // The thousands dots are removed, so "1.234,56" is written as "1234,56".
        betrag.remove(QLatin1Char('.'));
        text += z.kz + QLatin1Char(';') + csvFeld(z.text) + QLatin1Char(';') + betrag + QStringLiteral("\r\n");
    }
    QByteArray out;
    if (!EncodeCp1252(text, out)) {
        // Only the form file's own texts are written; they are all Windows-1252.
        out = text.toLatin1();
    }
    return out;
}

} // namespace zb
