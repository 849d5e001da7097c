// The maintenance dialogs with the real message texts: tax calculator,
// database information with compaction, data directory, backup and restore
// (the copy on a worker thread), and the main window's menu commands for
// them and for the CSV export and import.

#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Folders.h"
#include "core/NumberText.h"
#include "core/PrinterMessage.h"
#include "core/backup/Sicherung.h"
#include "core/maintenance/DatenbankInfo.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/Form_Konvix.h"
#include "gui/HelpViewer.h"
#include "gui/dialogs/maintenance/DLG_Backup.h"
#include "gui/dialogs/maintenance/DLG_DBInfos.h"
#include "gui/dialogs/maintenance/DLG_DBPath.h"
#include "gui/dialogs/maintenance/DLG_SteuerRechner.h"
#include "gui/pages/PageRegistry.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace zb;

namespace {
using Lines = QList<QPair<QString, QString>>;

// Same location as in the help tests: the help file beside the test executable.
QString helpFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Konvix.chm");
}

// Runs fn on the next modal dialog once it is shown (the caller then opens
// it); gives up after about five seconds.
void whenModal(std::function<void(QWidget*)> fn, int tries = 500)
{
    // Polling with single-shot timers lets this run inside the modal dialog's own event loop,
    // which is how it can act while exec() blocks the test. If no modal dialog ever appears, fn is
    // never called and the caller's later check fails.
    QTimer::singleShot(10, [fn, tries] {
        if (QWidget* w = QApplication::activeModalWidget())
            fn(w);
        else if (tries > 0)
            whenModal(fn, tries - 1);
    });
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Parent folders are created first, so nested paths such as documentsRoot +
    // "Handel/Rechnung.pdf" can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a comparison fails instead of the
    // test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addBook(const QString& id, const QString& name)
{
    Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:Id, :Name, '2024')",
                 {{"Id", id}, {"Name", name}});
}

void addBooking(const QString& id, const QString& nummer, const QString& datum, const QString& text,
                const QString& betrag, int art)
{
    // Every booking goes into book RB00000001 with category Waren, receipt RE-1 and tax 19.00.
    // These are exactly the values the CSV export test expects in its lines.
    Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                 "Betrag, Buchungsart, Steuer, Storno, Dokument) VALUES (:Id, 'RB00000001', :Nr, :Datum, :Text, "
                 "'Waren', 'RE-1', :Betrag, :Art, '19.00', 0, '')",
                 {{"Id", id}, {"Nr", nummer}, {"Datum", datum}, {"Text", text}, {"Betrag", betrag}, {"Art", art}});
}

int bookCount()
{
    return Store().Query("SELECT COUNT(*) N FROM tab_buecher").Field(0, "N").toInt();
}
} // namespace

// m_messages records every message and file dialog request for all tests; init installs it and
// cleanup checks that each expected entry was seen. m_dir lasts for the whole test case, and
// liveData clears the subfolders it uses.
class TestMaintenanceDialogs : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;
    QTemporaryDir m_dir;

    // A live data directory with a database of one book, as the start-up
    // leaves it, below a fresh temporary folder.
    void liveData()
    {
        // The trailing slash matters because dbFile is formed by plain appending, for example
        // ".../daten/" + "Konvix.dbs".
        App().dataDir = WithSlash(m_dir.filePath("daten"));
        App().dbFile = App().dataDir + "Konvix.dbs";
        App().documentsRoot = WithSlash(m_dir.filePath("dokumente"));
        // Removes whatever an earlier test left in the shared folders, so the counts always start
        // from one book.
        QDir(App().dataDir).removeRecursively();
        QDir(App().documentsRoot).removeRecursively();
        QVERIFY(QDir().mkpath(App().dataDir));
        QVERIFY(QDir().mkpath(App().documentsRoot));
        // The store is opened before the tables are created. The single book RB00000001 is the one
        // addBooking refers to.
        Store().Open(App().dbFile);
        QVERIFY(CreateTables());
        addBook("RB00000001", "Handel");
    }

private slots:
    void initTestCase()
    {
        // These two messages may appear in any test without a matching Expect.
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    }
    void init()
    {
        // The settings and default data folders are removed so that TForm_Konvix::Startup begins
        // fresh. The password prompt returns an empty string, so no prompt can block a test. The
        // store is closed so each test opens its own.
        ResetProgramGlobals();
        // A main window of an earlier test wrote its settings there.
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        SetMessagePresenter(&m_messages);
        m_messages.ClearRecord();
        Store().Close();
    }
    void cleanup()
    {
        // Fails the test if any expected message or file request never appeared.
        QVERIFY(m_messages.VerifyDone());
        Store().Close();
    }

    void helpTopics_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("page");
        QTest::newRow("database information") << int(TDLG_DBInfos::HelpTopic) << "datenbank.htm";
        QTest::newRow("backup") << int(TDLG_Backup::HelpTopic) << "sicherung.htm";
        QTest::newRow("tax calculator") << int(TDLG_SteuerRechner::HelpTopic) << "steuerrechner.htm";
        QTest::newRow("data directory") << int(TDLG_DBPath::HelpTopic) << "datenverzeichnis.htm";
    }
    // Each maintenance dialog's help topic must lead to its own page in the built help file and to
    // a non-empty title.
    void helpTopics()
    {
        QFETCH(int, topic);
        QFETCH(QString, page);
        SetHelpFile(helpFile());
        QCOMPARE(HelpTopicPage(topic), page);
        QVERIFY(!HelpTopicTitle(topic).isEmpty());
    }

    // ---------------------------------------------------------------- tax calculator

    void steuerRechner_startsEmptyAndRecomputesOnEveryChange()
    {
        TDLG_SteuerRechner dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Steuer-Rechner"));
        QVERIFY(dlg.CheckBox_Brutto->isChecked());
        QVERIFY(!dlg.CheckBox_Netto->isChecked());
        QCOMPARE(dlg.ComboBox_Steuersatz->currentText(), QStringLiteral("0,00"));
        // The amount field accepts at most 12 characters.
        QCOMPARE(dlg.Edit_Betrag->maxLength(), 12);
        const Lines empty {{"Brutto:", "-,-- €"}, {"Steuer:", "-,-- €"}, {"Netto:", "-,-- €"}};
        QCOMPARE(dlg.ResultLines(), empty);

        // A point becomes a comma; letters and other signs are dropped.
        QTest::keyClicks(dlg.Edit_Betrag, QStringLiteral("1a1-9.0x0"));
        // Worked example: from "1a1-9.0x0" only 1, 1, 9, the point (which becomes a comma), 0 and
        // 0 are kept, giving "119,00".
        QCOMPARE(dlg.Edit_Betrag->text(), QStringLiteral("119,00"));
        // With the initial rate of 0,00, gross and net are equal and the tax is 0.
        QCOMPARE(dlg.ResultLines(), (Lines{{"Brutto:", "119,00 €"}, {"Steuer:", "0,00 €"}, {"Netto:", "119,00 €"}}));
        QLineEdit* rate = dlg.ComboBox_Steuersatz->lineEdit();
        rate->selectAll();
        QTest::keyClicks(rate, QStringLiteral("19.00"));
        QCOMPARE(dlg.ComboBox_Steuersatz->currentText(), QStringLiteral("19,00"));
        // Treated as gross at 19 %: net is 119 / 1.19 = 100,00 and the tax is 119 - 100 = 19,00.
        QCOMPARE(dlg.ResultLines(), (Lines{{"Brutto:", "119,00 €"}, {"Steuer:", "19,00 €"}, {"Netto:", "100,00 €"}}));

        // The same input as a net amount, at once.
        dlg.CheckBox_Netto->click();
        QVERIFY(dlg.CheckBox_Netto->isChecked());
        QVERIFY(!dlg.CheckBox_Brutto->isChecked());
        // Treated as net: the tax is 119 × 0.19 = 22,61 and the gross is 141,61. The net line now
        // comes first.
        QCOMPARE(dlg.ResultLines(), (Lines{{"Netto:", "119,00 €"}, {"Steuer:", "22,61 €"}, {"Brutto:", "141,61 €"}}));
        // Clicking the chosen box again keeps it chosen.
        dlg.CheckBox_Netto->click();
        QVERIFY(dlg.CheckBox_Netto->isChecked());

        // A cleared rate shows the empty result.
        rate->clear();
        QCOMPARE(dlg.ResultLines(), (Lines{{"Netto:", "-,-- €"}, {"Steuer:", "-,-- €"}, {"Brutto:", "-,-- €"}}));
        // After the result is emptied, the result picture keeps its size and its colours at pixels
        // (0,0) and (1,1).
        const QImage image = dlg.Image_Result->pixmap().toImage();
        QCOMPARE(image.size(), QSize(138, 85));
        QCOMPARE(image.pixelColor(0, 0), QColor(0x9F, 0xAE, 0xC2));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    }

    // ---------------------------------------------------------------- database information

    void dbInfos_countsAndCompacts()
    {
        liveData();
        TDLG_DBInfos dlg(Store(), App().dbFile);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Datenbank - Eigenschaften und Optimierung"));
        // The dialog offers no close button in its title bar.
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        QStringList texts;
        for (QLabel* l : dlg.Labels())
            texts << l->text();
        // liveData leaves one book and nothing else. The size text is FormatBytes of the file size
        // on disk.
        QCOMPARE(texts, (QStringList{"Zahlborde: 1", "Buchungen: 0", "Buchungsablage: 0", "Listen: 0", "Firmen: 0",
                                     "Termine: 0", "Größe: " + FormatBytes(QFileInfo(App().dbFile).size())}));
        QVERIFY(texts.last().contains(QLatin1Char('.')));

        // "Nein" changes nothing.
        m_messages.Expect("Soll der ungenutzte Speicherplatz jetzt freigegeben werden?", TModalResult::mrNo);
        dlg.Button_Komprimieren->click();
        // The question offers Yes and No.
        QCOMPARE(m_messages.Last().buttons, int(mbYes | mbNo));

        // A deleted large book: the new size is smaller and shown.
        RunInTransaction([](SqliteDb& db) {
            addBook("RB00000002", "Gross");
            // A recursive CTE inserts 5000 bookings into the second book. For example, n = 7 gives
            // Buchung_ID 'BU00000007' and Nummer '20240007'.
            db.Exec("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM s WHERE n<5000) "
                    "INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Betrag, "
                    "Buchungsart, Steuer, Storno) SELECT printf('BU%08d', n), 'RB00000002', "
                    "'2024'||printf('%04d', n), '2024-01-01', 'Eine lange Buchung '||n, '1.00', 1, '19.00', 0 FROM s");
        });
        // Refresh re-reads the counts; the dialog does not update them by itself.
        dlg.Refresh();
        QCOMPARE(dlg.Labels().at(1)->text(), QStringLiteral("Buchungen: 5000"));
        DeleteBuch("RB00000002");
        // The size is taken after the delete, so any shrinking afterwards comes from the
        // compaction alone.
        const QString before = FormatBytes(QFileInfo(App().dbFile).size());
        // The message starts with the old size; the current size is appended at the end and
        // compared after the click.
        const QString head = "Der ungenutzte Speicherplatz wurde freigegeben.\n\nUrsprünglich Größe: " + before
            + "\nAktuelle Größe: ";
        m_messages.Expect("Soll der ungenutzte Speicherplatz jetzt freigegeben werden?", TModalResult::mrYes);
        m_messages.ExpectContaining(head);
        dlg.Button_Komprimieren->click();
        const QString after = FormatBytes(QFileInfo(App().dbFile).size());
        QCOMPARE(m_messages.LastText(), head + after);
        QVERIFY(after != before);
        // After the compaction, the counts and the size label are refreshed without calling
        // Refresh.
        QCOMPARE(dlg.Labels().at(1)->text(), QStringLiteral("Buchungen: 0"));
        QCOMPARE(dlg.Labels().last()->text(), "Größe: " + after);

        // A refused VACUUM (a transaction is open) shows the error; both
        // buttons come back.
        Store().StartTransaction();
        m_messages.Expect("Soll der ungenutzte Speicherplatz jetzt freigegeben werden?", TModalResult::mrYes);
        // The engine's reason follows as the detail.
        m_messages.ExpectContaining("Fehler bei der Freigabe von Speicherplatz!\r\n\r\nMeldung der Datenbank: ");
        dlg.Button_Komprimieren->click();
        // The rollback comes after the click, so the store is usable again for the rest of the
        // test.
        Store().Rollback();
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        // After a failure, both buttons are enabled again.
        QVERIFY(dlg.Button_Komprimieren->isEnabled());
        QVERIFY(dlg.Button_Close->isEnabled());
    }

    void dbInfos_withoutTablesShowsBarePrefixes()
    {
        QTemporaryDir dir;
        SqliteDb db;
        db.Open(dir.filePath("leer.dbs"));
        // The database has no tables and the file named for the size does not exist, so every
        // label keeps only its prefix.
        TDLG_DBInfos dlg(db, dir.filePath("fehlt.dbs"));
        QStringList texts;
        for (QLabel* l : dlg.Labels())
            texts << l->text();
        QCOMPARE(texts, (QStringList{"Zahlborde: ", "Buchungen: ", "Buchungsablage: ", "Listen: ", "Firmen: ",
                                     "Termine: ", "Größe: "}));
    }

    // ---------------------------------------------------------------- data directory

    void dbPath_data()
    {
        // chooseOther means the test picks the other folder. folderExists says whether the chosen
        // path exists. ends says whether OK should end the program.
        QTest::addColumn<bool>("chooseOther");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("ends");
        QTest::newRow("default folder") << false << false << true;
        QTest::newRow("existing other folder") << true << true << true;
        QTest::newRow("missing other folder") << true << false << false;
    }
    void dbPath()
    {
        QFETCH(bool, chooseOther);
        QFETCH(bool, folderExists);
        QFETCH(bool, ends);
        QTemporaryDir other;
        AppState state;
        state.dbPathDefault = chooseOther;      // the dialog starts with the other choice
        state.dbPathOther = "/kein/ordner";     // not shown: it does not exist
        TDLG_DBPath dlg(state);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Datenverzeichnis"));
        // The dialog starts on the choice opposite to the one the test will make.
        QCOMPARE(dlg.CheckBox_Other->isChecked(), !chooseOther);
        // The stored other path is not shown, so the field starts empty.
        QCOMPARE(dlg.Edit_DBPath->text(), QString());
        QVERIFY(dlg.Edit_DBPath->isReadOnly());

        QCheckBox* box = chooseOther ? dlg.CheckBox_Other : dlg.CheckBox_Default;
        QCheckBox* otherBox = chooseOther ? dlg.CheckBox_Default : dlg.CheckBox_Other;
        // otherBox starts chosen, so its click leaves the choice as it is. box's click then
        // switches the choice, and the checks below confirm that.
        otherBox->click();
        box->click();
        QVERIFY(box->isChecked());
        QVERIFY(!otherBox->isChecked());
        // The change button and the path field are enabled only while the other folder is chosen.
        QTRY_COMPARE(dlg.Button_DBPathChange->isEnabled(), chooseOther);
        QCOMPARE(dlg.Edit_DBPath->isEnabled(), chooseOther);

        // The chosen folder is either the existing temporary folder or a "weg" folder inside it
        // that does not exist.
        const QString chosen = folderExists ? other.path() : other.filePath("weg");
        if (chooseOther) {
            // The presenter answers the next file dialog with the chosen path.
            m_messages.ExpectFile(chosen);
            dlg.Button_DBPathChange->click();
            QCOMPARE(m_messages.FileRequests().last().title, QStringLiteral("Verzeichnis wählen..."));
            QCOMPARE(m_messages.FileRequests().last().kind, FileDialogRequest::Kind::Folder);
            QCOMPARE(dlg.Edit_DBPath->text(), chosen);
            QCOMPARE(dlg.Edit_DBPath->toolTip(), chosen);
        }
        if (ends)
            m_messages.Expect("Zur Übernahme des Datenverzeichnis wird das Programm beendet. Bitte starten Sie das "
                              "Programm anschließend neu.");
        else
            m_messages.Expect("Bitte wählen Sie ein gültiges Verzeichnis!");
        dlg.Button_OK->click();
        QCOMPARE(m_messages.Last().caption, ends ? QStringLiteral("Information") : QStringLiteral("Fehlermeldung"));
        QCOMPARE(m_messages.Last().icon, ends ? TMsgBoxIcon::mbiInformation : TMsgBoxIcon::mbiError);
        QCOMPARE(dlg.ProgrammBeenden(), ends);
        QCOMPARE(dlg.isVisible(), !ends);
        // State is written back only when the program ends. Row "existing other folder": true
        // becomes false and dbPathOther becomes the chosen folder. Row "default folder": false
        // becomes true. Row "missing other folder": both values stay unchanged.
        QCOMPARE(state.dbPathDefault, ends ? !chooseOther : chooseOther);
        QCOMPARE(state.dbPathOther, chooseOther && ends ? other.path() : QStringLiteral("/kein/ordner"));
    }

    // ---------------------------------------------------------------- backup and restore

    void backup_opensWithStoredValues()
    {
        App().backupPath = "/mnt/sicherung";
        // The empty second argument is the hook that closes the store, which is not needed here.
        TDLG_Backup dlg(App(), {});
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Datensicherung"));
        QCOMPARE(dlg.EditBackupPath->text(), QStringLiteral("/mnt/sicherung"));
        QCOMPARE(dlg.EditBackupPath->toolTip(), QStringLiteral("/mnt/sicherung"));
        QVERIFY(!dlg.CheckBox_Dokumente->isChecked());
        // No earlier backup time exists, so only the " Uhr" suffix is shown.
        QCOMPARE(dlg.Label_LastBackup->text(), QStringLiteral(" Uhr"));
        QVERIFY(dlg.Button_Backup->isEnabled());
        // A path of blanks counts as no path once UpdateStates runs, and both buttons turn off.
        dlg.EditBackupPath->setText("   ");
        dlg.UpdateStates();
        QVERIFY(!dlg.Button_Backup->isEnabled());
        QVERIFY(!dlg.Button_Restore->isEnabled());

        // Busy: every control is off, and the dialog cannot be left.
        dlg.show();
        dlg.SetBusy(true);
        for (QWidget* w : QList<QWidget*>{dlg.EditBackupPath, dlg.Button_ChangeBackupPath, dlg.CheckBox_Dokumente,
                                          dlg.Button_Help, dlg.Button_Backup, dlg.Button_Restore, dlg.Button_Cancel,
                                          dlg.Label_LastBackup})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(dlg.ProgressBar_Busy->isVisible());
        // While busy, reject leaves the dialog open.
        dlg.reject();
        QVERIFY(dlg.isVisible());
        dlg.SetBusy(false);
        QVERIFY(dlg.Button_Cancel->isEnabled());
        QVERIFY(!dlg.ProgressBar_Busy->isVisible());
        dlg.Button_Cancel->click();
        QVERIFY(!dlg.isVisible());
    }

    void backup_writesCopyAndRemembersTime()
    {
        liveData();
        // The fixed clock gives backupDate "07.05.2024 14:03".
        zb::Clock::SetFixed(QDateTime(QDate(2024, 5, 7), QTime(14, 3)));
        writeFile(App().documentsRoot + "Handel/Rechnung.pdf", "pdf");
        const QString target = m_dir.filePath("sicherung");
        QDir(target).removeRecursively();
        TDLG_Backup dlg(App(), {});
        dlg.show();
        // The folder dialog behind the change button is answered with target.
        m_messages.ExpectFile(target);
        dlg.Button_ChangeBackupPath->click();
        dlg.CheckBox_Dokumente->setChecked(true);

        // Cancel at the question: nothing happens.
        m_messages.Expect("Soll die Datensicherung jetzt durchgeführt werden?", TModalResult::mrCancel);
        dlg.Button_Backup->click();
        QCOMPARE(m_messages.Last().buttons, int(mbOK | mbCancel));
        QCOMPARE(m_messages.Last().sound, TMsgSound::msNone);
        QVERIFY(!QFileInfo::exists(target));
        // Choosing a folder does not store it; backupPath stays empty until a backup actually
        // runs.
        QCOMPARE(App().backupPath, QString());

        m_messages.Expect("Soll die Datensicherung jetzt durchgeführt werden?", TModalResult::mrOK);
        m_messages.Expect("Die Datensicherung wurde erfolgreich abgeschlossen.");
        dlg.Button_Backup->click();
        QCOMPARE(m_messages.Last().sound, TMsgSound::msNone);
        // The backup holds the database file and, because documents were checked, a Dokumente
        // folder that mirrors the document tree.
        QVERIFY(QFileInfo::exists(target + "/Konvix.dbs"));
        QCOMPARE(readFile(target + "/Dokumente/Handel/Rechnung.pdf"), QByteArray("pdf"));
        QCOMPARE(App().backupPath, target);
        QCOMPARE(App().backupDate, QStringLiteral("07.05.2024 14:03"));
        QVERIFY(!dlg.isVisible());
        // The store remains open after a backup.
        QVERIFY(Store().IsOpen());

        // Opened again, the dialog shows that time.
        TDLG_Backup again(App(), {});
        QCOMPARE(again.Label_LastBackup->text(), QStringLiteral("07.05.2024 14:03 Uhr"));
    }

    void backup_refusals_data()
    {
        QTest::addColumn<bool>("restore");
        // "@data" is the data directory without its final slash, and "@DATA" is the same path in
        // upper case. Both must still count as identical, so the comparison ignores case and the
        // final slash. "leer" is an empty folder; "nurdb" holds only a copy of the database.
        QTest::addColumn<QString>("folder");    // relative to the test folder; "@data" the data directory
        QTest::addColumn<bool>("dokumente");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("information");
        QTest::newRow("backup into the data directory, no final slash") << false << "@data" << false
                                                        << "Backup- und Datenverzeichnis dürfen nicht identisch sein!"
                                                        << false;
        QTest::newRow("restore from the data directory, other case") << true << "@DATA" << false
                                                         << "Backup- und Datenverzeichnis dürfen nicht identisch sein!"
                                                         << false;
        QTest::newRow("restore without backup") << true << "leer" << false
                                                << "Es wurden keine gesicherten Daten gefunden!" << false;
        QTest::newRow("restore without documents") << true << "nurdb" << true
                                                   << "Es wurden keine gesicherten Dokumente gefunden." << true;
    }
    void backup_refusals()
    {
        QFETCH(bool, restore);
        QFETCH(QString, folder);
        QFETCH(bool, dokumente);
        QFETCH(QString, message);
        QFETCH(bool, information);
        liveData();
        QString path = m_dir.filePath(folder);
        if (folder == "@data")
            path = App().dataDir.chopped(1);
        else if (folder == "@DATA")
            path = App().dataDir.toUpper();
        QDir().mkpath(m_dir.filePath("leer"));
        // "nurdb" receives a copy of the live database but no documents. With documents checked, a
        // restore from it ends in the information message.
        writeFile(m_dir.filePath("nurdb/Konvix.dbs"), readFile(App().dbFile));
        // A preset time shows that a refused action leaves it untouched.
        App().backupDate = "01.01.2024 10:00";
        bool closeCalled = false;
        // The close hook only records whether it was called; a refusal must never reach it.
        TDLG_Backup dlg(App(), [&] {
            closeCalled = true;
            return true;
        });
        dlg.show();
        dlg.EditBackupPath->setText(path);
        dlg.CheckBox_Dokumente->setChecked(dokumente);
        if (restore)
            m_messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrOK);
        else
            m_messages.Expect("Soll die Datensicherung jetzt durchgeführt werden?", TModalResult::mrOK);
        m_messages.Expect(message);
        (restore ? dlg.Button_Restore : dlg.Button_Backup)->click();
        QCOMPARE(m_messages.Last().type, information ? TMsgDlgType::mtInformation : TMsgDlgType::mtError);
        QCOMPARE(m_messages.Last().sound, TMsgSound::msNone);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.IsBusy());
        QVERIFY(dlg.Button_Cancel->isEnabled());
        QVERIFY(!dlg.ProgrammBeenden());
        QVERIFY(!closeCalled);
        QVERIFY(Store().IsOpen());
        QCOMPARE(App().backupDate, QStringLiteral("01.01.2024 10:00"));
        // The entered path is stored even when the action is refused.
        QCOMPARE(App().backupPath, path);
    }

    // The restore closes the store through the caller's hook, on the GUI
    // thread while the copy runs on a worker, and then ends the program.
    void restore_replacesDataAndEndsProgram()
    {
        liveData();
        const QString target = m_dir.filePath("sicherung2");
        QDir(target).removeRecursively();
        // The backup is made directly, without the dialog. The book added afterwards makes the
        // restore visible as the count going from 2 back to 1.
        zb::DatenSichern({App().dataDir, App().dbFile, App().documentsRoot}, target, QString(), false);
        addBook("RB00000002", "Nach der Sicherung");
        QCOMPARE(bookCount(), 2);

        QThread* hookThread = nullptr;
        TDLG_Backup dlg(App(), [&] {
            hookThread = QThread::currentThread();
            // The hook must close the store, or the restore stops.
            Store().Close();
            return true;
        });
        dlg.show();
        dlg.EditBackupPath->setText(target);
        m_messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrCancel);
        dlg.Button_Restore->click();
        QCOMPARE(m_messages.Last().buttons, int(mbOK | mbCancel));
        // A cancelled question leaves the store open.
        QVERIFY(Store().IsOpen());

        m_messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrOK);
        m_messages.Expect("Die Wiederherstellung der Daten war erfolgreich. Zur Datenübernahme muss das Programm neu "
                          "gestartet werden.");
        dlg.Button_Restore->click();
        // The hook runs on the test's own thread, the GUI thread, even though the copy runs
        // elsewhere.
        QCOMPARE(hookThread, QThread::currentThread());
        QVERIFY(!Store().IsOpen());
        QVERIFY(dlg.ProgrammBeenden());
        QVERIFY(!dlg.isVisible());
        // The store is reopened to read the restored file; only the book from the backup remains.
        Store().Open(App().dbFile);
        QCOMPARE(bookCount(), 1);
    }

    // A store that will not close stops the restore before anything is
    // replaced; the program goes on.
    void restore_storeThatWillNotClose()
    {
        liveData();
        const QString target = m_dir.filePath("sicherung3");
        QDir(target).removeRecursively();
        zb::DatenSichern({App().dataDir, App().dbFile, App().documentsRoot}, target, QString(), false);
        addBook("RB00000002", "Bleibt");
        // This hook reports that the store could not be closed.
        TDLG_Backup dlg(App(), [] { return false; });
        dlg.show();
        dlg.EditBackupPath->setText(target);
        m_messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrOK);
        m_messages.Expect("Datenbankverbindung konnte nicht beendet werden!");
        dlg.Button_Restore->click();
        QVERIFY(!dlg.ProgrammBeenden());
        QVERIFY(dlg.isVisible());
        // The book added after the backup is still there, so nothing was replaced.
        QCOMPARE(bookCount(), 2);
    }

    // ---------------------------------------------------------------- main window

    void mainWindow_menuEntriesOpenTheirDialogs_data()
    {
        // An action names either a toolbar button or a menu action. The test looks for a button
        // first and falls back to the menu.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("database") << "mDatei_Datenbank" << "DLG_DBInfos";
        QTest::newRow("data directory") << "mDatei_DBPath" << "DLG_DBPath";
        QTest::newRow("backup") << "mDatei_Backup" << "DLG_Backup";
        QTest::newRow("tax calculator") << "mOptionen_SteuerRechner" << "DLG_SteuerRechner";
        QTest::newRow("backup button") << "TB_Backup" << "DLG_Backup";
    }
    void mainWindow_menuEntriesOpenTheirDialogs()
    {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        QString seen;
        // Must be armed before the trigger, because the dialog's exec blocks until it is closed.
        // The dialog's objectName is recorded and the dialog is rejected.
        whenModal([&seen](QWidget* modal) {
            seen = modal->objectName();
            static_cast<QDialog*>(modal)->reject();
        });
        if (QToolButton* b = w.ToolButton(action)) {
            QVERIFY(b->isEnabled());
            b->click();
        } else {
            QAction* a = w.MenuAction(action);
            QVERIFY(a);
            QVERIFY(a->isEnabled());
            a->trigger();
        }
        QCOMPARE(seen, dialog);
        QVERIFY(w.isVisible());
    }

    void mainWindow_dataDirectoryChangeEndsProgram()
    {
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        QTemporaryDir other;
        // The other folder is set in the program state before the dialog opens, so the dialog
        // starts with it chosen.
        App().dbPathOther = other.path();
        App().dbPathDefault = false;
        m_messages.Expect("Zur Übernahme des Datenverzeichnis wird das Programm beendet. Bitte starten Sie das "
                          "Programm anschließend neu.");
        // OK is clicked from inside the modal loop, and the main window closes as a result.
        whenModal([](QWidget* modal) { static_cast<TDLG_DBPath*>(modal)->Button_OK->click(); });
        w.MenuAction("mDatei_DBPath")->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(App().dbPathOther, other.path());
    }

    void mainWindow_restoreEndsProgram()
    {
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        // This test does not call liveData, so the book goes into whatever store Startup opened.
        addBook("RB00000001", "Gesichert");
        const QString target = m_dir.filePath("sicherung4");
        QDir(target).removeRecursively();
        zb::DatenSichern({App().dataDir, App().dbFile, App().documentsRoot}, target, QString(), false);
        addBook("RB00000002", "Später");
        // With backupPath preset, the dialog opens with the backup folder already filled in, and
        // Restore can be clicked at once.
        App().backupPath = target;
        m_messages.Expect("Beim Wiederherstellen werden die aktuellen Daten überschrieben!", TModalResult::mrOK);
        m_messages.Expect("Die Wiederherstellung der Daten war erfolgreich. Zur Datenübernahme muss das Programm neu "
                          "gestartet werden.");
        whenModal([](QWidget* modal) { static_cast<TDLG_Backup*>(modal)->Button_Restore->click(); });
        w.ToolButton("TB_Backup")->click();
        QVERIFY(!w.isVisible());
        // After the restore, no page remains active and the store is closed.
        QVERIFY(!w.ActiveFrame());
        QVERIFY(!Store().IsOpen());
        Store().Open(App().dbFile);
        QCOMPARE(bookCount(), 1);
    }

    // ---------------------------------------------------------------- CSV commands

    void csvCommands_exportAndImport()
    {
        // The fixed date supplies the year in the suggested file name "Buchungen 2024".
        zb::Clock::SetFixedDate(QDate(2024, 6, 1));
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        addBook("RB00000001", "Handel");
        addBook("RB00000002", "Ziel");
        addBooking("BU00000001", "20240001", "2024-03-05", "Verkauf", "119.00", 1);
        addBooking("BU00000002", "20240002", "2024-03-06", "Einkauf", "23.80", 2);
        App().CurrentBuchID = "RB00000001";
        QVERIFY(w.ShowFrame(TPageKind::Buchen));
        // The export and import commands become enabled only once the bookings page has loaded.
        QTRY_VERIFY(w.MenuAction("mOptionen_Exportieren")->isEnabled());
        QVERIFY(w.MenuAction("mOptionen_Importieren")->isEnabled());

        const QString base = m_dir.filePath("Buchungen 2024");
        QFile::remove(base + ".csv");
        // The answer has no extension, yet the file is written as base + ".csv", so the extension
        // is appended.
        m_messages.ExpectFile(base);
        m_messages.Expect("Die Buchungen wurden als CSV-Datei gespeichert.");
        w.MenuAction("mOptionen_Exportieren")->trigger();
        const FileDialogRequest save = m_messages.FileRequests().last();
        QCOMPARE(save.kind, FileDialogRequest::Kind::Save);
        QCOMPARE(save.title, QStringLiteral("Buchungen exportieren"));
        QCOMPARE(save.filter, QStringLiteral("CSV-Datei (*.csv)|*.csv"));
        QCOMPARE(save.defaultName, QStringLiteral("Buchungen 2024"));
        QCOMPARE(save.startFolder, PersonalDocumentsFolder());
        const QByteArray written = readFile(base + ".csv");
        // Fields are quoted and separated by semicolons, with CRLF line ends, German dates and
        // decimal commas. Booking type 1 fills the Einnahme column and type 2 fills the Ausgabe
        // column.
        QCOMPARE(written,
                 QByteArray("\"Buch-Nr\";\"Datum\";\"Buchungstext\";\"Kategorie\";\"Rechnungsbeleg\";\"Einnahme\";"
                            "\"Ausgabe\";\"Steuer\"\r\n"
                            "\"20240001\";\"05.03.2024\";\"Verkauf\";\"Waren\";\"RE-1\";\"119,00\";\"\";\"19,00\"\r\n"
                            "\"20240002\";\"06.03.2024\";\"Einkauf\";\"Waren\";\"RE-1\";\"\";\"23,80\";\"19,00\"\r\n"));

        // Over an existing file: "Nein" keeps it, "Ja" writes it anew.
        writeFile(base + ".csv", "alt");
        // This time the answer already carries ".csv", which leads to the overwrite question.
        m_messages.ExpectFile(base + ".csv");
        m_messages.Expect("Es existiert bereits eine Datei unter diesem Namen!\nSoll diese Datei überschrieben werden?",
                          TModalResult::mrNo);
        w.MenuAction("mOptionen_Exportieren")->trigger();
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtWarning);
        QCOMPARE(m_messages.Last().sound, TMsgSound::msWarning);
        QCOMPARE(readFile(base + ".csv"), QByteArray("alt"));
        m_messages.ExpectFile(base + ".csv");
        m_messages.Expect("Es existiert bereits eine Datei unter diesem Namen!\nSoll diese Datei überschrieben werden?",
                          TModalResult::mrYes);
        m_messages.Expect("Die Buchungen wurden als CSV-Datei gespeichert.");
        w.MenuAction("mOptionen_Exportieren")->trigger();
        QCOMPARE(readFile(base + ".csv"), written);

        // Import into the other book.
        const QString hinweis = "Bitte führen Sie vor dem Importieren unbedingt eine Datensicherung durch, um bei "
                                "auftretenden Fehlern Datenverluste zu vermeiden!";
        // The import goes into the current book, here the second one.
        App().CurrentBuchID = "RB00000002";
        m_messages.Expect(hinweis);
        m_messages.ExpectFile(base + ".csv");
        // The count line reports the total and then the count per year.
        m_messages.Expect("Die Buchungen wurden erfolgreich importiert.\n\nAnzahl der importierten Buchungen: 2 "
                          "(2024: 2)");
        w.MenuAction("mOptionen_Importieren")->trigger();
        const FileDialogRequest open = m_messages.FileRequests().last();
        QCOMPARE(open.kind, FileDialogRequest::Kind::Open);
        QCOMPARE(open.title, QStringLiteral("Buchungen importieren"));
        QCOMPARE(open.filter, QStringLiteral("CSV-Datei (*.csv)|*.csv"));
        const QueryResult r = Store().Query("SELECT Nummer, Buchungstext FROM tab_buchungen WHERE "
                                            "Buch_ID='RB00000002' ORDER BY Nummer");
        QCOMPARE(r.RecordCount(), 2);
        QCOMPARE(r.Field(0, "Nummer"), QStringLiteral("20240001"));
        QCOMPARE(r.Field(1, "Buchungstext"), QStringLiteral("Einkauf"));

        // Cancelled file dialog: nothing more.
        m_messages.Expect(hinweis);
        // An empty answer stands for a cancelled file dialog; no further message follows the hint.
        m_messages.ExpectFile(QString());
        w.MenuAction("mOptionen_Importieren")->trigger();

        // A broken line: the failure message names it, nothing is stored.
        writeFile(m_dir.filePath("kaputt.csv"), "Kopf\r\n\"1\";\"01.02.2024\";\"x\";\"y\";\"z\";\"1,00\";\"\"\r\n");
        m_messages.Expect(hinweis);
        m_messages.ExpectFile(m_dir.filePath("kaputt.csv"));
        m_messages.ExpectContaining("Beim Importieren sind Fehler aufgetreten!\nZeile 2: ");
        w.MenuAction("mOptionen_Importieren")->trigger();
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        // Still 2, so nothing from the broken file was stored.
        QCOMPARE(CountBuchungen("RB00000002", "2024"), 2);

        // A year without bookings has nothing to export.
        App().CurrentBuchID = "RB00000001";
        auto* page = qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
        QVERIFY(page);
        Store().Exec("DELETE FROM tab_buchungen WHERE Buch_ID='RB00000001'");
        // The page is reloaded after the delete so the export sees that there are no bookings.
        page->LadeBuchungen();
        m_messages.Expect("Es sind keine Buchungen zum Exportieren vorhanden!");
        w.MenuAction("mOptionen_Exportieren")->trigger();
    }
};

ZB_GUI_TEST_MAIN(TestMaintenanceDialogs)
#include "tst_maintenancedialogs.moc"
