#include "gui/DialogPresenter.h"
#include "gui/pages/appointments/DLG_Erinnerung.h"
#include "gui/Form_Konvix.h"
#include "gui/SignalShutdown.h"
#include "gui/SoundPlayerCanberra.h"
#include "core/Messages.h"
#include "core/SingleInstance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace zb;

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Zahlbord 3"));
    // Opening a book shows the appointments that are due.
    InstallReminderCheck();
    // No application display name: the platform would append it to every
    // window caption (" — QVT Zahlbord"), and the captions are exact texts.
    // The plain message box names the program itself (kApplicationTitle).

    // Qt's own dialogs and buttons in German.
    auto* qtGerman = new QTranslator(qApp);
    if (qtGerman->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtGerman);
    else
        delete qtGerman;
}

int RunProgram()
{
    SingleInstanceLock lock(InstanceLockPath());
    if (!TakeInstanceLockOrRefuse(lock))
        return 0;
    InstallShutdownSignals();

    int rc = 0;
    {
        TForm_Konvix window;
        // A signal during start-up ends the program once start-up returns.
        if (window.Startup() && !ShutdownRequested()) {
            window.show();
            rc = QApplication::exec();
        }
    } // destroying the window runs the shutdown
    return rc;
}

int RunZahlbord(int argc, char** argv)
{
    QApplication app(argc, argv);
    ConfigureApplication();

    DialogPresenter presenter;
    SetMessagePresenter(&presenter);
    CanberraSoundPlayer sounds;
    SetSoundPlayer(&sounds);

    const int rc = RunProgram();

    SetSoundPlayer(nullptr);
    SetMessagePresenter(nullptr);
    return rc;
}
