#include "gui/Application.h"

#include "gui/DialogPresenter.h"
#include "gui/FatalShutdown.h"
#include "gui/pages/appointments/DLG_Erinnerung.h"
#include "gui/Form_Konvix.h"
#include "gui/SelfTest.h"
#include "gui/SignalShutdown.h"
#include "gui/SoundPlayerCanberra.h"
#include "gui/Messages.h"
#include "core/SingleInstance.h"
#include "core/store/StoreError.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <new>

#include <memory>

// Q_INIT_RESOURCE must be called outside any namespace.
static void InitGuiResources()
{
    Q_INIT_RESOURCE(gui);
}

namespace zb {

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

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportEscapedError(std::current_exception());
        return false;
    }
}

bool TakeInstanceLockOrRefuse(SingleInstanceLock& lock)
{
    if (lock.TryAcquire())
        return true;
    if (lock.HeldByOther())
        ShowPlainMessage(lock.RefusalText());
    else
        ShowErrorBox(lock.RefusalText());
    return false;
}

QString EscapedErrorText()
{
    return QStringLiteral("Die Aktion konnte wegen eines Fehlers nicht abgeschlossen werden. "
                          "Ihre bisher gespeicherten Daten sind davon nicht betroffen.");
}

void ReportEscapedError(std::exception_ptr error)
{
    const QString head = EscapedErrorText() + QStringLiteral("\r\n\r\n");
    try {
        std::rethrow_exception(error);
    } catch (const EStoreError& e) {
        // The store's German sentence, with the engine's text as detail.
        const QString reason = e.Fault() == TStoreFault::Other && e.Code() != 0
            ? QStringLiteral("Meldung der Datenbank: ") + e.Text()
            : e.FullText();
        if (e.IsNotice())
            ShowInfoBox(e.FullText());
        else
            ShowErrorBox(head + reason);
    } catch (const std::bad_alloc&) {
        ShowErrorBox(head + QStringLiteral("Der Arbeitsspeicher reicht für diese Aktion nicht aus."));
    } catch (const std::exception& e) {
        ShowErrorBox(head + QStringLiteral("Meldung: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(EscapedErrorText());
    }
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
        // Should the program end anyway (terminate, a fatal signal), the
        // database is protected again and both locks go.
        InstallFatalShutdown([&window, &lock] {
            window.EmergencyShutdown();
            lock.Release();
        });
        // A signal during start-up ends the program once start-up returns.
        if (window.Startup() && !ShutdownRequested()) {
            window.show();
            rc = QApplication::exec();
        }
        RemoveFatalShutdown();
    } // destroying the window runs the shutdown
    return rc;
}

int RunZahlbord(int argc, char** argv)
{
    TApplication app(argc, argv);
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

} // namespace zb
