#pragma once
// Documents page ("Dateimanagement"): the folder tree of the open book's
// book folder at the left, the files of the chosen folder at the right,
// toolbars to create, rename and delete folders and to add, scan, rename
// and delete files. The folders and files themselves are the data.

#include "gui/Frame.h"

#include <QString>

class QMenu;
class QAction;
class QSplitter;
class QTimer;
class QToolButton;

namespace zb {

class TQVTDirectoryTree;
class TQVTFilesListViewEx;
class TVGradPanel;

class TFrame_Dateien : public TFrame {
    Q_OBJECT
public:
    explicit TFrame_Dateien(QWidget* parent = nullptr);
    ~TFrame_Dateien() override;

    // fkNew new folder, fkAdd add file, fkRename rename the folder or file
    // that has the focus, fkSave scan; each only while its button is enabled.
    void OnKeyClicked(TFrameKeyTyp key) override;
    // Makes sure the book folder exists and rebuilds the tree from disk.
    void Activate() override;
    int HelpTopic() const override { return 1013; }

    TQVTDirectoryTree* DirectoryTree() const { return DirectoryTree_Dateien; }
    TQVTFilesListViewEx* FileList() const { return ListView_Dateien; }
    TVGradPanel* StatusLine() const { return VGradPanel_Directory; }
    QMenu* FilePopup() const { return PM_Datei; }
    QToolButton* Button(const QString& name) const;
    int SplitterWidth() const;

public slots:
    // Recomputes the enabled states of the toolbars (every 300 ms).
    void UpdateButtons();
    void TB_Ordner_NewClick();
    void TB_Ordner_EditClick();
    void TB_Ordner_DeleteClick();
    void TB_Datei_AddClick();
    void TB_Datei_ScanClick();
    void TB_Datei_EditClick();
    void TB_Datei_DeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ChangeDirectory(const QString& relativePath);
    void UpdatePopup();
    QString SelectedFolder() const;   // root + relative path of the selection

    int FSplitWidth = 200;
    QTimer* Timer1 = nullptr;
    TVGradPanel* VGradPanel_Dateien = nullptr;
    QSplitter* Splitter_Dateien = nullptr;
    QWidget* Panel_Ordner = nullptr;
    TQVTDirectoryTree* DirectoryTree_Dateien = nullptr;
    TQVTFilesListViewEx* ListView_Dateien = nullptr;
    TVGradPanel* VGradPanel_Directory = nullptr;
    QToolButton* TB_Ordner_New = nullptr;
    QToolButton* TB_Ordner_Edit = nullptr;
    QToolButton* TB_Ordner_Delete = nullptr;
    QToolButton* TB_Datei_Add = nullptr;
    QToolButton* TB_Datei_Scan = nullptr;
    QToolButton* TB_Datei_Edit = nullptr;
    QToolButton* TB_Datei_Delete = nullptr;
    QMenu* PM_Datei = nullptr;
    QAction* PM_Datei_Add = nullptr;
    QAction* PM_Datei_Edit = nullptr;
    QAction* PM_Datei_Delete = nullptr;
};

// Creates the documents page for the main window's page table.
TFrame* CreateFrame_Dateien(QWidget* parent);

} // namespace zb
