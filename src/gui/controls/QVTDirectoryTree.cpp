/*
 * Builds a read-only, single-selection folder tree by recursing from the root given to
 * SetDirectory: Fill reads one folder level at a time and AddNode creates the items. A depth cap
 * and a set of link targets already followed, shared by the whole fill, keep the recursion from
 * looping. A node's path is rebuilt from item names by walking up the parents (RelativePath), and
 * FindNode walks down by the same names, so item texts must stay equal to folder names. Selection
 * changes are turned into OnChangeDirectory with that path.
 */
#include "gui/controls/QVTDirectoryTree.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <QStyle>

namespace zb {

namespace {
// Guards against folder links that lead back up the tree.
const int kMaxDepth = 64;
} // namespace

TQVTDirectoryTree::TQVTDirectoryTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    // The signal carries the path of the new selection, which is the empty string when the
    // selection was cleared.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit OnChangeDirectory(GetDirectorySelect()); });
}

void TQVTDirectoryTree::SetDirectory(const QString& directory)
{
    // Painting is paused and the tree's own signals are blocked while it is rebuilt, so clear()
    // emits no OnChangeDirectory; the blocker is released only when the function returns.
    setUpdatesEnabled(false);
    const QSignalBlocker quiet(this);
    clear();
    FRoot = directory;
    // The trailing slash lets Fill append folder names directly, e.g. "/books" becomes "/books/".
    if (!FRoot.isEmpty() && !FRoot.endsWith(QLatin1Char('/')))
        FRoot += QLatin1Char('/');
    // A root that is not an existing folder leaves the tree empty, but FRoot still keeps the given
    // text.
    if (!FRoot.isEmpty() && QFileInfo(FRoot).isDir()) {
        // The root's canonical path, with links resolved, is the starting real path that later
        // link targets are compared with.
        const QString real = QFileInfo(FRoot).canonicalFilePath();
        QSet<QString> followed;
        Fill(FRoot, real, nullptr, 0, followed);
    }
    setUpdatesEnabled(true);
}

void TQVTDirectoryTree::Fill(const QString& folder, const QString& realFolder, QTreeWidgetItem* parent, int depth,
                             QSet<QString>& followed)
{
    // Fill at depth 0 adds the top level, so the cap allows at most 65 levels of nodes.
    if (depth > kMaxDepth)
        return;
    // Recomputed at every level; when the root cannot be resolved it is empty and every folder
    // link is skipped below.
    const QString realRoot = QFileInfo(FRoot).canonicalFilePath();
    // Without QDir::Hidden the dot-named (hidden) folders are not listed;
    // entries are read in name order so the tree looks the same everywhere.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries) {
        // Dot-named entries are skipped on every platform, not only where the system hides them.
        if (e.fileName().startsWith(QLatin1Char('.')))
            continue;
        // For a plain folder the real path just extends the parent's real path without resolving
        // it.
        QString real = realFolder + QLatin1Char('/') + e.fileName();
        if (e.isSymLink()) {
            // A folder link is followed once per real folder, only inside
            // the book folder, and never to a folder it lies in itself.
            real = e.canonicalFilePath();
            // Appending "/" before comparing makes the checks work per path component: with root
            // "/r", a link to "/r2" is outside, a link to "/r/a" is inside, and a link from
            // "/r/a/x" to "/r/a" is skipped because it points to a folder above itself.
            if (real.isEmpty() || realRoot.isEmpty() || !(real + QLatin1Char('/')).startsWith(realRoot + QLatin1Char('/'))
                || (realFolder + QLatin1Char('/')).startsWith(real + QLatin1Char('/')) || followed.contains(real))
                continue;
            // Only link targets are recorded here, so a second link to the same target anywhere in
            // the tree is skipped.
            followed.insert(real);
        }
        QTreeWidgetItem* node = AddNode(parent, e.fileName());
        // The child is listed through the link's own name, while real carries the resolved path
        // for the checks one level deeper.
        Fill(folder + e.fileName() + QLatin1Char('/'), real, node, depth + 1, followed);
    }
}

QTreeWidgetItem* TQVTDirectoryTree::AddNode(QTreeWidgetItem* parent, const QString& name)
{
    // The item text is the bare folder name; RelativePath and FindNode depend on that.
    auto* node = new QTreeWidgetItem({name});
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

QString TQVTDirectoryTree::RelativePath(const QTreeWidgetItem* node) const
{
    QString path;
    // Walks up to the top level, prepending each name with "/": node "b" under "a" gives "a/b/",
    // and nullptr gives "".
    for (; node; node = node->parent())
        path.prepend(node->text(0) + QLatin1Char('/'));
    return path;
}

QTreeWidgetItem* TQVTDirectoryTree::SelectedNode() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // With single selection there is at most one selected item.
    return items.isEmpty() ? nullptr : items.first();
}

QString TQVTDirectoryTree::GetDirectorySelect() const
{
    return RelativePath(SelectedNode());
}

void TQVTDirectoryTree::SelectNode(QTreeWidgetItem* node)
{
    if (!node) {
        clearSelection();
        return;
    }
    // Replacing the selection emits itemSelectionChanged and so OnChangeDirectory.
    setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(node);
}

QTreeWidgetItem* TQVTDirectoryTree::FindNode(const QString& relativePath) const
{
    QTreeWidgetItem* node = nullptr;
    // Empty parts are skipped, so "a/b/" and "a//b" find the same node; an empty path leaves node
    // null and returns nullptr. Names must match exactly, case included, and the first matching
    // child wins.
    for (const QString& name : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QTreeWidgetItem* found = nullptr;
        const int n = node ? node->childCount() : topLevelItemCount();
        for (int i = 0; i < n && !found; ++i) {
            QTreeWidgetItem* child = node ? node->child(i) : topLevelItem(i);
            if (child->text(0) == name)
                found = child;
        }
        if (!found)
            return nullptr;
        node = found;
    }
    return node;
}

void TQVTDirectoryTree::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Return, Enter or Space without modifiers toggles a selected node that has children; leaves
    // and modified keys fall through to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
        if (QTreeWidgetItem* node = SelectedNode(); node && node->childCount() > 0) {
            node->setExpanded(!node->isExpanded());
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace zb
