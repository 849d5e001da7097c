#pragma once
// Shows the program's messages and file choices as real dialogs. Installed
// at start-up with SetMessagePresenter; tests install a recording presenter
// instead.

#include "core/Messages.h"

#include <QMessageBox>

class QWidget;

class DialogPresenter : public MessagePresenter {
public:
    TModalResult Present(const MessageRequest& request) override;
    QString ChooseFile(FileDialogRequest& request) override;

    // The icon a request is shown with.
    static QMessageBox::Icon IconFor(const MessageRequest& request);

private:
    static QWidget* DialogParent();
};
