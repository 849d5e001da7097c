#pragma once
// The print preview of a report: one page at a time on a grey desk with a
// paper shadow, fitted to the width, the height or the whole window, or at
// a zoom between 10 % and 1000 % (100 % = the paper's real size).

#include "render/reports/ReportPage.h"

#include <QScrollArea>

namespace zb {

class TReportPreviewPage;

enum class TZoomState { Custom, PageWidth, PageHeight, WholePage };

class TReportPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kZoomStep = 10;
    static constexpr int kZoomMin = 10;
    static constexpr int kZoomMax = 1000;
    static constexpr int kShadow = 4;

    explicit TReportPreview(QWidget* parent = nullptr);

    // The document stays owned by the caller and must outlive the preview's
    // use of it; nullptr shows an empty desk. readyPages: how many of its
    // pages may be shown (the rest is still being drawn); -1 for all.
    void SetDocument(const TReportDocument* document, int readyPages = -1);
    // More pages of the document may be shown (-1: all of them).
    void SetReadyPages(int readyPages);
    int PageCount() const;
    int CurrentPage() const { return FCurrent; }   // 0-based
    void SetCurrentPage(int page);

    TZoomState ZoomState() const { return FZoomState; }
    void SetZoomState(TZoomState state);
    int Zoom() const { return FZoom; }
    // A zoom in percent (clamped to the limits); the zoom state becomes Custom.
    void SetZoom(int percent);

    // The size the current page is shown at, in pixels, without the shadow.
    QSize PagePixelSize() const;

signals:
    void CurrentPageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TReportPreviewPage;
    void UpdateZoom();
    const TReportPage* Page() const;

    const TReportDocument* FDocument = nullptr;
    int FReadyPages = -1;
    int FCurrent = 0;
    TZoomState FZoomState = TZoomState::WholePage;
    int FZoom = 100;
    TReportPreviewPage* FPage = nullptr;
};

} // namespace zb
