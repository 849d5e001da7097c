/*
 * Turns recorded pages into painting. ReportQFont makes a QFont from a recorded font;
 * PaintReportPage replays one page's operations scaled into a target rectangle; WriteReportPdf
 * paints every page into an in-memory PDF and then writes the file in one go. Page coordinates are
 * hundredths of a millimetre throughout, and the PDF writer's resolution of 2540 dpi makes one
 * device unit equal one page unit.
 */
#include "render/reports/ReportPage.h"

#include "core/FileErrors.h"
#include "core/store/StoreError.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <mutex>

namespace zb {

namespace {

void EnsureArialSubstitute()
{
    static std::once_flag once;
    // Runs at most once per process, even from several threads. If no Arial family is installed,
    // Liberation Sans stands in for it.
    std::call_once(once, [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive))
            QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    });
}

QPen ReportPen(const TReportOp& op)
{
    // Width 1 is the device's thinnest line (a cosmetic pen), wider pens
    // are in page units.
    QPen pen(op.color);
    pen.setStyle(Qt::SolidLine);
    // Width 0 gives Qt's cosmetic pen, one device pixel wide at any scale.
    pen.setWidthF(op.penWidth <= 1 ? 0.0 : double(op.penWidth));
    return pen;
}

QPageLayout PageLayoutOf(const TReportPage& page)
{
    const int shortSide = qMin(page.size.width(), page.size.height());
    const int longSide = qMax(page.size.width(), page.size.height());
    // The page size is given portrait in millimetres and the orientation separately. For example,
    // 29700 by 21000 in landscape becomes 210 by 297 mm, Landscape.
    const QPageSize size(QSizeF(shortSide / 100.0, longSide / 100.0), QPageSize::Millimeter);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QFont ReportQFont(const TReportFont& font)
{
    EnsureArialSubstitute();
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    // Without hinting, glyph advances are not snapped to device pixels, so text widths do not
    // depend on the device's resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void PaintReportPage(QPainter& painter, const TReportPage& page, const QRectF& target)
{
    // A page without a size draws nothing; the scale below divides by its width and height.
    if (page.size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // After this, page units map onto the target rectangle.
    painter.scale(target.width() / page.size.width(), target.height() / page.size.height());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    // Fonts are sized against the device's resolution so that, in page
    // units, a point is 2540/72 hundredths of a millimetre.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // For example, at 96 dpi a 10 pt font is set to about 264.6 points, so its em is about 353
    // page units, 10 * 2540 / 72, as on the measuring device. With the PDF writer at 2540 dpi the
    // factor is 1.
    const double fontScale = 2540.0 / (dpi > 0 ? dpi : 96.0);

    // The few faces of a page, each made once.
    struct TFace {
        TReportFont key;
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<TFace> faces;
    const TFace* face = nullptr;
    auto useFont = [&](const TReportFont& f) {
        // Consecutive texts with the same font skip the search.
        if (face && face->key == f)
            return;
        face = nullptr;
        for (const TFace& known : faces)
            if (known.key == f)
                face = &known;
        if (!face) {
            QFont qf = ReportQFont(f);
            qf.setPointSizeF(f.pointSize * fontScale);
            faces.push_back({f, qf, QFontMetricsF(qf, painter.device())});
            // face is taken again after push_back, so it never points into storage the vector has
            // moved away from.
            face = &faces.back();
        }
        painter.setFont(face->font);
    };
    // Tracks the painter's pen, so setPen is only called when it actually changes.
    QPen pen(Qt::NoPen);
    auto usePen = [&](const QPen& wanted) {
        if (wanted != pen) {
            pen = wanted;
            painter.setPen(pen);
        }
    };
    painter.setPen(pen);
    // Runs of lines with the same pen go out as one batch (far less work
    // for vector devices such as PDF); the order of drawing is kept.
    std::vector<QLineF> lines;
    auto flushLines = [&] {
        if (!lines.empty()) {
            painter.drawLines(lines.data(), int(lines.size()));
            lines.clear();
        }
    };

    for (const TReportOp& op : page.ops) {
        // Any operation that is not a line first draws the batched lines, so later shapes still
        // cover earlier lines.
        if (op.kind != TReportOp::Line)
            flushLines();
        switch (op.kind) {
        case TReportOp::Text: {
            useFont(op.font);
            usePen(QPen(op.color));
            double left = op.x;
            if (op.align == TReportAlign::Right)
                left -= face->metrics.horizontalAdvance(op.text);
            // op.y is the top of the text; adding the ascent gives the baseline drawText expects.
            painter.drawText(QPointF(left, op.y + face->metrics.ascent()), op.text);
            break;
        }
        case TReportOp::Line: {
            const QPen wanted = ReportPen(op);
            // Lines batched with the old pen go out before the pen changes.
            if (wanted != pen)
                flushLines();
            usePen(wanted);
            lines.emplace_back(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
            break;
        }
        case TReportOp::Rect: {
            // A rectangle without an outline gets no pen, only its fill if it has one.
            usePen(op.outline ? ReportPen(op) : QPen(Qt::NoPen));
            if (op.fill.isValid())
                painter.setBrush(op.fill);
            // Normalising lets the corners come in any order.
            painter.drawRect(QRectF(QPointF(op.x, op.y), QPointF(op.x2, op.y2)).normalized());
            if (op.fill.isValid())
                painter.setBrush(Qt::NoBrush);
            break;
        }
        }
    }
    flushLines();
    painter.restore();
}

void WriteReportPdf(const TReportDocument& doc, const QString& fileName, const QString& title)
{
    if (doc.pages.empty())
        throw zb::EStoreError(zb::TStoreFault::Other, QStringLiteral("Der Bericht hat keine Seiten."));
    // Made once and thrown at whichever painting step fails.
    const zb::EStoreError notDrawn(zb::TStoreFault::Other,
                               zb::FileNotWrittenText(fileName) + QStringLiteral(" Der Bericht konnte nicht gezeichnet werden."));
    // The PDF is built in memory, and the file is only written after every page has been painted.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(2540);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Zahlbord 3"));
        // Each page's layout is set before its painting begins (before begin for the first, before
        // newPage for the rest), so pages can differ in orientation.
        writer.setPageLayout(PageLayoutOf(doc.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw notDrawn;
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            const TReportPage& page = doc.pages[i];
            if (i > 0) {
                writer.setPageLayout(PageLayoutOf(page));
                if (!writer.newPage()) {
                    // The painter is ended before throwing, so the writer is not left in the
                    // middle of painting.
                    painter.end();
                    throw notDrawn;
                }
            }
            // The target is the writer's whole page in device units, which at 2540 dpi are page
            // units.
            PaintReportPage(painter, page, QRectF(0, 0, writer.width(), writer.height()));
        }
        if (!painter.end())
            throw notDrawn;
    }
    // Written only after the painter has ended without error.
    zb::WriteWholeFileOrThrow(fileName, buffer.data());
}

} // namespace zb
