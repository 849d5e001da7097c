#pragma once
// File list: one row per file of one folder, with the columns "Name" (with
// the file's icon), "Größe", "Typ" and "Geändert", ordered by modification
// time, oldest first. Hidden files are listed; folders are not. A
// double-click or Enter opens the file with its associated program;
// hovering over a row shows all its columns as a hint.

#include <QDateTime>
#include <QTreeWidget>
#include <functional>

class QFileInfo;

namespace zb {

class TQVTFilesListViewEx : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { colName, colGroesse, colTyp, colGeaendert };

    explicit TQVTFilesListViewEx(QWidget* parent = nullptr);

    // Fills the list from directory (kept with a trailing "/"); a folder
    // that does not exist leaves the list empty and the directory blank.
    void SetDirectory(const QString& directory);
    QString Directory() const { return FDirectory; }
    void ReloadFiles();

    // Full path of the selected file; empty when the directory does not
    // exist or nothing is selected.
    QString GetFileName() const;
    // Row of the selected file, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    // Gives row the file name name (after a rename; the list keeps its order).
    void SetRowName(int row, const QString& name);
    // Texts of a row's columns and its hint ("Name: ..." line by line).
    QString Text(int row, Column column) const;
    QString HintText(int row) const;

    // Opens the selected file when it exists; false otherwise.
    bool OpenSelected();
    // Asked first when a file is opened (double-click, Enter): true when it
    // took care of the file, false to open it with its associated program.
    void SetOpenHandler(std::function<bool(const QString& path)> handler) { FOpenHandler = std::move(handler); }

    // The type name shown for a file (German, at most 80 characters) and
    // the modification time as shown ("dd.MM.yyyy hh:mm").
    static QString TypeName(const QFileInfo& file);
    static QString TimeText(const QDateTime& time);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateHint(QTreeWidgetItem* row);

    QString FDirectory;
    std::function<bool(const QString& path)> FOpenHandler;
};

} // namespace zb
