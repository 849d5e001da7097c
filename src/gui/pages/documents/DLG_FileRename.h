#pragma once
// Asks for the new name of a file; the extension is shown beside the name
// and cannot be changed. "OK" renames the file and closes the dialog only
// when that worked.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimer;

namespace zb {

class TDLG_FileRename : public QDialog {
    Q_OBJECT
public:
    // fileName: full path of the file to rename.
    TDLG_FileRename(QWidget* parent, const QString& fileName);

    // The new file name (name edit followed by the extension).
    QString GetFileName() const;

    QLineEdit* NameEdit() const { return Edit_FileName; }
    QLineEdit* ExtEdit() const { return Edit_FileExt; }
    QPushButton* OKButton() const { return Button_OK; }

public slots:
    // "OK" only while the name is not blank and names no folder (300 ms).
    void UpdateButtons();

private:
    void OKClick();

    QString FFolder;    // with a trailing "/"
    QString FOldName;   // with its extension
    QLineEdit* Edit_FileName = nullptr;
    QLineEdit* Edit_FileExt = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace zb
