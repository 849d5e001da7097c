#include "gui/DialogPresenter.h"
#include "gui/pages/appointments/DLG_Erinnerung.h"
#include "gui/Form_Konvix.h"
#include "gui/SelfTest.h"
#include "gui/SignalShutdown.h"
#include "gui/SoundPlayerCanberra.h"
#include "core/Messages.h"
#include "core/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

using namespace zb;

// Q_INIT_RESOURCE must be called outside any namespace.
static void InitGuiResources()
{
    Q_INIT_RESOURCE(gui);
}

QIcon ProgramIcon()
{
    // The icons live in this static library; the linker would leave their
    // registration out unless something calls it.
    static const bool once = (InitGuiResources(), true);
    Q_UNUSED(once);
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QStringLiteral(":/gui/icons/%1/zahlbord.png").arg(size), QSize(size, size));
    return icon;
}

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Zahlbord 3"));
    // The icon of the main window and of every dialog; the desktop entry
    // carries the same one, and Wayland finds it through the entry's name.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("de.zahlbord.Zahlbord"));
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
    std::unique_ptr<TSelfTest> selfTest;
    if (SelfTestRequested(QCoreApplication::arguments())) {
        selfTest = std::make_unique<TSelfTest>();
        SetMessagePresenter(selfTest.get());
    }

    int rc = RunProgram();
    if (selfTest && !selfTest->Reached())
        rc = 1;

    SetSoundPlayer(nullptr);
    SetMessagePresenter(nullptr);
    return rc;
}
