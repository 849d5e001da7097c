/*
 * Shows one page of a report document inside a scroll area. TReportPreviewPage is the scrolled
 * widget: it paints the grey desk, the shadow and the white paper, then hands the page to
 * PaintReportPage. TReportPreview holds the page index, how many pages are ready and the zoom.
 * Every change to the document, the page, the zoom state or the viewport size runs through
 * UpdateZoom. UpdateZoom recomputes the percentage and resizes the inner widget so the scroll bars
 * match. The page widget reads Page and PagePixelSize through friend access.
 */
#include "gui/pages/reports/ReportPreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace zb {

namespace {
constexpr int kDeskMargin = 10;
constexpr double kHundredthsPerInch = 2540.0;
} // namespace

class TReportPreviewPage : public QWidget {
public:
    explicit TReportPreviewPage(TReportPreview* preview)
        : QWidget(preview)
        , FPreview(preview)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const TReportPage* page = FPreview->Page();
        if (!page)
            return;
        const QSize size = FPreview->PagePixelSize();
        // The paper is centred horizontally and sits kDeskMargin below the top. UpdateZoom makes
        // the widget at least paper plus margins wide, so the left offset is not negative.
        const QRect paper((width() - size.width()) / 2, kDeskMargin, size.width(), size.height());
        // The shadow is painted first, offset by kShadow down and right. The paper then covers it
        // except for a strip along the right and bottom edges.
        painter.fillRect(paper.translated(TReportPreview::kShadow, TReportPreview::kShadow), QColor(0x40, 0x40, 0x40));
        painter.fillRect(paper, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PaintReportPage(painter, *page, QRectF(paper));
    }

private:
    TReportPreview* FPreview;
};

TReportPreview::TReportPreview(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PrintPreview"));
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FPage = new TReportPreviewPage(this);
    setWidget(FPage);
    // The scroll area must not stretch the page widget. UpdateZoom sizes it, and scroll bars
    // appear when it is larger than the viewport.
    setWidgetResizable(false);
    UpdateZoom();
}

void TReportPreview::SetDocument(const TReportDocument* document, int readyPages)
{
    FDocument = document;
    FReadyPages = readyPages;
    // A new document always starts at page 0. The signal is sent even when the index was already
    // 0.
    FCurrent = 0;
    UpdateZoom();
    emit CurrentPageChanged(FCurrent);
}

void TReportPreview::SetReadyPages(int readyPages)
{
    const bool hadPage = Page() != nullptr;
    FReadyPages = readyPages;
    // The first page to come changes the paper size the zoom fits.
    if (!hadPage && Page())
        UpdateZoom();
}

int TReportPreview::PageCount() const
{
    if (!FDocument)
        return 0;
    const int pages = int(FDocument->pages.size());
    // readyPages -1 means the whole document. Otherwise the count is capped by the real page
    // count: 3 ready of 10 gives 3, and 15 ready of 10 gives 10.
    return FReadyPages < 0 ? pages : std::min(FReadyPages, pages);
}

const TReportPage* TReportPreview::Page() const
{
    if (!FDocument || FCurrent < 0 || FCurrent >= PageCount())
        return nullptr;
    return &FDocument->pages[size_t(FCurrent)];
}

void TReportPreview::SetCurrentPage(int page)
{
    if (PageCount() == 0)
        return;
    // Clamping turns out-of-range requests into the nearest end: page 12 of 5 pages becomes 4.
    // Asking for the page already shown returns without a signal.
    page = std::clamp(page, 0, PageCount() - 1);
    if (page == FCurrent)
        return;
    FCurrent = page;
    // Pages may differ in size, so the fitted zoom and the widget size are recomputed.
    UpdateZoom();
    verticalScrollBar()->setValue(0);
    emit CurrentPageChanged(FCurrent);
}

void TReportPreview::SetZoomState(TZoomState state)
{
    FZoomState = state;
    // Choosing Custom resets the zoom to 100 %. SetZoom instead keeps the percentage it is given.
    if (state == TZoomState::Custom)
        FZoom = 100;
    UpdateZoom();
}

void TReportPreview::SetZoom(int percent)
{
    FZoomState = TZoomState::Custom;
    FZoom = std::clamp(percent, kZoomMin, kZoomMax);
    UpdateZoom();
}

QSize TReportPreview::PagePixelSize() const
{
    const TReportPage* page = Page();
    // Without a page, the A4 size in hundredths of a millimetre (21000 x 29700) stands in, so the
    // desk still has a size.
    const QSize paper = page ? page->size : QSize(21000, 29700);
    // Width and height use their own logical DPI. At 96 dpi and 100 %, a width of 21000 gives
    // 21000 * 96 / 2540 ≈ 793.7, rounded to 794 pixels.
    const double scale = logicalDpiX() / kHundredthsPerInch * FZoom / 100.0;
    return QSize(int(std::lround(paper.width() * scale)), int(std::lround(paper.height() * logicalDpiY() / kHundredthsPerInch
                                                                             * FZoom / 100.0)));
}

void TReportPreview::UpdateZoom()
{
    const TReportPage* page = Page();
    const QSize paper = page ? page->size : QSize(21000, 29700);
    const QSize view = viewport()->size();
    const double full_w = paper.width() * logicalDpiX() / kHundredthsPerInch;    // pixels at 100 %
    const double full_h = paper.height() * logicalDpiY() / kHundredthsPerInch;
    // The room leaves out the margin on both sides and the shadow. It is at least 1 so the ratios
    // stay positive for a tiny viewport.
    const double room_w = std::max(1, view.width() - 2 * kDeskMargin - kShadow);
    const double room_h = std::max(1, view.height() - 2 * kDeskMargin - kShadow);
    switch (FZoomState) {
    // floor keeps the page inside the room. At 96 dpi with A4 in an 800-pixel-wide viewport:
    // room_w = 776, full_w ≈ 793.7, giving 97 %.
    case TZoomState::PageWidth: FZoom = int(std::floor(room_w / full_w * 100)); break;
    case TZoomState::PageHeight: FZoom = int(std::floor(room_h / full_h * 100)); break;
    case TZoomState::WholePage: FZoom = int(std::floor(std::min(room_w / full_w, room_h / full_h) * 100)); break;
    case TZoomState::Custom: break;
    }
    // The limits also apply to fitted values: a fit that comes out below 10 % in a small window is
    // shown at 10 %.
    FZoom = std::clamp(FZoom, kZoomMin, kZoomMax);
    const QSize size = PagePixelSize();
    // The inner widget is never smaller than the viewport, so the grey desk always fills it. Only
    // a larger paper produces scroll bars.
    FPage->resize(std::max(view.width(), size.width() + 2 * kDeskMargin + kShadow),
                  std::max(view.height(), size.height() + 2 * kDeskMargin + kShadow));
    FPage->update();
}

void TReportPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateZoom();
}

void TReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Page keys change pages instead of scrolling. At the first or last page the clamp in
    // SetCurrentPage makes them do nothing.
    case Qt::Key_PageDown: SetCurrentPage(FCurrent + 1); break;
    case Qt::Key_PageUp: SetCurrentPage(FCurrent - 1); break;
    // Ctrl+Home and Ctrl+End jump to the first and last page. Without Ctrl, the keys go to the
    // scroll area.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            SetCurrentPage(0);
        else
            QScrollArea::keyPressEvent(event);
        return;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            SetCurrentPage(PageCount() - 1);
        else
            QScrollArea::keyPressEvent(event);
        return;
    default: QScrollArea::keyPressEvent(event); return;
    }
    // Reached only after PageDown or PageUp; every other branch returns earlier.
    event->accept();
}

} // namespace zb
