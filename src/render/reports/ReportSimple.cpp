// The simplified statement: income, expenses and the result, each as one
// sum (gross, and with tax also net). Portrait, one page, no footer.

#include "core/reports/ReportDaten.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportStatements.h"

namespace zb {

namespace {

// Drawing state for one simplified statement: y is the running vertical position. Every helper
// draws at y, and y moves down through Advance; BuildReportSimple also adds its gaps to y
// directly.
struct TSimpleLayout {
    TReportCanvas& c;
    const TReportKontext& ctx;
    TSimpleLayout(TReportCanvas& canvas, const TReportKontext& kontext) : c(canvas), ctx(kontext) {}
    // Starts at 0 and must be set from DrawReportHeader's return before anything is drawn.
    int y = 0;

    QString Betrag(qint64 cents) const { return BetragMitWaehrung(cents, ctx.request.waehrung); }
    // To advance: the current font's text height plus 50.
    void Advance() { y += c.TH(c.Font().pointSize) + 50; }

    // With tax, moves down one line and puts the "Brutto" and "Netto" captions there, 2500 apart.
    // Without tax, it only sets the bold 10-point font, draws nothing and leaves y unchanged.
    void Captions()
    {
        c.SetFont(10, true);
        if (ctx.request.steuer) {
            Advance();
            c.TextRight(c.R() - 2500, y, QStringLiteral("Brutto"));
            c.TextRight(c.R(), y, QStringLiteral("Netto"));
        }
    }

    // Steps shared by income and expenses: captions, the book's line and
    // the section sum.
    void Section(const QString& summeLabel, qint64 brutto, qint64 netto)
    {
        const bool tax = ctx.request.steuer;
        Captions();
        c.SetFont(10, false);
        c.Text(c.L() + 2000, y, ctx.modell.buchName);
        if (tax) {
            Advance();
            c.TextRight(c.R() - 2500, y, Betrag(brutto));
            c.TextRight(c.R(), y, Betrag(netto));
        } else {
            c.TextRight(c.R(), y, Betrag(brutto));
        }
        Advance();
        c.SetFont(10, true);
        SumLine(summeLabel, brutto, netto);
    }

    // Draws at y without advancing. With tax, the label ends 2500 left of the Brutto column
    // (R()-5000 against R()-2500). Without tax, it ends 4000 left of the single amount column.
    void SumLine(const QString& label, qint64 brutto, qint64 netto)
    {
        if (ctx.request.steuer) {
            c.TextRight(c.R() - 5000, y, label);
            c.TextRight(c.R() - 2500, y, Betrag(brutto));
            c.TextRight(c.R(), y, Betrag(netto));
        } else {
            c.TextRight(c.R() - 4000, y, label);
            c.TextRight(c.R(), y, Betrag(brutto));
        }
    }
};

} // namespace

// Stacks income, expenses and the result below the header, each section after a gap of three times
// canvas.TH(10).
void BuildReportSimple(TReportCanvas& canvas, const TReportKontext& ctx)
{
    const TReportModell& m = ctx.modell;

    TSimpleLayout s{canvas, ctx};
    s.y = DrawReportHeader(canvas, ctx, FindReportArt(rmSimple)->title);

    canvas.SetFont(12, true);
    canvas.Text(canvas.L(), s.y, QStringLiteral("I. Betriebseinnahmen"));
    s.Advance();
    s.Section(QStringLiteral("Summe Betriebseinnahmen"), m.einnahmen.summe.brutto, m.einnahmen.summe.netto);

    s.y += 3 * canvas.TH(10);
    canvas.SetFont(12, true);
    canvas.Text(canvas.L(), s.y, QStringLiteral("II. Betriebsausgaben"));
    s.Advance();
    s.Section(QStringLiteral("Summe Betriebsausgaben"), m.ausgaben.summe.brutto, m.ausgaben.summe.netto);

    s.y += 3 * canvas.TH(10);
    canvas.SetFont(12, true);
    canvas.Text(canvas.L(), s.y, QStringLiteral("III. Betriebsergebnis"));
    s.Advance();
    // The result section has no book line: the captions, then the Gewinn sum one line further
    // down.
    s.Captions();
    s.Advance();
    s.SumLine(QStringLiteral("Gewinn"), m.ergebnis.brutto, m.ergebnis.netto);
    s.y += 3 * canvas.TH(10);
    // The hint about unreadable values follows the last sum after the same gap.
    DrawUnlesbarHinweis(canvas, s.y, ctx);
}

} // namespace zb
