/*
 * Shows one statement as it is built, with thumbnails, printing and PDF saving. The constructor
 * draws the first page through a TReportBuild into FDocument; two zero-interval timers then add
 * the remaining pages (BuildMore) and one thumbnail per turn (AddNextThumbnail), both reading
 * FReadyPages. BuildStep is the only step that catches store errors: it ends the build, keeps the
 * pages drawn so far and sets FCut, which blocks saving. Saving first finishes the build in one
 * go, then writes FDocument. Printing builds a fresh document on the chosen printer's paper and
 * never touches the preview's pages.
 */
#include "gui/pages/reports/Frame_Reports.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "gui/Messages.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "gui/controls/SnapLine.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/PageBars.h"
#include "gui/pages/reports/DLG_Print.h"
#include "gui/pages/reports/PrinterChoice.h"
#include "gui/pages/reports/ReportPreview.h"
#include "render/reports/ReportBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <optional>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zb {

namespace {
// The list is wider than the icons to leave room for spacing and the page number; icons are 110 by
// 165 (3:2).
constexpr int kThumbPanelWidth = 150;
constexpr int kThumbWidth = 110;

// The paper of the current printer in hundredths of a millimetre, portrait;
// A4 when no printer is installed.
QSize printerPaper()
{
    if (!PrinterInstalled())
        return QSize(21000, 29700);
    // The printer from the app state is made current before its layout is read, so the size is
    // that printer's paper.
    SelectCurrentPrinter(App().printerIndex);
    const QSizeF mm = CurrentPrinter().pageLayout().pageSize().size(QPageSize::Millimeter);
    if (mm.isEmpty())
        return QSize(21000, 29700);
    // Millimetres are rounded to hundredths, and min/max forces portrait whatever the layout's
    // orientation, e.g. 297 x 210 mm gives (21000, 29700).
    const int a = int(mm.width() * 100 + 0.5), b = int(mm.height() * 100 + 0.5);
    return QSize(std::min(a, b), std::max(a, b));
}

QImage thumbnail(const TReportPage& page)
{
    // The height keeps the page's aspect in integer arithmetic, e.g. 21000 x 29700 gives 110 *
    // 29700 / 21000 = 155; a zero width falls back to a square.
    const int height = page.size.width() > 0 ? kThumbWidth * page.size.height() / page.size.width() : kThumbWidth;
    // max(1, …) keeps the image valid when the scaled height would round to zero.
    QImage image(kThumbWidth, std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintReportPage(painter, page, QRectF(image.rect()));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // Shrinking by one pixel keeps the right and bottom edges of the frame inside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// Sets the busy cursor for one scope and restores it on every exit, including an exception.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Printer settings changed for one print go back afterwards, on every way out.
class PrinterStateGuard {
public:
    // Records orientation and full-page mode at construction; create it before changing either.
    explicit PrinterStateGuard(QPrinter& printer)
        : FPrinter(printer)
        , FOrientation(printer.pageLayout().orientation())
        , FFullPage(printer.fullPage())
    {
    }
    // Restores the recorded state when the scope ends, so a failed or aborted print leaves the
    // shared printer as it was.
    ~PrinterStateGuard()
    {
        FPrinter.setFullPage(FFullPage);
        FPrinter.setPageOrientation(FOrientation);
    }
    PrinterStateGuard(const PrinterStateGuard&) = delete;
    PrinterStateGuard& operator=(const PrinterStateGuard&) = delete;

private:
    QPrinter& FPrinter;
    QPageLayout::Orientation FOrientation;
    bool FFullPage;
};
} // namespace

TFrame_Reports::TFrame_Reports(QWidget* parent, const TReportRequest& request, const QString& buchId)
    : TFrame(parent)
    , FRequest(request)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("Frame_Reports"));
    BuildControls();
    VGradPanel_Status_Printer->SetCaption(PrinterStatusText());

    // Document begins: nothing to print or close yet.
    tb_Print->setEnabled(false);
    tb_Close->setEnabled(false);
    // The paper is set before the build so the pages fit the current printer, or A4 without one.
    FRequest.paper = printerPaper();
    {
        WaitCursor wait;
        // BaueReportModell and the first Step are not wrapped in BuildStep, so a store error
        // leaves the constructor and no page exists.
        FBuild = std::make_unique<TReportBuild>(BaueReportModell(Store(), FBuchID, FRequest), FRequest, FDocument);
        // The first page at once (a short statement is complete with it).
        FBuild->Step();
    }
    // A statement short enough to finish in its first step never starts the build timer.
    FBuilding = !FBuild->Finished();
    FReadyPages = FBuild->ReadyPages();
    VGradPanel_Reports->SetCaption(FDocument.caption);
    PrintPreview->SetDocument(&FDocument, FReadyPages);
    // Opens in whole-page fit, which also checks its button.
    ZoomMode(3);
    UpdateButtons();

    // Thumbnails come one per turn of the event loop, so a long report is
    // usable at once.
    FThumbTimer = new QTimer(this);
    FThumbTimer->setInterval(0);
    connect(FThumbTimer, &QTimer::timeout, this, &TFrame_Reports::AddNextThumbnail);
    // The thumbnail timer stops itself once it has caught up, so it starts only when there is a
    // page to draw.
    if (FReadyPages > 0)
        FThumbTimer->start();
    // So do the remaining pages, a few per turn.
    FBuildTimer = new QTimer(this);
    FBuildTimer->setInterval(0);
    connect(FBuildTimer, &QTimer::timeout, this, &TFrame_Reports::BuildMore);
    // Both timers exist before this point because BuildEnded stops and may start them; when the
    // build is already done, BuildEnded emits no signals.
    if (FBuilding)
        FBuildTimer->start();
    else
        BuildEnded();
}

TFrame_Reports::~TFrame_Reports() = default;

void TFrame_Reports::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    VGradPanel_Reports = MakePageTitle(this, QStringLiteral("VGradPanel_Reports"));
    VGradPanel_Reports->SetCaption(QStringLiteral("Einnahme-Überschuss-Rechnung (EÜR)"));
    layout->addWidget(VGradPanel_Reports);

    TPageToolBar tools(this, QStringLiteral("ToolBar_Seite"), 2, 32);
    tb_PageWidth =
        tools.AddButton("tb_PageWidth", QStringLiteral("Breite"), QStringLiteral("An Fensterbreite anpassen"), true);
    tb_PageHeight =
        tools.AddButton("tb_PageHeight", QStringLiteral("Höhe"), QStringLiteral("An Fensterhöhe anpassen"), true);
    tb_PageWhole = tools.AddButton("tb_PageWhole", QStringLiteral("Fenstergröße"),
                                   QStringLiteral("An Fenstergröße anpassen"), true);
    tb_ZoomOrg = tools.AddButton("tb_ZoomOrg", QStringLiteral("Keine Anpassung"),
                                 QStringLiteral("Keine Anpassung (Strg+A)"), true);
    tools.AddGap(8);
    tb_ZoomIn = tools.AddButton("tb_ZoomIn", QStringLiteral("Verkleinern"), QStringLiteral("Verkleinern"));
    tb_ZoomOut = tools.AddButton("tb_ZoomOut", QStringLiteral("Vergrößern"), QStringLiteral("Vergrößern"));
    tools.AddGap(8);
    tb_Print = tools.AddButton("tb_Print", QStringLiteral("Drucken"), QStringLiteral("Drucken (Strg+D)"));
    tb_Save =
        tools.AddButton("tb_Save", QStringLiteral("Speichern"), QStringLiteral("Als PDF-Datei speichern (Strg+S)"));
    tools.AddGap(8);
    tb_Close =
        tools.AddButton("tb_Close", QStringLiteral("Schließen"), QStringLiteral("Druckvorschau schließen (Esc)"));
    tools.Finish();
    layout->addWidget(tools.Bar());
    // Each button maps to a ZoomMode number; see ZoomMode for the meanings.
    connect(tb_PageWidth, &QToolButton::clicked, this, [this] { ZoomMode(1); });
    connect(tb_PageHeight, &QToolButton::clicked, this, [this] { ZoomMode(2); });
    connect(tb_PageWhole, &QToolButton::clicked, this, [this] { ZoomMode(3); });
    connect(tb_ZoomOrg, &QToolButton::clicked, this, [this] { ZoomMode(4); });
    connect(tb_ZoomIn, &QToolButton::clicked, this, [this] { ZoomMode(5); });
    connect(tb_ZoomOut, &QToolButton::clicked, this, [this] { ZoomMode(6); });
    connect(tb_Print, &QToolButton::clicked, this, &TFrame_Reports::tb_PrintClick);
    connect(tb_Save, &QToolButton::clicked, this, &TFrame_Reports::tb_SaveClick);
    connect(tb_Close, &QToolButton::clicked, this, &TFrame_Reports::tb_CloseClick);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    Panel_Thumbs = new QWidget(this);
    Panel_Thumbs->setObjectName(QStringLiteral("Panel_Thumbs"));
    auto* thumbs = new QHBoxLayout(Panel_Thumbs);
    thumbs->setContentsMargins(0, 0, 0, 0);
    thumbs->setSpacing(0);
    ThumbnailPreview = new QListWidget(Panel_Thumbs);
    ThumbnailPreview->setObjectName(QStringLiteral("ThumbnailPreview"));
    ThumbnailPreview->setFixedWidth(kThumbPanelWidth);
    ThumbnailPreview->setViewMode(QListView::IconMode);
    ThumbnailPreview->setFlow(QListView::TopToBottom);
    ThumbnailPreview->setWrapping(false);
    ThumbnailPreview->setMovement(QListView::Static);
    ThumbnailPreview->setIconSize(QSize(kThumbWidth, kThumbWidth * 3 / 2));
    ThumbnailPreview->setSpacing(4);
    SnapLine_Themen = new TSnapLine(Qt::Vertical, Panel_Thumbs);
    SnapLine_Themen->setObjectName(QStringLiteral("SnapLine_Themen"));
    SnapLine_Themen->setToolTip(QStringLiteral("Thumbnails ausblenden"));
    thumbs->addWidget(ThumbnailPreview);
    thumbs->addWidget(SnapLine_Themen);
    // Folding the snap line hides only the list, and the tooltip then offers to show it again.
    connect(SnapLine_Themen, &TSnapLine::Toggled, this, [this](bool open) {
        ThumbnailPreview->setVisible(open);
        SnapLine_Themen->setToolTip(open ? QStringLiteral("Thumbnails ausblenden") : QStringLiteral("Thumbnails einblenden"));
    });
    body->addWidget(Panel_Thumbs);

    PrintPreview = new TReportPreview(this);
    body->addWidget(PrintPreview, 1);
    layout->addLayout(body, 1);
    // Thumbnail and preview select each other; the blocker below keeps setCurrentRow from sending
    // the row back to SetCurrentPage.
    connect(ThumbnailPreview, &QListWidget::currentRowChanged, PrintPreview, &TReportPreview::SetCurrentPage);
    connect(PrintPreview, &TReportPreview::CurrentPageChanged, this, [this](int page) {
        // The preview can show a page whose thumbnail is not made yet; AddNextThumbnail selects it
        // once it is made.
        if (page < ThumbnailPreview->count()) {
            const QSignalBlocker block(ThumbnailPreview);
            ThumbnailPreview->setCurrentRow(page);
        }
    });

    const TPageStatusBar status = MakePageStatusBar(this, QStringLiteral("Seite"));
    VGradPanel_Status_Printer = status.Printer;
    VGradPanel_Status_Info = status.Info;
    layout->addWidget(status.Panel);
}

bool TFrame_Reports::BuildStep()
{
    // FBuild is null after a failed step, so later calls do nothing and report no more pages.
    if (!FBuild)
        return false;
    try {
        const bool more = FBuild->Step();
        FReadyPages = FBuild->ReadyPages();
        return more;
    } catch (const zb::EStoreError& e) {
        // The pages drawn so far stay; the statement ends here (and no
        // turn of the message box's event loop draws on).
        FBuild.reset();
        FBuildTimer->stop();
        FCut = true;
        // Ready pages become exactly the pages already in the document, whatever the build had
        // reported.
        FReadyPages = int(FDocument.pages.size());
        // While a save waits for the rest, the save says it once.
        if (FCutQuietly)
            FCutReason = e.FullText();
        else
            ShowStoreFailure(CutText(), e);
        return false;
    }
}

void TFrame_Reports::BuildMore()
{
    if (!FBuilding)
        return;
    // Pages for about a frame's time, then back to the event loop.
    QElapsedTimer slice;
    slice.start();
    const int before = FReadyPages;
    bool more = true;
    do
        more = BuildStep();
    while (more && slice.elapsed() < 15);
    // The preview and listeners are told only when the page count grew; a turn that added no
    // complete page changes nothing.
    if (!more)
        BuildEnded();
    else if (FReadyPages > before) {
        PrintPreview->SetReadyPages(FReadyPages);
        // The thumbnail timer may have stopped after catching up with the earlier count.
        if (!FThumbTimer->isActive())
            FThumbTimer->start();
        emit PagesReady(FReadyPages);
    }
}

void TFrame_Reports::FinishBuild()
{
    // Does nothing once the build has ended, so a second save does not rebuild.
    if (!FBuilding)
        return;
    while (BuildStep()) {
    }
    BuildEnded();
}

void TFrame_Reports::BuildEnded()
{
    // Only the call that ends a running build emits the signals; later calls, and the call for a
    // build done in the constructor, stay silent.
    const bool wasBuilding = FBuilding;
    FBuilding = false;
    FBuildTimer->stop();
    PrintPreview->SetReadyPages(FReadyPages);
    // Restarts thumbnails when pages arrived after the timer stopped, e.g. the last pages of a cut
    // or finished build.
    if (FReadyPages > ThumbnailCount() && !FThumbTimer->isActive())
        FThumbTimer->start();
    // Document ends.
    VGradPanel_Status_Info->SetCaption(QString());
    UpdateButtons();
    if (wasBuilding) {
        emit PagesReady(FReadyPages);
        emit BuildFinished();
    }
}

int TFrame_Reports::ReadyPages() const
{
    return FReadyPages;
}

void TFrame_Reports::AddNextThumbnail()
{
    // The list's length is the index of the next page, so each tick adds exactly one thumbnail in
    // page order.
    const int next = ThumbnailPreview->count();
    if (next >= FReadyPages) {
        // Started again when more pages are ready.
        FThumbTimer->stop();
        return;
    }
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail(FDocument.pages[size_t(next)]))),
                                     QString::number(next + 1), ThumbnailPreview);
    item->setTextAlignment(Qt::AlignHCenter);
    // Selects the new thumbnail if the preview already shows its page, without moving the preview
    // again.
    if (next == PrintPreview->CurrentPage()) {
        const QSignalBlocker block(ThumbnailPreview);
        ThumbnailPreview->setCurrentRow(next);
    }
}

int TFrame_Reports::ThumbnailCount() const
{
    return ThumbnailPreview->count();
}

bool TFrame_Reports::CanPrint() const
{
    // A document with no pages cannot be printed even with a printer installed.
    return PrinterInstalled() && !FDocument.pages.empty();
}

void TFrame_Reports::UpdateButtons()
{
    tb_Print->setEnabled(CanPrint());
    // Close stays disabled only until the constructor reaches here; the print disables it again
    // for its duration.
    tb_Close->setEnabled(true);
    tb_Save->setEnabled(!FDocument.pages.empty());
}

void TFrame_Reports::ZoomMode(int mode)
{
    // Modes 5 and 6 move the zoom by kZoomStep and clear all four fit checks; an unknown mode
    // returns before any check changes.
    switch (mode) {
    case 1: PrintPreview->SetZoomState(TZoomState::PageWidth); break;
    case 2: PrintPreview->SetZoomState(TZoomState::PageHeight); break;
    case 3: PrintPreview->SetZoomState(TZoomState::WholePage); break;
    case 4: PrintPreview->SetZoom(100); break;
    case 5: PrintPreview->SetZoom(PrintPreview->Zoom() - TReportPreview::kZoomStep); break;
    case 6: PrintPreview->SetZoom(PrintPreview->Zoom() + TReportPreview::kZoomStep); break;
    default: return;
    }
    tb_PageWidth->setChecked(mode == 1);
    tb_PageHeight->setChecked(mode == 2);
    tb_PageWhole->setChecked(mode == 3);
    tb_ZoomOrg->setChecked(mode == 4);
}

QString TFrame_Reports::PdfFileName(const QString& chosen)
{
    // E.g. "Bericht.PDF" stays, "Bericht" becomes "Bericht.pdf", "Bericht.pdf.txt" becomes
    // "Bericht.pdf.txt.pdf".
    if (chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".pdf");
}

void TFrame_Reports::tb_SaveClick()
{
    // A statement already cut is refused before the file dialog.
    if (FCut) {
        ShowErrorBox(CutText() + QStringLiteral(" Die Datei wurde nicht gespeichert."));
        return;
    }
    const QString chosen = ChooseSaveFile(QStringLiteral("Speichern unter..."), PersonalDocumentsFolder(),
                                          QStringLiteral("PDF - Portable Document Format|*.pdf"),
                                          QStringLiteral("Report"));
    if (chosen.isEmpty())
        return;
    const QString fileName = PdfFileName(chosen);
    // The overwrite question defaults to No.
    if (QFileInfo::exists(fileName)
        && !ShowQuestionBox(QStringLiteral("Die Datei \"") + fileName + QStringLiteral("\" existiert bereits! Überschreiben?"),
                            mbNo))
        return;
    {
        WaitCursor wait;
        // The file gets the whole statement.
        FCutQuietly = true;
        FinishBuild();
        FCutQuietly = false;
    }
    // Checked again because finishing the build may itself have cut the statement.
    if (FCut) {
        QString text = CutText() + QStringLiteral(" Die Datei wurde nicht gespeichert.");
        if (!FCutReason.isEmpty())
            text += QStringLiteral("\r\n\r\n") + FCutReason;
        FCutReason.clear();
        ShowErrorBox(text);
        return;
    }
    // The wait cursor is released when the exception leaves the try block, before the error box is
    // shown.
    try {
        WaitCursor wait;
        WriteReportPdf(FDocument, fileName, QStringLiteral("Report"));
    } catch (const EStoreError& e) {
        // The preview stays as it is; the user may choose another place.
        ShowStoreError(e);
    }
}

QString TFrame_Reports::CutText()
{
    return QStringLiteral("Der Bericht ist unvollständig, weil beim Lesen der Buchungen ein Fehler aufgetreten ist.");
}

void TFrame_Reports::tb_PrintClick()
{
    // Guards against being called while printing or without a printer, because the slot is public.
    if (!tb_Print->isEnabled())
        return;
    TDLG_Print dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer is made current before the guard records its state, so the guard restores that
    // printer's settings.
    SelectCurrentPrinter(App().printerIndex);
    QPrinter& printer = CurrentPrinter();
    PrinterStateGuard guard(printer);
    // Both stay disabled during the print; UpdateButtons at the end enables them again.
    tb_Print->setEnabled(false);
    tb_Close->setEnabled(false);
    {
        WaitCursor wait;
        // The statement is built again on the paper of the chosen printer;
        // the preview keeps its pages.
        TReportRequest request = FRequest;
        request.paper = printerPaper();
        // Stays empty when the build throws, which skips printing entirely.
        std::optional<TReportDocument> built;
        try {
            built = BuildReport(BaueReportModell(Store(), FBuchID, request), request);
        } catch (const zb::EStoreError& e) {
            // Nothing goes to the printer: a cut statement is not printed.
            ShowStoreFailure(CutText() + QStringLiteral(" Es wurde nichts gedruckt."), e);
        }
        if (built) {
            const TReportDocument& doc = *built;
            printer.setDocName(QStringLiteral("Report"));
            printer.setFullPage(true);
            // The first page's orientation applies to the whole job.
            if (!doc.pages.empty())
                printer.setPageOrientation(doc.pages.front().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            QPainter painter;
            if (painter.begin(&printer)) {
                for (size_t i = 0; i < doc.pages.size(); ++i) {
                    // newPage goes between pages, never before the first, so no blank sheet leads.
                    if (i > 0)
                        printer.newPage();
                    // With full-page mode on, each page is painted over the whole sheet in device
                    // pixels.
                    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
                    PaintReportPage(painter, doc.pages[i], QRectF(0, 0, paper.width(), paper.height()));
                }
                painter.end();
            } else {
                // Reached when the painter cannot start on the printer; no page has been sent.
                ShowErrorBox(PrintNotStartedText(printer.printerName()));
            }
        }
    }
    UpdateButtons();
}

void TFrame_Reports::tb_CloseClick()
{
    // FClosing makes the close request go out only once; the timers stop so no pages or thumbnails
    // are added after it.
    if (FClosing || !tb_Close->isEnabled())
        return;
    FClosing = true;
    FBuildTimer->stop();
    FThumbTimer->stop();
    emit OnCloseFrame(fcmCancel);
}

bool TFrame_Reports::UsesKey(TFrameKeyTyp key) const
{
    // Of the keys OnKeyClicked handles, only fkView is claimed here.
    return key == fkView && tb_ZoomOrg->isEnabled();
}

void TFrame_Reports::OnKeyClicked(TFrameKeyTyp key)
{
    switch (key) {
    case fkSave:
        if (tb_Save->isEnabled())
            tb_SaveClick();
        break;
    case fkPrint:
        if (tb_Print->isEnabled())
            tb_PrintClick();
        break;
    case fkView:
        if (tb_ZoomOrg->isEnabled())
            ZoomMode(4);
        break;
    case fkEscape:
        if (tb_Close->isEnabled())
            tb_CloseClick();
        break;
    default:
        break;
    }
}

void TFrame_Reports::keyPressEvent(QKeyEvent* event)
{
    // Escape with any modifier goes to the base class; tb_CloseClick itself ignores it while Close
    // is disabled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        tb_CloseClick();
        event->accept();
        return;
    }
    TFrame::keyPressEvent(event);
}

} // namespace zb
