// The statement by category: per kind one row per category with its gross
// (and with tax, tax and net) sum, a total row, and the result row.
// Portrait, with the page footer.

#include "core/reports/ReportDaten.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportStatements.h"

namespace zb {

namespace {

// Colour of every rule and frame in the statement by category.
const QColor kLinie(0x45, 0x45, 0x45);
const QColor kFuellung(0xDC, 0xDC, 0xDE);

// The layout state of the statement by category. Column borders are fixed x positions: 12200,
// 14500 and 16800 with tax, only 16800 without.
struct TKategorieLayout {
    TReportCanvas& c;
    const TReportKontext& ctx;
    TKategorieLayout(TReportCanvas& canvas, const TReportKontext& kontext) : c(canvas), ctx(kontext) {}
    bool tax = false;
    int RH = 0;
    int y = 0;
    bool newPageFlag = false;

    QString Betrag(qint64 cents) const { return BetragMitWaehrung(cents, ctx.request.waehrung); }

    void NewPage()
    {
        c.NewPage();
        y = c.T();
    }

    void TopLineIfNewPage()
    {
        if (newPageFlag) {
            c.Line(c.L(), y, c.R() - 20, y);
            newPageFlag = false;
        }
    }

    // Draws the filled caption band. firstCaption is false for the result section, which has no
    // "Kategorie" heading.
    void DrawKategorieHeader(bool firstCaption)
    {
        c.SetFont(9, true);
        c.FillRect(c.L(), y, c.R(), y + RH, kFuellung);
        const int ty = y + 20;
        if (firstCaption)
            c.Text(2000 + 100, ty, QStringLiteral("Kategorie"));
        if (tax) {
            c.TextRight(14500 - 100, ty, QStringLiteral("Brutto"));
            c.TextRight(16800 - 100, ty, QStringLiteral("Steuer"));
            c.TextRight(c.R() - 100, ty, QStringLiteral("Netto"));
            // The dividers start 10 units below the band's top edge.
            for (int x : {12200, 14500, 16800})
                c.Line(x, y + 10, x, y + RH);
        } else {
            c.TextRight(c.R() - 100, ty, QStringLiteral("Brutto"));
            c.Line(16800, y + 10, 16800, y + RH);
        }
        y += RH;
    }

    // Totals pass false and draw no inner column dividers, only the outer edges.
    void RowFrame(bool withBorders)
    {
        TopLineIfNewPage();
        // The verticals start 20 units above the row to meet the rule of the previous row.
        c.Line(c.L(), y - 20, c.L(), y + RH);
        c.Line(c.R() - 20, y - 20, c.R() - 20, y + RH);
        if (!withBorders)
            return;
        if (tax) {
            for (int x : {12200, 14500, 16800})
                c.Line(x, y, x, y + RH);
        } else {
            c.Line(16800, y, 16800, y + RH);
        }
    }

    void RowEnd()
    {
        y += RH;
        c.Line(c.L(), y, c.R() - 20, y);
    }

    // A category row or the result row: name, gross, tax and net.
    void DrawKategorieRow(const QString& name, qint64 summe, qint64 mwst, qint64 netto)
    {
        c.SetFont(9, false);
        RowFrame(true);
        const int ty = y + 20;
        c.Text(2100, ty, name);
        if (tax) {
            c.TextRight(14500 - 100, ty, Betrag(summe));
            c.TextRight(16800 - 100, ty, Betrag(mwst));
            c.TextRight(c.R() - 100, ty, Betrag(netto));
        } else {
            c.TextRight(c.R() - 100, ty, Betrag(summe));
        }
        RowEnd();
    }

    void DrawKategorieTotal(qint64 summe, qint64 mwst, qint64 netto)
    {
        c.SetFont(9, true);
        RowFrame(false);
        const int ty = y + 20;
        if (tax) {
            // "Gesamt:" ends just before the gross column, in place of the dividers.
            c.TextRight(12200 - 100, ty, QStringLiteral("Gesamt:"));
            c.TextRight(14500 - 100, ty, Betrag(summe));
            c.TextRight(16800 - 100, ty, Betrag(mwst));
            c.TextRight(c.R() - 100, ty, Betrag(netto));
        } else {
            c.TextRight(16800 - 100, ty, QStringLiteral("Gesamt:"));
            c.TextRight(c.R() - 100, ty, Betrag(summe));
        }
        RowEnd();
    }

    void Section(const QString& heading, const TReportTeil& teil)
    {
        c.SetFont(11, true);
        c.Text(c.L(), y, heading);
        y += 2 * c.TH(11);
        newPageFlag = false;
        DrawKategorieHeader(true);
        for (const TKategorieSumme& k : teil.kategorien) {
            // A category row that would reach the bottom margin goes to a new page, and the flag
            // makes it draw a top rule first.
            if (y + RH >= c.B()) {
                NewPage();
                newPageFlag = true;
            }
            DrawKategorieRow(k.kategorie, k.summe.brutto, k.summe.steuer, k.summe.netto);
        }
        // The categories' sums add up to the total: both are sums of the
        // bookings' own figures.
        DrawKategorieTotal(teil.summe.brutto, teil.summe.steuer, teil.summe.netto);
    }

    // Font 11 pt bold, then a page break when fewer than lines text heights
    // are left.
    void BreakUnless(int lines)
    {
        c.SetFont(11, true);
        if (y + lines * c.TH(11) >= c.B()) {
            NewPage();
            c.SetFont(11, true);
        }
    }
};

} // namespace

// Draws the whole statement by category in one call: header, income section, expense section, then
// the result and the notice.
void BuildReportKategorie(TReportCanvas& canvas, const TReportKontext& ctx)
{
    TKategorieLayout k{canvas, ctx};
    k.tax = ctx.request.steuer;
    canvas.SetFont(9, false);
    k.RH = canvas.TH(9) + 40;
    canvas.SetPen(kLinie, 1);
    k.y = DrawReportHeader(canvas, ctx, FindReportArt(rmKategorie)->title);
    // Room for the first section heading (three 11 pt heights), else a new page.
    k.BreakUnless(3);
    const TReportModell& m = ctx.modell;
    // A book without bookings in the period gets only the header: no sections, no result and no
    // notice.
    if (!m.hatBuchungen)
        return;
    k.Section(QStringLiteral("I. Einnahmen"), m.einnahmen);
    canvas.SetFont(11, true);
    // One 11 pt height of space between sections.
    k.y += canvas.TH(11);
    k.BreakUnless(3);
    k.Section(QStringLiteral("II. Ausgaben"), m.ausgaben);
    canvas.SetFont(11, true);
    k.y += canvas.TH(11);
    // The result block needs seven 11 pt heights: heading, caption band, row and space.
    k.BreakUnless(7);
    canvas.Text(canvas.L(), k.y, QStringLiteral("III. Ergebnis"));
    k.y += 2 * canvas.TH(11);
    // The result row never opens with a top rule.
    k.newPageFlag = false;
    k.DrawKategorieHeader(false);
    k.DrawKategorieRow(QStringLiteral("Gewinn/Verlust"), m.ergebnis.brutto, m.ergebnis.steuer, m.ergebnis.netto);
    k.y += canvas.TH(11);
    // The notice goes one text height below the result row.
    DrawUnlesbarHinweis(canvas, k.y, ctx);
}

} // namespace zb
