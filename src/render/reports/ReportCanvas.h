#pragma once
// Records the drawing of a statement into a TReportDocument: the current
// font and pen, text measurement in page units, and the page breaks with
// their "Seite n" footer.

#include "render/reports/ReportPage.h"

#include <QColor>
#include <QFontMetricsF>
#include <QString>
#include <memory>
#include <vector>

namespace zb {

class TReportCanvas {
public:
    // paper: the portrait paper in hundredths of a millimetre. No page is
    // begun yet; call NewPage() for the first one.
    TReportCanvas(TReportDocument& doc, const QSize& paper, bool landscape, bool drawPagesCount);
    ~TReportCanvas();
    TReportCanvas(const TReportCanvas&) = delete;
    TReportCanvas& operator=(const TReportCanvas&) = delete;

    // The frame every statement uses.
    int W() const { return FSize.width(); }
    int H() const { return FSize.height(); }
    int L() const { return 2000; }
    int T() const { return 2000; }
    int R() const { return FSize.width() - 2000; }
    int B() const { return FSize.height() - 2000; }

    void SetFont(double pointSize, bool bold);
    const TReportFont& Font() const { return FFont; }
    // Height of the text "X" in the current face at the given size.
    int TH(double pointSize) const;
    // Width of the text in the current font.
    int TextWidth(const QString& text) const;

    void Text(int x, int y, const QString& text);
    void TextRight(int x, int y, const QString& text);

    void SetPen(const QColor& color, int width);
    void Line(int x1, int y1, int x2, int y2);
    // Outline only.
    void FrameRect(int x1, int y1, int x2, int y2);
    // Filled with the colour and outlined with the pen.
    void FillRect(int x1, int y1, int x2, int y2, const QColor& fill);

    // Finishes the current page (if any) and begins the next; draws the
    // footer when the canvas was made with drawPagesCount.
    void NewPage();
    int PageCount() const { return int(FDoc.pages.size()); }

private:
    struct Metrics;
    const QFontMetricsF& MetricsFor(double pointSize, bool bold) const;
    TReportOp& Add(TReportOp::Kind kind);

    TReportDocument& FDoc;
    QSize FSize;
    bool FLandscape;
    bool FDrawPagesCount;
    TReportFont FFont;
    QColor FPenColor = Qt::black;
    int FPenWidth = 1;
    mutable std::vector<std::unique_ptr<Metrics>> FMetrics;
};

} // namespace zb
