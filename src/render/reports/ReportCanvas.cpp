/*
 * Records drawing calls as operations appended to the last page of a document, each carrying the
 * font or pen current at the time of the call. Text is measured with font metrics taken on a tiny
 * image of 100000 dots per metre, so widths and heights come out in hundredths of a millimetre,
 * the same unit as page coordinates. Those metrics are cached per point size and boldness. NewPage
 * appends a page sized for the orientation and, when asked, draws the footer, then puts the
 * caller's font and pen back.
 */
#include "render/reports/ReportCanvas.h"

#include <QImage>

namespace zb {

namespace {

// A device of 2540 dots per inch: one dot is a hundredth of a millimetre,
// so metrics taken on it are in page units.
const QImage& MeasureDevice()
{
    // Built once on first use: 100000 dots per metre is 2540 dots per inch.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(100000);
        image.setDotsPerMeterY(100000);
        return image;
    }();
    return device;
}

} // namespace

// One cached measurement, keyed on point size and boldness only; the rest of the face comes from
// the font current when it was made.
struct TReportCanvas::Metrics {
    double pointSize;
    bool bold;
    QFontMetricsF fm;
};

TReportCanvas::TReportCanvas(TReportDocument& doc, const QSize& paper, bool landscape, bool drawPagesCount)
    : FDoc(doc)
    , FLandscape(landscape)
    , FDrawPagesCount(drawPagesCount)
{
    const int shortSide = qMin(paper.width(), paper.height());
    const int longSide = qMax(paper.width(), paper.height());
    // The paper may be given either way round. For example, 29700 by 21000 or 21000 by 29700 both
    // become 29700 wide and 21000 high in landscape.
    FSize = landscape ? QSize(longSide, shortSide) : QSize(shortSide, longSide);
}

TReportCanvas::~TReportCanvas() = default;

// The cache holds pointers, so a reference returned earlier stays valid when the vector grows.
const QFontMetricsF& TReportCanvas::MetricsFor(double pointSize, bool bold) const
{
    for (const auto& m : FMetrics)
        if (m->pointSize == pointSize && m->bold == bold)
            return m->fm;
    TReportFont f = FFont;
    f.pointSize = pointSize;
    f.bold = bold;
    FMetrics.push_back(std::unique_ptr<Metrics>(
        new Metrics{pointSize, bold, QFontMetricsF(ReportQFont(f), &MeasureDevice())}));
    return FMetrics.back()->fm;
}

void TReportCanvas::SetFont(double pointSize, bool bold)
{
    FFont.pointSize = pointSize;
    FFont.bold = bold;
}

int TReportCanvas::TH(double pointSize) const
{
    // The height is the font's line height from the metrics, rounded, taken at the given size with
    // the current boldness.
    return qRound(MetricsFor(pointSize, FFont.bold).height());
}

int TReportCanvas::TextWidth(const QString& text) const
{
    return qRound(MetricsFor(FFont.pointSize, FFont.bold).horizontalAdvance(text));
}

TReportOp& TReportCanvas::Add(TReportOp::Kind kind)
{
    // Drawing before any page exists begins one, so every operation lands on a page.
    if (FDoc.pages.empty())
        NewPage();
    TReportOp& op = FDoc.pages.back().ops.emplace_back();
    op.kind = kind;
    return op;
}

void TReportCanvas::Text(int x, int y, const QString& text)
{
    TReportOp& op = Add(TReportOp::Text);
    op.x = x;
    op.y = y;
    op.text = text;
    op.font = FFont;
}

void TReportCanvas::TextRight(int x, int y, const QString& text)
{
    Text(x, y, text);
    // Text always appends its operation last on the last page, even if Add had to begin the page
    // (and draw its footer) first, so back() is the text just added.
    FDoc.pages.back().ops.back().align = TReportAlign::Right;
}

void TReportCanvas::SetPen(const QColor& color, int width)
{
    FPenColor = color;
    FPenWidth = width;
}

void TReportCanvas::Line(int x1, int y1, int x2, int y2)
{
    TReportOp& op = Add(TReportOp::Line);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = FPenColor;
    op.penWidth = FPenWidth;
}

void TReportCanvas::FrameRect(int x1, int y1, int x2, int y2)
{
    TReportOp& op = Add(TReportOp::Rect);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = FPenColor;
    op.penWidth = FPenWidth;
}

void TReportCanvas::FillRect(int x1, int y1, int x2, int y2, const QColor& fill)
{
    FrameRect(x1, y1, x2, y2);
    // Same pattern as TextRight: FrameRect's rectangle is the last operation, and only the fill is
    // added to it.
    FDoc.pages.back().ops.back().fill = fill;
}

void TReportCanvas::NewPage()
{
    TReportPage& page = FDoc.pages.emplace_back();
    page.size = FSize;
    page.landscape = FLandscape;
    if (!FDrawPagesCount)
        return;
    // The footer: a rule and the page number centred below the frame. It
    // leaves the font and pen of the caller as they were.
    const TReportFont font = FFont;
    const QColor penColor = FPenColor;
    const int penWidth = FPenWidth;
    // The rule lies 1000 units (10 mm) above the bottom edge, e.g. at 28700 on a 29700-high page.
    // PageCount already includes the new page, so the first footer reads "Seite 1".
    SetPen(QColor(0x4A, 0x4B, 0x4D), 1);
    Line(1000, H() - 1000, W() - 1000, H() - 1000);
    SetFont(8, false);
    const QString text = QStringLiteral("Seite %1").arg(PageCount());
    Text(W() / 2 - TextWidth(text) / 2, H() - 1000, text);
    // Restores the caller's font and pen, so footer drawing does not leak into the statement.
    FFont = font;
    FPenColor = penColor;
    FPenWidth = penWidth;
}

} // namespace zb
