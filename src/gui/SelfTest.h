#pragma once
// "zahlbord --selbsttest": the program's real start (settings, data
// directory, database, main window), ended as soon as the main window shows
// its start page. It checks an installation without a person at the screen:
// the program starts on the platform given (offscreen in the tests), finds
// its files and reaches the book page.

#include "gui/Messages.h"

#include <QString>

namespace zb {

class TSelfTest : public zb::MessagePresenter {
public:
    // Watches for the main window from the next turn of the event loop on;
    // gives up after timeoutMs and closes the window.
    explicit TSelfTest(int timeoutMs = 60000);

    // Writes every box to stderr ("Meldung: text") and answers it without a
    // person: OK where the box has it, else Cancel, else No. File dialogs
    // are cancelled.
    zb::TModalResult Present(const zb::MessageRequest& request) override;
    QString ChooseFile(zb::FileDialogRequest& request) override;

    // True once the main window was visible with the start page shown; that
    // page's object name is printed on stdout ("Startseite: Frame_...").
    bool Reached() const { return FReached; }

private:
    void Poll();

    bool FReached = false;
    bool FGivenUp = false;
};

// True when the arguments ask for the self-test.
bool SelfTestRequested(const QStringList& arguments);

} // namespace zb
