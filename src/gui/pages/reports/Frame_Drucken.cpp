/*
 * Reports page: a centred command box offers the reports. The table and tax form buttons switch to
 * a period box of the same size in the same place; the chart buttons open their page at once.
 * Button_OKClick turns the period box into a TReportRequest and opens a TFrame_Reports over the
 * whole panel. ShowSubFrame makes any such page the active sub-page, which then gets the keys and
 * the help topic until its close signal brings the command box back. The book ID is fixed when the
 * page is built and used by every store query.
 */
#include "gui/pages/reports/Frame_Drucken.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "gui/Messages.h"
#include "core/store/StoreError.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "core/summary/Gewinnermittlung.h"
#include "core/tax/UStVA.h"
#include "core/tax/Zuordnung.h"
#include "gui/controls/QVTDatePickerEdit.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/charts/Frame_Charts.h"
#include "gui/pages/reports/Frame_Reports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zb {

namespace {
// Size of both boxes; FrameResize centres them with these values, so they must match the fixed
// sizes set in BuildControls.
constexpr int kBoxWidth = 400;
constexpr int kBoxHeight = 470;
// Limit of the company text; the textChanged handler cuts longer text back to this many
// characters.
constexpr int kMemoMaxLength = 255;
} // namespace

// The page works on the book that is current when it is created; a later change of the current
// book does not reach it.
TFrame* CreateFrame_Drucken(QWidget* parent)
{
    return new TFrame_Drucken(parent, App().CurrentBuchID);
}

TFrame_Drucken::TFrame_Drucken(QWidget* parent, const QString& buchId)
    : TFrame(parent)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("Frame_Drucken"));
    BuildControls();

    // Defaults: the twelve months before this one, the own company's lines.
    QString vom, bis;
    DefaultZeitraum(zb::Clock::Today(), vom, bis);
    DatePickerEdit_Vom->SetText(vom);
    DatePickerEdit_Bis->SetText(bis);
    QStringList lines;
    FillUnternehmenLines(FBuchID, lines);
    Memo_Report_Firma->setPlainText(lines.join(QLatin1Char('\n')));

    // The page opens with the command box; the period box appears only through ShowZeitraum.
    GroupBox_Zeitraum->hide();
    GroupBox_Drucken->show();
}

TFrame_Drucken::~TFrame_Drucken()
{
    // The active sub-page, if any, goes with the page; deleting a null pointer does nothing.
    delete FActiveFrame.data();
}

// Twelve whole months ending with the month before today, as German date texts. Example in month
// 5: first is month 5 of the previous year, so vom is "01.05." plus that year; last is month 4,
// which has 30 days, so bis is "30.04." plus this year. The day of today plays no part, as both
// ends use only the month and year of the shifted date.
void TFrame_Drucken::DefaultZeitraum(const QDate& today, QString& vom, QString& bis)
{
    const QDate first = today.addMonths(-12);
    const QDate last = today.addMonths(-1);
    vom = QStringLiteral("01.") + first.toString(QStringLiteral("MM.yyyy"));
    bis = QStringLiteral("%1.").arg(last.daysInMonth(), 2, 10, QLatin1Char('0')) + last.toString(QStringLiteral("MM.yyyy"));
}

// Chooses the last finished VAT period. Monthly: the month before today, code 1 to 12. Quarterly:
// three months back always lands in the quarter before the current one, giving code 41 to 44. In
// month 2 that is month 11 of the previous year, so code 41 + (11 - 1) / 3 = 44, and the year is
// the previous one.
void TFrame_Drucken::DefaultUStVAZeitraum(const QDate& today, bool monatlich, int& jahr, int& code)
{
    if (monatlich) {
        const QDate last = today.addMonths(-1);
        jahr = last.year();
        code = last.month();
        return;
    }
    const QDate last = today.addMonths(-3);
    jahr = last.year();
    code = 41 + (last.month() - 1) / 3;
}

// Question text for categories without a tax assignment: each name on its own indented line, with
// Windows line breaks throughout; SteuerRequest asks it only for a non-empty list.
QString TFrame_Drucken::OffeneKategorienFrage(const QStringList& offen)
{
    return QStringLiteral("Folgende Kategorien sind keiner Steuerbehandlung zugeordnet:\r\n\r\n  ")
           + offen.join(QStringLiteral("\r\n  "))
           + QStringLiteral("\r\n\r\nIhre Buchungen fehlen in den Zahlen. Zuordnen können Sie sie unter "
                            "\"Steuern\" > \"Kategorien zuordnen...\".\r\n\r\nBericht trotzdem erstellen?");
}

void TFrame_Drucken::BuildControls()
{
    // A light grey window colour fills the page behind the white boxes.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_Frame = new QWidget(this);
    Panel_Frame->setObjectName(QStringLiteral("Panel_Frame"));
    // Resizes of this panel reach eventFilter, which re-centres the boxes; the boxes are its
    // children outside any layout and are placed only by FrameResize.
    Panel_Frame->installEventFilter(this);
    layout->addWidget(Panel_Frame, 1);
    VGradPanel_Status_Info = new TVGradPanel(this);
    VGradPanel_Status_Info->setObjectName(QStringLiteral("VGradPanel_Status_Info"));
    VGradPanel_Status_Info->SetCaption(QStringLiteral("Protokolle und Auswertungen..."));
    layout->addWidget(VGradPanel_Status_Info);

    const QString boxStyle = QStringLiteral("QGroupBox { border: 1px solid #1663A7; background: white; margin: 0; }");

    // The command box.
    GroupBox_Drucken = new QGroupBox(Panel_Frame);
    GroupBox_Drucken->setObjectName(QStringLiteral("GroupBox_Drucken"));
    GroupBox_Drucken->setFixedSize(kBoxWidth, kBoxHeight);
    GroupBox_Drucken->setStyleSheet(boxStyle);
    auto* commands = new QVBoxLayout(GroupBox_Drucken);
    commands->setContentsMargins(1, 1, 1, 1);
    commands->setSpacing(2);
    VGradPanel_Drucken = new TVGradPanel(GroupBox_Drucken);
    VGradPanel_Drucken->setObjectName(QStringLiteral("VGradPanel_Drucken"));
    VGradPanel_Drucken->SetCaption(QStringLiteral("Protokolle und Auswertungen"));
    commands->addWidget(VGradPanel_Drucken);
    // Adds one command link to the command box, in the order of the calls, and returns it for the
    // connections below.
    auto link = [&](const char* name, const QString& caption, const QString& line) {
        auto* button = new QCommandLinkButton(caption, line, GroupBox_Drucken);
        button->setObjectName(QLatin1String(name));
        commands->addWidget(button);
        return button;
    };
    VCommLink_Report_Simple = link("VCommLink_Report_Simple", QStringLiteral("EÜR vereinfacht"),
                                   QStringLiteral("Einnahme-/Überschuss-Rechnung vereinfacht"));
    VCommLink_Report_Detail = link("VCommLink_Report_Detail", QStringLiteral("EÜR ausführlich"),
                                   QStringLiteral("Einnahme-/Überschuss-Rechnung ausführlich"));
    VCommLink_Report_Kategorie = link("VCommLink_Report_Kategorie", QStringLiteral("EÜR nach Kategorien"),
                                      QStringLiteral("Summen nach Kategorien zusammenfassen"));
    VCommLink_Report_Chart1 = link("VCommLink_Report_Chart1", QStringLiteral("Jahresauswertung"),
                                   QStringLiteral("Grafische Auswertung der Einnahmen und Ausgaben"));
    VCommLink_Report_Chart2 = link("VCommLink_Report_Chart2", QStringLiteral("Jahresvergleich"),
                                   QStringLiteral("Auswertung aller Buchungsjahre im Vergleich"));
    VCommLink_Report_UStVA = link("VCommLink_Report_UStVA", QStringLiteral("Umsatzsteuer-Voranmeldung"),
                                  QStringLiteral("Kennzahlen eines Monats oder Quartals"));
    VCommLink_Report_Euer = link("VCommLink_Report_Euer", QStringLiteral("Anlage EÜR"),
                                 QStringLiteral("Die Zeilen der Anlage EÜR eines Jahres"));
    commands->addStretch(1);
    // Tables and tax forms first ask for their period in the period box; the two charts go
    // straight to ShowChart.
    connect(VCommLink_Report_Simple, &QPushButton::clicked, this, [this] { ShowZeitraum(rmSimple); });
    connect(VCommLink_Report_Detail, &QPushButton::clicked, this, [this] { ShowZeitraum(rmDetail); });
    connect(VCommLink_Report_Kategorie, &QPushButton::clicked, this, [this] { ShowZeitraum(rmKategorie); });
    connect(VCommLink_Report_Chart1, &QPushButton::clicked, this, [this] { ShowChart(rmChart1); });
    connect(VCommLink_Report_Chart2, &QPushButton::clicked, this, [this] { ShowChart(rmChart2); });
    connect(VCommLink_Report_UStVA, &QPushButton::clicked, this, [this] { ShowZeitraum(rmUStVA); });
    connect(VCommLink_Report_Euer, &QPushButton::clicked, this, [this] { ShowZeitraum(rmAnlageEuer); });

    // The period box.
    GroupBox_Zeitraum = new QGroupBox(Panel_Frame);
    GroupBox_Zeitraum->setObjectName(QStringLiteral("GroupBox_Zeitraum"));
    GroupBox_Zeitraum->setFixedSize(kBoxWidth, kBoxHeight);
    GroupBox_Zeitraum->setStyleSheet(boxStyle);
    auto* period = new QVBoxLayout(GroupBox_Zeitraum);
    period->setContentsMargins(1, 1, 1, 1);
    VGradPanel_Zeitraum = new TVGradPanel(GroupBox_Zeitraum);
    VGradPanel_Zeitraum->setObjectName(QStringLiteral("VGradPanel_Zeitraum"));
    period->addWidget(VGradPanel_Zeitraum);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 6, 10, 8);
    Label_Zeitraum = new QLabel(GroupBox_Zeitraum);
    Label_Zeitraum->setObjectName(QStringLiteral("Label_Zeitraum"));
    Label_Zeitraum->setWordWrap(true);
    inner->addWidget(Label_Zeitraum);
    Panel_Datum = new QWidget(GroupBox_Zeitraum);
    Panel_Datum->setObjectName(QStringLiteral("Panel_Datum"));
    auto* dates = new QHBoxLayout(Panel_Datum);
    dates->setContentsMargins(0, 0, 0, 0);
    DatePickerEdit_Vom = new TQVTDatePickerEdit(GroupBox_Zeitraum);
    DatePickerEdit_Vom->setObjectName(QStringLiteral("DatePickerEdit_Vom"));
    DatePickerEdit_Vom->ApplySystemDefaults();
    DatePickerEdit_Bis = new TQVTDatePickerEdit(GroupBox_Zeitraum);
    DatePickerEdit_Bis->setObjectName(QStringLiteral("DatePickerEdit_Bis"));
    DatePickerEdit_Bis->ApplySystemDefaults();
    dates->addWidget(new QLabel(QStringLiteral("Vom"), GroupBox_Zeitraum));
    dates->addWidget(DatePickerEdit_Vom);
    dates->addWidget(new QLabel(QStringLiteral("bis"), GroupBox_Zeitraum));
    dates->addWidget(DatePickerEdit_Bis);
    dates->addStretch(1);
    inner->addWidget(Panel_Datum);
    // The tax forms' period: the year, for the VAT return also the month
    // or quarter as the tax office numbers them.
    Panel_Steuerzeitraum = new QWidget(GroupBox_Zeitraum);
    Panel_Steuerzeitraum->setObjectName(QStringLiteral("Panel_Steuerzeitraum"));
    auto* steuer = new QHBoxLayout(Panel_Steuerzeitraum);
    steuer->setContentsMargins(0, 0, 0, 0);
    SpinBox_Jahr = new QSpinBox(Panel_Steuerzeitraum);
    SpinBox_Jahr->setObjectName(QStringLiteral("SpinBox_Jahr"));
    // This range keeps every value a valid year for the QDate built in SteuerRequest.
    SpinBox_Jahr->setRange(1900, 9999);
    ComboBox_Steuerzeitraum = new QComboBox(Panel_Steuerzeitraum);
    ComboBox_Steuerzeitraum->setObjectName(QStringLiteral("ComboBox_Steuerzeitraum"));
    // Sixteen entries. Their item data, 1 to 12 for the months and 41 to 44 for the quarters, is
    // what ShowZeitraum looks up with findData and SteuerRequest reads back.
    for (int m = 1; m <= 12; ++m)
        ComboBox_Steuerzeitraum->addItem(UStVAZeitraumText(m) + QStringLiteral(" ") + MonatsName(m), m);
    for (int q = 41; q <= 44; ++q)
        ComboBox_Steuerzeitraum->addItem(UStVAZeitraumText(q) + QStringLiteral(" %1. Quartal").arg(q - 40), q);
    steuer->addWidget(new QLabel(QStringLiteral("Jahr"), Panel_Steuerzeitraum));
    steuer->addWidget(SpinBox_Jahr);
    Label_Steuerzeitraum = new QLabel(QStringLiteral("Zeitraum"), Panel_Steuerzeitraum);
    steuer->addWidget(Label_Steuerzeitraum);
    steuer->addWidget(ComboBox_Steuerzeitraum);
    steuer->addStretch(1);
    inner->addWidget(Panel_Steuerzeitraum);
    inner->addWidget(new QLabel(QStringLiteral("Angaben zum Unternehmen für die Druckausgabe:"), GroupBox_Zeitraum));
    Memo_Report_Firma = new QPlainTextEdit(GroupBox_Zeitraum);
    Memo_Report_Firma->setObjectName(QStringLiteral("Memo_Report_Firma"));
    Memo_Report_Firma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Report_Firma->setTabChangesFocus(true);
    // Setting the cut text raises textChanged once more, but the length is then within the limit,
    // so the handler stops after one round.
    connect(Memo_Report_Firma, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Memo_Report_Firma->toPlainText();
        if (t.size() > kMemoMaxLength)
            Memo_Report_Firma->setPlainText(t.left(kMemoMaxLength));
    });
    inner->addWidget(Memo_Report_Firma, 1);
    CheckBox_Sortieren = new QCheckBox(QStringLiteral("Nach Kategorie sortiert (sonst Buchungsnummer)"), GroupBox_Zeitraum);
    CheckBox_Sortieren->setObjectName(QStringLiteral("CheckBox_Sortieren"));
    CheckBox_Sortieren->setToolTip(QStringLiteral("Monatliche Sortierung nach Kategorien"));
    CheckBox_Steuer = new QCheckBox(QStringLiteral("Berechnung der Steuer- und Nettobeträge"), GroupBox_Zeitraum);
    CheckBox_Steuer->setObjectName(QStringLiteral("CheckBox_Steuer"));
    CheckBox_Buchungen = new QCheckBox(QStringLiteral("Die Buchungen zu jeder Zeile aufführen"), GroupBox_Zeitraum);
    CheckBox_Buchungen->setObjectName(QStringLiteral("CheckBox_Buchungen"));
    inner->addWidget(CheckBox_Sortieren);
    inner->addWidget(CheckBox_Steuer);
    inner->addWidget(CheckBox_Buchungen);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_OK = new QPushButton(QStringLiteral("Erstellen "), GroupBox_Zeitraum);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setToolTip(QStringLiteral("Report erstellen"));
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), GroupBox_Zeitraum);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    inner->addLayout(buttons);
    period->addLayout(inner, 1);
    connect(Button_OK, &QPushButton::clicked, this, &TFrame_Drucken::Button_OKClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TFrame_Drucken::Button_CancelClick);
}

bool TFrame_Drucken::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of Panel_Frame are handled here; every event still passes on to TFrame's
    // filter, so none is consumed.
    if (watched == Panel_Frame && event->type() == QEvent::Resize)
        FrameResize();
    return TFrame::eventFilter(watched, event);
}

void TFrame_Drucken::FrameResize()
{
    // Centres the boxes in the panel, shifted up by a fixed number of pixels. In a panel smaller
    // than a box the offsets turn negative and the box is cut at the edges. An open sub-page is
    // always kept covering the whole panel.
    const int left = Panel_Frame->width() / 2 - kBoxWidth / 2;
    const int top = Panel_Frame->height() / 2 - kBoxHeight / 2 - 21;
    GroupBox_Drucken->move(left, top);
    GroupBox_Zeitraum->move(left, top);
    if (FActiveFrame)
        FActiveFrame->setGeometry(Panel_Frame->rect());
}

int TFrame_Drucken::HelpTopic() const
{
    // While a sub-page is open its own topic counts, so help follows what is shown.
    return FActiveFrame ? FActiveFrame->HelpTopic() : 1004;
}

void TFrame_Drucken::DruckenChangeFocused()
{
    // Focus goes to the first command only if it can take it, which it cannot while the command
    // box is hidden.
    if (VCommLink_Report_Simple->isVisibleTo(this) && VCommLink_Report_Simple->isEnabled())
        VCommLink_Report_Simple->setFocus();
}

void TFrame_Drucken::OnKeyClicked(TFrameKeyTyp key)
{
    // An open sub-page gets every key, and the page itself then reacts to none. Without one, only
    // Escape in the period box does anything: it returns to the commands.
    if (FActiveFrame) {
        FActiveFrame->OnKeyClicked(key);
        return;
    }
    if (GroupBox_Zeitraum->isVisibleTo(this) && key == fkEscape)
        Button_CancelClick();
}

void TFrame_Drucken::ShowZeitraum(TReportMode mode)
{
    // For the tax forms the settings are read before anything on screen changes, so a store error
    // or the small-business case leaves the command box as it was.
    const bool steuer = IstSteuerReport(mode);
    if (steuer) {
        // A small business files no VAT return: it is not offered.
        TSteuerEinstellungen e;
        try {
            e = LadeSteuerEinstellungen(Store(), FBuchID);
        } catch (const zb::EStoreError& err) {
            ShowStoreError(err);
            return;
        }
        if (mode == rmUStVA && e.kleinunternehmer) {
            ShowInfoBox(KeineUStVAText());
            return;
        }
        const QDate today = zb::Clock::Today();
        if (mode == rmUStVA) {
            int jahr = 0, code = 0;
            DefaultUStVAZeitraum(today, e.zeitraum == TUStZeitraumArt::Monat, jahr, code);
            SpinBox_Jahr->setValue(jahr);
            // findData looks up the item data set in BuildControls, so the code selects its month
            // or quarter entry.
            ComboBox_Steuerzeitraum->setCurrentIndex(ComboBox_Steuerzeitraum->findData(code));
        } else {
            // The annual form defaults to the previous calendar year.
            SpinBox_Jahr->setValue(today.year() - 1);
        }
    }
    // The mode is kept for Button_OKClick, which builds the request from it.
    FZeitraumMode = mode;
    QString caption;
    switch (mode) {
    case rmDetail: caption = QStringLiteral("Einnahme-/Überschuss-Rechnung ausführlich"); break;
    case rmKategorie: caption = QStringLiteral("Einnahme-/Überschuss-Rechnung nach Kategorien"); break;
    case rmUStVA: caption = QStringLiteral("Umsatzsteuer-Voranmeldung"); break;
    case rmAnlageEuer: caption = QStringLiteral("Anlage EÜR"); break;
    // rmSimple lands here; the connections in BuildControls send the chart modes to ShowChart
    // instead.
    default: caption = QStringLiteral("Einnahme-/Überschuss-Rechnung vereinfacht"); break;
    }
    VGradPanel_Zeitraum->SetCaption(caption);
    Label_Zeitraum->setText(mode == rmUStVA        ? QStringLiteral("Bitte wählen Sie den Monat oder das Quartal der "
                                                                    "Umsatzsteuer-Voranmeldung.")
                            : mode == rmAnlageEuer ? QStringLiteral("Bitte wählen Sie das Jahr der Anlage EÜR.")
                                                   : QStringLiteral("Bitte wählen Sie den Berechnungszeitraum für die "
                                                                    "Einnahme-/Überschuss-Rechnung."));
    // Tax forms show the year, for the VAT return also the period list, and the bookings option.
    // The tables show the date range with the sort and tax options, and sorting is open only to
    // the detailed table.
    Panel_Datum->setVisible(!steuer);
    Panel_Steuerzeitraum->setVisible(steuer);
    Label_Steuerzeitraum->setVisible(mode == rmUStVA);
    ComboBox_Steuerzeitraum->setVisible(mode == rmUStVA);
    CheckBox_Sortieren->setVisible(!steuer);
    CheckBox_Steuer->setVisible(!steuer);
    CheckBox_Buchungen->setVisible(steuer);
    CheckBox_Sortieren->setEnabled(mode == rmDetail);
    GroupBox_Drucken->hide();
    GroupBox_Zeitraum->show();
    if (steuer)
        SpinBox_Jahr->setFocus();
    else
        DatePickerEdit_Vom->setFocus();
}

// Fills the period and the bookings option of a tax form request. Returns false when the store
// fails or the user declines to go on despite unassigned categories; Button_OKClick then stays in
// the period box.
bool TFrame_Drucken::SteuerRequest(TReportRequest& request)
{
    const int jahr = SpinBox_Jahr->value();
    if (FZeitraumMode == rmUStVA) {
        // The spin box and the list hold only valid years and codes.
        const TUStVAZeitraum z = UStVAZeitraumAus(jahr, ComboBox_Steuerzeitraum->currentData().toInt());
        request.von = z.von;
        request.bis = z.bis;
        request.steuerZeitraum = z.code;
    } else {
        // The annual form covers the whole calendar year of the spin box.
        request.von = QDate(jahr, 1, 1);
        request.bis = QDate(jahr, 12, 31);
    }
    request.steuerBuchungen = CheckBox_Buchungen->isChecked();
    // Bookings of words without an assignment are left out of the figures:
    // the user hears which words they are before the form is made.
    QStringList offen;
    try {
        offen = OffeneKategorien(Store(), FBuchID, request.von, request.bis);
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return false;
    }
    // With no open categories no question is asked and the request goes ahead.
    return offen.isEmpty() || ShowQuestionBox(OffeneKategorienFrage(offen));
}

void TFrame_Drucken::Button_CancelClick()
{
    // Back to the commands without building anything; the date fields keep their values for the
    // next time.
    GroupBox_Zeitraum->hide();
    GroupBox_Drucken->show();
    DruckenChangeFocused();
}

void TFrame_Drucken::Button_OKClick()
{
    TReportRequest request;
    request.mode = FZeitraumMode;
    if (IstSteuerReport(FZeitraumMode)) {
        if (!SteuerRequest(request))
            return;
    } else {
        QDate von, bis;
        QString problem;
        // The checks run in this order and only the first problem is shown. bis must lie strictly
        // after von, so a period of a single day is refused.
        if (!StrToDate(DatePickerEdit_Vom->Text(), von))
            problem = QStringLiteral("Das Anfangsdatum ist ungültig!");
        else if (!StrToDate(DatePickerEdit_Bis->Text(), bis))
            problem = QStringLiteral("Das Enddatum ist ungültig!");
        else if (!(bis > von))
            problem = QStringLiteral("Das Anfangsdatum muss vor dem Enddatum liegen!");
        if (!problem.isEmpty()) {
            ShowErrorBox(QStringLiteral("Bitte korrigieren Sie:\r\n\r\n") + problem);
            return;
        }
        request.von = von;
        request.bis = bis;
        request.sortieren = CheckBox_Sortieren->isChecked();
        request.steuer = CheckBox_Steuer->isChecked();
    }

    // The command box is what lies under the report once it is closed.
    GroupBox_Zeitraum->hide();
    GroupBox_Drucken->show();

    // An empty memo still gives a list of one empty line, as QString::split keeps empty parts by
    // default.
    request.firma = Memo_Report_Firma->toPlainText().split(QLatin1Char('\n'));
    request.waehrung = App().waehrung;

    // The previous sub-page, if any, is removed before the new one is built. The status line is
    // hidden because the new page will cover the panel.
    delete FActiveFrame.data();
    VGradPanel_Status_Info->hide();
    TFrame* page = nullptr;
    // If the store fails while the report page is built, no sub-page is left: the status line
    // comes back over the command box and the error is shown.
    try {
        page = new TFrame_Reports(Panel_Frame, request, FBuchID);
    } catch (const zb::EStoreError& e) {
        VGradPanel_Status_Info->show();
        ShowStoreError(e);
        return;
    }
    ShowSubFrame(page);
}

void TFrame_Drucken::ShowChart(TReportMode mode)
{
    // Same order as in Button_OKClick: the old sub-page goes and the status line is hidden before
    // the chart page is built.
    delete FActiveFrame.data();
    VGradPanel_Status_Info->hide();
    TFrame_Charts* page = nullptr;
    try {
        page = new TFrame_Charts(Panel_Frame, mode == rmChart2 ? TChartMode::rmChart2 : TChartMode::rmChart1, FBuchID);
    } catch (const zb::EStoreError& e) {
        VGradPanel_Status_Info->show();
        ShowStoreError(e);
        return;
    }
    ShowSubFrame(page);
    // The chart page's year list gets the focus when it can take it.
    if (page->ListBox_Jahr->isVisibleTo(page) && page->ListBox_Jahr->isEnabled())
        page->ListBox_Jahr->setFocus();
}

// Lays the page over the whole panel, on top of the boxes, and makes it the active sub-page. Its
// close signal reaches SubFrameClosed with the page itself, so the handler can tell it apart from
// a newer active page.
void TFrame_Drucken::ShowSubFrame(TFrame* page)
{
    page->setGeometry(Panel_Frame->rect());
    page->show();
    page->raise();
    FActiveFrame = page;
    connect(page, &TFrame::OnCloseFrame, this, [this, page](TFrameCloseMode) { SubFrameClosed(page); });
}

void TFrame_Drucken::SubFrameClosed(TFrame* page)
{
    // The request comes from a button of the page itself: it goes once its
    // handler has returned.
    page->hide();
    page->deleteLater();
    // A newer sub-page may have taken over already; only a page that is still active is forgotten.
    if (FActiveFrame == page)
        FActiveFrame = nullptr;
    // With no page over the panel, the status line and the focus on the first command come back.
    VGradPanel_Status_Info->show();
    DruckenChangeFocused();
}

} // namespace zb
