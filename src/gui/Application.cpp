#include "gui/DialogPresenter.h"
#include "gui/Form_Konvix.h"
#include "gui/SignalShutdown.h"
#include "gui/SoundPlayerCanberra.h"
#include "core/Messages.h"
#include "core/SingleInstance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int RunZahlbord(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zahlbord 3"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));

    // Qt's own dialogs and buttons in German.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    DialogPresenter presenter;
    SetMessagePresenter(&presenter);
    CanberraSoundPlayer sounds;
    SetSoundPlayer(&sounds);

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
    SetSoundPlayer(nullptr);
    SetMessagePresenter(nullptr);
    return rc;
}
