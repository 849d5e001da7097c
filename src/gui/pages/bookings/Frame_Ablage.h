#pragma once
// The booking tray panel: reusable booking templates of the open book. The
// booking page shows it in place of its list while it is open and disables
// its editor meanwhile.
//
// Use by the booking page:
//     auto* tray = new TFrame_Ablage(buchId, this);
//     tray->SetAblageBuchungData(canAdd, text, kategorie, beleg, betrag, steuer, kindIndex);
//     connect(tray, &TFrame_Ablage::OnCloseFrame, this, &Page::AblageClose);
// The page takes a template into the editor either from the signal
// AblageUebernehmen(data) or by calling GetAblageBuchungData() in
// AblageClose(fcmOK). In every case it then removes the tray with
// deleteLater(), because the signals are raised from the tray's own button
// and key handlers.

#include "core/tray/Ablage.h"
#include "gui/Frame.h"

#include <QWidget>

class QPushButton;
class QTableWidget;
class QTimer;

namespace zb {

class TVGradPanel;

class TFrame_Ablage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;

    explicit TFrame_Ablage(const QString& buchId, QWidget* parent = nullptr);
    ~TFrame_Ablage() override;

    // The editor's data (kind index 0 income, 1 expense); "Hinzufügen " is
    // enabled exactly when ACanAdd is true.
    void SetAblageBuchungData(bool ACanAdd, const QString& ABuchungstext, const QString& AKategorie,
                              const QString& ABeleg, const QString& ABetrag, const QString& ASteuer,
                              int ABuchungsart);
    // Key of the selected template; empty when no template is selected.
    QString GetAblageID() const;
    // Reads the selected template from the store: stored kind (1 or 2),
    // amount and rate formatted "%7.2f". Null when no template is selected or
    // it no longer exists. The data belongs to the tray.
    const zb::TAblageBuchungData* GetAblageBuchungData();

    QTableWidget* Grid() const { return StringGrid_Ablage; }

signals:
    // Raised by "Übernehmen " (or Enter) with the selected template as
    // GetAblageBuchungData() gives it, just before OnCloseFrame(fcmOK); not
    // raised when the template no longer exists.
    void AblageUebernehmen(const zb::TAblageBuchungData& data);
    // fcmOK from "Übernehmen " (or Enter in the list), fcmCancel from
    // "Schließen " (or Escape).
    void OnCloseFrame(TFrameCloseMode mode);

public slots:
    // Recomputes the enabled states (runs every 30 ms).
    void Timer1Timer();

    void Button_Ablage_AddClick();
    void Button_Ablage_DeleteClick();
    void Button_Ablage_OKClick();
    void Button_Ablage_CloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadAblage();
    void ClearGrid();
    void FillRow(int row, const zb::TAblageEintrag& eintrag);
    void ReadColumnWidths();
    void WriteColumnWidths();

    QString FBuchID;
    QString FAblageID;
    zb::TAblageBuchungData FAblageBuchungData;

    TVGradPanel* VGradPanel_Ablage = nullptr;
    QTableWidget* StringGrid_Ablage = nullptr;
    QWidget* Panel_Ablage_Buttons = nullptr;
    QPushButton* Button_Ablage_Add = nullptr;
    QPushButton* Button_Ablage_Delete = nullptr;
    QPushButton* Button_Ablage_OK = nullptr;
    QPushButton* Button_Ablage_Close = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace zb
