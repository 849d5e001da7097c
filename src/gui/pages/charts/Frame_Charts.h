#pragma once
// The chart page: income, expenses and profit of the open book as line
// charts, per month of a chosen year ("Grafische Jahresauswertung") or per
// year over all years of the book ("Grafischer Jahresvergleich"). It lies
// over the report selection page until it is closed.

#include "core/charts/Jahresauswertung.h"
#include "gui/Frame.h"

#include <QString>

class QAction;
class QListWidget;
class QMenu;
class QToolButton;

namespace zb {

class TChartView;
class TSnapLine;
class TVGradPanel;

enum class TChartMode { rmChart1, rmChart2 };

class TFrame_Charts : public TFrame {
    Q_OBJECT
public:
    TFrame_Charts(QWidget* parent, TChartMode mode, const QString& buchId);
    ~TFrame_Charts() override;

    // fkCopy, fkPrint, fkView and fkEscape, each while its button is enabled.
    void OnKeyClicked(TFrameKeyTyp key) override;
    bool UsesKey(TFrameKeyTyp key) const override { return key == fkCopy || key == fkView; }
    int HelpTopic() const override { return 1004; }

    TChartMode ReportMode() const { return FReportMode; }
    QString ChartJahr() const { return FChartJahr; }
    bool View3D() const { return FView3D; }
    bool ShowMarks() const { return FShowMarks; }
    bool ShowGewinn() const { return FShowGewinn; }
    // The rows the chart was last drawn from.
    const zb::TChartReihen& Reihen() const { return FReihen; }

    TVGradPanel* VGradPanel_Charts = nullptr;
    QToolButton* TB_Print = nullptr;
    QToolButton* TB_Copy = nullptr;
    QToolButton* TB_Chart_Ansicht = nullptr;
    QToolButton* TB_Close = nullptr;
    QWidget* Panel_ListBox_Jahr = nullptr;
    QListWidget* ListBox_Jahr = nullptr;
    TSnapLine* SnapLine_Jahr = nullptr;
    TChartView* Chart1 = nullptr;
    TVGradPanel* VGradPanel_Status_Printer = nullptr;
    TVGradPanel* VGradPanel_Status_Info = nullptr;
    QMenu* PopupMenu_Charts_Ansicht = nullptr;
    QAction* PM_View3D = nullptr;
    QAction* PM_Marks = nullptr;
    QAction* PM_Gewinn = nullptr;

public slots:
    void TB_PrintClick();
    void TB_CopyClick();
    void TB_CloseClick();
    void ListBox_JahrClick();
    void PM_View3DClick();
    void PM_MarksClick();
    void PM_GewinnClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void FillJahrList();
    // Draw*: read the sums and draw; a store error is shown and the chart
    // shown before stays.
    void DrawMonthChart();
    void DrawYearChart();
    void LoadMonthChart();
    void LoadYearChart();
    static QString ChartNotReadText();
    void Redraw();

    TChartMode FReportMode;
    QString FBuchID;
    QString FChartJahr;
    bool FView3D = true;
    bool FShowMarks = true;
    bool FShowGewinn = true;
    bool FClosing = false;
    zb::TChartReihen FReihen;
};

} // namespace zb
