#pragma once
// Shows the program's messages and file choices as real dialogs. Installed
// at start-up with SetMessagePresenter; tests install a recording presenter
// instead.

#include "gui/Messages.h"

#include <QMessageBox>

class QWidget;

namespace zb {

class DialogPresenter : public zb::MessagePresenter {
public:
    zb::TModalResult Present(const zb::MessageRequest& request) override;
    QString ChooseFile(zb::FileDialogRequest& request) override;

    // The icon a request is shown with.
    static QMessageBox::Icon IconFor(const zb::MessageRequest& request);

private:
    static QWidget* DialogParent();
};

} // namespace zb
