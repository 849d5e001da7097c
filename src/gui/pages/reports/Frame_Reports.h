#pragma once
// The report page: the preview of one income-surplus statement with its
// fit and zoom buttons, thumbnails of the pages, printing and saving as PDF.
// The statement is built once: its first page when the page is created, the
// rest a few pages per turn of the event loop, so the first page is on
// screen at once and the page takes input while the others follow. Without
// a printer it is built on A4 and can still be viewed and saved, only not
// printed.

#include "core/reports/ReportRequest.h"
#include "gui/Frame.h"
#include "render/reports/ReportPage.h"

#include <QString>
#include <memory>

class QListWidget;
class QTimer;
class QToolButton;

namespace zb {

class TReportBuild;
class TReportPreview;
class TSnapLine;
class TVGradPanel;

class TFrame_Reports : public TFrame {
    Q_OBJECT
public:
    // Begins the statement of the request for the book with its first page;
    // database errors propagate (no page is made then).
    TFrame_Reports(QWidget* parent, const zb::TReportRequest& request, const QString& buchId);
    ~TFrame_Reports() override;

    // fkSave, fkPrint, fkView (100 %) and fkEscape, each while its button
    // is enabled; other keys are ignored.
    void OnKeyClicked(TFrameKeyTyp key) override;
    bool UsesKey(TFrameKeyTyp key) const override;
    int HelpTopic() const override { return 1004; }

    // The statement; while Building() its last page is still being drawn.
    const TReportDocument& Document() const { return FDocument; }
    bool Building() const { return FBuilding; }
    // True when a store error cut the statement short.
    bool Cut() const { return FCut; }
    // The message when a cut statement is to be saved or printed.
    static QString CutText();
    // Pages the preview and the thumbnails may show so far.
    int ReadyPages() const;
    const zb::TReportRequest& Request() const { return FRequest; }
    // Fit and zoom by number: 1 width, 2 height, 3 whole page, 4 100 %,
    // 5 zoom out by one step, 6 zoom in by one step.
    void ZoomMode(int mode);
    // Thumbnails made so far.
    int ThumbnailCount() const;

    // The file a chosen save name becomes: ".pdf" appended unless the name
    // ends in ".pdf" in any letter case.
    static QString PdfFileName(const QString& chosen);

    TVGradPanel* VGradPanel_Reports = nullptr;
    QToolButton* tb_PageWidth = nullptr;
    QToolButton* tb_PageHeight = nullptr;
    QToolButton* tb_PageWhole = nullptr;
    QToolButton* tb_ZoomOrg = nullptr;
    QToolButton* tb_ZoomIn = nullptr;
    QToolButton* tb_ZoomOut = nullptr;
    QToolButton* tb_Print = nullptr;
    QToolButton* tb_Save = nullptr;
    QToolButton* tb_Close = nullptr;
    QWidget* Panel_Thumbs = nullptr;
    QListWidget* ThumbnailPreview = nullptr;
    TSnapLine* SnapLine_Themen = nullptr;
    TReportPreview* PrintPreview = nullptr;
    TVGradPanel* VGradPanel_Status_Printer = nullptr;
    TVGradPanel* VGradPanel_Status_Info = nullptr;

signals:
    // More pages are complete (count: all complete pages so far).
    void PagesReady(int count);
    // The statement is complete.
    void BuildFinished();

public slots:
    void tb_PrintClick();
    void tb_SaveClick();
    void tb_CloseClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void UpdateButtons();
    void AddNextThumbnail();
    // One turn's share of the remaining pages.
    void BuildMore();
    // The rest at once (before the document is saved).
    void FinishBuild();
    // Draws one more page; false when the statement is complete or failed.
    bool BuildStep();
    void BuildEnded();
    bool CanPrint() const;

    zb::TReportRequest FRequest;
    QString FBuchID;
    TReportDocument FDocument;
    std::unique_ptr<TReportBuild> FBuild;
    bool FBuilding = false;
    // A store error ended the statement before its end: it is shown as far
    // as it came, but neither saved nor printed as if complete.
    bool FCut = false;
    bool FCutQuietly = false;
    QString FCutReason;
    int FReadyPages = 0;
    QTimer* FBuildTimer = nullptr;
    QTimer* FThumbTimer = nullptr;
    bool FClosing = false;
};

} // namespace zb
