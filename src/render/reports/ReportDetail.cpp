// The detailed statement: every booking of the period, income first and
// expenses second, in month blocks with their totals, then the result.
// Landscape, with the page footer.

#include "core/NumberText.h"
#include "core/reports/ReportDaten.h"
#include "core/reports/ReportMoney.h"
#include "core/store/StoreOps.h"
#include "core/summary/Gewinnermittlung.h"
#include "render/reports/ReportStatements.h"

#include <vector>

using namespace zb;

namespace {

const QColor kLinie(0x45, 0x45, 0x45);
const QColor kFuellung(0xDC, 0xDC, 0xDE);

struct TDetailLayout {
    TReportCanvas& c;
    const TReportKontext& ctx;
    TDetailLayout(TReportCanvas& canvas, const TReportKontext& kontext) : c(canvas), ctx(kontext) {}
    bool tax = false;
    int RH = 0;
    int y = 0;
    bool newPageFlag = false;
    std::vector<int> borders;
    QStringList captions;

    QString Betrag(qint64 cents) const { return ReportBetragText(cents, ctx.request.waehrung); }

    void NewPage()
    {
        c.NewPage();
        y = c.T();
    }

    // Where an amount column's text ends.
    int AmountRight(int column) const
    {
        return column + 1 < int(borders.size()) ? borders[size_t(column) + 1] - 100 : c.R() - 100;
    }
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
        c.FrameRect(c.L(), y, c.R(), y + 2 * c.TH(8) + 80);
        c.Text(c.L() + 100, y + 20, title);
        y += RH;
        c.FillRect(c.L(), y, c.R(), y + RH, kFuellung);
        for (int i = 0; i < int(borders.size()); ++i) {
            const int x = borders[size_t(i)];
            if (i > 0)
                c.Line(x, y + 10, x, y + RH);
            if (IsAmountColumn(i))
                c.TextRight(AmountRight(i), y + 20, captions.at(i));
            else
                c.Text(x + 100, y + 20, captions.at(i));
        }
        y += RH;
    }

    // Draws the row and returns its net (0 without tax).
    qint64 DrawBookingRow(const TReportBuchung& b, qint64 gross, bool grossOk)
    {
        c.SetFont(8, false);
        TopLineIfNewPage();
        c.Line(c.L(), y - 20, c.L(), y + RH);
        for (size_t i = 1; i < borders.size(); ++i)
            c.Line(borders[i], y, borders[i], y + RH);
        c.Line(c.R() - 20, y - 20, c.R() - 20, y + RH);

        const int ty = y + 20;
        QString nummer = b.nummer;
        nummer.insert(qMin<qsizetype>(4, nummer.size()), QLatin1Char('-'));
        c.Text(borders[0] + 100, ty, nummer);
        QString datum;
        if (!SQLDateToStr(b.datum, datum))
            datum.clear();
        c.Text(borders[1] + 100, ty, datum);
        c.Text(borders[2] + 100, ty, b.buchungstext);
        c.Text(borders[3] + 100, ty, b.kategorie);
        c.Text(borders[4] + 100, ty, b.beleg);
        c.TextRight(AmountRight(5), ty, grossOk ? Betrag(gross) : QString());
        qint64 net = 0;
        if (tax) {
            QString rate = FormatNumberText(b.steuer, 7, 2);
            if (rate.isEmpty())
                rate = QStringLiteral("0,00");
            c.TextRight(AmountRight(6), ty, rate + QStringLiteral(" %"));
            net = NettoCents(gross, RateHundredths(b.steuer));
            c.TextRight(AmountRight(7), ty, grossOk ? Betrag(net) : QString());
        }
        y += RH;
        c.Line(c.L(), y, c.R() - 20, y);
        return net;
    }

    void DrawMonthTotal(const QString& label, qint64 gross, qint64 net)
    {
        c.SetFont(8, true);
        TopLineIfNewPage();
        c.Line(c.L(), y - 20, c.L(), y + RH);
        c.Line(c.R() - 20, y - 20, c.R() - 20, y + RH);
        const int ty = y + 20;
        if (tax) {
            c.TextRight(22300 - 100, ty, label + QStringLiteral("   Brutto:"));
            c.TextRight(24300 - 100, ty, Betrag(gross));
            c.TextRight(25800 - 100, ty, QStringLiteral("Netto:"));
            c.TextRight(c.R() - 100, ty, Betrag(net));
        } else {
            c.TextRight(25500 - 100, ty, label);
            c.TextRight(c.R() - 100, ty, Betrag(gross));
        }
        y += RH;
        c.Line(c.L(), y, c.R() - 20, y);
    }

    // The state of the section being drawn (income or expenses).
    QString monthLabel;
    QString summeLabel;
    qint64* grossTotal = nullptr;
    qint64* netTotal = nullptr;
    std::vector<TReportBuchung> rows;
    size_t next = 0;
    qint64 monthGross = 0;
    qint64 monthNet = 0;
    QString month;
    bool monthOpen = false;

    void CloseMonth()
    {
        DrawMonthTotal(monthLabel + month, monthGross, monthNet);
        *grossTotal += monthGross;
        *netTotal += monthNet;
    }

    // The heading of a section and its bookings; the totals are added to
    // gross and net as the months close.
    void BeginSection(const QString& heading, int art, const QString& monthText, const QString& summeText,
                      bool second, qint64& gross, qint64& net)
    {
        c.SetFont(12, true);
        if (y + 3 * c.TH(12) >= c.B()) {
            NewPage();
            c.SetFont(12, true);
        }
        if (second)
            y += 2 * c.TH(12);
        c.Text(c.L(), y, heading);
        y += 2 * c.TH(12);

        monthLabel = monthText;
        summeLabel = summeText;
        grossTotal = &gross;
        netTotal = &net;
        monthGross = 0;
        monthNet = 0;
        month.clear();
        monthOpen = false;
        newPageFlag = false;
        rows = LadeReportBuchungen(ctx.db, ctx.buchId, ctx.request.von, ctx.request.bis, art, ctx.request.sortieren);
        next = 0;
    }

    // Draws the next booking of the section; false when none is left.
    bool NextRow()
    {
        if (next >= rows.size())
            return false;
        const TReportBuchung& b = rows[next++];
        if (y + RH >= c.B()) {
            NewPage();
            newPageFlag = true;
        }
        QString display;
        const QDate date =
            SQLDateToStr(b.datum, display) ? QDate::fromString(display, QStringLiteral("dd.MM.yyyy")) : QDate();
        if (date.isValid()) {
            const QString text = MonatsName(date.month()) + QLatin1Char(' ') + QString::number(date.year());
            if (text != month) {
                if (monthOpen)
                    CloseMonth();
                y += RH;
                if (y + 2 * RH >= c.B()) {
                    NewPage();
                    newPageFlag = true;
                }
                monthGross = 0;
                monthNet = 0;
                month = text;
                DrawMonthHeader(month);
                monthOpen = true;
            }
        }
        qint64 gross = 0;
        const bool grossOk = ParseAmount(b.betrag, gross);
        if (!grossOk)
            gross = 0;   // not a number: shown empty, counts as 0
        monthNet += DrawBookingRow(b, gross, grossOk);
        monthGross += gross;
        return true;
    }

    // The last month's total and the section's total.
    void EndSection()
    {
        if (monthOpen)
            CloseMonth();
        rows.clear();

        y += RH;
        c.SetFont(10, true);
        if (y + 2 * RH >= c.B()) {
            NewPage();
            c.SetFont(10, true);
        }
        if (tax) {
            c.TextRight(22300 - 100, y, summeLabel + QStringLiteral("   Brutto:"));
            c.TextRight(24300 - 100, y, Betrag(*grossTotal));
            c.TextRight(25800 - 100, y, QStringLiteral("Netto:"));
            c.TextRight(c.R() - 100, y, Betrag(*netTotal));
        } else {
            c.TextRight(25500 - 100, y, summeLabel);
            c.TextRight(c.R() - 100, y, Betrag(*grossTotal));
        }
    }

    void Result(qint64 einGross, qint64 einNet, qint64 ausGross, qint64 ausNet)
    {
        c.SetFont(12, true);
        const int reserve = tax ? 6 * RH : 4 * RH;
        if (y + 3 * c.TH(12) + reserve >= c.B()) {
            NewPage();
            c.SetFont(12, true);
        }
        y += 2 * c.TH(12);
        c.Text(c.L(), y, QStringLiteral("III. Betriebsergebnis"));
        y += 3 * c.TH(12);

        c.SetFont(10, true);
        const int W = tax ? 24300 - 22300 : 0;
        const int R = c.R();
        if (tax) {
            c.TextRight(R - 2 * W - 100, y, QStringLiteral("Brutto"));
            c.TextRight(R - W - 100, y, QStringLiteral("Steuer"));
            c.TextRight(R - 100, y, QStringLiteral("Netto"));
            y += RH + 100;
        }
        const int labelX = (tax ? R - 3 * W : 25500) - 100;
        const int grossX = (tax ? R - 2 * W : R) - 100;
        auto line = [&](const QString& label, qint64 gross, qint64 net) {
            c.TextRight(labelX, y, label);
            c.TextRight(grossX, y, Betrag(gross));
            if (tax) {
                c.TextRight(R - W - 100, y, Betrag(gross - net));
                c.TextRight(R - 100, y, Betrag(net));
            }
        };
        line(QStringLiteral("Betriebseinnahmen"), einGross, einNet);
        y += RH;
        line(QStringLiteral("Betriebsausgaben"), ausGross, ausNet);
        y += RH + 100;
        const int x0 = tax ? R - 3 * W - c.TextWidth(QStringLiteral("Betriebseinnahmen")) - 100 : 22000;
        c.Line(x0, y, R, y);
        y += 100;
        c.TextRight(labelX, y, QStringLiteral("Gewinn"));
        c.TextRight(grossX, y, Betrag(einGross - ausGross));
        if (tax)
            c.TextRight(R - 100, y, Betrag(einNet - ausNet));
    }
};

// The statement in steps: the header, each section's heading, each booking
// and each section's end are one step, the result the last.
class TDetailSchritte : public TReportSchritte {
public:
    TDetailSchritte(TReportCanvas& canvas, const TReportKontext& ctx) : FLayout(canvas, ctx) {}

    bool Step() override
    {
        TDetailLayout& d = FLayout;
        switch (FPhase) {
        case kKopf:
            Kopf();
            break;
        case kEinnahmenKopf:
            d.BeginSection(QStringLiteral("I. Betriebseinnahmen"), kArtEinnahme, QStringLiteral("Einnahmen "),
                           QStringLiteral("Summe Betriebseinnahmen"), false, FEinGross, FEinNet);
            break;
        case kEinnahmen:
        case kAusgaben:
            if (d.NextRow())
                return true;
            d.EndSection();
            break;
        case kAusgabenKopf:
            d.BeginSection(QStringLiteral("II. Betriebsausgaben"), kArtAusgabe, QStringLiteral("Ausgaben "),
                           QStringLiteral("Summe Betriebsausgaben"), true, FAusGross, FAusNet);
            break;
        case kErgebnis:
            d.Result(FEinGross, FEinNet, FAusGross, FAusNet);
            break;
        case kFertig:
            return false;
        }
        FPhase = TPhase(FPhase + 1);
        return FPhase != kFertig;
    }

private:
    enum TPhase { kKopf, kEinnahmenKopf, kEinnahmen, kAusgabenKopf, kAusgaben, kErgebnis, kFertig };

    void Kopf()
    {
        TDetailLayout& d = FLayout;
        TReportCanvas& canvas = d.c;
        d.tax = d.ctx.request.steuer;
        if (d.tax) {
            d.borders = {2000, 3800, 5600, 14000, 19500, 22300, 24300, 25800};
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
        d.RH = canvas.TH(8) + 40;
        canvas.SetPen(kLinie, 1);
        d.y = DrawReportHeader(canvas, d.ctx, ReportTitle(rmDetail));
    }

    TDetailLayout FLayout;
    TPhase FPhase = kKopf;
    qint64 FEinGross = 0, FEinNet = 0, FAusGross = 0, FAusNet = 0;
};

} // namespace

std::unique_ptr<TReportSchritte> StartReportDetail(TReportCanvas& canvas, const TReportKontext& ctx)
{
    return std::make_unique<TDetailSchritte>(canvas, ctx);
}
