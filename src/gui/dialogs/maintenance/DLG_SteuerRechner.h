#pragma once
// The tax calculator: from a gross amount its tax and net, from a net amount
// its tax and gross, at a chosen rate. Recomputed on every change and drawn
// as a three-line table into an image. Reads and stores nothing.

#include <QDialog>
#include <QPair>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zb {

class TDLG_SteuerRechner : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_SteuerRechner(QWidget* parent = nullptr);

    static constexpr int HelpTopic = 1016;

    // The three lines as drawn, label and value ("Brutto:", "119,00 €").
    QList<QPair<QString, QString>> ResultLines() const { return FLines; }

    QLineEdit* Edit_Betrag = nullptr;
    QCheckBox* CheckBox_Brutto = nullptr;
    QCheckBox* CheckBox_Netto = nullptr;
    QComboBox* ComboBox_Steuersatz = nullptr;
    QLabel* Image_Result = nullptr;
    QPushButton* Button_Help = nullptr;
    QPushButton* Button_Close = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Recompute();
    void DrawResult(const QString& brutto, const QString& steuer, const QString& netto);

    bool FLocked = false;
    QList<QPair<QString, QString>> FLines;
};

} // namespace zb
