#pragma once
// The scanning dialog: reads one page from a scanner, shows it, turns and
// sizes it and saves it as JPG, BMP, PNG or PDF into the target folder.
// The scanner is reached through TSaneScanner; device search and scanning
// run on its worker thread while this dialog stays responsive.

#include "render/scan/ScanPage.h"
#include "render/scan/ScanTypes.h"

#include <QDialog>
#include <QImage>
#include <QList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zb {

class TSaneScanner;

class TDLG_Scan : public QDialog {
    Q_OBJECT
public:
    TDLG_Scan(QWidget* owner, const QString& ordnerName);
    ~TDLG_Scan() override;

    // True when the last save wrote a file.
    bool ScanFileSaveChange = false;

    const QImage& ScanBitmap() const { return FScanBitmap; }
    int SelectIndex() const { return FSelectIndex; }
    // True from "Scanvorgang starten" until the page came, failed or the
    // options step was cancelled.
    bool ScanAction() const { return FScanAction; }
    // True once the device search at creation has answered.
    bool SourcesListed() const { return FSourcesListed; }
    // The folder scanned pages are saved in.
    QString OrdnerName() const { return FOrdnerName; }

    static QString NoSourceMessage();

private:
    void BuildControls();
    void Timer1Timer();
    void OnDevicesListed(bool libraryLoaded, const QList<TScanDevice>& devices);
    void OnOptionsRead(const TScanOptions& options);
    void OnProgress(int percent);
    void OnScanned(const QImage& page);
    void OnFailed(TScanFailure why, const QString& detail);
    void ShowSourceStatus();
    void PaintPreview();
    void ShowPageSize();
    void EnablePageControls(bool on);
    void EndScan();

    void Button_SelectClick();
    void Button_ScanClick();
    void Button_RotateClick();
    void Button_SaveClick();
    void Edit_WidthEdited(const QString& text);
    void Edit_HeightEdited(const QString& text);

    QString FOrdnerName;
    QImage FScanBitmap;
    int FSelectIndex = -1;
    bool FScanAction = false;
    bool FSourcesListed = false;
    QList<TScanDevice> FDevices;
    TSaneScanner* FScanner = nullptr;

    QLabel* Image_Vorschau = nullptr;
    QLineEdit* Edit_Width = nullptr;
    QLineEdit* Edit_Height = nullptr;
    QPushButton* Button_Select = nullptr;
    QPushButton* Button_Scan = nullptr;
    QPushButton* Button_Rotate = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Help = nullptr;
    QLabel* StatusInfo = nullptr;
    QProgressBar* ProgressBar_Scan = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace zb
