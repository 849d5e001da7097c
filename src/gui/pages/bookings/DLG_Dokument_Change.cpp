/*
 * A dialog for picking a document file under the book folder: a directory tree drives a file list,
 * and OK is enabled only while a file is selected. The caller runs it modally and then reads
 * GetDokumentFileName, which turns the chosen path into its stored form relative to the book
 * folder. The constructor reads the window geometry and splitter position from the settings file,
 * and the destructor writes them back. A 300 ms timer rechecks the OK button in addition to the
 * selection signal.
 */
#include "gui/pages/bookings/DLG_Dokument_Change.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "gui/Messages.h"
#include "core/documents/BuchungDokument.h"
#include "gui/HelpViewer.h"
#include "gui/controls/QVTDirectoryTree.h"
#include "gui/controls/QVTFilesListViewEx.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace zb {

namespace {
// Settings-file sections: one for the window geometry, one for the splitter position.
const QString kWindow = QStringLiteral("WINDOCCH");
const QString kSplit = QStringLiteral("DLGDOCCH");
const int kHelpTopic = 1017;
const int kMinTree = 200;
const int kWidthGroesse = 80;
const int kWidthTyp = 140;
const int kWidthGeaendert = 120;
} // namespace

TDLG_Dokument_Change::TDLG_Dokument_Change(QWidget* parent, const QString& dokumenteOrdner)
    : QDialog(parent)
    , FDokumenteOrdner(dokumenteOrdner)
{
    setObjectName(QStringLiteral("DLG_Dokument_Change"));
    setWindowTitle(QStringLiteral("Dokument wählen..."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    Splitter_Dokumente = new QSplitter(Qt::Horizontal, this);
    Splitter_Dokumente->setObjectName(QStringLiteral("Splitter_Dokumente"));
    Splitter_Dokumente->setChildrenCollapsible(false);
    DirectoryTree_Dokumente = new TQVTDirectoryTree(Splitter_Dokumente);
    DirectoryTree_Dokumente->setObjectName(QStringLiteral("DirectoryTree_Dokumente"));
    DirectoryTree_Dokumente->setMinimumWidth(kMinTree);
    ListView_Dokumente = new TQVTFilesListViewEx(Splitter_Dokumente);
    ListView_Dokumente->setObjectName(QStringLiteral("ListView_Dokumente"));
    ListView_Dokumente->setColumnWidth(TQVTFilesListViewEx::colGroesse, kWidthGroesse);
    ListView_Dokumente->setColumnWidth(TQVTFilesListViewEx::colTyp, kWidthTyp);
    ListView_Dokumente->setColumnWidth(TQVTFilesListViewEx::colGeaendert, kWidthGeaendert);
    // On resize only the file list grows; the tree keeps its width.
    Splitter_Dokumente->setStretchFactor(1, 1);

    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setToolTip(QStringLiteral("Hilfe"));
    Button_Help->setAutoDefault(false);
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter_Dokumente, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);

    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(Button_OK, &QPushButton::clicked, this, [this] {
        // OK is rechecked on click, so a selection lost since the last timer tick cannot accept
        // the dialog.
        UpdateButtons();
        if (Button_OK->isEnabled())
            accept();
    });
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DirectoryTree_Dokumente, &TQVTDirectoryTree::OnChangeDirectory, this, [this](const QString& relative) {
        // The tree reports a path relative to its root; the list needs the full path, so the root
        // is prepended.
        ListView_Dokumente->SetDirectory(DirectoryTree_Dokumente->GetDirectory() + relative);
        UpdateButtons();
    });
    connect(ListView_Dokumente, &QTreeWidget::itemSelectionChanged, this, &TDLG_Dokument_Change::UpdateButtons);

    ReadSettings();
    // An empty or missing book folder leaves tree and list without a directory and shows an error,
    // but construction continues and the caller still runs the dialog.
    if (!FDokumenteOrdner.isEmpty() && QFileInfo(FDokumenteOrdner).isDir()) {
        DirectoryTree_Dokumente->SetDirectory(FDokumenteOrdner);
        DirectoryTree_Dokumente->expandAll();
        ListView_Dokumente->SetDirectory(FDokumenteOrdner);
    } else {
        ShowErrorBox(QStringLiteral("Kein Dokumente Ordner gefunden!"));
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Dokument_Change::UpdateButtons);
    Timer1->start();
    UpdateButtons();
}

TDLG_Dokument_Change::~TDLG_Dokument_Change()
{
    // Because saving happens in the destructor, settings are written after OK and Cancel alike.
    WriteSettings();
}

QString TDLG_Dokument_Change::GetDokumentFullFileName() const
{
    return ListView_Dokumente->GetFileName();
}

QString TDLG_Dokument_Change::GetDokumentFileName() const
{
    const QString full = GetDokumentFullFileName();
    // Only files under the book folder are accepted. For example, with folder "C:/Docs/Buch" and
    // file "C:/Docs/Buch/a/b.pdf", the remainder "/a/b.pdf" is passed to DokumentSpeicherform.
    // Other files, and an empty folder, yield empty.
    if (full.isEmpty() || FDokumenteOrdner.isEmpty() || !full.startsWith(FDokumenteOrdner))
        return QString();
    return zb::DokumentSpeicherform(full.mid(FDokumenteOrdner.size()));
}

void TDLG_Dokument_Change::UpdateButtons()
{
    const bool file = ListView_Dokumente->SelectedRow() >= 0;
    // setEnabled runs only on a change, since the timer calls this every 300 ms.
    if (Button_OK->isEnabled() != file)
        Button_OK->setEnabled(file);
}

int TDLG_Dokument_Change::TreeWidth() const
{
    const int shown = Splitter_Dokumente->sizes().value(0);
    // Uses the splitter's first size while it is visible and non-zero; otherwise it falls back to
    // the FSplit loaded from the settings.
    return shown > 0 && Splitter_Dokumente->isVisible() ? shown : FSplit;
}

void TDLG_Dokument_Change::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitColumns();
}

void TDLG_Dokument_Change::FitColumns()
{
    // The name takes what the fixed columns leave.
    const int rest = ListView_Dokumente->viewport()->width() - kWidthGroesse - kWidthTyp - kWidthGeaendert;
    // The name column gets what the fixed columns leave: a 600-wide viewport gives 600 - 80 - 140
    // - 120 = 260. It never drops below 100.
    ListView_Dokumente->setColumnWidth(TQVTFilesListViewEx::colName, qMax(100, rest));
}

void TDLG_Dokument_Change::ReadSettings()
{
    // The defaults centre an 800×500 window on the primary screen, e.g. left 560 and top 290 on
    // 1920×1080; without a screen, 1024×768 is assumed. Each stored value overrides its default.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    int left = size.width() / 2 - 400;
    int top = size.height() / 2 - 250;
    int width = 800;
    int height = 500;
    bool maximized = false;
    if (!App().settingsFile.isEmpty()) {
        const TIniFile ini(App().settingsFile);
        maximized = ini.ReadBool(kWindow, QStringLiteral("Maximized"), false);
        left = ini.ReadInteger(kWindow, QStringLiteral("Left"), left);
        top = ini.ReadInteger(kWindow, QStringLiteral("Top"), top);
        width = ini.ReadInteger(kWindow, QStringLiteral("Width"), width);
        height = ini.ReadInteger(kWindow, QStringLiteral("Height"), height);
        FSplit = ini.ReadInteger(kSplit, QStringLiteral("Split"), FSplit);
    }
    // Only the top-left corner is clamped, so a stored negative position cannot place the window
    // above or left of the origin.
    setGeometry(qMax(0, left), qMax(0, top), width, height);
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The list gets the width left after the tree, at least 1.
    Splitter_Dokumente->setSizes({FSplit, qMax(1, width - FSplit)});
}

void TDLG_Dokument_Change::WriteSettings()
{
    if (App().settingsFile.isEmpty())
        return;
    TIniFile ini(App().settingsFile);
    const bool maximized = isMaximized();
    ini.WriteBool(kWindow, QStringLiteral("Maximized"), maximized);
    // When maximized only the flag is written, so the last normal geometry stays stored for the
    // next time the dialog opens unmaximized.
    if (!maximized) {
        const QRect g = geometry();
        ini.WriteInteger(kWindow, QStringLiteral("Left"), g.left());
        ini.WriteInteger(kWindow, QStringLiteral("Top"), g.top());
        ini.WriteInteger(kWindow, QStringLiteral("Width"), g.width());
        ini.WriteInteger(kWindow, QStringLiteral("Height"), g.height());
    }
    ini.WriteInteger(kSplit, QStringLiteral("Split"), TreeWidth());
}

} // namespace zb
