#include "core/Session.h"

#include "core/AppState.h"
#include "core/DataPlaces.h"
#include "core/DatabaseLock.h"
#include "core/Folders.h"
#include "core/FormatSettings.h"
#include "core/IniFile.h"
#include "core/NetworkShare.h"
#include "core/PrinterMessage.h"
#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>


namespace zb {

QString NotARegularFileMessage(const QString& path)
{
    return QStringLiteral("Die Datenbankdatei ist keine reguläre Datei:\r\n\r\n") + path
        + QStringLiteral("\r\n\r\nBitte entfernen oder ersetzen Sie den Eintrag. Das Programm wird beendet.");
}

Session::Session(SessionUi& ui)
    : Session(ui, App())
{
}

Session::Session(SessionUi& ui, AppState& state)
    : FUi(ui), FState(state)
{
}

Session::~Session()
{
    Shutdown();
}

// ------------------------------------------------------------ start-up

bool Session::Startup()
{
    // 1. Process formats.
    SetupFormatSettings();

    // 3. Program folder and help file.
    FState.programFolder = ProgramFolder();
    FState.helpFile = ProgramDataFile(QStringLiteral("Konvix.chm"));
    if (!QFileInfo::exists(FState.helpFile))
        FUi.ShowError(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    FUi.UseHelpFile(FState.helpFile);

    // 4. Settings folder.
    if (!PrepareSettingsFolder())
        return false;

    // 5. Settings file.
    FState.settingsFile = SettingsFilePath();
    LoadSettings();
    FSettingsRead = true;

    // 6. and 7. Data directory, on a network share if so chosen.
    if (!ResolveDataDirectory())
        return false;
    // The database is this run's alone from here on, also against a program
    // or command on another computer that shares the data directory.
    if (!LockDatabase())
        return false;

    // Private scratch folders of a run that was killed (plain copies of a
    // protected database) go now: this process holds the instance lock, so
    // no other run on this computer can still be using one. In a data
    // directory on a network share such a folder may belong to a run on
    // another computer; only the private runtime folder is cleaned then.
    const QString other = FState.dbPathOther.trimmed();
    const bool onShare = !FState.dbPathDefault
        && (other.startsWith(QLatin1String("\\\\")) || other.startsWith(QLatin1String("//")));
    VerwaisteArbeitsordnerEntfernen(onShare ? QString() : FState.dataDir);

    // 8. Documents root. A restore killed half-way is finished or taken
    // back first, so the database and the documents are of one state; an
    // empty root is only made where none was set aside.
    FState.documentsRoot = DocumentsRootPath();
    if (WiederherstellungNachAbbruch({FState.dataDir, DatabaseFileIn(FState.dataDir),
                                      FState.documentsRoot})
        == TAbbruchStand::Fehlgeschlagen) {
        FUi.ShowError(QStringLiteral("Eine unterbrochene Wiederherstellung der Daten konnte weder abgeschlossen noch "
                                    "zurückgenommen werden. Bitte prüfen Sie das Datenverzeichnis:\r\n\r\n")
                     + FState.dataDir);
        return false;
    }
    if (!QDir().mkpath(FState.documentsRoot)) {
        FUi.ShowError(QStringLiteral("Verzeichnis für Dokumente konnte nicht angelegt werden!"));
        return false;
    }

    // 9. Database file.
    FState.dbFile = DatabaseFileIn(FState.dataDir);
    FState.DBPassword.clear();
    FDbFileKnown = true;
    // A run killed while it decrypted left a plaintext copy beside the
    // database; it goes before the database is looked at.
    RemoveStaleDBCryptTemp(FState.dbFile);

    // Anything but a regular file (a named pipe would block every open
    // for ever) is refused before it is opened.
    if (!CheckDatabaseFileType())
        return false;

    // 10. Unlock a protected database.
    if (!UnlockDatabase())
        return false;

    // 11. to 13. Store connection and schema.
    if (!OpenDatabase())
        return false;

    // 14. No book is open at start; the window shows the rest.
    FState.CurrentBuchID.clear();
    FStarted = true;
    return true;
}

bool Session::PrepareSettingsFolder()
{
    FState.settingsFolder = SettingsFolderPath();
    if (!QDir().mkpath(FState.settingsFolder)) {
        FUi.ShowError(QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!"));
        return false;
    }
    return true;
}

void Session::LoadSettings()
{
    TIniFile ini(FState.settingsFile);
    const ScreenInfo screen = FUi.Screen();
    const QSize screenSize = screen.size.isValid() ? screen.size : QSize(1920, 1080);
    WindowBounds b = ReadWindowBounds(ini, QStringLiteral("WINDOW"), DefaultMainWindowBounds(screenSize));
    if (screen.available.isValid())
        b = ClampWindowBounds(b, screen.available);
    FUi.ApplyWindowBounds(b);

    ReadMainValues(ini, FState);
    const PrinterList printers = FUi.Printers();
    if (!printers.names.isEmpty()) {
        FState.printerIndex = ReadPrinterIndex(ini, int(printers.names.indexOf(printers.defaultName)));
    } else {
        FUi.ShowInfo(NoPrinterMessageText());
        FState.printerIndex = ReadPrinterIndex(ini, -1);
    }
}

bool Session::ResolveDataDirectory()
{
    const TDataPlaces places = DataPlacesFor(FState.dbPathDefault, FState.dbPathOther);
    FState.dataDir = places.dataDir;
    bool shareUnavailable = false;
    if (places.onShare) {
        const SharePath& share = places.share;
        if (!ConnectShare(share)) {
            if (!FUi.AskContinueWithoutShare(
                    QStringLiteral("Verbindung zum Netzwerkordner konnte nicht hergestellt werden!\r\n\r\n\"")
                    + places.shareAsTyped + QStringLiteral("\"\r\n\r\n")
                    + QStringLiteral("Bitte prüfen Sie, ob das Netzwerk betriebsbereit ist und stellen Sie ")
                    + QStringLiteral("die Verbindung her.")))
                return false;
            // Never create a local stand-in where the share should be.
            shareUnavailable = !share.isValid() || !QDir(ShareMountPoint(share)).exists();
        }
    }
    if (shareUnavailable || !QDir().mkpath(FState.dataDir)) {
        FUi.ShowError(QStringLiteral("Verzeichnis für die Programmdaten konnte nicht angelegt werden!"));
        return false;
    }
    return true;
}

bool Session::LockDatabase()
{
    FDbLock = std::make_unique<TDatabaseLock>(DatabaseFileIn(FState.dataDir), QStringLiteral("Zahlbord 3"));
    TLockResult result = FDbLock->Take();
    bool declined = false;
    if (result == TLockResult::LeftBehind) {
        if (FUi.ConfirmLockTakeOver(LockTakeOverQuestion(FDbLock->Holder(), FDbLock->HolderGone())))
            result = FDbLock->TakeOver();
        else
            declined = true;
    }
    if (result == TLockResult::Taken)
        return true;
    if (result == TLockResult::Failed)
        FUi.ShowError(LockFailedMessage(FDbLock->Path(), FDbLock->ErrorNumber()));
    else if (!declined)
        FUi.ShowError(LockInUseMessage(FDbLock->Holder()));
    FDbLock.reset();
    return false;
}

bool Session::DatabaseIsRegularFile() const
{
    // QFileInfo asks stat(): it never opens the file, so it cannot block.
    const QFileInfo info(FState.dbFile);
    return !info.exists() || info.isFile();
}

bool Session::CheckDatabaseFileType()
{
    if (DatabaseIsRegularFile())
        return true;
    FUi.ShowError(NotARegularFileMessage(FState.dbFile));
    return false;
}

bool Session::UnlockDatabase()
{
    TIniFile ini(FState.settingsFile);
    if (!QFileInfo::exists(FState.dbFile)) {
        FProtectionKnown = true;
        return true;
    }
    if (DBEncryptionState(FState.dbFile) != QLatin1String(kDBStateUnencrypted)) {
        const QString password = FUi.AskPassword().trimmed();
        if (password.isEmpty())
            return false;
        if (!DBDecrypt(FState.dbFile, password)) {
            FUi.ShowError(QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
            return false;
        }
        FState.DBPassword = password;
        // The file is plain from now on: should this run end without its
        // shutdown, the next start must know that protection was wanted.
        WriteProtectionWanted(ini, true);
        FProtectionKnown = true;
        return true;
    }
    if (!ReadProtectionWanted(ini)) {
        FProtectionKnown = true;
        return true;
    }
    // The last run ended without its shutdown: the file was left plain. Say
    // so instead of dropping the protection silently.
    FUi.ShowInfo(QStringLiteral(
        "Die Datenbank war beim letzten Programmende nicht durch das Passwort geschützt, "
        "weil das Programm nicht regulär beendet wurde.\n\n"
        "Bitte geben Sie das Passwort erneut an, damit die Datenbank beim Beenden wieder "
        "verschlüsselt wird. Lassen Sie die Felder leer, wenn Sie keinen Passwortschutz "
        "mehr wünschen."));
    const std::optional<QString> chosen = FUi.ChooseProtection(FState.DBPassword);
    // Cancelled: the flag stays set, so the next start warns again.
    if (chosen)
        ApplyProtectionChoice(*chosen);
    return true;
}

bool Session::OpenDatabase()
{
    // 11. Store connection.
    try {
        Store().Open(FState.dbFile);
    } catch (const EDatabaseError& e) {
        FUi.ShowError(QStringLiteral("Folgender Fehler ist aufgetreten:\r\n\r\n") + FState.dbFile
                     + QStringLiteral("\r\n") + e.className() + QStringLiteral(":") + e.message()
                     + QStringLiteral("\r\n") + QStringLiteral("\r\n")
                     + QStringLiteral("Bitte senden Sie die Fehlermeldung an den Softwarehersteller, ")
                     + QStringLiteral("damit dieser eine Fehleranalyse durchzuführen kann."));
        return false;
    }

    // 12. Tables.
    try {
        CreateTables();
    } catch (const EStoreError& e) {
        FUi.ShowError(QStringLiteral("Fehler beim Erstellen der Tabellen!\r\nDas Programm wird beendet.\r\n\r\n")
                      + e.FullText());
        return false;
    }

    // 13. Columns of later versions.
    try {
        UpgradeColumns();
    } catch (const EDatabaseError&) {
        FUi.ShowError(QStringLiteral("Fehler beim Hinzufügen neuer Datenbankfelder! Das Programm wird beendet."));
        return false;
    }
    try {
        CreateIndexes();
    } catch (const EDatabaseError&) {
        // Indexes only speed up queries; a file that cannot take them still works.
    }
    return true;
}

void Session::ApplyProtectionChoice(const QString& password)
{
    FState.DBPassword = password.trimmed();
    FProtectionKnown = true;
    if (FState.settingsFile.isEmpty())
        return;
    TIniFile ini(FState.settingsFile);
    WriteProtectionWanted(ini, !FState.DBPassword.isEmpty());
}

// ------------------------------------------------------------ shutdown

void Session::SaveSettings()
{
    TIniFile ini(FState.settingsFile);
    WriteWindowBounds(ini, QStringLiteral("WINDOW"), FUi.CurrentWindowBounds());
    WriteMainValues(ini, FState);
    if (FDbFileKnown && FProtectionKnown)
        WriteProtectionWanted(ini, !FState.DBPassword.trimmed().isEmpty());
}

void Session::Shutdown()
{
    if (FShutdownDone)
        return;
    FShutdownDone = true;
    FStarted = false;

    // 1. Release the active page (it writes its own settings).
    FUi.ReleasePages();
    // 2. Main window settings.
    if (FSettingsRead)
        SaveSettings();
    // The lock goes last, once the database is closed and protected again.
    const auto releaseLock = qScopeGuard([this] { FDbLock.reset(); });
    if (!FDbFileKnown)
        return;
    // 3. to 6. Protect the database again.
    if (!ProtectDatabase())
        FUi.ShowError(QStringLiteral("Fehler beim Verschlüsseln der Datenbank!"));
}

bool Session::ProtectDatabase()
{
    // The file is encrypted by path; no statement may run meanwhile.
    Store().Close();
    if (!QFileInfo::exists(FState.dbFile) || !DatabaseIsRegularFile())
        return true;
    if (DBEncryptionState(FState.dbFile) != QLatin1String(kDBStateUnencrypted))
        return true;
    if (FState.DBPassword.trimmed().isEmpty())
        return true;
    return DBEncrypt(FState.dbFile, FState.DBPassword.trimmed());
}

void Session::EmergencyShutdown()
{
    if (FShutdownDone)
        return;
    FShutdownDone = true;
    FStarted = false;
    if (FDbFileKnown)
        ProtectDatabase();
    // Only once the database is protected again may another program take it.
    FDbLock.reset();
}

} // namespace zb
