#pragma once
// The reports page ("Protokolle und Auswertungen"): commands for the three
// income-surplus statements, the two charts and the two tax forms (VAT
// return, Anlage EÜR). A statement first asks for the period, the company
// lines and two options; a tax form asks for the year and, for the VAT
// return, the month or quarter, and names the categories without a tax
// assignment before it is made. The report page or the chart page is then
// laid over this page until it is closed.

#include "core/reports/ReportRequest.h"
#include "gui/Frame.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QCheckBox;
class QCommandLinkButton;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zb {

class TQVTDatePickerEdit;
class TVGradPanel;

class TFrame_Drucken : public TFrame {
    Q_OBJECT
public:
    TFrame_Drucken(QWidget* parent, const QString& buchId);
    ~TFrame_Drucken() override;

    // With a report or chart page shown, the key goes to that page; else
    // Escape closes the period box.
    void OnKeyClicked(TFrameKeyTyp key) override;
    void Activate() override { DruckenChangeFocused(); }
    int HelpTopic() const override;

    // Focus on the first command.
    void DruckenChangeFocused();

    // The report or chart page shown over the selection, or none.
    TFrame* ActiveFrame() const { return FActiveFrame.data(); }
    zb::TReportMode ZeitraumMode() const { return FZeitraumMode; }

    // The default period for today: the twelve whole months before the
    // current month, as the two date texts "dd.mm.yyyy".
    static void DefaultZeitraum(const QDate& today, QString& vom, QString& bis);
    // The VAT return's default period for today: the last month (monthly
    // returns) or the last quarter before today's, as year and code.
    static void DefaultUStVAZeitraum(const QDate& today, bool monatlich, int& jahr, int& code);
    // The question before a tax form when categories of the period have no
    // assignment (words as "Einnahmen: WORD").
    static QString OffeneKategorienFrage(const QStringList& offen);

    QWidget* Panel_Frame = nullptr;
    QGroupBox* GroupBox_Drucken = nullptr;
    TVGradPanel* VGradPanel_Drucken = nullptr;
    QCommandLinkButton* VCommLink_Report_Simple = nullptr;
    QCommandLinkButton* VCommLink_Report_Detail = nullptr;
    QCommandLinkButton* VCommLink_Report_Kategorie = nullptr;
    QCommandLinkButton* VCommLink_Report_Chart1 = nullptr;
    QCommandLinkButton* VCommLink_Report_Chart2 = nullptr;
    QCommandLinkButton* VCommLink_Report_UStVA = nullptr;
    QCommandLinkButton* VCommLink_Report_Euer = nullptr;
    QGroupBox* GroupBox_Zeitraum = nullptr;
    TVGradPanel* VGradPanel_Zeitraum = nullptr;
    QLabel* Label_Zeitraum = nullptr;
    QWidget* Panel_Datum = nullptr;
    QWidget* Panel_Steuerzeitraum = nullptr;
    QSpinBox* SpinBox_Jahr = nullptr;
    QLabel* Label_Steuerzeitraum = nullptr;
    QComboBox* ComboBox_Steuerzeitraum = nullptr;
    QCheckBox* CheckBox_Buchungen = nullptr;
    TQVTDatePickerEdit* DatePickerEdit_Vom = nullptr;
    TQVTDatePickerEdit* DatePickerEdit_Bis = nullptr;
    QPlainTextEdit* Memo_Report_Firma = nullptr;
    QCheckBox* CheckBox_Sortieren = nullptr;
    QCheckBox* CheckBox_Steuer = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    TVGradPanel* VGradPanel_Status_Info = nullptr;

public slots:
    void Button_OKClick();
    void Button_CancelClick();
    void ShowZeitraum(zb::TReportMode mode);
    void ShowChart(zb::TReportMode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FrameResize();
    // Lays page over the selection, replacing a shown one.
    void ShowSubFrame(TFrame* page);
    // The request of a tax form from the year and period; false (after the
    // message) when the user does not go on.
    bool SteuerRequest(zb::TReportRequest& request);
    void SubFrameClosed(TFrame* page);

    QString FBuchID;
    zb::TReportMode FZeitraumMode = zb::rmSimple;
    QPointer<TFrame> FActiveFrame;
};

// Creates the page for the open book (the main window's page table).
TFrame* CreateFrame_Drucken(QWidget* parent);

} // namespace zb
