/*
 * Draws the header that the statements share and their closing notice about unreadable bookings,
 * and formats a date in long form. DrawReportHeader puts the title and today's date on the top
 * line, then any company lines, the book's name and the period. It returns the y at which the
 * statement body begins.
 */
#include "core/Clock.h"
#include "core/money/Buchungswerte.h"
#include "core/summary/Gewinnermittlung.h"
#include "render/reports/ReportStatements.h"

namespace zb {

QString ReportLangesDatum(const QDate& date)
{
    // An invalid date gives an empty text; otherwise the day is padded to two digits and the year
    // to four.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1. %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(MonatsName(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

int DrawReportHeader(TReportCanvas& canvas, const TReportKontext& ctx, const QString& title)
{
    const int L = canvas.L();
    const int T = canvas.T();
    canvas.SetFont(14, true);
    canvas.Text(L, T, title);
    canvas.SetFont(10, false);
    canvas.TextRight(canvas.R(), T, zb::Clock::Today().toString(QStringLiteral("dd.MM.yyyy")));
    int y = T + 1000;
    const QStringList& lines = ctx.request.firma;
    // The company block is drawn only if some line has text; blank lines inside it are skipped and
    // leave no gap.
    if (!lines.join(QString()).trimmed().isEmpty()) {
        canvas.SetFont(12, false);
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            canvas.Text(L, y, line);
            y += canvas.TH(12) + 50;
        }
        y += 600;
    }
    canvas.SetFont(14, false);
    canvas.Text(L, y, QStringLiteral("Zahlbord: ") + ctx.modell.buchName);
    y += 700;
    canvas.SetFont(12, true);
    canvas.Text(L, y,
                QStringLiteral("Zeitraum: ") + ReportLangesDatum(ctx.request.von) + QStringLiteral(" bis ")
                    + ReportLangesDatum(ctx.request.bis));
    // The body starts 1600 units below the period line.
    return y + 1600;
}

void DrawUnlesbarHinweis(TReportCanvas& canvas, int y, const TReportKontext& ctx)
{
    const QString text = UnlesbarHinweis(ctx.modell.unlesbar);
    if (text.isEmpty())
        return;
    canvas.SetFont(10, false);
    // The notice needs two 10 pt text heights; if they do not fit, it moves to the top of a new
    // page.
    if (y + 2 * canvas.TH(10) >= canvas.B()) {
        canvas.NewPage();
        canvas.SetFont(10, false);
        y = canvas.T();
    }
    canvas.Text(canvas.L(), y, text);
}

} // namespace zb
