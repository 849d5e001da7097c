#pragma once
// TDLG_Buch_Change: chooses another book, for taking master data over.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zb {

class TDLG_Buch_Change : public QDialog {
    Q_OBJECT
public:
    // Lists every book except hideBuchId.
    TDLG_Buch_Change(QWidget* parent, const QString& hideBuchId);

    // The key of the selected book, or empty text when none is selected.
    QString GetBuchID() const;

    QLabel* Label_Hinweis = nullptr;
    QListWidget* ListBox_Buecher = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList(const QString& hideBuchId);
    void UpdateButtons();
    void AcceptIfSelected();
};

} // namespace zb
