/*
 * Builds the booking page and drives its list side: the year bar with its pop-up year list, the
 * editor panel with the year chart beside it, the booking list with its view options, and the tray
 * that can take the list's place. A year choice or a view option change first settles unsaved
 * editor input through DatenChangeCheck. LadeBuchungen then rebuilds the list from the store with
 * AktuellerFilter and selects the new-booking row, and ZeigeGewinnermittlung fills the chart,
 * reusing the sums the list load brought along when they fit. FChangeLocked stops reactions while
 * code sets controls, and FSelecting keeps selections made by code from running the change check.
 */
#include "gui/pages/bookings/Frame_Buchen.h"

#include "core/Clock.h"
#include "core/AppState.h"
#include "core/IniFile.h"
#include "gui/Messages.h"
#include "core/lists/Listen.h"
#include "core/store/Cp1252.h"
#include "core/store/StoreOps.h"
#include "gui/controls/QVTCheckPopMenu.h"
#include "gui/controls/QVTDropButton.h"
#include "gui/controls/SnapLine.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/bookings/BuchungCellDelegate.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Ablage.h"
#include "gui/pages/bookings/KleinunternehmerAnzeige.h"
#include "gui/pages/bookings/YearChart.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zb {

namespace {
// Settings section holding the list's column widths (keys Spalte1 and up) and the chart panel
// width (key Chart).
const QString kSection = QStringLiteral("BUCHEN");

// Without setAutoFillBackground the palette's Window colour would not be painted, so the panel
// would show its parent's background.
QWidget* colouredPanel(QWidget* parent, const QColor& colour)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    return w;
}
} // namespace

// AfterConstruction runs only after the constructor has finished, so choosing the first year and
// loading the list happen on a fully built page.
TFrame* CreateFrame_Buchen(QWidget* parent)
{
    auto* page = new TFrame_Buchen(parent);
    page->AfterConstruction();
    return page;
}

// Widgets are added top to bottom into FRootLayout: year bar, editor with chart, snap line, list
// area, status bar. ReadSettings comes after them because it sizes the list columns and the
// splitter.
TFrame_Buchen::TFrame_Buchen(QWidget* parent)
    : TFrame(parent)
{
    setObjectName(QStringLiteral("Frame_Buchen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);

    FRootLayout = new QVBoxLayout(this);
    FRootLayout->setContentsMargins(0, 0, 0, 0);
    FRootLayout->setSpacing(0);

    BuildYearBar(FRootLayout);

    // Editor panel with the chart panel beside it.
    Panel_Buchen_Daten = colouredPanel(this, QColor(223, 233, 245));
    Panel_Buchen_Daten->setFixedHeight(215);
    auto* datenLayout = new QHBoxLayout(Panel_Buchen_Daten);
    datenLayout->setContentsMargins(0, 0, 0, 0);
    // The editor gets stretch 1 and the chart panel stretch 0 and cannot be collapsed, so a wider
    // window widens the editor while the chart keeps its width.
    Splitter_Chart = new QSplitter(Qt::Horizontal, Panel_Buchen_Daten);
    Splitter_Chart->addWidget(BuildEditor());
    Panel_Chart = colouredPanel(Splitter_Chart, QColor(245, 246, 248));
    Panel_Chart->setObjectName(QStringLiteral("Panel_Chart"));
    Panel_Chart->setMinimumWidth(200);
    auto* chartLayout = new QVBoxLayout(Panel_Chart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new TYearChart(Panel_Chart);
    Chart1->SetWaehrung(App().waehrung);
    chartLayout->addWidget(Chart1);
    Label_Kleinunternehmer = new TKleinunternehmerAnzeige(Panel_Chart);
    chartLayout->addWidget(Label_Kleinunternehmer);
    Splitter_Chart->addWidget(Panel_Chart);
    Splitter_Chart->setStretchFactor(0, 1);
    Splitter_Chart->setStretchFactor(1, 0);
    Splitter_Chart->setCollapsible(1, false);
    datenLayout->addWidget(Splitter_Chart);
    FRootLayout->addWidget(Panel_Buchen_Daten);

    SnapLine_Buchen = new TSnapLine(Qt::Horizontal, this);
    SnapLine_Buchen->setToolTip(QStringLiteral("Buchungsfelder ausblenden"));
    // Collapsing this snap line hides the editor and the chart together and gives their height to
    // the list.
    connect(SnapLine_Buchen, &TSnapLine::Toggled, Panel_Buchen_Daten, &QWidget::setVisible);
    FRootLayout->addWidget(SnapLine_Buchen);

    // List area: filter bar, list, view options.
    Panel_Grid_Ansicht = new QWidget(this);
    auto* gridOuter = new QVBoxLayout(Panel_Grid_Ansicht);
    gridOuter->setContentsMargins(0, 0, 0, 0);
    gridOuter->setSpacing(0);
    VGradPanel_FilterInfo = new TVGradPanel(Panel_Grid_Ansicht);
    VGradPanel_FilterInfo->setFixedHeight(22);
    VGradPanel_FilterInfo->setColors(QColor(246, 195, 195), QColor(246, 195, 195), QColor(98, 0, 0));
    VGradPanel_FilterInfo->setBold(true);
    VGradPanel_FilterInfo->SetCaption(
        QStringLiteral("Es werden nur Buchungen nach den eingestellten Ansichtsoptionen gezeigt"));
    // LadeBuchungen shows it only while FilterAktiv reports that the shown filter narrows the
    // list.
    VGradPanel_FilterInfo->hide();
    gridOuter->addWidget(VGradPanel_FilterInfo);

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    // The view is read-only and selects single whole rows; bookings are edited only in the editor
    // panel.
    FModel = new TBuchungListModel(this);
    StringGrid_Buchen = new QTableView(Panel_Grid_Ansicht);
    StringGrid_Buchen->setObjectName(QStringLiteral("StringGrid_Buchen"));
    StringGrid_Buchen->setModel(FModel);
    StringGrid_Buchen->setItemDelegate(new TBuchungCellDelegate(StringGrid_Buchen));
    StringGrid_Buchen->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_Buchen->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_Buchen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_Buchen->verticalHeader()->hide();
    StringGrid_Buchen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_Buchen->verticalHeader()->setDefaultSectionSize(20);
    StringGrid_Buchen->horizontalHeader()->setFixedHeight(36);
    StringGrid_Buchen->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    StringGrid_Buchen->setWordWrap(false);
    // Each change of the current row goes through OnSelectionChanging, which skips the change
    // check while FSelecting is set.
    connect(StringGrid_Buchen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrame_Buchen::OnSelectionChanging);
    gridRow->addWidget(StringGrid_Buchen, 1);

    SnapLine_Ansicht = new TSnapLine(Qt::Vertical, Panel_Grid_Ansicht);
    SnapLine_Ansicht->setToolTip(QStringLiteral("Ansichtsoptionen ausblenden"));
    gridRow->addWidget(SnapLine_Ansicht);
    Panel_Ansicht = colouredPanel(Panel_Grid_Ansicht, QColor(223, 233, 245));
    Panel_Ansicht->setFixedWidth(200);
    BuildViewOptions(Panel_Ansicht);
    connect(SnapLine_Ansicht, &TSnapLine::Toggled, Panel_Ansicht, &QWidget::setVisible);
    gridRow->addWidget(Panel_Ansicht);
    gridOuter->addLayout(gridRow, 1);
    FRootLayout->addWidget(Panel_Grid_Ansicht, 1);

    VGradPanel_Status_Info = new TVGradPanel(this);
    VGradPanel_Status_Info->setFixedHeight(22);
    VGradPanel_Status_Info->SetCaption(QStringLiteral("Buchungen vornehmen..."));
    FRootLayout->addWidget(VGradPanel_Status_Info);

    ReadSettings();

    // A new book gets its four word lists with their default entries.
    try {
        // Both a false result and a database error only show a message; construction goes on.
        if (!ListenAnlegen(FBuchID()))
            ShowErrorBox(QStringLiteral("Fehler beim Erstellen der Listen!"));
    } catch (const EDatabaseError& e) {
        ShowErrorBox(QStringLiteral("Fehler beim Erstellen der Listen!\r\n\r\n") + e.message());
    }

    // The year list is built without loading anything yet.
    FChangeLocked = true;
    // FChangeLocked stops loading here. FBuchungsJahr stays empty until AfterConstruction chooses
    // a year, which keeps OnViewOptionChanged inactive meanwhile.
    BuildJahrListe(0);
    FChangeLocked = false;
    FBuchungsartIndex = -1;

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &TFrame_Buchen::UpdateButtons);
    // Polls the enabled states every 300 ms; many handlers also call UpdateButtons directly after
    // a change.
    Timer1->start(300);
    UpdateButtons();
}

TFrame_Buchen::~TFrame_Buchen()
{
    // Pending input is still offered for storing. A refusal can only be reported, because the page
    // goes away anyway; settings are written and an open tray is removed after that.
    if (!DatenChangeCheck())
        ShowErrorBox(QStringLiteral("Die letzte Änderung konnte nicht gespeichert werden!"));
    WriteSettings();
    CloseAblage();
}

QString TFrame_Buchen::FBuchID() const
{
    // The page holds no book of its own; each call reads the book currently open in the
    // application state.
    return App().CurrentBuchID;
}

void TFrame_Buchen::BuildYearBar(QVBoxLayout* root)
{
    VGradPanel_Jahr = new TVGradPanel(this);
    VGradPanel_Jahr->setFixedHeight(24);
    VGradPanel_Jahr->setColors(QColor(191, 210, 232), QColor(191, 210, 232), QColor(0, 0, 0));
    VGradPanel_Jahr->SetCaption(QStringLiteral("Buchungsjahr:"));
    auto* bar = new QHBoxLayout(VGradPanel_Jahr);
    bar->setContentsMargins(110, 0, 0, 0);
    DropButton_Jahr = new TQVTDropButton(VGradPanel_Jahr);
    DropButton_Jahr->setObjectName(QStringLiteral("DropButton_Jahr"));
    DropButton_Jahr->setToolTip(QStringLiteral("Buchungsjahr wählen"));
    bar->addWidget(DropButton_Jahr);
    bar->addStretch(1);
    root->addWidget(VGradPanel_Jahr);

    // The year menu is a hidden child of the page, not a window of its own. The button toggles it,
    // and a click on an item goes to WaehleJahr, which hides it.
    CheckPopMenu_Jahr = new TQVTCheckPopMenu(this);
    CheckPopMenu_Jahr->hide();
    connect(CheckPopMenu_Jahr, &TQVTCheckPopMenu::ItemClicked, this, &TFrame_Buchen::WaehleJahr);
    connect(DropButton_Jahr, &QToolButton::clicked, this, [this] {
        if (CheckPopMenu_Jahr->isVisible()) {
            CheckPopMenu_Jahr->hide();
            return;
        }
        CheckPopMenu_Jahr->adjustSize();
        // Right edge at the button's right edge, directly below the bar.
        const QPoint br = DropButton_Jahr->mapTo(this, QPoint(DropButton_Jahr->width(), 0));
        CheckPopMenu_Jahr->move(qMax(0, br.x() - CheckPopMenu_Jahr->width()), VGradPanel_Jahr->height());
        CheckPopMenu_Jahr->show();
        CheckPopMenu_Jahr->raise();
    });
}

// Example: start year 2019 and today in 2024 give 2019..2025. An import into 2016 gives
// 2016..2025, and extraYear 0 changes nothing. A start year in the future, such as 2026, still
// gives 2026..2027.
void TFrame_Buchen::BuildJahrListe(int extraYear)
{
    // From the book's first year to the year after this one, and wider
    // when bookings were imported into a year outside that range.
    int start = GetStartjahr(FBuchID());
    int last = qMax(zb::Clock::Today().year(), start) + 1;
    if (extraYear > 0) {
        start = qMin(start, extraYear);
        last = qMax(last, extraYear);
    }
    // Years are padded to four digits, in the same way as the year string ZeigeImport builds for
    // its comparison.
    QStringList years;
    for (int y = start; y <= last; ++y)
        years << QString::number(y).rightJustified(4, QLatin1Char('0'));
    CheckPopMenu_Jahr->SetItems(years);
}

void TFrame_Buchen::AfterConstruction()
{
    // FBuchungsJahr is still empty here, so WaehleJahr passes its equality test and, with
    // FChangeLocked false, loads the list and the chart.
    const QString current = QString::number(zb::Clock::Today().year());
    const QStringList years = CheckPopMenu_Jahr->Items();
    if (years.contains(current))
        WaehleJahr(current);
    else if (!years.isEmpty())
        WaehleJahr(years.last());
}

// The menu is hidden first and the year is set only after the change check has passed. Under
// FChangeLocked the check is skipped and only the check mark, the field and the button text
// change, with no loading.
void TFrame_Buchen::WaehleJahr(const QString& year)
{
    CheckPopMenu_Jahr->hide();
    if (year == FBuchungsJahr)
        return;
    // Unsaved input is settled before the year changes; a refusal keeps the year.
    if (!FChangeLocked && !DatenChangeCheck())
        return;
    CheckPopMenu_Jahr->SetChecked(year);
    FBuchungsJahr = year;
    DropButton_Jahr->setText(year);
    if (FChangeLocked)
        return;
    LadeBuchungen();
    ZeigeGewinnermittlung();
}

// Example: with 2024 shown and an import into 2022, the list is widened to 2022 and WaehleJahr
// switches to that year as for a user's choice. An import into 2024, or jahr 0, keeps the year and
// reloads the list and the chart directly.
void TFrame_Buchen::ZeigeImport(int jahr)
{
    FChangeLocked = true;
    BuildJahrListe(jahr);
    FChangeLocked = false;
    const QString year = QString::number(jahr).rightJustified(4, QLatin1Char('0'));
    if (jahr > 0 && year != FBuchungsJahr) {
        WaehleJahr(year);
        return;
    }
    // After the year list has been rebuilt, the check mark is set again on the year being shown.
    CheckPopMenu_Jahr->SetChecked(FBuchungsJahr);
    LadeBuchungen();
    ZeigeGewinnermittlung();
}

void TFrame_Buchen::BuildViewOptions(QWidget* panel)
{
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(new QLabel(QStringLiteral("Ansicht:"), panel));
    ComboBox_Ansicht = new QComboBox(panel);
    // Index 0 is the whole year and 1..12 are the months; this index goes unchanged into the
    // filter's monat and to the chart.
    ComboBox_Ansicht->addItems({QStringLiteral("Buchungsjahr"), QStringLiteral("Januar"), QStringLiteral("Februar"),
                                QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("Mai"),
                                QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("August"),
                                QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
                                QStringLiteral("Dezember")});
    l->addWidget(ComboBox_Ansicht);
    l->addSpacing(8);
    l->addWidget(new QLabel(QStringLiteral("Suche"), panel));
    Edit_Suche = new QLineEdit(panel);
    Edit_Suche->setMaxLength(50);
    l->addWidget(Edit_Suche);
    l->addWidget(new QLabel(QStringLiteral("in Spalte"), panel));
    ComboBox_Suche = new QComboBox(panel);
    // AktuellerFilter casts the position in this list to TSuchSpalte, so the order here must match
    // that enum.
    ComboBox_Suche->addItems({QStringLiteral("Buchungs-Nr."), QStringLiteral("Buchungsdatum"),
                              QStringLiteral("Buchungstext"), QStringLiteral("Kategorie"),
                              QStringLiteral("Rechn.-Beleg")});
    l->addWidget(ComboBox_Suche);
    l->addSpacing(8);
    l->addWidget(new QLabel(QStringLiteral("Filter Buchungsart:"), panel));
    ComboBox_Filter_Buchungsart = new QComboBox(panel);
    // Index 0 is all kinds, 1 income and 2 expense; it is used as the filter's buchungsart and,
    // bounded to 0..2, as TBuchungsartFilter.
    ComboBox_Filter_Buchungsart->addItems(
        {QStringLiteral("Alle Buchungsarten"), QStringLiteral("Einnahmen"), QStringLiteral("Ausgaben")});
    l->addWidget(ComboBox_Filter_Buchungsart);
    l->addStretch(1);

    // A month or kind change also rebuilds the chart; a change of the search text or search column
    // only rebuilds the list.
    connect(ComboBox_Ansicht, &QComboBox::currentIndexChanged, this, [this] { OnViewOptionChanged(true); });
    connect(ComboBox_Filter_Buchungsart, &QComboBox::currentIndexChanged, this,
            [this] { OnViewOptionChanged(true); });
    connect(Edit_Suche, &QLineEdit::textChanged, this, [this] { OnViewOptionChanged(false); });
    connect(ComboBox_Suche, &QComboBox::currentIndexChanged, this, [this] { OnViewOptionChanged(false); });
}

// Does nothing while code sets the controls, or before any year has been chosen.
void TFrame_Buchen::OnViewOptionChanged(bool rebuildSummary)
{
    if (FChangeLocked || FBuchungsJahr.isEmpty())
        return;
    // The view options go back to the values the list was built with (the
    // search text stays as typed).
    const auto restore = [this](bool withSearch) {
        // The controls are restored under FChangeLocked, so their own change signals do not call
        // this method again.
        FChangeLocked = true;
        ComboBox_Ansicht->setCurrentIndex(FShownFilter.monat);
        if (withSearch)
            Edit_Suche->setText(FShownFilter.suche);
        ComboBox_Suche->setCurrentIndex(int(FShownFilter.spalte));
        ComboBox_Filter_Buchungsart->setCurrentIndex(FShownFilter.buchungsart);
        FChangeLocked = false;
    };
    // A text that cannot be searched for changes nothing: the list stays.
    // The message comes once while the text is typed on; a month or kind
    // chosen meanwhile is refused with it again.
    if (SucheNichtMoeglich(rebuildSummary)) {
        // A refused month or kind puts the controls back but leaves the search text; a refused
        // search keystroke leaves the controls as they are.
        if (rebuildSummary)
            restore(false);
        return;
    }
    if (!DatenChangeCheck()) {
        // Keep the booking being edited.
        restore(true);
        return;
    }
    // A search keystroke keeps the cached next number; other rebuilds ask again.
    FKeepNeueNummer = !rebuildSummary;
    // Example: typing "Miet" rebuilds the list four times. Because FNeueNummerJahr is not cleared,
    // the next number is not asked for again at each keystroke.
    LadeBuchungen();
    FKeepNeueNummer = false;
    if (rebuildSummary)
        ZeigeGewinnermittlung();
    // Sums left over from a search-only rebuild are dropped, so a later ZeigeGewinnermittlung
    // cannot use sums from an older list.
    FListenSummen.reset();
}

// An empty result from FirstUnencodableCp1252 clears the remembered refusal, so the next
// unsearchable text is reported again.
bool TFrame_Buchen::SucheNichtMoeglich(bool sayAgain)
{
    const QString suche = Edit_Suche->text();
    const QString bad = FirstUnencodableCp1252(suche);
    if (bad.isEmpty()) {
        FAbgelehnteSuche.clear();
        return false;
    }
    // Once per text that turns unsearchable, not at every keystroke after it.
    const bool schonGesagt = !FAbgelehnteSuche.isEmpty() && !sayAgain;
    // Example: typing "a", then a character outside the code page, then "b". The second keystroke
    // shows the message and stores the text; the third finds it stored and stays silent. A month
    // choice passes sayAgain and shows the message again.
    FAbgelehnteSuche = suche;
    if (!schonGesagt)
        ShowInfoBox(QStringLiteral("Nach dem Zeichen \"%1\" kann nicht gesucht werden, da es in keiner Buchung "
                                   "vorkommen kann. Die Liste bleibt unverändert.")
                        .arg(bad));
    return true;
}

TBuchungFilter TFrame_Buchen::AktuellerFilter() const
{
    TBuchungFilter f;
    f.buchId = FBuchID();
    f.jahr = FBuchungsJahr.toInt();
    f.monat = ComboBox_Ansicht->currentIndex();
    // A text no booking can hold is not searched for: the last search stays.
    f.suche = FirstUnencodableCp1252(Edit_Suche->text()).isEmpty() ? Edit_Suche->text() : FShownFilter.suche;
    // Keeping FShownFilter.suche means a rebuild triggered by another option while the text is
    // unsearchable still searches with the last searchable text. qMax turns the -1 that an empty
    // combo box reports into 0.
    f.spalte = TSuchSpalte(qMax(0, ComboBox_Suche->currentIndex()));
    f.buchungsart = qMax(0, ComboBox_Filter_Buchungsart->currentIndex());
    return f;
}

// FShownFilter is set before the load, so restore and ZeigeGewinnermittlung compare against what
// this call asked for. The store fills FListenSummen only when its result covers the whole period.
void TFrame_Buchen::LadeBuchungen()
{
    const TBuchungFilter filter = AktuellerFilter();
    FShownFilter = filter;
    if (!FKeepNeueNummer)
        FNeueNummerJahr.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // FSelecting stops OnSelectionChanging while the model resets; FCurrentRow -1 means no row is
    // shown until SelectRow runs.
    FSelecting = true;
    FCurrentRow = -1;
    FListenSummen.reset();
    try {
        FModel->SetRows(LadeBuchungsliste(filter, &FListenSummen));
    } catch (const EDatabaseError& e) {
        // On a database error the list is emptied, the cursor is restored before the message box,
        // and the new-booking row is still selected so the editor stays usable.
        FListenSummen.reset();
        FModel->Clear();
        QApplication::restoreOverrideCursor();
        FSelecting = false;
        ShowErrorBox(e.message());
        SelectRow(FModel->NewRow());
        return;
    }
    QApplication::restoreOverrideCursor();
    FSelecting = false;
    SelectRow(FModel->NewRow());
    VGradPanel_FilterInfo->setVisible(FilterAktiv(filter));
}

// FListenSummen is used only once. Example: a list built for 2024, month 3, with sums feeds the
// chart without a store query. A different book, year or month in the controls, or no sums, sends
// the chart to the store instead.
void TFrame_Buchen::ZeigeGewinnermittlung()
{
    const std::optional<TGewinnSummen> summen = FListenSummen;
    FListenSummen.reset();
    // Only figures of exactly the period the chart shows.
    if (!summen || FShownFilter.buchId != FBuchID() || FShownFilter.jahr != FBuchungsJahr.toInt()
        || FShownFilter.monat != ComboBox_Ansicht->currentIndex()) {
        LadeGewinnermittlung();
        return;
    }
    // qBound maps -1 or an index out of range into 0..2 before the cast.
    const auto filter = TBuchungsartFilter(qBound(0, ComboBox_Filter_Buchungsart->currentIndex(), 2));
    Chart1->SetData(FShownFilter.jahr, FShownFilter.monat, *summen, filter);
    LadeKleinunternehmer();
}

void TFrame_Buchen::LadeKleinunternehmer()
{
    try {
        // Lade returns the warning texts to show, one message box each; a database error goes to
        // ShowStoreError.
        for (const QString& w : Label_Kleinunternehmer->Lade(FBuchID(), FBuchungsJahr.toInt()))
            ShowMessageDlg(w, TMsgDlgType::mtWarning, TMsgSound::msWarning, mbOK);
    } catch (const EDatabaseError& e) {
        ShowStoreError(e);
    }
}

void TFrame_Buchen::LadeGewinnermittlung()
{
    const int jahr = FBuchungsJahr.toInt();
    const int monat = ComboBox_Ansicht->currentIndex();
    const auto filter = TBuchungsartFilter(qBound(0, ComboBox_Filter_Buchungsart->currentIndex(), 2));
    try {
        Chart1->LadeGewinnermittlung(FBuchID(), jahr, monat, filter);
    } catch (const EDatabaseError& e) {
        // The chart stays empty with its title; the page goes on working.
        ShowErrorBox(e.message());
        return;
    }
    LadeKleinunternehmer();
}

int TFrame_Buchen::CurrentRow() const
{
    return FCurrentRow;
}

// r is null when the model has no row at FCurrentRow, for example -1 while nothing is shown.
QString TFrame_Buchen::GetBuchungID() const
{
    const TBuchungRow* r = FModel->Row(FCurrentRow);
    return r ? r->Buchung_ID : QString();
}

// Selections made by code, such as after loads, stores and a redirected user move, end here, so
// the editor loads the row that is now current in the view.
void TFrame_Buchen::SelectRow(int row)
{
    // Shows the row without a change check (used after rebuilds and stores).
    FSelecting = true;
    const QModelIndex idx = FModel->index(row, 1);
    StringGrid_Buchen->selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    StringGrid_Buchen->scrollTo(idx);
    FSelecting = false;
    ZeigeBuchung(row);
}

// Handles the user's move to another row; choosing the row already shown does nothing. The target
// is remembered by its key, or as the new-booking row, before the change check runs.
void TFrame_Buchen::OnSelectionChanging(const QModelIndex& current, const QModelIndex& previous)
{
    if (FSelecting || !current.isValid())
        return;
    Q_UNUSED(previous);
    if (current.row() == FCurrentRow)
        return;
    const QString target = FModel->Row(current.row()) ? FModel->Row(current.row())->Buchung_ID : QString();
    const bool targetIsNew = FModel->IsNewRow(current.row());
    const int shown = FCurrentRow;
    if (!DatenChangeCheck()) {
        // Stay on the booking being edited.
        QTimer::singleShot(0, this, [this, shown] {
            // The old row is reselected by a zero-delay timer, after the view has finished its own
            // change; FSelecting keeps that selection from re-entering this method.
            FSelecting = true;
            StringGrid_Buchen->selectionModel()->setCurrentIndex(
                FModel->index(shown, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            FSelecting = false;
        });
        return;
    }
    // A store during the check may have added a row; find the target again.
    const int row = targetIsNew ? FModel->NewRow() : FModel->FindRow(target);
    // Example: the user clicks row 5, and the check stores a booking that moves the target to row
    // 6. FindRow finds it at 6 and SelectRow shows it there. If the target is gone, -1 selects the
    // new-booking row.
    if (row != current.row()) {
        SelectRow(row < 0 ? FModel->NewRow() : row);
        return;
    }
    ZeigeBuchung(row);
}

// Only one tray can be open. Its constructor may throw a database error while reading the
// templates, and then the page is left unchanged.
void TFrame_Buchen::ShowAblage()
{
    if (FActiveFrame)
        return;
    TFrame_Ablage* tray = nullptr;
    try {
        tray = new TFrame_Ablage(FBuchID(), this);
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return;
    }
    const TBuchungClipData daten = EditorDaten();
    // Adding needs a chosen kind (index 0 or 1) and non-blank text, category and amount; the
    // receipt and tax may be empty.
    const bool canAdd = (daten.Buchungsart == 0 || daten.Buchungsart == 1) && !daten.Buchungstext.trimmed().isEmpty()
                        && !daten.Kategorie.trimmed().isEmpty() && !daten.Betrag.trimmed().isEmpty();
    tray->SetAblageBuchungData(canAdd, daten.Buchungstext, daten.Kategorie, daten.Beleg, daten.Betrag, daten.Steuer,
                               daten.Buchungsart);
    // The tray hands back the stored kind (1 or 2); the editor takes the index.
    connect(tray, &TFrame_Ablage::AblageUebernehmen, this, [this](const TAblageBuchungData& vorlage) {
        TBuchungClipData d = vorlage;
        // Example: a stored expense template with Buchungsart 2 becomes kind index 1 in the
        // editor.
        d.Buchungsart = vorlage.Buchungsart - 1;
        UebernehmeDaten(d);
    });
    connect(tray, &TFrame_Ablage::OnCloseFrame, this, [this](TFrameCloseMode mode) {
        // fcmNone keeps the tray open; fcmOK and fcmCancel both remove it, and with fcmOK
        // AblageUebernehmen has already filled the editor.
        if (mode != fcmNone)
            CloseAblage();
    });
    FActiveFrame = tray;
    // The tray is inserted at the list area's position with stretch 1, so it takes the space of
    // the hidden list and status bar.
    FRootLayout->insertWidget(FRootLayout->indexOf(Panel_Grid_Ansicht), tray, 1);
    Panel_Grid_Ansicht->hide();
    VGradPanel_Status_Info->hide();
    tray->show();
    tray->Grid()->setFocus();
    UpdateButtons();
}

void TFrame_Buchen::CloseAblage()
{
    if (!FActiveFrame)
        return;
    // FActiveFrame is cleared first, so UpdateButtons and later calls see the tray as closed.
    // deleteLater keeps the tray alive until the handler that raised the signal has returned.
    TFrame_Ablage* tray = FActiveFrame;
    FActiveFrame = nullptr;
    tray->hide();
    tray->deleteLater();
    if (Panel_Grid_Ansicht) {
        Panel_Grid_Ansicht->show();
        VGradPanel_Status_Info->show();
    }
    UpdateButtons();
}

void TFrame_Buchen::ReadSettings()
{
    TIniFile ini(App().settingsFile);
    // Column 0 is always 45 wide. A stored width under 50 falls back to the model's default; for
    // example, Spalte3=30 gives DefaultWidth(3).
    StringGrid_Buchen->setColumnWidth(0, 45);
    for (int c = 1; c < TBuchungListModel::kColumnCount; ++c) {
        const int w = ini.ReadInteger(kSection, QStringLiteral("Spalte%1").arg(c), TBuchungListModel::DefaultWidth(c));
        StringGrid_Buchen->setColumnWidth(c, w < 50 ? TBuchungListModel::DefaultWidth(c) : w);
    }
    // Example: the default 260 gives splitter sizes 740 and 260, which the splitter scales in
    // proportion to its real width.
    const int chart = ini.ReadInteger(kSection, QStringLiteral("Chart"), 260);
    Panel_Chart->resize(chart, Panel_Chart->height());
    Splitter_Chart->setSizes({qMax(0, 1000 - chart), chart});
}

void TFrame_Buchen::WriteSettings()
{
    // Without a settings file nothing is written.
    if (App().settingsFile.isEmpty())
        return;
    TIniFile ini(App().settingsFile);
    for (int c = 1; c < TBuchungListModel::kColumnCount; ++c)
        ini.WriteInteger(kSection, QStringLiteral("Spalte%1").arg(c), qMax(20, StringGrid_Buchen->columnWidth(c)));
    // value(1, ...) falls back to the panel width when the splitter reports fewer than two sizes.
    ini.WriteInteger(kSection, QStringLiteral("Chart"), Splitter_Chart->sizes().value(1, Panel_Chart->width()));
}

void TFrame_Buchen::UpdateButtons()
{
    // While the tray is open, every editor action and the editor panel are disabled. Save also
    // needs the change mark, and the other actions need a stored booking; Paste follows
    // FPasteEnabled alone.
    const bool trayOpen = FActiveFrame != nullptr;
    const bool stored = !GetBuchungID().isEmpty();
    Button_Buchung_Save->setEnabled(FEditor.Geaendert() && !trayOpen);
    Button_Buchung_SaveAsNew->setEnabled(stored && !trayOpen);
    Button_Buchung_Delete->setEnabled(stored && !trayOpen);
    Button_Buchung_Copy->setEnabled(stored && !trayOpen);
    FDokumentStateEnable = stored && !trayOpen;
    Button_Buchungsablage->setEnabled(!trayOpen);
    Panel_Buchen_Daten->setEnabled(!trayOpen);
    Button_Buchung_Paste->setEnabled(FPasteEnabled);
}

// Nothing is focused while the tray is open, since ShowAblage gives the focus to the tray's grid.
void TFrame_Buchen::Activate()
{
    // Typing starts with the date of the booking in the editor.
    if (!FActiveFrame && Edit_Datum->isVisible())
        Edit_Datum->setFocus();
}

// Keys use the same enabled states as the buttons, so those are recomputed first; a key for a
// disabled button does nothing. fkEdit goes to the tray button's handler.
void TFrame_Buchen::OnKeyClicked(TFrameKeyTyp key)
{
    UpdateButtons();
    switch (key) {
    case fkSave:
        if (Button_Buchung_Save->isEnabled())
            ButtonSaveClick();
        break;
    case fkDelete:
        if (Button_Buchung_Delete->isEnabled())
            ButtonDeleteClick();
        break;
    case fkEdit:
        if (Button_Buchungsablage->isEnabled())
            ButtonAblageClick();
        break;
    default:
        break;
    }
    UpdateButtons();
}

} // namespace zb
