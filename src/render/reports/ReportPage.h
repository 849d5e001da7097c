#pragma once
// A report as recorded drawing: a list of pages, each with its paper and a
// list of operations (texts, lines, rectangles). Every position and size is
// in hundredths of a millimetre with the origin at the top-left corner of
// the paper; font sizes are in points. The same page can be played onto a
// preview widget, an image, a printer or a PDF file.

#include "core/store/StoreError.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

namespace zb {

enum class TReportAlign { Left, Right };

struct TReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool operator==(const TReportFont& o) const
    {
        return family == o.family && pointSize == o.pointSize && bold == o.bold;
    }
};

struct TReportOp {
    enum Kind { Text, Line, Rect };
    Kind kind = Text;
    // Text: the anchor; a left-aligned text starts at x, a right-aligned one
    // ends at x; y is the top of the text.
    // Line: from (x, y) to (x2, y2). Rect: corners (x, y) and (x2, y2).
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    QString text;
    TReportFont font;
    TReportAlign align = TReportAlign::Left;
    QColor color = Qt::black;   // text colour, or the pen of a line or outline
    int penWidth = 1;           // 1 is the thinnest line the device draws
    bool outline = true;        // Rect: draw the outline with the pen
    QColor fill;                // Rect: fill colour; invalid = not filled
};

struct TReportPage {
    QSize size = QSize(21000, 29700);   // as the page lies: landscape is wider than high
    bool landscape = false;
    std::vector<TReportOp> ops;
};

struct TReportDocument {
    QString caption;                    // the report page's caption
    std::vector<TReportPage> pages;
};

// Plays one page into target on the painter's device: the page is scaled
// to fill target, and a font of n points is n/72 inch of paper on every
// device. "Arial" is drawn with a metric-compatible face where Arial
// itself is not installed.
void PaintReportPage(QPainter& painter, const TReportPage& page, const QRectF& target);

// Writes every page as one PDF page of the same paper and orientation
// (2540 dots per inch, so one dot is a hundredth of a millimetre). The file
// is made whole in memory and then replaces the old one (WriteWholeFile), so
// a failure leaves what was there. Throws zb::EStoreError: FileError naming the
// file and the reason when it cannot be written, Other when the document
// has no pages or cannot be drawn.
void WriteReportPdf(const TReportDocument& doc, const QString& fileName,
                    const QString& title = QStringLiteral("Report"));

// The font as a QFont of its point size; Arial is mapped to its
// metric-compatible substitute when it is not installed.
QFont ReportQFont(const TReportFont& font);

} // namespace zb
