// The detailed statement: every booking of the period, income first and
// expenses second, in month blocks with their totals, then the result.
// Landscape, with the page footer.

#include "core/NumberText.h"
#include "core/reports/ReportDaten.h"
#include "core/summary/Gewinnermittlung.h"
#include "render/reports/ReportArten.h"
#include "render/reports/ReportStatements.h"

#include <vector>

namespace zb {

namespace {

// Colour of every rule and frame in the detailed statement.
const QColor kLinie(0x45, 0x45, 0x45);
// Fill of the column caption band under each month title.
const QColor kFuellung(0xDC, 0xDC, 0xDE);

// The layout state shared by all steps. y is the top of the next thing to draw in page units, RH
// the row height, borders the left edge of each column and captions their headings, in the same
// order.
struct TDetailLayout {
    TReportCanvas& c;
    const TReportKontext& ctx;
    TDetailLayout(TReportCanvas& canvas, const TReportKontext& kontext) : c(canvas), ctx(kontext) {}
    bool tax = false;
    int RH = 0;
    int y = 0;
    // Set when a row or total starts a fresh page, so that it first draws a top rule.
    // TopLineIfNewPage clears it again.
    bool newPageFlag = false;
    std::vector<int> borders;
    QStringList captions;

    QString Betrag(qint64 cents) const { return BetragMitWaehrung(cents, ctx.request.waehrung); }

    void NewPage()
    {
        c.NewPage();
        y = c.T();
    }

    // Where an amount column's text ends.
    int AmountRight(int column) const
    {
        // The text ends 100 units before the next column's border, or before the right margin for
        // the last column. For example, with tax, column 5 ends at 23950 - 100 = 23850.
        return column + 1 < int(borders.size()) ? borders[size_t(column) + 1] - 100 : c.R() - 100;
    }
    // Columns from index 5 on hold amounts (Brutto, Steuer, Netto, or Betrag without tax) and are
    // right-aligned.
    bool IsAmountColumn(int column) const { return column >= 5; }

    void TopLineIfNewPage()
    {
        if (newPageFlag) {
            c.Line(c.L(), y, c.R() - 20, y);
            newPageFlag = false;
        }
    }

    void DrawMonthHeader(const QString& title)
    {
        c.SetFont(8, true);
        // With RH = TH(8) + 40, the frame's height 2 * TH(8) + 80 equals two rows, enclosing both
        // the title row and the caption band.
        c.FrameRect(c.L(), y, c.R(), y + 2 * c.TH(8) + 80);
        c.Text(c.L() + 100, y + 20, title);
        y += RH;
        c.FillRect(c.L(), y, c.R(), y + RH, kFuellung);
        for (int i = 0; i < int(borders.size()); ++i) {
            const int x = borders[size_t(i)];
            // No divider at the first border, because the frame's left edge is already there.
            if (i > 0)
                c.Line(x, y + 10, x, y + RH);
            if (IsAmountColumn(i))
                c.TextRight(AmountRight(i), y + 20, captions.at(i));
            else
                c.Text(x + 100, y + 20, captions.at(i));
        }
        y += RH;
    }

    void DrawBookingRow(const TReportBuchung& b)
    {
        c.SetFont(8, false);
        TopLineIfNewPage();
        // Verticals start 20 units above the row to meet the rule under the previous row; the
        // right edge sits at R() - 20, where the horizontal rules end.
        c.Line(c.L(), y - 20, c.L(), y + RH);
        for (size_t i = 1; i < borders.size(); ++i)
            c.Line(borders[i], y, borders[i], y + RH);
        c.Line(c.R() - 20, y - 20, c.R() - 20, y + RH);

        const int ty = y + 20;
        QString nummer = b.nummer;
        // A hyphen goes after the fourth character, or at the end of a shorter number: "12345678"
        // becomes "1234-5678" and "12" becomes "12-".
        nummer.insert(qMin<qsizetype>(4, nummer.size()), QLatin1Char('-'));
        c.Text(borders[0] + 100, ty, nummer);
        c.Text(borders[1] + 100, ty, b.datum.toString(QStringLiteral("dd.MM.yyyy")));
        c.Text(borders[2] + 100, ty, b.buchungstext);
        c.Text(borders[3] + 100, ty, b.kategorie);
        c.Text(borders[4] + 100, ty, b.beleg);
        c.TextRight(AmountRight(5), ty, Betrag(b.brutto));
        if (tax) {
            c.TextRight(AmountRight(6), ty, FormatCents(b.satz, 7) + QStringLiteral(" %"));
            c.TextRight(AmountRight(7), ty, Betrag(b.anteil.Netto));
        }
        y += RH;
        c.Line(c.L(), y, c.R() - 20, y);
    }

    // Right edges of a total line's texts (label, gross, "Netto:", net),
    // at the fixed places as long as the widest amount fits, further left
    // where it would not.
    struct TSummenSpalten {
        int label, gross, nettoLabel, net;
    };
    // Computed from the current font, so month totals (8 pt bold) and section totals (10 pt bold)
    // each get their own places. For example, with tax on a page 29700 wide, R() is 27700 and net
    // is 27600. If the widest amount measures 2000, nettoLabel is min(25700, 27600 - 2000 - 150) =
    // 25450.
    TSummenSpalten SummenSpalten() const
    {
        TSummenSpalten s;
        const int gap = 150;
        const int amount = c.TextWidth(Betrag(kReportBreitesterBetrag));
        s.net = c.R() - 100;
        if (tax) {
            s.nettoLabel = qMin(25800 - 100, s.net - amount - gap);
            s.gross = qMin(24300 - 100, s.nettoLabel - c.TextWidth(QStringLiteral("Netto:")) - gap);
            s.label = qMin(22300 - 100, s.gross - amount - gap);
        } else {
            // Without tax there is only one amount, at the right edge, and the label sits before
            // it.
            s.nettoLabel = s.gross = s.net;
            s.label = qMin(25500 - 100, s.net - amount - gap);
        }
        return s;
    }

    // A month's or the section's total at the current font.
    void TotalLine(int ty, const QString& label, const TBetraege& summe)
    {
        const TSummenSpalten s = SummenSpalten();
        if (tax) {
            c.TextRight(s.label, ty, label + QStringLiteral("   Brutto:"));
            c.TextRight(s.gross, ty, Betrag(summe.brutto));
            c.TextRight(s.nettoLabel, ty, QStringLiteral("Netto:"));
            c.TextRight(s.net, ty, Betrag(summe.netto));
        } else {
            c.TextRight(s.label, ty, label);
            c.TextRight(s.net, ty, Betrag(summe.brutto));
        }
    }

    void DrawMonthTotal(const QString& label, const TBetraege& summe)
    {
        c.SetFont(8, true);
        TopLineIfNewPage();
        c.Line(c.L(), y - 20, c.L(), y + RH);
        c.Line(c.R() - 20, y - 20, c.R() - 20, y + RH);
        TotalLine(y + 20, label, summe);
        y += RH;
        c.Line(c.L(), y, c.R() - 20, y);
    }

    // The state of the section being drawn (income or expenses).
    QString monthLabel;
    QString summeLabel;
    const TReportTeil* teil = nullptr;
    size_t monat = 0;      // the month being drawn
    size_t next = 0;       // its next booking

    static QString MonthTitle(const TReportMonat& m)
    {
        return MonatsName(m.monat) + QLatin1Char(' ') + QString::number(m.jahr);
    }

    // The heading of a section.
    void BeginSection(const QString& heading, const TReportTeil& part, const QString& monthText,
                      const QString& summeText, bool second)
    {
        c.SetFont(12, true);
        // The heading needs room for three 12 pt text heights; otherwise it starts a new page.
        if (y + 3 * c.TH(12) >= c.B()) {
            NewPage();
            c.SetFont(12, true);
        }
        // The second section is set off from the first by two heading heights.
        if (second)
            y += 2 * c.TH(12);
        c.Text(c.L(), y, heading);
        y += 2 * c.TH(12);

        monthLabel = monthText;
        summeLabel = summeText;
        teil = &part;
        // Resets the cursor to the first booking of the first month of this section.
        monat = 0;
        next = 0;
        newPageFlag = false;
    }

    // Draws the next booking of the section (with its month's header before
    // the first and its total after the last); false when none is left.
    bool NextRow()
    {
        if (monat >= teil->monate.size())
            return false;
        const TReportMonat& m = teil->monate[monat];
        // Each row is checked for room first; a row on a fresh page then opens with a top rule.
        if (y + RH >= c.B()) {
            NewPage();
            newPageFlag = true;
        }
        if (next == 0) {
            // The previous month's total comes where the next month begins.
            if (monat > 0)
                CloseMonth(teil->monate[monat - 1]);
            y += RH;
            // A blank row of spacing, then the month header needs two rows; if they do not fit,
            // the header moves to the next page.
            if (y + 2 * RH >= c.B()) {
                NewPage();
                newPageFlag = true;
            }
            DrawMonthHeader(MonthTitle(m));
        }
        DrawBookingRow(m.buchungen[next++]);
        // After a month's last booking the cursor moves to the next month; the month's total is
        // drawn by the next call or by EndSection.
        if (next >= m.buchungen.size()) {
            ++monat;
            next = 0;
        }
        return true;
    }

    void CloseMonth(const TReportMonat& m) { DrawMonthTotal(monthLabel + MonthTitle(m), m.summe); }

    // The last month's total and the section's total.
    void EndSection()
    {
        // A section without months draws no month total, only the section total.
        if (!teil->monate.empty())
            CloseMonth(teil->monate.back());
        y += RH;
        c.SetFont(10, true);
        if (y + 2 * RH >= c.B()) {
            NewPage();
            c.SetFont(10, true);
        }
        TotalLine(y, summeLabel, teil->summe);
    }

    void Result()
    {
        const TReportModell& m = ctx.modell;
        c.SetFont(12, true);
        // Room reserved below the heading: the two lines, the rule and Gewinn, plus the column
        // heads with tax.
        const int reserve = tax ? 6 * RH : 4 * RH;
        if (y + 3 * c.TH(12) + reserve >= c.B()) {
            NewPage();
            c.SetFont(12, true);
        }
        y += 2 * c.TH(12);
        c.Text(c.L(), y, QStringLiteral("III. Betriebsergebnis"));
        y += 3 * c.TH(12);

        c.SetFont(10, true);
        // Each amount column holds the widest amount and a gap.
        const int W = tax ? qMax(24300 - 22300, c.TextWidth(Betrag(kReportBreitesterBetrag)) + 250) : 0;
        const int R = c.R();
        if (tax) {
            c.TextRight(R - 2 * W - 100, y, QStringLiteral("Brutto"));
            c.TextRight(R - W - 100, y, QStringLiteral("Steuer"));
            c.TextRight(R - 100, y, QStringLiteral("Netto"));
            y += RH + 100;
        }
        // With tax the label ends left of the three amount columns; without it, it takes the same
        // place as the section totals.
        const int labelX = tax ? R - 3 * W - 100 : SummenSpalten().label;
        const int grossX = (tax ? R - 2 * W : R) - 100;
        auto line = [&](const QString& label, const TBetraege& b) {
            c.TextRight(labelX, y, label);
            c.TextRight(grossX, y, Betrag(b.brutto));
            if (tax) {
                c.TextRight(R - W - 100, y, Betrag(b.steuer));
                c.TextRight(R - 100, y, Betrag(b.netto));
            }
        };
        line(QStringLiteral("Betriebseinnahmen"), m.einnahmen.summe);
        y += RH;
        line(QStringLiteral("Betriebsausgaben"), m.ausgaben.summe);
        y += RH + 100;
        // The rule under the two lines starts at the left of the longer label with tax, or at a
        // fixed 22000 without tax.
        const int x0 = tax ? R - 3 * W - c.TextWidth(QStringLiteral("Betriebseinnahmen")) - 100 : 22000;
        c.Line(x0, y, R, y);
        y += 100;
        c.TextRight(labelX, y, QStringLiteral("Gewinn"));
        c.TextRight(grossX, y, Betrag(m.ergebnis.brutto));
        if (tax)
            c.TextRight(R - 100, y, Betrag(m.ergebnis.netto));
        y += 2 * RH;
        DrawUnlesbarHinweis(c, y, ctx);
    }
};

// The statement in steps: the header, each section's heading, each booking
// and each section's end are one step, the result the last.
class TDetailSchritte : public TReportSchritte {
public:
    // Each Step does one unit of the statement; the builder keeps calling until it returns false.
    TDetailSchritte(TReportCanvas& canvas, const TReportKontext& ctx) : FLayout(canvas, ctx) {}

    bool Step() override
    {
        TDetailLayout& d = FLayout;
        switch (FPhase) {
        case kKopf:
            Kopf();
            break;
        case kEinnahmenKopf:
            d.BeginSection(QStringLiteral("I. Betriebseinnahmen"), d.ctx.modell.einnahmen, QStringLiteral("Einnahmen "),
                           QStringLiteral("Summe Betriebseinnahmen"), false);
            break;
        // The section phases repeat one booking per call until NextRow has nothing left; then the
        // section's totals close it and the phase moves on.
        case kEinnahmen:
        case kAusgaben:
            if (d.NextRow())
                return true;
            d.EndSection();
            break;
        case kAusgabenKopf:
            d.BeginSection(QStringLiteral("II. Betriebsausgaben"), d.ctx.modell.ausgaben, QStringLiteral("Ausgaben "),
                           QStringLiteral("Summe Betriebsausgaben"), true);
            break;
        case kErgebnis:
            d.Result();
            break;
        case kFertig:
            return false;
        }
        FPhase = TPhase(FPhase + 1);
        // The step that draws the result also reports the end, so no empty call follows it.
        return FPhase != kFertig;
    }

private:
    // The phases run in this order, one after another; Step relies on that order when it adds one.
    enum TPhase { kKopf, kEinnahmenKopf, kEinnahmen, kAusgabenKopf, kAusgaben, kErgebnis, kFertig };

    void Kopf()
    {
        TDetailLayout& d = FLayout;
        TReportCanvas& canvas = d.c;
        // The tax setting of the request decides the column set for the whole statement.
        d.tax = d.ctx.request.steuer;
        if (d.tax) {
            // Gross and net are wide enough for "-99.999.999,99 €".
            d.borders = {2000, 3800, 5600, 13400, 18900, 21700, 23950, 25450};
            d.captions = {QStringLiteral("Buch-Nr"),   QStringLiteral("Datum"),
                          QStringLiteral("Buchungstext"), QStringLiteral("Kategorie"),
                          QStringLiteral("Rechnungsbeleg"), QStringLiteral("Brutto"),
                          QStringLiteral("Steuer"),    QStringLiteral("Netto")};
        } else {
            d.borders = {2000, 3800, 5600, 15400, 22000, 25500};
            d.captions = {QStringLiteral("Buch-Nr"),   QStringLiteral("Datum"),
                          QStringLiteral("Buchungstext"), QStringLiteral("Kategorie"),
                          QStringLiteral("Rechnungsbeleg"), QStringLiteral("Betrag")};
        }
        canvas.SetFont(8, false);
        // A row is the 8 pt text height plus 40 units of padding, 20 above the text and 20 below.
        d.RH = canvas.TH(8) + 40;
        canvas.SetPen(kLinie, 1);
        // The body starts where the shared header says it ends.
        d.y = DrawReportHeader(canvas, d.ctx, FindReportArt(rmDetail)->title);
    }

    TDetailLayout FLayout;
    TPhase FPhase = kKopf;
};

} // namespace

std::unique_ptr<TReportSchritte> StartReportDetail(TReportCanvas& canvas, const TReportKontext& ctx)
{
    return std::make_unique<TDetailSchritte>(canvas, ctx);
}

} // namespace zb
