#pragma once
// Chooses a file of the book folder to attach to a booking: the folder tree
// of the book folder at the left, the files of the chosen folder at the
// right. Position, size, maximized state and tree width are kept in the
// settings file.

#include <QDialog>

class QPushButton;
class QSplitter;
class QTimer;

namespace zb {

class TQVTDirectoryTree;
class TQVTFilesListViewEx;

class TDLG_Dokument_Change : public QDialog {
    Q_OBJECT
public:
    // dokumenteOrdner: the book folder (with a trailing "/").
    TDLG_Dokument_Change(QWidget* parent, const QString& dokumenteOrdner);
    ~TDLG_Dokument_Change() override;

    // Full path of the file selected in the list (empty when none).
    QString GetDokumentFullFileName() const;
    // The same path relative to the book folder, in its stored form ("\"
    // between folder names); empty when it cannot be stored.
    QString GetDokumentFileName() const;

    TQVTDirectoryTree* DirectoryTree() const { return DirectoryTree_Dokumente; }
    TQVTFilesListViewEx* FileList() const { return ListView_Dokumente; }
    QPushButton* OKButton() const { return Button_OK; }
    int TreeWidth() const;

public slots:
    // "OK" only while a file is selected (every 300 ms).
    void UpdateButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReadSettings();
    void WriteSettings();
    void FitColumns();

    QString FDokumenteOrdner;
    int FSplit = 200;
    TQVTDirectoryTree* DirectoryTree_Dokumente = nullptr;
    QSplitter* Splitter_Dokumente = nullptr;
    TQVTFilesListViewEx* ListView_Dokumente = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace zb
