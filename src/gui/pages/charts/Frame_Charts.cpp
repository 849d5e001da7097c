/*
 * A chart page with two modes: in rmChart1 a year list beside the chart picks the year whose
 * monthly income and expenses are drawn; in the other mode the list is hidden and the years are
 * compared up to today's year. The 3D, marks and profit-line flags are read from the settings file
 * in the constructor and written back in the destructor. 3D and marks change the shown model in
 * place; the profit line goes through Redraw, which reads the store again. Copy and print paint
 * the same model with TChartPainter, to an image or to the printer.
 */
#include "gui/pages/charts/Frame_Charts.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/IniFile.h"
#include "core/charts/ChartSettings.h"
#include "gui/Messages.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"
#include "gui/controls/SnapLine.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/PageBars.h"
#include "gui/pages/charts/ChartView.h"
#include "gui/pages/reports/DLG_Print.h"
#include "gui/pages/reports/PrinterChoice.h"
#include "render/ChartPainter.h"
#include "render/JahresChart.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zb {

namespace {
// The year list is 80 pixels wide with rows 20 pixels high.
constexpr int kJahrPanelWidth = 80;
constexpr int kJahrRowHeight = 20;

// Puts the printer back to the orientation it had, on every way out.
class OrientationGuard {
public:
    // Stores the printer's orientation at construction; the destructor restores it, also on the
    // early return after a failed begin().
    explicit OrientationGuard(QPrinter& printer)
        : FPrinter(printer)
        , FOrientation(printer.pageLayout().orientation())
    {
    }
    ~OrientationGuard() { FPrinter.setPageOrientation(FOrientation); }
    // Not copyable, as it holds a reference to the printer.
    OrientationGuard(const OrientationGuard&) = delete;
    OrientationGuard& operator=(const OrientationGuard&) = delete;

private:
    QPrinter& FPrinter;
    QPageLayout::Orientation FOrientation;
};
} // namespace

TFrame_Charts::TFrame_Charts(QWidget* parent, TChartMode mode, const QString& buchId)
    : TFrame(parent)
    , FReportMode(mode)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("Frame_Charts"));
    BuildControls();
    // The printer status is shown once, at construction.
    VGradPanel_Status_Printer->SetCaption(PrinterStatusText());

    // Without a settings file the view flags keep their initial values.
    if (!App().settingsFile.isEmpty()) {
        const zb::TChartAnsicht ansicht = zb::ChartEinstellungenLesen(TIniFile(App().settingsFile)).Ansicht;
        FView3D = ansicht.View3D;
        FShowMarks = ansicht.ShowMarks;
        FShowGewinn = ansicht.ShowGewinn;
    }
    // The view flags go into the empty model at once; the models built later take them from
    // TJahresChartOptionen.
    Chart1->Model().View3D = FView3D;
    Chart1->Model().ShowMarks = FShowMarks;

    // rmChart1 fills the year list, which draws the start year; the other mode draws the
    // comparison straight away.
    if (FReportMode == TChartMode::rmChart1) {
        VGradPanel_Charts->SetCaption(QStringLiteral("Grafische Jahresauswertung"));
        Panel_ListBox_Jahr->show();
        FillJahrList();
    } else {
        VGradPanel_Charts->SetCaption(QStringLiteral("Grafischer Jahresvergleich"));
        Panel_ListBox_Jahr->hide();
        DrawYearChart();
    }
}

TFrame_Charts::~TFrame_Charts()
{
    // Writes the three flags back even when unchanged, so the next page starts with this page's
    // view.
    if (App().settingsFile.isEmpty())
        return;
    TIniFile ini(App().settingsFile);
    zb::ChartAnsichtSchreiben(ini, {FView3D, FShowMarks, FShowGewinn});
}

void TFrame_Charts::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    VGradPanel_Charts = MakePageTitle(this, QStringLiteral("VGradPanel_Charts"));
    layout->addWidget(VGradPanel_Charts);

    TPageToolBar toolBar(this, QStringLiteral("ToolBar_Charts"), 4);
    TB_Print = toolBar.AddButton("TB_Print", QStringLiteral("Drucken"), QStringLiteral("Drucken (Strg+D)"));
    TB_Copy = toolBar.AddButton("TB_Copy", QStringLiteral("Kopieren"), QStringLiteral("Kopieren (Strg+C)"));
    TB_Chart_Ansicht =
        toolBar.AddButton("TB_Chart_Ansicht", QStringLiteral("Ansicht"), QStringLiteral("Ansicht (Strg+A)"));
    TB_Close =
        toolBar.AddButton("TB_Close", QStringLiteral("Schließen"), QStringLiteral("Druckvorschau schließen (Esc)"));
    toolBar.Finish();
    layout->addWidget(toolBar.Bar());

    PopupMenu_Charts_Ansicht = new QMenu(this);
    PopupMenu_Charts_Ansicht->setObjectName(QStringLiteral("PopupMenu_Charts_Ansicht"));
    PM_View3D = PopupMenu_Charts_Ansicht->addAction(QStringLiteral("3D-&Ansicht"));
    PM_Marks = PopupMenu_Charts_Ansicht->addAction(QStringLiteral("&Werte im Diagramm"));
    PM_Gewinn = PopupMenu_Charts_Ansicht->addAction(QStringLiteral("Mit &Gewinnverlauf"));
    // Checkable, so the menu shows each option's state.
    for (QAction* a : {PM_View3D, PM_Marks, PM_Gewinn})
        a->setCheckable(true);
    // The check marks are set from the flags each time the menu opens, since the flags are the
    // state the handlers toggle.
    connect(PopupMenu_Charts_Ansicht, &QMenu::aboutToShow, this, [this] {
        PM_View3D->setChecked(FView3D);
        PM_Marks->setChecked(FShowMarks);
        PM_Gewinn->setChecked(FShowGewinn);
    });
    connect(PM_View3D, &QAction::triggered, this, &TFrame_Charts::PM_View3DClick);
    connect(PM_Marks, &QAction::triggered, this, &TFrame_Charts::PM_MarksClick);
    connect(PM_Gewinn, &QAction::triggered, this, &TFrame_Charts::PM_GewinnClick);
    TB_Chart_Ansicht->setMenu(PopupMenu_Charts_Ansicht);
    // A click opens the menu directly, with no separate button action.
    TB_Chart_Ansicht->setPopupMode(QToolButton::InstantPopup);

    connect(TB_Print, &QToolButton::clicked, this, &TFrame_Charts::TB_PrintClick);
    connect(TB_Copy, &QToolButton::clicked, this, &TFrame_Charts::TB_CopyClick);
    connect(TB_Close, &QToolButton::clicked, this, &TFrame_Charts::TB_CloseClick);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    Panel_ListBox_Jahr = new QWidget(this);
    Panel_ListBox_Jahr->setObjectName(QStringLiteral("Panel_ListBox_Jahr"));
    auto* jahrLayout = new QHBoxLayout(Panel_ListBox_Jahr);
    jahrLayout->setContentsMargins(0, 0, 0, 0);
    jahrLayout->setSpacing(0);
    ListBox_Jahr = new QListWidget(Panel_ListBox_Jahr);
    ListBox_Jahr->setObjectName(QStringLiteral("ListBox_Jahr"));
    ListBox_Jahr->setFixedWidth(kJahrPanelWidth);
    ListBox_Jahr->setUniformItemSizes(true);
    SnapLine_Jahr = new TSnapLine(Qt::Vertical, Panel_ListBox_Jahr);
    SnapLine_Jahr->setObjectName(QStringLiteral("SnapLine_Jahr"));
    jahrLayout->addWidget(ListBox_Jahr);
    jahrLayout->addWidget(SnapLine_Jahr);
    // The snap line shows or hides the year list.
    connect(SnapLine_Jahr, &TSnapLine::Toggled, ListBox_Jahr, &QWidget::setVisible);
    // A click on the current row redraws too, while keyboard moves come through currentRowChanged.
    connect(ListBox_Jahr, &QListWidget::itemClicked, this, &TFrame_Charts::ListBox_JahrClick);
    connect(ListBox_Jahr, &QListWidget::currentRowChanged, this, &TFrame_Charts::ListBox_JahrClick);
    body->addWidget(Panel_ListBox_Jahr);

    Chart1 = new TChartView(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->Model().Title = QStringLiteral("Auswertung");
    body->addWidget(Chart1, 1);
    layout->addLayout(body, 1);

    const TPageStatusBar status = MakePageStatusBar(this, QStringLiteral("Grafische Auswertung"));
    VGradPanel_Status_Printer = status.Printer;
    VGradPanel_Status_Info = status.Info;
    layout->addWidget(status.Panel);
}

void TFrame_Charts::FillJahrList()
{
    // Signals are blocked while filling, so setCurrentRow draws nothing; the one draw is the
    // explicit call at the end.
    const QSignalBlocker block(ListBox_Jahr);
    ListBox_Jahr->clear();
    QStringList years;
    try {
        years = LadeChartJahre(FBuchID);
    } catch (const EStoreError& e) {
        // After a store error the list stays empty, so ListBox_JahrClick finds no current item and
        // draws nothing.
        ShowStoreFailure(ChartNotReadText(), e);
    }
    for (const QString& y : years) {
        auto* item = new QListWidgetItem(y, ListBox_Jahr);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(kJahrPanelWidth, kJahrRowHeight));
    }
    // StartChartJahr picks the year to start on from the listed years and today's year; an empty
    // result leaves no current row and no chart.
    const QString start = StartChartJahr(years, zb::Clock::Today().year());
    if (!start.isEmpty())
        ListBox_Jahr->setCurrentRow(int(years.indexOf(start)));
    ListBox_JahrClick();
}

void TFrame_Charts::ListBox_JahrClick()
{
    // Year changes matter only in the monthly mode and with a current row.
    if (FReportMode != TChartMode::rmChart1 || !ListBox_Jahr->currentItem())
        return;
    FChartJahr = ListBox_Jahr->currentItem()->text();
    DrawMonthChart();
}

void TFrame_Charts::DrawMonthChart()
{
    try {
        LoadMonthChart();
    } catch (const EStoreError& e) {
        // The chart shown stays; the user reads why the new one is missing.
        ShowStoreFailure(ChartNotReadText(), e);
    }
}

void TFrame_Charts::DrawYearChart()
{
    try {
        LoadYearChart();
    } catch (const EStoreError& e) {
        ShowStoreFailure(ChartNotReadText(), e);
    }
}

// One text for every failed read on this page.
QString TFrame_Charts::ChartNotReadText()
{
    return QStringLiteral("Die Daten der Auswertung konnten nicht gelesen werden.");
}

void TFrame_Charts::LoadMonthChart()
{
    const QString name = GetBuchBezeichnung(FBuchID);
    // The caption names the book and year before reading, so it changes even when the read fails.
    VGradPanel_Status_Info->SetCaption(name + QStringLiteral(" - Einnahmen und Ausgaben ") + FChartJahr);
    TChartReihen reihen;
    // A false result leaves FReihen and the chart as they were.
    if (!LadeMonatsauswertung(FBuchID, FChartJahr.toInt(), reihen))
        return;
    FReihen = reihen;
    // The options come from the current flags, so a toggled profit line shows on the next build.
    TJahresChartOptionen options {FView3D, FShowMarks, FShowGewinn};
    Chart1->SetModel(MakeJahresChart(name, MonatsChartUntertitel(FChartJahr), FReihen, options, App().waehrung));
}

void TFrame_Charts::LoadYearChart()
{
    const QString name = GetBuchBezeichnung(FBuchID);
    VGradPanel_Status_Info->SetCaption(name + QStringLiteral(" - Jahresvergleich der Einnahmen und Ausgabe"));
    TChartReihen reihen;
    // The comparison runs up to today's year.
    if (!LadeJahresvergleich(FBuchID, zb::Clock::Today().year(), reihen))
        return;
    FReihen = reihen;
    TJahresChartOptionen options {FView3D, FShowMarks, FShowGewinn};
    Chart1->SetModel(MakeJahresChart(name, VergleichsChartUntertitel(), FReihen, options, App().waehrung));
}

void TFrame_Charts::Redraw()
{
    // In the monthly mode nothing is drawn until a year has been chosen.
    if (FReportMode == TChartMode::rmChart1) {
        if (!FChartJahr.isEmpty())
            DrawMonthChart();
    } else {
        DrawYearChart();
    }
}

void TFrame_Charts::PM_View3DClick()
{
    // 3D and marks only change the model in place and repaint; nothing is read again.
    FView3D = !FView3D;
    Chart1->Model().View3D = FView3D;
    Chart1->update();
}

void TFrame_Charts::PM_MarksClick()
{
    FShowMarks = !FShowMarks;
    Chart1->Model().ShowMarks = FShowMarks;
    Chart1->update();
}

void TFrame_Charts::PM_GewinnClick()
{
    // The profit line changes the series drawn, so the model is rebuilt from the store.
    FShowGewinn = !FShowGewinn;
    Redraw();
}

void TFrame_Charts::TB_CopyClick()
{
    // Copies the chart as drawn at the screen's pixel ratio.
    QGuiApplication::clipboard()->setImage(Chart1->Grab());
    ShowMessageDlg(QStringLiteral("Die Auswertung wurde in die Zwischenablage kopiert."), TMsgDlgType::mtInformation,
                   TMsgSound::msInformation, mbOK);
}

void TFrame_Charts::TB_PrintClick()
{
    TDLG_Print dialog(this);
    // Nothing is printed when the dialog is cancelled or no printer is installed.
    if (dialog.exec() != QDialog::Accepted || !PrinterInstalled())
        return;
    SelectCurrentPrinter(App().printerIndex);
    QPrinter& printer = CurrentPrinter();
    // The guard is made before landscape is set, so the former orientation comes back on every
    // return.
    OrientationGuard guard(printer);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowErrorBox(PrintNotStartedText(printer.printerName()));
        return;
    }
    // The chart's sizes are screen pixels: scale them so the printout looks
    // like the screen, over the whole printable page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Screen pixels are taken as 96 per inch; e.g. at 600 dpi the scale is 6.25 and a 7000 pixel
    // wide printable area gives a chart 6999 / 6.25 ≈ 1119.8 logical pixels wide. Below 96 dpi the
    // scale stays 1.
    const double scale = std::max(1.0, printer.resolution() / 96.0);
    painter.scale(scale, scale);
    // One pixel less in width and height keeps the right and bottom edges inside the printable
    // area.
    TChartPainter::Paint(painter, QRectF(0, 0, (page.width() - 1) / scale, (page.height() - 1) / scale),
                         Chart1->Model());
    painter.end();
}

void TFrame_Charts::TB_CloseClick()
{
    // Escape and the button can both arrive; FClosing lets OnCloseFrame go out only once.
    if (FClosing)
        return;
    FClosing = true;
    emit OnCloseFrame(fcmCancel);
}

void TFrame_Charts::OnKeyClicked(TFrameKeyTyp key)
{
    switch (key) {
    case fkCopy:
        if (TB_Copy->isEnabled())
            TB_CopyClick();
        break;
    case fkPrint:
        if (TB_Print->isEnabled())
            TB_PrintClick();
        break;
    case fkView:
        // The menu opens below the button, where a click would open it.
        if (TB_Chart_Ansicht->isEnabled())
            PopupMenu_Charts_Ansicht->popup(TB_Chart_Ansicht->mapToGlobal(QPoint(0, TB_Chart_Ansicht->height())));
        break;
    case fkEscape:
        if (TB_Close->isEnabled())
            TB_CloseClick();
        break;
    default:
        break;
    }
}

void TFrame_Charts::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape is taken even when the close button is disabled, so it never reaches
    // TFrame::keyPressEvent; Escape with modifiers goes on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (TB_Close->isEnabled())
            TB_CloseClick();
        event->accept();
        return;
    }
    TFrame::keyPressEvent(event);
}

} // namespace zb
