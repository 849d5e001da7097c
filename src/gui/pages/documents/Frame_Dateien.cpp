/*
 * The documents page of the open book: a folder tree on the left and the files of the chosen
 * folder on the right, in a splitter whose width is kept in the settings file. Activate creates
 * the book's folder and roots the tree there. Each change in the tree passes through
 * ChangeDirectory to the caption and the file list. Buttons, the context menu, the Delete key and
 * the frame keys all end in the same *Click handlers, which change the disk first and then the
 * tree or list. A 300 ms timer and the list's selection signal keep the buttons matched to the
 * selection.
 */
#include "gui/pages/documents/Frame_Dateien.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "gui/Messages.h"
#include "core/documents/BuchungDokument.h"
#include "core/documents/DateiHelfer.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"
#include "gui/controls/QVTDirectoryTree.h"
#include "gui/controls/QVTFilesListViewEx.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/documents/DLG_FileRename.h"
#include "gui/pages/documents/DLG_Ordner.h"
#include "gui/pages/documents/ERechnungDateien.h"
#include "gui/dialogs/scan/ScanDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zb {

namespace {

// Section and key of the folder-pane width in the settings file. kMinSplit is both the width used
// when none is stored and the folder pane's minimum width.
const QString kSection = QStringLiteral("SPLITTER");
const QString kKey = QStringLiteral("DATEIEN");
const int kMinSplit = 200;

const QString kNoFolder = QStringLiteral("Bitte wählen Sie einen Ordner...");
const QString kExists = QStringLiteral("Der Ordner existiert bereits!");
// Pairs of caption and pattern, separated by '|', for the file chooser in TB_Datei_AddClick; the
// last pair accepts every file.
const QString kAddFilter = QStringLiteral(
    "Textdatei (*.txt)|*.txt|Richtext-Format (*.rtf)|*.rtf|Word-Dokument (*.doc)|*.doc|Excel-Tabelle (*.xls)|*.xls|"
    "Portable Document Format (*.pdf)|*.pdf|Bilddatei (*.jpg;*.bmp;*.png;*.tif)|*.jpg;*.bmp;*.png;*.tif|"
    "Alle Dateien|*.*");

// Drops trailing slashes but never shortens the path below one character: "/a/b//" becomes "/a/b",
// and "/" stays "/". It is used where a folder path is handed on as the folder itself rather than
// as a prefix.
QString noSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// UpdateButtons runs every 300 ms; setting a button only when its state differs leaves unchanged
// buttons untouched between ticks.
void setEnabledIfChanged(QWidget* w, bool enabled)
{
    if (w->isEnabled() != enabled)
        w->setEnabled(enabled);
}

} // namespace

TFrame* CreateFrame_Dateien(QWidget* parent)
{
    return new TFrame_Dateien(parent);
}

TFrame_Dateien::TFrame_Dateien(QWidget* parent) : TFrame(parent)
{
    setObjectName(QStringLiteral("Frame_Dateien"));
    BuildControls();
    // Without a settings file the width keeps the value it was initialised with; with one, a
    // missing entry gives kMinSplit.
    if (!App().settingsFile.isEmpty())
        FSplitWidth = TIniFile(App().settingsFile).ReadInteger(kSection, kKey, kMinSplit);
    // The sizes are relative until the splitter is laid out: 200 gives {200, 800}, and a stored
    // width of 1000 or more still leaves the file pane at least 1.
    Splitter_Dateien->setSizes({FSplitWidth, qMax(1, 1000 - FSplitWidth)});

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrame_Dateien::UpdateButtons);
    // The buttons are set once before the timer starts, so they match the empty selection from the
    // start.
    UpdateButtons();
    Timer1->start();
}

TFrame_Dateien::~TFrame_Dateien()
{
    // The width is written back on destruction, so the width the user dragged to is restored on
    // the next construction.
    if (!App().settingsFile.isEmpty())
        TIniFile(App().settingsFile).WriteInteger(kSection, kKey, SplitterWidth());
}

int TFrame_Dateien::SplitterWidth() const
{
    // A page that was never laid out keeps the width it was given.
    const int shown = Splitter_Dateien->sizes().value(0);
    // Before layout, sizes() can be empty or zero, and value(0) then gives 0. Only a visible
    // splitter with a real width overrides FSplitWidth.
    return shown > 0 && Splitter_Dateien->isVisible() ? shown : FSplitWidth;
}

void TFrame_Dateien::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    VGradPanel_Dateien = new TVGradPanel(this);
    VGradPanel_Dateien->setObjectName(QStringLiteral("VGradPanel_Dateien"));
    VGradPanel_Dateien->SetCaption(QStringLiteral("Dateimanagement"));
    layout->addWidget(VGradPanel_Dateien);

    // Each toolbar is a row with a QHBoxLayout. makeButton relies on that layout for its
    // static_cast, and the stretch added after the buttons keeps them at the left.
    auto makeToolBar = [](QWidget* parent, const char* name) {
        auto* bar = new QWidget(parent);
        bar->setObjectName(QLatin1String(name));
        auto* l = new QHBoxLayout(bar);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(4);
        return bar;
    };
    auto makeButton = [](QWidget* bar, const char* name, const QString& caption, const QString& hint,
                         QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(bar->style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        static_cast<QHBoxLayout*>(bar->layout())->addWidget(b);
        return b;
    };

    Splitter_Dateien = new QSplitter(Qt::Horizontal, this);
    Splitter_Dateien->setObjectName(QStringLiteral("Splitter_Dateien"));
    Splitter_Dateien->setChildrenCollapsible(false);

    Panel_Ordner = new QWidget(Splitter_Dateien);
    Panel_Ordner->setObjectName(QStringLiteral("Panel_Ordner"));
    // With collapsing turned off, this minimum keeps the folder pane at least kMinSplit pixels
    // wide.
    Panel_Ordner->setMinimumWidth(kMinSplit);
    auto* left = new QVBoxLayout(Panel_Ordner);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    QWidget* folderBar = makeToolBar(Panel_Ordner, "ToolBar_Ordner");
    TB_Ordner_New = makeButton(folderBar, "TB_Ordner_New", QStringLiteral("Neu"),
                               QStringLiteral("Neuen Ordner erstellen (Strg+N)"), QStyle::SP_FileDialogNewFolder);
    TB_Ordner_Edit = makeButton(folderBar, "TB_Ordner_Edit", QStringLiteral("Umbenennen"),
                                QStringLiteral("Gewählten Ordner umbenennen (Strg+U)"), QStyle::SP_FileDialogDetailedView);
    TB_Ordner_Delete = makeButton(folderBar, "TB_Ordner_Delete", QStringLiteral("Entfernen"),
                                  QStringLiteral("Gewählten Ordner entfernen"), QStyle::SP_TrashIcon);
    static_cast<QHBoxLayout*>(folderBar->layout())->addStretch(1);
    left->addWidget(folderBar);
    DirectoryTree_Dateien = new TQVTDirectoryTree(Panel_Ordner);
    DirectoryTree_Dateien->setObjectName(QStringLiteral("DirectoryTree_Dateien"));
    // The frame filters the key presses of the tree and the list so that Delete maps onto the
    // delete buttons; see eventFilter.
    DirectoryTree_Dateien->installEventFilter(this);
    left->addWidget(DirectoryTree_Dateien, 1);

    auto* right = new QWidget(Splitter_Dateien);
    right->setObjectName(QStringLiteral("Panel_Dateien"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    QWidget* fileBar = makeToolBar(right, "ToolBar_Dateien");
    TB_Datei_Add = makeButton(fileBar, "TB_Datei_Add", QStringLiteral("Neu"), QStringLiteral("Datei hinzufügen (Strg+H)"),
                              QStyle::SP_FileIcon);
    TB_Datei_Scan = makeButton(fileBar, "TB_Datei_Scan", QStringLiteral("Scannen"),
                               QStringLiteral("Dokument scannen (Strg+S)"), QStyle::SP_DriveHDIcon);
    TB_Datei_Edit = makeButton(fileBar, "TB_Datei_Edit", QStringLiteral("Umbenennen"),
                               QStringLiteral("Gewählte Datei umbenennen (Strg+U)"), QStyle::SP_FileDialogDetailedView);
    TB_Datei_Delete = makeButton(fileBar, "TB_Datei_Delete", QStringLiteral("Entfernen"),
                                 QStringLiteral("Gewählte Datei entfernen"), QStyle::SP_TrashIcon);
    static_cast<QHBoxLayout*>(fileBar->layout())->addStretch(1);
    rightLayout->addWidget(fileBar);
    ListView_Dateien = new TQVTFilesListViewEx(right);
    ListView_Dateien->setObjectName(QStringLiteral("ListView_Dateien"));
    ListView_Dateien->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView_Dateien->installEventFilter(this);
    rightLayout->addWidget(ListView_Dateien, 1);
    // This is called after the stretch of fileBar is added, so ERechnungInDateien inserts its
    // button before that stretch; it also sets the list's open handler.
    ERechnungInDateien(fileBar, ListView_Dateien);
    // Extra width goes to the file pane, so the folder pane keeps its width when the page grows.
    Splitter_Dateien->setStretchFactor(1, 1);
    layout->addWidget(Splitter_Dateien, 1);

    VGradPanel_Directory = new TVGradPanel(this);
    VGradPanel_Directory->setObjectName(QStringLiteral("VGradPanel_Directory"));
    VGradPanel_Directory->SetCaption(kNoFolder);
    layout->addWidget(VGradPanel_Directory);

    PM_Datei = new QMenu(this);
    PM_Datei->setObjectName(QStringLiteral("PM_Datei"));
    PM_Datei_Add = PM_Datei->addAction(QStringLiteral("&Hinzufügen"), this, &TFrame_Dateien::TB_Datei_AddClick);
    PM_Datei_Add->setObjectName(QStringLiteral("PM_Datei_Add"));
    PM_Datei_Edit = PM_Datei->addAction(QStringLiteral("&Bearbeiten"), this, &TFrame_Dateien::TB_Datei_EditClick);
    PM_Datei_Edit->setObjectName(QStringLiteral("PM_Datei_Edit"));
    PM_Datei_Delete = PM_Datei->addAction(QStringLiteral("&Entfernen"), this, &TFrame_Dateien::TB_Datei_DeleteClick);
    PM_Datei_Delete->setObjectName(QStringLiteral("PM_Datei_Delete"));
    // The menu entries are enabled just before the menu opens, independent of the timer.
    connect(PM_Datei, &QMenu::aboutToShow, this, &TFrame_Dateien::UpdatePopup);
    connect(ListView_Dateien, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PM_Datei->popup(ListView_Dateien->viewport()->mapToGlobal(pos)); });

    connect(TB_Ordner_New, &QToolButton::clicked, this, &TFrame_Dateien::TB_Ordner_NewClick);
    connect(TB_Ordner_Edit, &QToolButton::clicked, this, &TFrame_Dateien::TB_Ordner_EditClick);
    connect(TB_Ordner_Delete, &QToolButton::clicked, this, &TFrame_Dateien::TB_Ordner_DeleteClick);
    connect(TB_Datei_Add, &QToolButton::clicked, this, &TFrame_Dateien::TB_Datei_AddClick);
    connect(TB_Datei_Scan, &QToolButton::clicked, this, &TFrame_Dateien::TB_Datei_ScanClick);
    connect(TB_Datei_Edit, &QToolButton::clicked, this, &TFrame_Dateien::TB_Datei_EditClick);
    connect(TB_Datei_Delete, &QToolButton::clicked, this, &TFrame_Dateien::TB_Datei_DeleteClick);
    connect(DirectoryTree_Dateien, &TQVTDirectoryTree::OnChangeDirectory, this, &TFrame_Dateien::ChangeDirectory);
    // Together with the timer, this enables rename and delete as soon as a file is selected,
    // instead of at the next tick.
    connect(ListView_Dateien, &QTreeWidget::itemSelectionChanged, this, &TFrame_Dateien::UpdateButtons);
}

QToolButton* TFrame_Dateien::Button(const QString& name) const
{
    // Looks buttons up by object name among all children, including the invoice button named
    // TB_Datei_ERechnung.
    return findChild<QToolButton*>(name);
}

void TFrame_Dateien::Activate()
{
    QString bezeichnung;
    try {
        // On a store error the message is shown and the name stays empty; the folder step below
        // still runs with that empty name.
        bezeichnung = GetBuchBezeichnung(App().CurrentBuchID);
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
    }
    const QString folder = zb::BuchOrdner(App().documentsRoot, bezeichnung);
    // A book name that cannot be a folder name gets no folder at all.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        DirectoryTree_Dateien->SetDirectory(QString());
        ListView_Dateien->SetDirectory(QString());
        VGradPanel_Directory->SetCaption(kNoFolder);
        ShowErrorBox(QStringLiteral("Verzeichnis für die Dokumente konnte nicht angelegt werden!"));
        UpdateButtons();
        return;
    }
    DirectoryTree_Dateien->SetDirectory(folder);
    // The whole folder structure is shown, and the tree's selected folder is passed on so the list
    // and caption match it.
    DirectoryTree_Dateien->expandAll();
    ChangeDirectory(DirectoryTree_Dateien->GetDirectorySelect());
    // Focus is requested only when the tree accepts focus at all.
    if (DirectoryTree_Dateien->focusPolicy() != Qt::NoFocus)
        DirectoryTree_Dateien->setFocus();
    UpdateButtons();
}

QString TFrame_Dateien::SelectedFolder() const
{
    return DirectoryTree_Dateien->GetDirectory() + DirectoryTree_Dateien->GetDirectorySelect();
}

void TFrame_Dateien::ChangeDirectory(const QString& relativePath)
{
    // A blank relative path means no folder is chosen. Otherwise the caption shows the path with
    // the platform's separators.
    VGradPanel_Directory->SetCaption(relativePath.trimmed().isEmpty() ? kNoFolder
                                                                      : QDir::toNativeSeparators(relativePath));
    const QString root = DirectoryTree_Dateien->GetDirectory();
    // With no root the list is cleared instead of being given a bare relative path.
    ListView_Dateien->SetDirectory(root.isEmpty() ? QString() : root + relativePath);
    UpdateButtons();
}

void TFrame_Dateien::UpdateButtons()
{
    // "New folder" is always allowed, since with nothing selected the folder is made at the top
    // level. The other folder buttons and the add and scan buttons need a selected folder; the
    // file buttons need a selected row.
    const bool folder = DirectoryTree_Dateien->SelectedNode() != nullptr;
    const bool file = ListView_Dateien->SelectedRow() >= 0;
    setEnabledIfChanged(TB_Ordner_New, true);
    setEnabledIfChanged(TB_Ordner_Edit, folder);
    setEnabledIfChanged(TB_Ordner_Delete, folder);
    setEnabledIfChanged(TB_Datei_Add, folder);
    setEnabledIfChanged(TB_Datei_Scan, folder);
    setEnabledIfChanged(TB_Datei_Edit, file);
    setEnabledIfChanged(TB_Datei_Delete, file);
}

void TFrame_Dateien::UpdatePopup()
{
    PM_Datei_Add->setEnabled(DirectoryTree_Dateien->SelectedNode() != nullptr);
    PM_Datei_Edit->setEnabled(ListView_Dateien->SelectedRow() >= 0);
    PM_Datei_Delete->setEnabled(ListView_Dateien->SelectedRow() >= 0);
}

void TFrame_Dateien::OnKeyClicked(TFrameKeyTyp key)
{
    // The timer may lag up to 300 ms behind the selection, so the states are refreshed before they
    // decide what a key does.
    UpdateButtons();
    switch (key) {
    case fkNew:
        if (TB_Ordner_New->isEnabled())
            TB_Ordner_NewClick();
        break;
    case fkAdd:
        if (TB_Datei_Add->isEnabled())
            TB_Datei_AddClick();
        break;
    // Rename goes to whichever pane has the focus; with the focus elsewhere the key does nothing.
    case fkRename:
        if (DirectoryTree_Dateien->hasFocus()) {
            if (TB_Ordner_Edit->isEnabled())
                TB_Ordner_EditClick();
        } else if (ListView_Dateien->hasFocus()) {
            if (TB_Datei_Edit->isEnabled())
                TB_Datei_EditClick();
        }
        break;
    // The save key starts a scan, matching the Strg+S hint on the scan button.
    case fkSave:
        if (TB_Datei_Scan->isEnabled())
            TB_Datei_ScanClick();
        break;
    default:
        break;
    }
}

bool TFrame_Dateien::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Delete counts; with Shift or Ctrl held, the key goes on to the base filter.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            UpdateButtons();
            if (watched == DirectoryTree_Dateien && TB_Ordner_Delete->isEnabled()) {
                TB_Ordner_DeleteClick();
                // Returning true consumes the key, so the tree or list does not handle it as well.
                return true;
            }
            if (watched == ListView_Dateien && TB_Datei_Delete->isEnabled()) {
                TB_Datei_DeleteClick();
                return true;
            }
        }
    }
    return TFrame::eventFilter(watched, event);
}

void TFrame_Dateien::TB_Ordner_NewClick()
{
    const QString root = DirectoryTree_Dateien->GetDirectory();
    if (root.isEmpty())
        return;
    TDLG_Ordner dlg(this, QString());
    if (dlg.exec() != QDialog::Accepted)
        return;
    dlg.hide();
    const QString name = dlg.GetOrdnerName();
    // With "Neuer Hauptordner" checked, or with no folder selected, the parent is null and the
    // folder is created directly under root.
    QTreeWidgetItem* parent = dlg.IsHauptOrdner() ? nullptr : DirectoryTree_Dateien->SelectedNode();
    const QString parentPath = root + DirectoryTree_Dateien->RelativePath(parent);
    // Names are compared without regard to case, so "Belege" is refused when "belege" exists.
    if (zb::EntryExistsIgnoringCase(parentPath, name)) {
        ShowErrorBox(kExists);
        return;
    }
    // mkpath also creates missing parent folders. The tree node is added only after the folder
    // exists on disk.
    if (!QDir().mkpath(parentPath + name)) {
        ShowErrorBox(QStringLiteral("Der Ordner konnte nicht angelegt werden!"));
        return;
    }
    QTreeWidgetItem* node = DirectoryTree_Dateien->AddNode(parent, name);
    // The parent is expanded so the new node is visible when it is selected.
    if (parent)
        parent->setExpanded(true);
    DirectoryTree_Dateien->SelectNode(node);
}

void TFrame_Dateien::TB_Ordner_EditClick()
{
    QTreeWidgetItem* node = DirectoryTree_Dateien->SelectedNode();
    if (!node)
        return;
    const QString oldName = node->text(0);
    TDLG_Ordner dlg(this, oldName);
    if (dlg.exec() != QDialog::Accepted)
        return;
    dlg.hide();
    const QString newName = dlg.GetOrdnerName();
    // A name that differs only in letter case counts as unchanged, and nothing is renamed.
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    const QString oldPath = DirectoryTree_Dateien->GetDirectory() + DirectoryTree_Dateien->RelativePath(node);
    // With oldPath "/docs/Buch/A/B/" and oldName "B", dropping 1 + 1 characters leaves the parent
    // "/docs/Buch/A/" with its slash, so parentPath + newName is the new full path.
    const QString parentPath = oldPath.left(oldPath.size() - oldName.size() - 1);
    if (zb::EntryExistsIgnoringCase(parentPath, newName)) {
        ShowErrorBox(kExists);
        return;
    }
    // The source is passed without its trailing slash, matching the target, which is built without
    // one.
    if (!QDir().rename(noSlash(oldPath), parentPath + newName)) {
        ShowErrorBox(QStringLiteral("Der Ordner konnte nicht umbenannt werden!"));
        return;
    }
    // The node changes only after the rename on disk has worked; the caption and the list are then
    // pointed at the renamed path directly.
    node->setText(0, newName);
    const QString relative = DirectoryTree_Dateien->RelativePath(node);
    VGradPanel_Directory->SetCaption(QDir::toNativeSeparators(relative));
    ListView_Dateien->SetDirectory(DirectoryTree_Dateien->GetDirectory() + relative);
}

void TFrame_Dateien::TB_Ordner_DeleteClick()
{
    QTreeWidgetItem* node = DirectoryTree_Dateien->SelectedNode();
    if (!node)
        return;
    const QString name = node->text(0);
    const QString path = DirectoryTree_Dateien->GetDirectory() + DirectoryTree_Dateien->RelativePath(node);
    if (!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher, dass der Ordner \"") + name
                            + QStringLiteral("\" gelöscht werden soll?")))
        return;
    // A folder that vanished from disk after the tree was filled is reported, and its node is left
    // in place.
    if (!QFileInfo(noSlash(path)).isDir()) {
        ShowErrorBox(QStringLiteral("Der Ordner \"") + name + QStringLiteral("\" existiert nicht!"));
        return;
    }
    if (!zb::DeleteFolder(path)) {
        ShowErrorBox(QStringLiteral("Der Ordner \"") + name + QStringLiteral("\" konnte nicht entfernt werden!"));
        // Part of the contents may be gone: the list shows what is left.
        ListView_Dateien->ReloadFiles();
        return;
    }
    // Deleting the item removes it and its children from the tree.
    delete node;
    // Removing the selected node may leave nothing selected without a signal.
    ChangeDirectory(DirectoryTree_Dateien->GetDirectorySelect());
}

void TFrame_Dateien::TB_Datei_AddClick()
{
    if (!DirectoryTree_Dateien->SelectedNode())
        return;
    // The chooser starts in the personal documents folder; a cancelled choice returns an empty
    // path, and nothing happens.
    const QString source = ChooseOpenFile(QStringLiteral("Datei hinzufügen..."), PersonalDocumentsFolder(), kAddFilter, 7);
    if (source.isEmpty())
        return;
    // The file keeps its own name in the selected folder.
    const QString target = SelectedFolder() + QFileInfo(source).fileName();
    // The user is asked only when the target already exists; declining leaves both files as they
    // are.
    if (QFileInfo::exists(target)
        && !ShowDeleteQuestion(
            QStringLiteral("Die Datei ist bereits im Ordner vorhanden! Soll die Datei überschrieben werden?")))
        return;
    switch (zb::ReplaceWithCopy(source, target)) {
    case zb::TReplaceResult::Copied:
    // Both results leave the file in the folder, so the list is reloaded.
    case zb::TReplaceResult::SameFile:
        ListView_Dateien->ReloadFiles();
        break;
    case zb::TReplaceResult::RemoveFailed:
        ShowErrorBox(QStringLiteral("Vorhandene Datei konnte nicht entfernt werden!"));
        break;
    case zb::TReplaceResult::CopyFailed:
        ShowErrorBox(QStringLiteral("Beim Kopieren der Datei sind Fehler aufgetreten!\n\nMögliche Ursachen:\n"
                                    "- Fehlende Zugriffsrechte\n- Vorhandener Schreibschutz"));
        break;
    }
}

void TFrame_Dateien::TB_Datei_ScanClick()
{
    if (!DirectoryTree_Dateien->SelectedNode())
        return;
    // The list is reloaded only when the scan dialog returns true.
    if (ShowScanDialog(this, SelectedFolder()))
        ListView_Dateien->ReloadFiles();
}

void TFrame_Dateien::TB_Datei_EditClick()
{
    // The row is taken before the dialog opens. The dialog renames the file on disk, and
    // afterwards only that row's name is updated, not the whole list.
    const int row = ListView_Dateien->SelectedRow();
    const QString path = ListView_Dateien->GetFileName();
    if (path.isEmpty())
        return;
    TDLG_FileRename dlg(this, path);
    if (dlg.exec() != QDialog::Accepted)
        return;
    ListView_Dateien->SetRowName(row, dlg.GetFileName());
}

void TFrame_Dateien::TB_Datei_DeleteClick()
{
    const QString path = ListView_Dateien->GetFileName();
    if (path.isEmpty())
        return;
    // The file is removed only after confirmation; if removal fails, the list is left as it is.
    if (!ShowDeleteQuestion(QStringLiteral("Soll die gewählte Datei wirklich gelöscht werden?")))
        return;
    if (!zb::DeleteFile(path)) {
        ShowErrorBox(QStringLiteral("Die Datei konnte nicht gelöscht werden!"));
        return;
    }
    ListView_Dateien->ReloadFiles();
}

} // namespace zb
