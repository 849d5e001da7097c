#pragma once
// The application object of the program and its last line of defence.
//
// Every event and every slot runs through TApplication::notify. An error that
// escapes a slot there (an EStoreError the slot did not catch, or any other
// exception) is shown to the user as a German message through the presenter
// and the program goes on; the action that failed is simply not completed.
// Catching an error where the action starts is still the rule (that place
// can keep the input and say what was not done); this is the backstop.

#include <QApplication>
#include <exception>

namespace zb {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error that escaped a slot (the one being handled, passed as
// std::current_exception()) as a German error box. Used by notify; other
// places that end an action on any error may use it too.
void ReportEscapedError(std::exception_ptr error);

// The headline of that box.
QString EscapedErrorText();

class SingleInstanceLock;
// Takes the instance lock, or returns false after telling the user why not:
// another running program holds it (plain box "Das Programm wurde bereits
// gestartet!"), or the settings folder that keeps it cannot be made (error
// box "Verzeichnis für Einstellungen konnte nicht angelegt werden!").
bool TakeInstanceLockOrRefuse(zb::SingleInstanceLock& lock);

} // namespace zb
