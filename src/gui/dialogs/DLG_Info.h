#pragma once
// The about box.

#include <QDialog>

namespace zb {

class TDLG_Info : public QDialog {
    Q_OBJECT
public:
    explicit TDLG_Info(QWidget* parent = nullptr);
};

} // namespace zb
