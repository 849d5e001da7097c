/*
 * Runs the scanning dialog as a chain of asynchronous steps through the TSaneScanner signals
 * connected in the constructor: the device search answers in OnDevicesListed, "Scanvorgang
 * starten" asks for the device's options, OnOptionsRead opens the options step, and its acceptance
 * starts the scan, which ends in OnScanned or OnFailed. FScanAction is true from the start click
 * until EndScan, and FSelectIndex points into FDevices or is -1. Timer1Timer derives the Scan
 * button's state from these two fields; it is called after every change and again every 300 ms. A
 * scanned page can be turned, resized through the two edits and written by Button_SaveClick, which
 * checks the size before and after the format is known.
 */
#include "gui/dialogs/scan/DLG_Scan.h"

#include "core/FileErrors.h"
#include "gui/Messages.h"
#include "gui/HelpViewer.h"
#include "gui/dialogs/scan/DLG_Scan_Optionen.h"
#include "gui/dialogs/scan/DLG_Select_Source.h"
#include "render/scan/SaneScanner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <cerrno>
#include <QVBoxLayout>

namespace zb {

namespace {

// Both the fixed size of the preview label and the size of the canvas PaintPreview draws on, so
// the pixmap always fills the label exactly.
const QSize kPreviewSize(300, 400);
constexpr int kHelpTopicScan = 1015;

// Hourglass for the length of a block.
class WaitCursor {
public:
    // The cursor is restored in the destructor, so every exit from the block ends the hourglass;
    // callers close the block before any message box so the box is not shown under the hourglass.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Captions written with "#" where the line breaks.
QString TwoLines(const char* caption)
{
    // For example "Quellgerät#wählen" becomes a two-line button caption.
    return QString::fromUtf8(caption).replace(QLatin1Char('#'), QLatin1Char('\n'));
}

// toLongLong yields 0 for empty or unparsable text, so a blank field counts as 0; the validator
// limits the fields to at most five digits, which keeps the value within int.
qint64 EditValue(const QLineEdit* edit)
{
    return edit->text().toLongLong();
}

} // namespace

// BuildControls must run first because PaintPreview, EnablePageControls and the two setText calls
// use the widgets it creates; the page controls stay disabled until a page exists.
TDLG_Scan::TDLG_Scan(QWidget* owner, const QString& ordnerName)
    : QDialog(owner)
    , FOrdnerName(ordnerName)
{
    BuildControls();
    PaintPreview();
    EnablePageControls(false);
    Edit_Width->setText(QStringLiteral("0"));
    Edit_Height->setText(QStringLiteral("0"));

    // Parented to the dialog, so the scanner is deleted with it.
    FScanner = new TSaneScanner(this);
    connect(FScanner, &TSaneScanner::OptionsRead, this, &TDLG_Scan::OnOptionsRead);
    connect(FScanner, &TSaneScanner::Progress, this, &TDLG_Scan::OnProgress);
    connect(FScanner, &TSaneScanner::Scanned, this, &TDLG_Scan::OnScanned);
    connect(FScanner, &TSaneScanner::Failed, this, &TDLG_Scan::OnFailed);
    // Only the search at creation answers here; the chooser does its own.
    connect(FScanner, &TSaneScanner::DevicesListed, this, &TDLG_Scan::OnDevicesListed,
            Qt::SingleShotConnection);
    StatusInfo->setText(QStringLiteral("Quellgeräte werden gesucht..."));
    // The search answers later through DevicesListed, so the status text above stays until
    // OnDevicesListed replaces it.
    FScanner->ListDevices();

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Scan::Timer1Timer);
    // Called once directly so the Scan button is disabled (FSelectIndex is still -1) before the
    // first timer tick.
    Timer1Timer();
    Timer1->start();
}

// The scanner object stops a running scan and ends its thread as it goes.
TDLG_Scan::~TDLG_Scan() = default;

QString TDLG_Scan::NoSourceMessage()
{
    return QStringLiteral("Es wurde kein SANE kompatibles Quellgerät gefunden! Bitte überprüfen Sie Ihren "
                          "Scanner und rufen Sie diese Funktion erneut auf.");
}

void TDLG_Scan::BuildControls()
{
    setObjectName(QStringLiteral("DLG_Scan"));
    setWindowTitle(QStringLiteral("Dokument scannen"));
    // No title-bar buttons: "Schließen" (or Escape) is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Dieser Dialog bietet Ihnen die Möglichkeit, Dokumente über den Scanner "
                                            "einzulesen und als Bild- oder PDF-Datei zu speichern."),
                             this);
    intro->setObjectName(QStringLiteral("Label_Info"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* body = new QHBoxLayout;
    auto* previewGroup = new QGroupBox(QStringLiteral(" Vorschau "), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    Image_Vorschau = new QLabel(previewGroup);
    Image_Vorschau->setObjectName(QStringLiteral("Image_Vorschau"));
    Image_Vorschau->setFixedSize(kPreviewSize);
    previewLayout->addWidget(Image_Vorschau);
    body->addWidget(previewGroup);

    auto* side = new QVBoxLayout;
    auto makeButton = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Not auto-default, so Enter in a size edit does not press whichever button last had
        // focus.
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        return b;
    };
    Button_Select = makeButton(TwoLines("Quellgerät#wählen"), "Button_Select");
    Button_Scan = makeButton(TwoLines("Scanvorgang#starten"), "Button_Scan");
    Button_Rotate = makeButton(QStringLiteral("Seite drehen"), "Button_Rotate");
    side->addWidget(Button_Select);
    side->addWidget(Button_Scan);
    side->addWidget(Button_Rotate);

    auto* sizeGroup = new QGroupBox(QStringLiteral(" Seitengröße "), this);
    auto* sizeLayout = new QGridLayout(sizeGroup);
    // Digits only, at most five and no sign; an empty text is accepted and read as 0 by EditValue.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    Edit_Width = new QLineEdit(sizeGroup);
    Edit_Width->setObjectName(QStringLiteral("Edit_Width"));
    Edit_Height = new QLineEdit(sizeGroup);
    Edit_Height->setObjectName(QStringLiteral("Edit_Height"));
    for (QLineEdit* e : {Edit_Width, Edit_Height}) {
        e->setAlignment(Qt::AlignRight);
        e->setValidator(digits);
        e->setMaximumWidth(90);
    }
    sizeLayout->addWidget(new QLabel(QStringLiteral("Breite:"), sizeGroup), 0, 0);
    sizeLayout->addWidget(Edit_Width, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Höhe:"), sizeGroup), 1, 0);
    sizeLayout->addWidget(Edit_Height, 1, 1);
    side->addWidget(sizeGroup);
    side->addStretch();

    Button_Save = makeButton(QStringLiteral("Speichern"), "Button_Save");
    Button_Cancel = makeButton(QStringLiteral("Schließen"), "Button_Cancel");
    Button_Help = makeButton(QStringLiteral("Hilfe"), "Button_Help");
    side->addWidget(Button_Save);
    side->addWidget(Button_Cancel);
    side->addWidget(Button_Help);
    body->addLayout(side);
    layout->addLayout(body);

    auto* status = new QHBoxLayout;
    StatusInfo = new QLabel(this);
    StatusInfo->setObjectName(QStringLiteral("StatusInfo"));
    StatusInfo->setFrameShape(QFrame::StyledPanel);
    ProgressBar_Scan = new QProgressBar(this);
    ProgressBar_Scan->setObjectName(QStringLiteral("ProgressBar_Scan"));
    ProgressBar_Scan->setRange(0, 100);
    ProgressBar_Scan->setMaximumWidth(160);
    ProgressBar_Scan->hide();
    status->addWidget(StatusInfo, 1);
    status->addWidget(ProgressBar_Scan);
    layout->addLayout(status);

    connect(Button_Select, &QPushButton::clicked, this, &TDLG_Scan::Button_SelectClick);
    connect(Button_Scan, &QPushButton::clicked, this, &TDLG_Scan::Button_ScanClick);
    connect(Button_Rotate, &QPushButton::clicked, this, &TDLG_Scan::Button_RotateClick);
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Scan::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopicScan); });
    connect(Edit_Width, &QLineEdit::textEdited, this, &TDLG_Scan::Edit_WidthEdited);
    connect(Edit_Height, &QLineEdit::textEdited, this, &TDLG_Scan::Edit_HeightEdited);
}

// Scan is possible only with a selected device and no scan running; the direct calls after each
// state change make the button follow at once instead of at the next tick.
void TDLG_Scan::Timer1Timer()
{
    Button_Scan->setEnabled(FSelectIndex >= 0 && !FScanAction);
}

// The box is shown only when the scanner library loaded but found nothing; without the library
// only the status line reports it. The first device found is selected by default.
void TDLG_Scan::OnDevicesListed(bool libraryLoaded, const QList<TScanDevice>& devices)
{
    FSourcesListed = true;
    FDevices = devices;
    if (libraryLoaded && devices.isEmpty())
        ShowInfoBox(NoSourceMessage());
    FSelectIndex = devices.isEmpty() ? -1 : 0;
    if (FSelectIndex < 0)
        StatusInfo->setText(QStringLiteral("Kein Quellgerät gefunden"));
    else
        ShowSourceStatus();
    Timer1Timer();
}

void TDLG_Scan::ShowSourceStatus()
{
    // Precondition: FSelectIndex is a valid index into FDevices; both callers check this first.
    StatusInfo->setText(QStringLiteral("Quellgerät: ") + FDevices.at(FSelectIndex).ProductName());
}

void TDLG_Scan::Button_SelectClick()
{
    // Opened with open() rather than exec(), so this method returns at once; the chooser deletes
    // itself on close, and its list and index are taken only when it is accepted.
    auto* chooser = new TDLG_Select_Source(this, FScanner, FSelectIndex);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        FDevices = chooser->Devices();
        FSelectIndex = chooser->GetSelectIndex();
        // An index outside the returned list is treated as no device, which disables Scan through
        // Timer1Timer.
        if (FSelectIndex < 0 || FSelectIndex >= FDevices.size()) {
            FSelectIndex = -1;
            StatusInfo->setText(QStringLiteral("Keine Quellgerät gefunden"));
        } else {
            ShowSourceStatus();
        }
        Timer1Timer();
    });
    chooser->open();
}

void TDLG_Scan::Button_ScanClick()
{
    // Ignores a second click while a scan runs, and a stale index.
    if (FSelectIndex < 0 || FSelectIndex >= FDevices.size() || FScanAction)
        return;
    // Set before the options are read so the Scan button is disabled during the whole chain, not
    // only during the scan itself.
    FScanAction = true;
    Timer1Timer();
    FScanner->ReadOptions(FDevices.at(FSelectIndex).Name);
}

void TDLG_Scan::OnOptionsRead(const TScanOptions& options)
{
    // Drops options that arrive when no scan was started from this dialog.
    if (!FScanAction || FSelectIndex < 0)
        return;
    // The device name is taken now and captured, so the scan uses the device whose options were
    // shown.
    const QString device = FDevices.at(FSelectIndex).Name;
    auto* step = new TDLG_Scan_Optionen(this, options);
    step->setAttribute(Qt::WA_DeleteOnClose);
    connect(step, &QDialog::accepted, this, [this, step, device] {
        ProgressBar_Scan->setValue(0);
        ProgressBar_Scan->show();
        FScanner->Scan(TScanRequest{device, step->Resolution(), step->Mode()});
    });
    // Cancelling the options step ends the scan state, re-enabling Scan.
    connect(step, &QDialog::rejected, this, &TDLG_Scan::EndScan);
    step->open();
}

void TDLG_Scan::OnProgress(int percent)
{
    ProgressBar_Scan->setValue(percent);
}

// The new page replaces any earlier one; the size fields are set to its pixel size, so a save
// without edits keeps the scanned size.
void TDLG_Scan::OnScanned(const QImage& page)
{
    FScanBitmap = page;
    PaintPreview();
    EnablePageControls(true);
    ShowPageSize();
    EndScan();
}

void TDLG_Scan::OnFailed(TScanFailure why, const QString& /*detail*/)
{
    // Runs before the message boxes so the scan state is reset while the modal box is open; a
    // cancelled scan gets no message.
    EndScan();
    switch (why) {
    case TScanFailure::sfNoLibrary:
    case TScanFailure::sfOpenFailed:
        ShowErrorBox(QStringLiteral("Keine Quellgerät gefunden!"));
        break;
    case TScanFailure::sfScanFailed:
        ShowErrorBox(QStringLiteral("Fehler beim Importieren!"));
        break;
    case TScanFailure::sfCancelled:
        break;
    }
}

void TDLG_Scan::EndScan()
{
    FScanAction = false;
    ProgressBar_Scan->hide();
    Timer1Timer();
}

void TDLG_Scan::PaintPreview()
{
    // A white canvas is drawn every time, so without a page the preview is plain white; a page is
    // drawn into the rectangle ScanPage::FitRect computes for it inside the preview size.
    QImage canvas(kPreviewSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (!FScanBitmap.isNull()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(ScanPage::FitRect(FScanBitmap.size(), kPreviewSize), FScanBitmap);
    }
    Image_Vorschau->setPixmap(QPixmap::fromImage(canvas));
}

void TDLG_Scan::ShowPageSize()
{
    Edit_Width->setText(QString::number(FScanBitmap.width()));
    Edit_Height->setText(QString::number(FScanBitmap.height()));
}

void TDLG_Scan::EnablePageControls(bool on)
{
    Button_Save->setEnabled(on);
    Button_Rotate->setEnabled(on);
    Edit_Width->setEnabled(on);
    Edit_Height->setEnabled(on);
}

void TDLG_Scan::Button_RotateClick()
{
    if (FScanBitmap.isNull())
        return;
    QImage turned;
    {
        WaitCursor wait;
        turned = ScanPage::RotateClockwise(FScanBitmap);
    }
    // A null result is reported as lack of memory; the old page and sizes stay unchanged.
    if (turned.isNull()) {
        ShowErrorBox(ScanPage::OutOfMemoryMessage());
        return;
    }
    FScanBitmap = turned;
    PaintPreview();
    ShowPageSize();
}

void TDLG_Scan::Edit_WidthEdited(const QString& text)
{
    // An emptied field leaves the other alone. textEdited fires only for typing, not for setText,
    // so setting the height here does not call Edit_HeightEdited back.
    if (text.isEmpty())
        return;
    // ScanPage::ProportionalHeight computes the height from the page size and the typed width.
    Edit_Height->setText(QString::number(ScanPage::ProportionalHeight(FScanBitmap.size(), EditValue(Edit_Width))));
}

void TDLG_Scan::Edit_HeightEdited(const QString& text)
{
    if (text.isEmpty())
        return;
    Edit_Width->setText(QString::number(ScanPage::ProportionalWidth(FScanBitmap.size(), EditValue(Edit_Height))));
}

void TDLG_Scan::Button_SaveClick()
{
    if (FScanBitmap.isNull())
        return;
    const qint64 width = EditValue(Edit_Width);
    const qint64 height = EditValue(Edit_Height);
    // The size is checked before a name is asked for; the PDF's smaller
    // bounds are checked once the format is known.
    const ScanPage::TSizeCheck sizeCheck = ScanPage::CheckSize(width, height, TScanFormat::sfJpg);
    if (sizeCheck != ScanPage::TSizeCheck::scOk) {
        ShowInfoBox(ScanPage::SizeMessage(sizeCheck, TScanFormat::sfJpg));
        return;
    }

    int chosenFilter = 0;
    QString fileName = ChooseSaveFile(QStringLiteral("Speichern unter..."), FOrdnerName, ScanPage::SaveFilter(),
                                      QString(), &chosenFilter);
    // An empty name means the save dialog was cancelled; nothing is written and the dialog stays
    // open.
    if (fileName.isEmpty()) {
        ScanFileSaveChange = false;
        return;
    }
    // The chosen filter entry decides the format; only when the dialog
    // cannot tell, the name's own extension does (else JPG, the first).
    const TScanFormat format =
        ScanPage::FormatOfFilter(chosenFilter, ScanPage::FormatOfName(fileName, TScanFormat::sfJpg));
    // The native separators also appear in the overwrite question and in error messages.
    fileName = QDir::toNativeSeparators(ScanPage::SaveName(fileName, format));

    const ScanPage::TSizeCheck formatCheck = ScanPage::CheckSize(width, height, format);
    if (formatCheck != ScanPage::TSizeCheck::scOk) {
        ShowInfoBox(ScanPage::SizeMessage(formatCheck, format));
        return;
    }

    // The question defaults to No, so only an explicit yes overwrites an existing file.
    if (QFileInfo::exists(fileName)
        && !ShowQuestionBox(QStringLiteral("Die Datei \"") + fileName + QStringLiteral("\" existiert bereits! Überschreiben?"),
                            mbNo)) {
        ScanFileSaveChange = false;
        return;
    }

    // Kept apart so lack of memory and a failed write get different messages, both shown after the
    // wait cursor is gone.
    bool allocated = false;
    bool written = false;
    {
        WaitCursor wait;
        // The casts are safe because each field holds at most five digits.
        const QImage bitmap = ScanPage::RenderToSize(FScanBitmap, QSize(int(width), int(height)));
        allocated = !bitmap.isNull();
        written = allocated && ScanPage::WriteImage(bitmap, fileName, format);
    }
    if (!allocated) {
        ScanFileSaveChange = false;
        ShowErrorBox(ScanPage::OutOfMemoryMessage());
        return;
    }
    if (!written) {
        ScanFileSaveChange = false;
        // The file and the reason, as far as the path tells.
        const int err = zb::PathProblem(fileName, true);
        // When the path check finds no reason, EIO stands for a general input/output error.
        ShowStoreError(zb::FileError(zb::FileNotWrittenText(fileName), err != 0 ? err : EIO));
        return;
    }
    // Only a written file closes the dialog with Accepted and sets the flag.
    ScanFileSaveChange = true;
    accept();
}

} // namespace zb
