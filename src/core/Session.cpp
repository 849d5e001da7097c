#include "core/Session.h"

#include "core/AppState.h"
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
    FState.helpFile = FState.programFolder + QStringLiteral("Konvix.chm");
    if (!QFileInfo::exists(FState.helpFile))
        FUi.ShowError(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    FUi.UseHelpFile(FState.helpFile);

    // 4. Settings folder.
    if (!PrepareSettingsFolder())
        return false;

    // 5. Settings file.
    FState.settingsFile = FState.settingsFolder + QStringLiteral("Konvix.ini");
    LoadSettings();
    FSettingsRead = true;

    // 6. and 7. Data directory, on a network share if so chosen.
    if (!ResolveDataDirectory())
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

    // 8. Documents root. A restore killed between its two renames left the
    // root aside; it is put back before an empty one is made in its place.
    FState.documentsRoot = DocumentsRootPath();
    DokumenteNachAbbruchReparieren(FState.documentsRoot);
    if (!QDir().mkpath(FState.documentsRoot)) {
        FUi.ShowError(QStringLiteral("Verzeichnis für Dokumente konnte nicht angelegt werden!"));
        return false;
    }

    // 9. Database file.
    FState.dbFile = FState.dataDir + QStringLiteral("Konvix.dbs");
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
    FState.dataDir = DataDirFor(FState.dbPathDefault, FState.dbPathOther);
    bool shareUnavailable = false;
    const QString other = FState.dbPathOther.trimmed();
    if (!FState.dbPathDefault && (other.startsWith(QLatin1String("\\\\")) || other.startsWith(QLatin1String("//")))) {
        const SharePath share = ParseSharePath(other);
        if (share.isValid())
            FState.dataDir = ShareLocalPath(share);
        if (!ConnectShare(share)) {
            if (!FUi.AskContinueWithoutShare(
                    QStringLiteral("Verbindung zum Netzwerkordner konnte nicht hergestellt werden!\r\n\r\n\"")
                    + ShareFolderAsTyped(other) + QStringLiteral("\"\r\n\r\n")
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
}

} // namespace zb
