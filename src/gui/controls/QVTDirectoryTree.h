#pragma once
// Folder tree: the folders below a root folder (the root itself is no
// node). Folders whose names begin with a dot (hidden on this platform) are
// left out. A node's relative folder path is the names from the top level
// down to the node, each followed by "/"; it is empty when nothing is
// selected. The tree is read-only and keeps its selection visible.

#include <QSet>
#include <QTreeWidget>

namespace zb {

class TQVTDirectoryTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TQVTDirectoryTree(QWidget* parent = nullptr);

    // Clears the tree, keeps directory (with a trailing "/") as the root
    // and, when it exists, fills the tree from it.
    void SetDirectory(const QString& directory);
    QString GetDirectory() const { return FRoot; }
    // Relative folder path of the selected node (empty when none).
    QString GetDirectorySelect() const;
    QString RelativePath(const QTreeWidgetItem* node) const;

    QTreeWidgetItem* SelectedNode() const;
    // Selects node (nullptr: nothing) and makes it current.
    void SelectNode(QTreeWidgetItem* node);
    // Adds a node named name as last child of parent (nullptr: top level).
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& name);
    // The node of a relative folder path ("a/b/"), nullptr when none.
    QTreeWidgetItem* FindNode(const QString& relativePath) const;

signals:
    // The selected node changed; relativePath as GetDirectorySelect.
    void OnChangeDirectory(const QString& relativePath);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Adds the folders below folder (its real path: realFolder) under
    // parent; followed holds the real folders reached through a link.
    void Fill(const QString& folder, const QString& realFolder, QTreeWidgetItem* parent, int depth,
              QSet<QString>& followed);

    QString FRoot;
};

} // namespace zb
