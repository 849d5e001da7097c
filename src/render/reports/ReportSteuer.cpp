// The two tax forms: the VAT return of a month or quarter and the Anlage
// EÜR of a year, one line per Kennzahl with its label and amount, the
// bookings below each line when asked for, then the unassigned categories,
// the bookings left out and the notes. Portrait, with the page footer.

#include "core/reports/ReportDaten.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportStatements.h"

namespace zb {

namespace {

const QColor kFuellung(0xDC, 0xDC, 0xDE);
const QColor kLinie(0x45, 0x45, 0x45);

struct TSteuerLayout {
    TReportCanvas& c;
    const TReportKontext& ctx;
    int y = 0;
    TSteuerLayout(TReportCanvas& canvas, const TReportKontext& kontext) : c(canvas), ctx(kontext) {}

    int KzX() const { return c.L() + 100; }
    int TextX() const { return c.L() + 1400; }
    int BetragR() const { return c.R() - 100; }
    int TextBreite() const { return BetragR() - 4200 - TextX(); }

    QString Betrag(qint64 cents) const { return BetragMitWaehrung(cents, ctx.request.waehrung); }

    // A new page when h more does not fit above the bottom margin.
    bool Platz(int h)
    {
        if (y + h <= c.B())
            return false;
        c.NewPage();
        y = c.T();
        return true;
    }

    // The text broken at blanks into lines no wider than width in the
    // current font; a single word wider than that stays whole.
    QStringList Umbrechen(const QString& text, int width) const
    {
        QStringList lines;
        QString line;
        for (const QString& wort : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString probe = line.isEmpty() ? wort : line + QLatin1Char(' ') + wort;
            if (!line.isEmpty() && c.TextWidth(probe) > width) {
                lines << line;
                line = wort;
            } else {
                line = probe;
            }
        }
        if (!line.isEmpty() || lines.isEmpty())
            lines << line;
        return lines;
    }

    void Kopfzeile()
    {
        c.SetFont(9, true);
        const int rh = c.TH(9) + 160;
        c.SetPen(kLinie, 1);
        c.FillRect(c.L(), y, c.R(), y + rh, kFuellung);
        c.Text(KzX(), y + 60, QStringLiteral("Kz"));
        c.Text(TextX(), y + 60, QStringLiteral("Bezeichnung"));
        c.TextRight(BetragR(), y + 60, QStringLiteral("Betrag"));
        y += rh + 100;
    }

    void Zeile(const TSteuerZeile& z)
    {
        c.SetFont(10, z.summe);
        const int lh = c.TH(10) + 80;
        const QStringList lines = Umbrechen(z.text, TextBreite());
        const int h = int(lines.size()) * lh + (z.zusatz.isEmpty() ? 0 : c.TH(8) + 60) + 120;
        if (Platz(h)) {
            Kopfzeile();
            c.SetFont(10, z.summe);
        }
        if (z.summe) {
            c.SetPen(kLinie, 1);
            c.Line(c.L(), y - 60, c.R(), y - 60);
        }
        c.Text(KzX(), y, z.kz);
        c.TextRight(BetragR(), y, Betrag(z.cents));
        for (const QString& line : lines) {
            c.Text(TextX(), y, line);
            y += lh;
        }
        if (!z.zusatz.isEmpty()) {
            c.SetFont(8, false);
            c.Text(TextX(), y, z.zusatz);
            y += c.TH(8) + 60;
        }
        for (const TSteuerZeilenBuchung& b : z.buchungen) {
            c.SetFont(8, false);
            const int bh = c.TH(8) + 50;
            if (Platz(bh)) {
                Kopfzeile();
                c.SetFont(8, false);
            }
            QString was = b.text.isEmpty() ? b.kategorie : b.text + QStringLiteral(" (") + b.kategorie + QLatin1Char(')');
            const QString vorn = b.nummer + QStringLiteral("  ") + b.datum.toString(QStringLiteral("dd.MM.yyyy"))
                                 + QStringLiteral("  ");
            const int rest = BetragR() - 4200 - TextX() - 300 - c.TextWidth(vorn);
            while (!was.isEmpty() && c.TextWidth(was) > rest)
                was.chop(1);
            c.Text(TextX() + 300, y, vorn + was);
            c.TextRight(BetragR(), y, Betrag(b.betrag));
            y += bh;
        }
        y += 120;
    }

    // A heading and its lines below the figures.
    void Liste(const QString& ueberschrift, const QStringList& eintraege)
    {
        if (eintraege.isEmpty())
            return;
        c.SetFont(10, true);
        Platz(2 * (c.TH(10) + 80));
        c.Text(c.L(), y, ueberschrift);
        y += c.TH(10) + 80;
        c.SetFont(9, false);
        for (const QString& e : eintraege)
            for (const QString& line : Umbrechen(e, c.R() - c.L() - 400)) {
                Platz(c.TH(9) + 60);
                c.SetFont(9, false);
                c.Text(c.L() + 400, y, line);
                y += c.TH(9) + 60;
            }
        y += 200;
    }
};

} // namespace

void BuildReportSteuer(TReportCanvas& canvas, const TReportKontext& ctx)
{
    const TSteuerFormular& f = ctx.modell.steuer;
    TSteuerLayout s{canvas, ctx};
    s.y = DrawReportHeader(canvas, ctx, f.titel);
    s.Kopfzeile();
    for (const TSteuerZeile& z : f.zeilen)
        s.Zeile(z);
    s.y += 300;
    s.Liste(QStringLiteral("Nicht zugeordnete Kategorien (in den Zahlen nicht enthalten):"), f.offeneKategorien);
    s.Liste(QStringLiteral("Nicht berücksichtigte Buchungen:"), f.probleme);
    s.Liste(QStringLiteral("Hinweise:"), f.hinweise);
}

} // namespace zb
