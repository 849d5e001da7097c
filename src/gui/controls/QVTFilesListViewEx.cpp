/*
 * Fills a four-column flat list with the files of one folder, sorted by modification time and then
 * by name, and opens the selected file through an optional handler or else the associated program.
 * SetDirectory rebuilds every row from scratch. UpdateHint copies the header and column texts of a
 * row into the tooltip of each of its cells, and viewportEvent shows that tooltip for the hovered
 * row. Row numbers used by SelectRow, Text, HintText and SetRowName are top-level item indexes and
 * hold only until the next SetDirectory or ReloadFiles.
 */
#include "gui/controls/QVTFilesListViewEx.h"

#include "core/NumberText.h"
#include "gui/controls/FileOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace zb {

namespace {

// Upper bound on the length of a shown type name.
const int kTypeNameMax = 80;
// How long, in milliseconds, a row hint stays visible.
const int kHintMs = 10000;
// Item data role that holds the raw modification QDateTime next to the shown text of the
// "Geändert" column.
const int kTimeRole = Qt::UserRole + 1;

// Desktop sessions bring an icon theme; without one (a bare session) the
// file icons come from the freedesktop themes installed on the system, so
// files of different kinds still look different. Runs once.
void EnsureIconTheme()
{
    // The flag is set before any work, so even a search that finds no theme is never repeated.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString probe = QStringLiteral("text-x-generic");
    // If the current theme already resolves the probe icon, the search paths are left unchanged.
    if (!QIcon::fromTheme(probe).isNull())
        return;
    QStringList paths = QIcon::themeSearchPaths();
    // Every "icons" folder under the generic data locations is added to the search paths, skipping
    // folders already there.
    const QStringList found =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& dir : found)
        if (!paths.contains(dir))
            paths << dir;
    QIcon::setThemeSearchPaths(paths);
    // Every freedesktop theme inherits from hicolor; a fuller theme fills the gaps.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    // Each fallback theme is tried in turn, and the first one that resolves the probe stays; if
    // none does, the last one tried remains set.
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("oxygen")}) {
        QIcon::setFallbackThemeName(theme);
        if (!QIcon::fromTheme(probe).isNull())
            return;
    }
}

QIcon FileIcon(const QMimeType& mime, const QStyle* style)
{
    // Lookup order: the specific MIME icon, then the generic one, then the style's plain file
    // icon.
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull())
        icon = style->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

} // namespace

TQVTFilesListViewEx::TQVTFilesListViewEx(QWidget* parent) : QTreeWidget(parent)
{
    EnsureIconTheme();
    // Sorting is off and the headers cannot be clicked, so the time order built by SetDirectory
    // stays in place.
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Größe"), QStringLiteral("Typ"), QStringLiteral("Geändert")});
    headerItem()->setTextAlignment(colGroesse, Qt::AlignRight | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false);
    setColumnWidth(colName, 200);
    setColumnWidth(colGroesse, 90);
    setColumnWidth(colTyp, 200);
    setColumnWidth(colGeaendert, 120);
    // The clicked row is selected first because OpenSelected works on the selection, not on the
    // item passed in.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        SelectRow(indexOfTopLevelItem(item));
        OpenSelected();
    });
}

QString TQVTFilesListViewEx::TypeName(const QFileInfo& file)
{
    // One MIME database is shared by all calls.
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(file);
    // The type names are looked up in the default locale's language.
    const QLocale before;
    // The application's default locale is switched to German for the comment() lookup and restored
    // right after it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString name = mime.comment();
    QLocale::setDefault(before);
    // Longer names are cut to their first 80 characters.
    return name.left(kTypeNameMax);
}

QString TQVTFilesListViewEx::TimeText(const QDateTime& time)
{
    // The time is converted to local time before formatting.
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

void TQVTFilesListViewEx::SetDirectory(const QString& directory)
{
    clear();
    FDirectory = directory;
    // The trailing slash lets full paths be built by plain concatenation in GetFileName.
    if (!FDirectory.isEmpty() && !FDirectory.endsWith(QLatin1Char('/')))
        FDirectory += QLatin1Char('/');
    // An empty or missing folder leaves the list cleared and FDirectory blank, so GetFileName then
    // returns an empty string.
    if (FDirectory.isEmpty() || !QFileInfo(FDirectory).isDir()) {
        FDirectory.clear();
        return;
    }
    static const QMimeDatabase db;
    // Hidden files are listed; devices, pipes and sockets are no documents.
    QFileInfoList files = QDir(FDirectory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // The sort is stable and puts the oldest first; equal times fall back to a case-sensitive name
    // comparison, so "B.txt" comes before "a.txt" because 'B' (0x42) sorts below 'a' (0x61).
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta < tb : a.fileName() < b.fileName();
    });
    // Rows are collected first and added in one call.
    QList<QTreeWidgetItem*> rows;
    for (const QFileInfo& f : files) {
        auto* row = new QTreeWidgetItem;
        row->setText(colName, f.fileName());
        row->setIcon(colName, FileIcon(db.mimeTypeForFile(f), style()));
        row->setText(colGroesse, FormatBytes(f.size()));
        row->setTextAlignment(colGroesse, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(colTyp, TypeName(f));
        row->setText(colGeaendert, TimeText(f.lastModified()));
        // The raw time is kept beside the formatted text.
        row->setData(colGeaendert, kTimeRole, f.lastModified());
        // The hint is built from the texts just set, so it must come after all columns are filled.
        UpdateHint(row);
        rows << row;
    }
    addTopLevelItems(rows);
}

void TQVTFilesListViewEx::ReloadFiles()
{
    SetDirectory(FDirectory);
}

int TQVTFilesListViewEx::SelectedRow() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // Returns -1 when nothing is selected.
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

void TQVTFilesListViewEx::SelectRow(int row)
{
    // topLevelItem gives null for any row out of range, -1 included, and then the selection is
    // cleared.
    if (QTreeWidgetItem* item = topLevelItem(row))
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        clearSelection();
}

QString TQVTFilesListViewEx::GetFileName() const
{
    const int row = SelectedRow();
    // The folder is checked again, so a folder removed since the list was filled yields an empty
    // path.
    if (row < 0 || FDirectory.isEmpty() || !QFileInfo(FDirectory).isDir())
        return QString();
    // The full path is the folder plus the row's name, e.g. "/docs/" + "a.pdf".
    return FDirectory + topLevelItem(row)->text(colName);
}

void TQVTFilesListViewEx::SetRowName(int row, const QString& name)
{
    // Rows out of range are ignored; the hint is rebuilt so it shows the new name, and the list is
    // not re-sorted.
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setText(colName, name);
        UpdateHint(item);
    }
}

QString TQVTFilesListViewEx::Text(int row, Column column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

QString TQVTFilesListViewEx::HintText(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->toolTip(colName) : QString();
}

void TQVTFilesListViewEx::UpdateHint(QTreeWidgetItem* row)
{
    QStringList lines;
    // One line per column in the form "Header: text", e.g. "Name: a.pdf".
    for (int c = 0; c < columnCount(); ++c)
        lines << headerItem()->text(c) + QStringLiteral(": ") + row->text(c);
    const QString hint = lines.join(QLatin1Char('\n'));
    // Every cell gets the same hint, so hovering over any column shows the whole row.
    for (int c = 0; c < columnCount(); ++c)
        row->setToolTip(c, hint);
}

bool TQVTFilesListViewEx::OpenSelected()
{
    const QString path = GetFileName();
    // The selection must still name an existing regular file.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // The handler is asked first; when there is none or it returns false, the associated program
    // opens the file.
    if (FOpenHandler && FOpenHandler(path))
        return true;
    return OpenWithAssociatedProgram(path);
}

void TQVTFilesListViewEx::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the file and is consumed whether or not opening worked.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        OpenSelected();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool TQVTFilesListViewEx::viewportEvent(QEvent* event)
{
    // Tooltip events show the hint of the row under the mouse; the item rect keeps the tooltip up
    // while the mouse stays on that row, for up to 10 seconds. Over an empty area any tooltip is
    // hidden, and the event is always consumed.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (QTreeWidgetItem* item = itemAt(help->pos())) {
            const QRect rect = visualItemRect(item);
            QToolTip::showText(help->globalPos(), item->toolTip(colName), viewport(), rect, kHintMs);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace zb
