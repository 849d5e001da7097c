#pragma once
// The data directory: the default folder or another one. The choice takes
// effect at the next start, so "Übernehmen " ends the program (the caller
// does that when ProgrammBeenden() is true after the dialog closed).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
namespace zb { struct AppState; }

namespace zb {

class TDLG_DBPath : public QDialog {
    Q_OBJECT
public:
    // Shows the choice held in state and writes the accepted one back there.
    TDLG_DBPath(zb::AppState& state, QWidget* parent = nullptr);

    static constexpr int HelpTopic = 1018;

    // True once "Übernehmen " took the choice: the program must end.
    bool ProgrammBeenden() const { return FProgrammBeenden; }

    // The enabled states (every 300 ms).
    void UpdateStates();

    QCheckBox* CheckBox_Default = nullptr;
    QCheckBox* CheckBox_Other = nullptr;
    QLineEdit* Edit_DBPath = nullptr;
    QToolButton* Button_DBPathChange = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Help = nullptr;

private:
    void ChangeClick();
    void OkClick();

    zb::AppState& FState;
    QTimer* Timer1 = nullptr;
    bool FProgrammBeenden = false;
};

} // namespace zb
