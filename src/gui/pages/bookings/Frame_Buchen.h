#pragma once
// The booking page: year bar, booking editor with the summary chart panel
// beside it, the booking list with its view options, and the status bar.
// It works on the open book (App().CurrentBuchID) and one booking year.

#include "gui/Frame.h"
#include "core/bookings/BookingEditor.h"
#include "core/bookings/BookingQuery.h"
#include "core/bookings/BookingStore.h"
#include "core/store/SqliteDb.h"
#include "core/tray/Ablage.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace zb {

class TBuchungDokumentUi;
class TBuchungListModel;
class TFrame_Ablage;
class TQVTCheckPopMenu;
class TQVTDropButton;
class TSnapLine;
class TVGradPanel;
class TYearChart;
class TKleinunternehmerAnzeige;

// The editor's data as shown (kind index 0 income, 1 expense): the page's
// own clipboard (not the system clipboard) and what the tray receives and
// hands back. One holder for both, so copy, paste, tray add and take over
// read and fill the editor in one place each.
using TBuchungClipData = zb::TAblageBuchungData;

class TFrame_Buchen : public TFrame {
    Q_OBJECT
public:
    explicit TFrame_Buchen(QWidget* parent = nullptr);
    ~TFrame_Buchen() override;

    // Chooses the initial year (the current one, else the last of the list)
    // and so loads the list and the summary. CreateFrame_Buchen calls it.
    void AfterConstruction();

    void OnKeyClicked(TFrameKeyTyp key) override;
    void Activate() override;
    int HelpTopic() const override { return 1003; }
    bool DatenChangeCheck() override;

    // Place of the summary chart (right of the editor) and the chart in it.
    QWidget* ChartPanel() const { return Panel_Chart; }
    TYearChart* Chart() const { return Chart1; }
    // The small-business limits below the year summary (hidden for other books).
    TKleinunternehmerAnzeige* Kleinunternehmer() const { return Label_Kleinunternehmer; }
    // The booking tray while it is open (it covers the list area), else nullptr.
    TFrame_Ablage* Ablage() const { return FActiveFrame; }
    // Opens the tray with the editor's data (nothing when it is open already).
    void ShowAblage();
    // Removes the tray (later, as its own handlers may still run) and shows the list again.
    void CloseAblage();
    // Fills the editor's text, category, receipt, amount and tax fields and
    // the kind (index) from data; date and number stay. The editor counts as
    // changed when a value differs from what its field held.
    void UebernehmeDaten(const TBuchungClipData& data);
    // The editor's fields as shown, with the kind index.
    TBuchungClipData EditorDaten() const;

    // ---- page state
    QString BuchungsJahr() const { return FBuchungsJahr; }
    void WaehleJahr(const QString& year);
    zb::TBuchungFilter AktuellerFilter() const;
    bool ChangeDaten() const { return FEditor.Geaendert(); }
    // Key of the selected booking; empty for the new-booking row.
    QString GetBuchungID() const;
    int CurrentRow() const;
    // Rebuilds the list for the view options; the editor then shows the
    // new-booking row. Callers settle unsaved input first (DatenChangeCheck).
    void LadeBuchungen();
    // After an import: settles nothing (the import asked first), rebuilds
    // the year list and the list, and shows the year.
    void ZeigeImport(int jahr);
    // Rebuilds the year summary beside the editor for the year, view and kind filter.
    void LadeGewinnermittlung();
    TBuchungListModel* Model() const { return FModel; }

    // Controls, named as the user sees them (also used by tests).
    QTableView* Grid() const { return StringGrid_Buchen; }
    QLineEdit* EditNummer() const { return Edit_Buchungsnummer; }
    QLineEdit* EditDatum() const { return Edit_Datum; }
    QComboBox* BuchungstextBox() const { return ComboBox_Buchungstext; }
    QComboBox* KategorieBox() const { return ComboBox_Kategorie; }
    QComboBox* BuchungsartBox() const { return ComboBox_Buchungsart; }
    QLineEdit* EditBeleg() const { return Edit_Beleg; }
    QLineEdit* EditBetrag() const { return Edit_Betrag; }
    QComboBox* SteuerBox() const { return ComboBox_Steuer; }
    QLineEdit* EditNetto() const { return Edit_Netto; }
    QPushButton* SaveButton() const { return Button_Buchung_Save; }
    QPushButton* SaveAsNewButton() const { return Button_Buchung_SaveAsNew; }
    QPushButton* DeleteButton() const { return Button_Buchung_Delete; }
    QToolButton* CopyButton() const { return Button_Buchung_Copy; }
    QToolButton* PasteButton() const { return Button_Buchung_Paste; }
    QPushButton* AblageButton() const { return Button_Buchungsablage; }
    QPushButton* KontoauszugButton() const { return Button_Kontoauszug; }
    QToolButton* TextListeButton() const { return Button_Buchungstext_Liste; }
    QToolButton* KategorieListeButton() const { return Button_Kategorie_Liste; }
    QComboBox* AnsichtBox() const { return ComboBox_Ansicht; }
    QLineEdit* SucheEdit() const { return Edit_Suche; }
    QComboBox* SuchSpalteBox() const { return ComboBox_Suche; }
    QComboBox* FilterBox() const { return ComboBox_Filter_Buchungsart; }
    TVGradPanel* FilterInfo() const { return VGradPanel_FilterInfo; }
    TQVTDropButton* JahrButton() const { return DropButton_Jahr; }
    TQVTCheckPopMenu* JahrListe() const { return CheckPopMenu_Jahr; }
    // The document image of the selected booking and its menu.
    TBuchungDokumentUi* Dokument() const { return FDokument; }

public slots:
    // Recomputes the enabled states (every 300 ms).
    void UpdateButtons();

signals:
    // The editor stored a new booking (key of the stored booking).
    void NeueBuchungGespeichert(const QString& buchungId);
    // The editor was loaded with a booking or the empty new-booking row.
    void EditorNeuGeladen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // layout (Frame_Buchen.cpp)
    void BuildYearBar(QVBoxLayout* root);
    QWidget* BuildEditor();
    void BuildViewOptions(QWidget* panel);
    void BuildJahrListe();
    void ReadSettings();
    void WriteSettings();
    void OnViewOptionChanged(bool rebuildSummary);
    // The year summary right after LadeBuchungen: from the sums the list
    // brought along when it held the whole period, else from the store.
    void ZeigeGewinnermittlung();
    // The small-business limits of the shown year; a limit a change has
    // just crossed is named in a warning.
    void LadeKleinunternehmer();
    void OnSelectionChanging(const QModelIndex& current, const QModelIndex& previous);
    void SelectRow(int row);

    // editor (Frame_Buchen_Editor.cpp)
    void ZeigeBuchung(int row);
    void NeueBuchung();
    // Loads the text and category drop-downs for the chosen kind when it
    // differs from the kind they hold.
    void LadeListen();
    void ListeButtonClick(bool kategorie);
    void UpdateNetto();
    zb::TBuchungEingabe Eingabe() const;
    // Shows why an operation of the editor stored nothing: refused input as
    // the information about the missing or incomplete fields, everything
    // else through ShowStoreError.
    static void ZeigeFehler(const zb::EStoreError& e);
    // Puts a stored booking into the list and rebuilds the year summary.
    void UebernimmGespeichert(const zb::TBuchungErgebnis& res, bool asNew);
    bool SpeichereBuchung(bool asNew);
    void ButtonSaveClick();
    void ButtonSaveAsNewClick();
    void ButtonDeleteClick();
    void ButtonCopyClick();
    void ButtonPasteClick();
    void ButtonAblageClick();
    void SetChanged()
    {
        if (FLoadingEditor)
            return;
        FEditor.SetGeaendert(true);
        UpdateButtons();
    }
    bool ClipboardKey(QObject* watched, int key);
    void BuildJahrListe(int extraYear);
    // True when the search text holds a character no booking can hold; says
    // so once while the text stays unsearchable (again when sayAgain).
    bool SucheNichtMoeglich(bool sayAgain);

    QString FBuchID() const;

    // Which booking the editor edits, its changed mark, and its rules.
    zb::TBuchungEditor FEditor;
    bool FChangeLocked = false;
    bool FLoadingEditor = false;
    bool FSelecting = false;
    QString FBuchungsJahr;
    int FBuchungsartIndex = -1;
    bool FDokumentStateEnable = false;
    bool FPasteEnabled = false;
    TBuchungClipData FBuchungClipData;
    TFrame_Ablage* FActiveFrame = nullptr;
    int FCurrentRow = -1;
    // The search text refused last (its message is shown once).
    QString FAbgelehnteSuche;
    // Number the next new booking of FNeueNummerJahr gets (cache).
    QString FNeueNummer;
    QString FNeueNummerJahr;
    bool FKeepNeueNummer = false;
    // View options the list was last built with.
    zb::TBuchungFilter FShownFilter;
    // Sums of the period from the last LadeBuchungen, when its list held
    // every booking of the period; used once by ZeigeGewinnermittlung.
    std::optional<zb::TGewinnSummen> FListenSummen;

    TBuchungListModel* FModel = nullptr;
    TBuchungDokumentUi* FDokument = nullptr;
    QTimer* Timer1 = nullptr;

    TVGradPanel* VGradPanel_Jahr = nullptr;
    TQVTDropButton* DropButton_Jahr = nullptr;
    TQVTCheckPopMenu* CheckPopMenu_Jahr = nullptr;
    QWidget* Panel_Buchen_Daten = nullptr;
    QSplitter* Splitter_Chart = nullptr;
    QWidget* Panel_Chart = nullptr;
    TYearChart* Chart1 = nullptr;
    TKleinunternehmerAnzeige* Label_Kleinunternehmer = nullptr;
    TSnapLine* SnapLine_Buchen = nullptr;
    QWidget* Panel_Grid_Ansicht = nullptr;
    TVGradPanel* VGradPanel_FilterInfo = nullptr;
    QTableView* StringGrid_Buchen = nullptr;
    QWidget* Panel_Ansicht = nullptr;
    TSnapLine* SnapLine_Ansicht = nullptr;
    TVGradPanel* VGradPanel_Status_Info = nullptr;
    QVBoxLayout* FRootLayout = nullptr;

    QComboBox* ComboBox_Ansicht = nullptr;
    QLineEdit* Edit_Suche = nullptr;
    QComboBox* ComboBox_Suche = nullptr;
    QComboBox* ComboBox_Filter_Buchungsart = nullptr;

    QLineEdit* Edit_Buchungsnummer = nullptr;
    QLineEdit* Edit_Datum = nullptr;
    QComboBox* ComboBox_Buchungstext = nullptr;
    QComboBox* ComboBox_Kategorie = nullptr;
    QComboBox* ComboBox_Buchungsart = nullptr;
    QLineEdit* Edit_Beleg = nullptr;
    QLineEdit* Edit_Betrag = nullptr;
    QComboBox* ComboBox_Steuer = nullptr;
    QLineEdit* Edit_Netto = nullptr;
    QLabel* Label_Waehrung_Brutto = nullptr;
    QLabel* Label_Waehrung_Netto = nullptr;
    QToolButton* Button_Buchungstext_Liste = nullptr;
    QToolButton* Button_Kategorie_Liste = nullptr;
    QPushButton* Button_Buchung_Save = nullptr;
    QPushButton* Button_Buchung_SaveAsNew = nullptr;
    QPushButton* Button_Buchung_Delete = nullptr;
    QToolButton* Button_Buchung_Copy = nullptr;
    QToolButton* Button_Buchung_Paste = nullptr;
    QPushButton* Button_Buchungsablage = nullptr;
    QPushButton* Button_Kontoauszug = nullptr;
};

// Creates the booking page for the main window's page registry, with its
// initial year chosen (AfterConstruction).
TFrame* CreateFrame_Buchen(QWidget* parent);

} // namespace zb
