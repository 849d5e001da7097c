// Errors in user actions, through the real main window on a password-
// protected database: a store fault (a character the file cannot keep, or a
// statement the store refuses) ends the action with one German message, the
// program goes on, the input stays, and the database is encrypted again when
// the window goes. An error that still escapes a slot is shown by the
// application's last line of defence. A program that must end anyway
// (terminate, a fatal signal) encrypts the database and releases its lock.

#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/PrinterMessage.h"
#include "core/SingleInstance.h"
#include "core/backup/Sicherung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/Application.h"
#include "gui/Form_Konvix.h"
#include "gui/controls/FileOpener.h"
#include "gui/controls/QVTDatePickerEdit.h"
#include "gui/dialogs/maintenance/DLG_Backup.h"
#include "gui/dialogs/masterdata/DLG_Firmen.h"
#include "gui/dialogs/masterdata/DLG_Unternehmen.h"
#include "gui/pages/PageRegistry.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/charts/Frame_Charts.h"
#include "gui/pages/reports/DLG_Print.h"
#include "gui/pages/reports/Frame_Drucken.h"
#include "gui/pages/reports/Frame_Reports.h"
#include "gui/pages/reports/PrinterChoice.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QCommandLinkButton>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <csignal>
#include <exception>

using namespace zb;

namespace {
const char* const kPassword = "geheim";
const char* const kChildVariable = "ZB_FATAL_CHILD";

enum TAction {
    aUnternehmenUnencodable,
    aUnternehmenStoreFault,
    aArbeitsamt,
    aFinanzamt,
    aSteuerberater,
    aPrintStatement,
    aSaveCutStatement,
    aChartYearClick,
    aChartProfitLine,
    aEscapedError,
    aBackup,
    aRestore,
    aCsvImport,
    aCsvExport,
};

QString dbFile() { return DefaultDataDir() + "Konvix.dbs"; }

// The book "Handel" with three bookings (two in 2024, one in 2023) and,
// for a long statement, more bookings of both kinds in 2024; encrypted.
void makeProtectedDatabase(int more = 0)
{
    QDir().mkpath(DefaultDataDir());
    QFile::remove(dbFile());
    Store().Open(dbFile());
    CreateTables();
    Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Handel', '2024')");
    for (int i = 1; i <= 3; ++i)
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Betrag, "
                     "Buchungsart, Steuer, Kategorie, Storno) VALUES (:Id, 'RB00000001', :Nr, :Datum, 'Ware', "
                     "'119.00', 1, '19.00', 'Verkauf', 0)",
                     {{"Id", QStringLiteral("BU%1").arg(i, 8, 10, QLatin1Char('0'))},
                      {"Nr", QStringLiteral("2024%1").arg(i, 4, 10, QLatin1Char('0'))},
                      {"Datum", QStringLiteral("%1-0%2-15").arg(i == 3 ? 2023 : 2024).arg(i)}});
    if (more > 0)
        Store().Exec("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < :Last) "
                     "INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                     "Betrag, Steuer, Buchungsart, Storno) SELECT printf('BU%08d', i), 'RB00000001', "
                     "printf('2024%04d', i), date('2024-01-01', '+' || (i % 365) || ' days'), 'Posten ' || i, "
                     "'K' || (i % 4), 'R-' || i, printf('%d.%02d', 1 + i, i % 100), '19', 1 + i % 2, 0 FROM n",
                     {{"Last", 9 + more}});
    Store().Close();
    QVERIFY(DBEncrypt(dbFile(), kPassword));
}

// The names of the files below folder that are plain databases (a
// protected database must never lie there unencrypted).
QStringList plainDatabasesIn(const QString& folder)
{
    QStringList plain;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
            plain << QFileInfo(file).fileName();
    }
    return plain;
}

// The database on disk is encrypted and still opens with the password; the
// names of the companies stored in it.
QStringList companiesOnDisk()
{
    if (DBEncryptionState(dbFile()) != QLatin1String(kDBStateEncrypted))
        return {QStringLiteral("<plain on disk>")};
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath("k.dbs");
    QFile::copy(dbFile(), copy);
    if (!DBDecrypt(copy, kPassword))
        return {QStringLiteral("<cannot decrypt>")};
    Store().Open(copy);
    const QueryResult r = Store().Query("SELECT Name FROM tab_firmen ORDER BY Name");
    QStringList names;
    for (int i = 0; i < r.RecordCount(); ++i)
        names << r.Field(i, "Name");
    Store().Close();
    return names;
}

// The child of terminate_encryptsAndReleasesLock: the real program on the
// protected database, ended by the way named in the variable.
int runFatalChild(int argc, char** argv)
{
    TApplication app(argc, argv);
    ConfigureApplication();
    TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString::fromLatin1(kPassword); };
    const QByteArray how = qgetenv(kChildVariable);
    QTimer::singleShot(300, [how] {
        // Proof for the parent that the database was open and plain.
        const bool plain = DBEncryptionState(dbFile()) == QLatin1String(kDBStateUnencrypted);
        QFile mark(DefaultDataDir() + "child-saw-plain");
        if (plain && mark.open(QIODevice::WriteOnly))
            mark.close();
        if (how == "terminate")
            std::terminate();
        ::raise(how == "segv" ? SIGSEGV : SIGABRT);
    });
    return RunProgram();
}
} // namespace

class TestErrorGuard : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;

    // The dialog of the kind, once shown: fills the name, makes the store
    // refuse (unless the name itself is refused), saves; the dialog must
    // stay open with the name, then it is cancelled.
    template <typename Dlg>
    void saveInDialog(QAction* entry, const QString& name, const QString& failOn, bool* checked)
    {
        whenShown<Dlg>([=](Dlg* dlg) {
            dlg->Edit_Name->setText(name);
            dlg->Edit_Strasse->setText(QStringLiteral("Hauptstraße 1"));
            if (!failOn.isEmpty())
                Store().FailStatementsContaining(failOn);
            QTest::mouseClick(dlg->Button_Save, Qt::LeftButton);
            Store().FailStatementsContaining(QString());
            *checked = dlg->isVisible() && dlg->Edit_Name->text() == name
                && dlg->Edit_Strasse->text() == QStringLiteral("Hauptstraße 1") && dlg->result() == 0;
            dlg->Button_Cancel->click();
        });
        entry->trigger();
    }

    // The backup dialog, once shown: the folder and the documents box are
    // set, a step of the copy fails as if the disk refused it, and the
    // action runs; the dialog must stay open with the folder and the box,
    // and the program must go on. Then the dialog is cancelled.
    void backupInDialog(TForm_Konvix& w, bool restore, const QString& folder, const char* failingStage,
                        const QString& message, bool* checked)
    {
        whenShown<TDLG_Backup>([=, this](TDLG_Backup* dlg) {
            dlg->EditBackupPath->setText(folder);
            dlg->CheckBox_Dokumente->setChecked(false);
            m_messages.Expect(restore ? QStringLiteral("Beim Wiederherstellen werden die aktuellen Daten überschrieben!")
                                      : QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"),
                              TModalResult::mrOK);
            m_messages.ExpectContaining(message);
            const QString stage = QString::fromLatin1(failingStage);
            SetSicherungStageHook([stage](const char* s) { return stage != QLatin1String(s); });
            (restore ? dlg->Button_Restore : dlg->Button_Backup)->click();
            SetSicherungStageHook({});
            *checked = dlg->isVisible() && !dlg->IsBusy() && !dlg->ProgrammBeenden()
                && dlg->EditBackupPath->text() == folder && !dlg->CheckBox_Dokumente->isChecked();
            dlg->Button_Cancel->click();
        });
        w.MenuAction("mDatei_Backup")->trigger();
    }

    TFrame_Drucken* reportsPage(TForm_Konvix& w)
    {
        if (!w.ShowFrame(TPageKind::Drucken))
            return nullptr;
        return qobject_cast<TFrame_Drucken*>(w.ActiveFrame());
    }

    TFrame_Reports* statement(TFrame_Drucken* p, bool detailed = false)
    {
        (detailed ? p->VCommLink_Report_Detail : p->VCommLink_Report_Simple)->click();
        p->DatePickerEdit_Vom->SetText("01.01.2024");
        p->DatePickerEdit_Bis->SetText("31.12.2024");
        p->Button_OK->click();
        return qobject_cast<TFrame_Reports*>(p->ActiveFrame());
    }

private slots:
    void initTestCase()
    {
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    }

    void init()
    {
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        App() = AppState{};
        m_messages.ClearRecord();
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString::fromLatin1(kPassword); };
        SetPrinterNamesSource([] { return QStringList{QStringLiteral("Kein Drucker")}; });
    }

    void cleanup()
    {
        Store().FailStatementsContaining(QString());
        SetSicherungStageHook({});
        SetPrinterNamesSource(nullptr);
        QVERIFY(m_messages.VerifyDone());
    }

    void storeFault_oneMessageInputKeptDatabaseProtected_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("F5 Unternehmen, name outside Windows-1252")
            << int(aUnternehmenUnencodable) << TFirmaDialog::NotSavedText();
        QTest::newRow("F5 Unternehmen, store refuses")
            << int(aUnternehmenStoreFault) << TFirmaDialog::NotSavedText();
        QTest::newRow("F6 Arbeitsamt") << int(aArbeitsamt) << TFirmaDialog::NotSavedText();
        QTest::newRow("F7 Finanzamt") << int(aFinanzamt) << TFirmaDialog::NotSavedText();
        QTest::newRow("F8 Steuerberater") << int(aSteuerberater) << TFirmaDialog::NotSavedText();
        QTest::newRow("print a statement") << int(aPrintStatement) << TFrame_Reports::CutText();
        // The statement's figures are all read when the page opens, so a
        // store that fails while the pages are still drawn cuts nothing.
        QTest::newRow("save while pages still come") << int(aSaveCutStatement) << QString();
        QTest::newRow("chart: click a year") << int(aChartYearClick)
                                             << QStringLiteral("Die Daten der Auswertung konnten nicht gelesen werden.");
        QTest::newRow("chart: profit line") << int(aChartProfitLine)
                                            << QStringLiteral("Die Daten der Auswertung konnten nicht gelesen werden.");
        QTest::newRow("error escaping a slot") << int(aEscapedError) << EscapedErrorText();
        QTest::newRow("backup: the backup file cannot be replaced")
            << int(aBackup) << QStringLiteral("Die alte Sicherungsdatei konnte nicht ersetzt werden!\n\nDie Datei \"");
        QTest::newRow("restore: the copy cannot be written")
            << int(aRestore) << QStringLiteral("Fehler beim Wiederherstellen der Daten!");
        QTest::newRow("CSV import: the store refuses a line")
            << int(aCsvImport) << QStringLiteral("Beim Importieren sind Fehler aufgetreten!\nZeile 2: ");
        QTest::newRow("CSV export: the folder is missing")
            << int(aCsvExport) << QStringLiteral("\" konnte nicht geschrieben werden. Die Datei oder der Ordner ist "
                                                 "nicht vorhanden.\nSystemmeldung: ");
    }

    void storeFault_oneMessageInputKeptDatabaseProtected()
    {
        QFETCH(int, action);
        QFETCH(QString, message);
        makeProtectedDatabase(action == aSaveCutStatement ? 600 : 0);
        const QString pdf = QDir(SettingsFolderPath()).filePath("Bericht.pdf");
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            w.show();
            QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateUnencrypted));
            App().CurrentBuchID = QStringLiteral("RB00000001");

            bool inputKept = true;
            // Questions asked on the way (a confirmation, the hint before
            // an import) are not failures; the failure is said once.
            int questions = 0;
            const QString backup = QDir(SettingsFolderPath()).filePath("Sicherung");
            if (action == aRestore)
                DatenSichern({App().dataDir, App().dbFile, App().documentsRoot}, backup, App().DBPassword, false);
            if (action == aBackup || action == aRestore) {
                questions = 1;
            } else if (action == aCsvImport) {
                questions = 1;
                m_messages.Expect(QStringLiteral("Bitte führen Sie vor dem Importieren unbedingt eine Datensicherung "
                                                 "durch, um bei auftretenden Fehlern Datenverluste zu vermeiden!"));
            }
            if (!message.isEmpty() && action != aBackup && action != aRestore)
                m_messages.ExpectContaining(message);
            switch (action) {
            case aUnternehmenUnencodable:
                saveInDialog<TDLG_Unternehmen>(w.MenuAction("mStammdaten_Unternehmen"), QString::fromUtf8("Łukasz Handel"),
                                               QString(), &inputKept);
                break;
            case aUnternehmenStoreFault:
                saveInDialog<TDLG_Unternehmen>(w.MenuAction("mStammdaten_Unternehmen"), "Handel GmbH",
                                               "INSERT INTO tab_firmen", &inputKept);
                break;
            case aArbeitsamt:
                saveInDialog<TDLG_Firmen>(w.MenuAction("mStammdaten_Arbeitsamt"), "Agentur", "INSERT INTO tab_firmen",
                                          &inputKept);
                break;
            case aFinanzamt:
                saveInDialog<TDLG_Firmen>(w.MenuAction("mStammdaten_Finanzamt"), "Finanzamt Mitte", "UPDATE tab_buecher",
                                          &inputKept);
                break;
            case aSteuerberater:
                saveInDialog<TDLG_Firmen>(w.MenuAction("mStammdaten_Steuerberater"), "Kanzlei", "INSERT INTO tab_firmen",
                                          &inputKept);
                break;
            case aPrintStatement: {
                TFrame_Reports* r = statement(reportsPage(w));
                QVERIFY(r);
                QVERIFY(r->tb_Print->isEnabled());
                Store().FailStatementsContaining("tab_buchungen");
                whenShown<TDLG_Print>([](TDLG_Print* d) { d->Button_Print->click(); });
                r->tb_Print->click();
                Store().FailStatementsContaining(QString());
                // The preview keeps its pages and can be printed again.
                QVERIFY(r->tb_Print->isEnabled());
                break;
            }
            case aSaveCutStatement: {
                // Saved while pages are still coming and the store fails
                // meanwhile: the rest is drawn from the figures already
                // read, so the file is complete and nothing is said.
                TFrame_Reports* r = statement(reportsPage(w), true);
                QVERIFY(r);
                QVERIFY(r->Building());
                m_messages.ExpectFile(pdf);
                Store().FailStatementsContaining("tab_buchungen");
                r->tb_Save->click();
                Store().FailStatementsContaining(QString());
                QVERIFY(!r->Cut());
                QVERIFY(QFileInfo(pdf).size() > 0);
                break;
            }
            case aChartYearClick:
            case aChartProfitLine: {
                TFrame_Drucken* p = reportsPage(w);
                QVERIFY(p);
                p->VCommLink_Report_Chart1->click();
                auto* chart = qobject_cast<TFrame_Charts*>(p->ActiveFrame());
                QVERIFY(chart);
                QCOMPARE(chart->ChartJahr(), QStringLiteral("2024"));
                const QList<qint64> before = chart->Reihen().Einnahmen;
                Store().FailStatementsContaining("tab_buchungen");
                if (action == aChartYearClick) {
                    QCOMPARE(chart->ListBox_Jahr->count(), 2);
                    chart->ListBox_Jahr->setCurrentRow(0);
                } else {
                    chart->PM_Gewinn->trigger();
                }
                Store().FailStatementsContaining(QString());
                // The chart drawn before stays.
                QCOMPARE(chart->Reihen().Einnahmen, before);
                break;
            }
            case aBackup:
            case aRestore: {
                // The message follows the confirmation the dialog asks for.
                backupInDialog(w, action == aRestore, backup, action == aRestore ? "db-temp" : "db-rename", message,
                               &inputKept);
                // The last good backup stays encrypted, and no plain copy of
                // the protected database is left anywhere beside it.
                QCOMPARE(plainDatabasesIn(backup), QStringList());
                QCOMPARE(plainDatabasesIn(App().dataDir), QStringList{QStringLiteral("Konvix.dbs")});
                break;
            }
            case aCsvImport:
            case aCsvExport: {
                QVERIFY(w.ShowFrame(TPageKind::Buchen));
                auto* page = qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
                QVERIFY(page);
                page->ZeigeImport(2024);   // the year with the bookings
                const int before = page->Model()->BookingCount();
                if (action == aCsvImport) {
                    const QString file = QDir(SettingsFolderPath()).filePath("import.csv");
                    QFile f(file);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    f.write("\"Buch-Nr\";\"Datum\";\"Buchungstext\";\"Kategorie\";\"Rechnungsbeleg\";\"Einnahme\";"
                            "\"Ausgabe\";\"Steuer\"\r\n\"1\";\"05.03.2024\";\"Verkauf\";\"\";\"\";\"119,00\";\"\";\"19,00\"\r\n");
                    f.close();
                    m_messages.ExpectFile(file);
                    Store().FailStatementsContaining("INSERT INTO tab_buchungen");
                    w.MenuAction("mOptionen_Importieren")->trigger();
                    Store().FailStatementsContaining(QString());
                } else {
                    const QString file = QDir(SettingsFolderPath()).filePath("fehlt/Buchungen.csv");
                    m_messages.ExpectFile(file);
                    w.MenuAction("mOptionen_Exportieren")->trigger();
                    QVERIFY(!QFileInfo::exists(file));
                }
                // The page and its list stay as they were.
                inputKept = w.ActiveFrame() == page && page->Model()->BookingCount() == before;
                break;
            }
            case aEscapedError: {
                // A slot run from the event loop that lets its error escape.
                QTimer::singleShot(0, &w, [] {
                    throw EStoreError(TStoreFault::IoError, QStringLiteral("Lesefehler"), QStringLiteral("detail"));
                });
                QTRY_COMPARE(m_messages.Messages().size(), 1);
                QVERIFY(m_messages.LastText().endsWith(
                    QStringLiteral("Lesefehler\r\n\r\nMeldung der Datenbank: detail")));
                QVERIFY(m_messages.VerifyDone());
                // The program goes on: the next action works.
                m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
                App().CurrentBuchID.clear();
                w.ToolButton("TB_Buchen")->click();
                break;
            }
            }
            QVERIFY(m_messages.VerifyDone());
            // The dialog's own message names the field and the character.
            if (action == aUnternehmenUnencodable)
                QVERIFY(m_messages.LastText().startsWith(TFirmaDialog::NotSavedText() + "\r\n\r\nDas Feld \"Name\" "
                                                         "enthält das Zeichen \"Ł\""));
            QVERIFY(inputKept);
            QCOMPARE(m_messages.Messages().size(),
                     questions + (action == aEscapedError ? 2 : action == aSaveCutStatement ? 0 : 1));
            QVERIFY(w.isVisible());
            QVERIFY(Store().IsOpen());
        } // the window goes: shutdown
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QCOMPARE(companiesOnDisk(), QStringList());
    }

    // After a failed save, the same dialog saves once the cause is gone.
    void failedSave_thenSaveSucceeds()
    {
        makeProtectedDatabase();
        {
            TForm_Konvix w;
            QVERIFY(w.Startup());
            App().CurrentBuchID = QStringLiteral("RB00000001");
            m_messages.ExpectContaining(QStringLiteral("das Zeichen \"Ł\""));
            bool closed = false;
            whenShown<TDLG_Unternehmen>([&closed](TDLG_Unternehmen* dlg) {
                dlg->Edit_Name->setText(QString::fromUtf8("Łukasz Handel"));
                dlg->Button_Save->click();
                // The focus goes to the field with the character.
                const bool focused = dlg->focusWidget() == dlg->Edit_Name;
                dlg->Edit_Name->setText(QString::fromUtf8("Lukasz Handel"));
                dlg->Button_Save->click();
                closed = focused && !dlg->isVisible() && dlg->result() == QDialog::Accepted;
            });
            w.MenuAction("mStammdaten_Unternehmen")->trigger();
            QVERIFY(closed);
        }
        QCOMPARE(companiesOnDisk(), QStringList{"Lukasz Handel"});
    }

    // Fault 11: a printer that cannot be started and a document the desktop
    // cannot open are said so.
    void cannotStart_isSaid()
    {
        makeProtectedDatabase();
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        App().CurrentBuchID = QStringLiteral("RB00000001");
        TFrame_Drucken* p = reportsPage(w);
        QVERIFY(p);
        p->VCommLink_Report_Chart1->click();
        auto* chart = qobject_cast<TFrame_Charts*>(p->ActiveFrame());
        QVERIFY(chart);
        m_messages.ExpectContaining(QStringLiteral("\" konnte nicht gestartet werden; es wurde nichts gedruckt."));
        whenShown<TDLG_Print>([](TDLG_Print* d) { d->Button_Print->click(); });
        chart->TB_Print->click();
        QVERIFY(m_messages.VerifyDone());

        SetFileOpener([](const QString&) { return false; });
        m_messages.Expect(CannotOpenText("/tmp/Beleg 1.pdf"));
        QVERIFY(!OpenWithAssociatedProgram("/tmp/Beleg 1.pdf"));
        SetFileOpener({});
        QCOMPARE(CannotOpenText("/tmp/Beleg 1.pdf"),
                 QStringLiteral("Die Datei \"Beleg 1.pdf\" konnte nicht geöffnet werden.\r\n\r\n"
                                "Für diesen Dateityp ist kein Programm eingerichtet, oder das Programm "
                                "konnte nicht gestartet werden."));
    }

    // The program must end anyway: the database on disk is encrypted again
    // and the instance lock is released.
    void fatalEnd_encryptsAndReleasesLock_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("std::terminate") << QByteArray("terminate");
        QTest::newRow("SIGABRT") << QByteArray("abort");
        QTest::newRow("SIGSEGV") << QByteArray("segv");
    }

    void fatalEnd_encryptsAndReleasesLock()
    {
        QFETCH(QByteArray, how);
        makeProtectedDatabase();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildVariable, QString::fromLatin1(how));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // It did run on the plain database before it ended.
        QVERIFY(QFileInfo::exists(DefaultDataDir() + "child-saw-plain"));
        QCOMPARE(DBEncryptionState(dbFile()), QString::fromLatin1(kDBStateEncrypted));
        QVERIFY(!QFileInfo::exists(InstanceLockPath()));
        QCOMPARE(companiesOnDisk(), QStringList());
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runFatalChild(argc, argv);
    PrivateHome home;
    TApplication app(argc, argv);
    ResetProgramGlobals();
    TestErrorGuard tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_errorguard.moc"
