// Book management page: status line, button states, creating, renaming,
// deleting and opening books, input checks and texts the store cannot keep.

#include "Keys.h"
#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/books/Frame_Verwaltung.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

using namespace zb;

namespace {
// kIncomplete is only the header of the incomplete-input message; save_rejectsIncompleteInput adds
// each problem text with "\r\n" after it, so both errors give header + kNoName + "\r\n" + kBadYear
// + "\r\n", in that order.
const QString kIncomplete = QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n");
const QString kNoName = QStringLiteral("Es wurde keine Bezeichnung angegeben!");
const QString kBadYear = QStringLiteral("Das erste Buchungsjahr ist ungültig!");
// Shown instead of kNewHint when "Neu" is clicked, or a new book is saved, while ten books already
// exist; see limit_refusesEleventhBookUntilOneIsDeleted.
const QString kLimit = QStringLiteral("Mit diesem Programm können Sie max. 10 Zahlborde anlegen!");
// Each accepted "Neu" click shows this hint, so every test that clicks TB_Buch_New below the limit
// must Expect it first, or cleanup fails.
const QString kNewHint = QStringLiteral("Bitte tragen Sie die entsprechenden Daten ein und speichern Sie das neue Zahlbord.");

// Writes a book row straight into the store, past the page: the page only sees it once makePage
// builds a new one. Unternehmen_ID and Finanzamt_ID get empty strings, not NULL, which matches
// what the page itself writes in firstBook_isStoredAndSelected.
void insertBuch(const QString& id, const QString& name, const QString& year)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, '', '', :Name, :Jahr, '')"),
                 {{"Id", id}, {"Name", name}, {"Jahr", year}});
}

// The table name goes in with arg() because a bound parameter can only stand for a value; Buch_ID
// is still bound. Callers pass fixed table names only, and the result is the number of that book's
// rows, used to check what a delete removed.
int countWhere(const QString& table, const QString& buchId)
{
    return Store()
        .Query(QStringLiteral("SELECT COUNT(*) N FROM %1 WHERE Buch_ID=:Id").arg(table), {{"Id", buchId}})
        .Field(0, "N")
        .toInt();
}

// The name is inserted as it is, with no quoting: Werk "Süd" gives ...Zahlbord "Werk "Süd""
// und..., which is exactly the text compared in delete_asksAndCascades.
QString deleteQuestion(const QString& bezeichnung)
{
    return QStringLiteral("Sind Sie sicher, dass das Zahlbord \"") + bezeichnung
           + QStringLiteral("\" und alle enthaltenen Buchungen gelöscht werden sollen?");
}
} // namespace

// Each test function gets its own database file inside m_dir, a fresh page through makePage, and a
// message recorder that cleanup checks for unmet expectations.
class TestBookPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Tests register the dialogs they await with Expect or ExpectContaining, give the answer for
    // questions, and read back what was shown through Texts, Messages, Last and LastText; cleanup
    // fails the test when VerifyDone returns false.
    RecordingPresenter m_messages;
    // Owned here so a test can call makePage again to get a page that rereads the store; cleanup
    // destroys it before the store is closed.
    std::unique_ptr<TFrame_Verwaltung> m_page;

    // The new page is built before the assignment deletes the old one, so two pages exist briefly.
    // It is resized and shown so layout, focus and key handling behave as on screen; 900x600 is
    // also the first size in groupBox_staysCentred.
    TFrame_Verwaltung* makePage()
    {
        m_page = std::make_unique<TFrame_Verwaltung>();
        m_page->resize(900, 600);
        m_page->show();
        return m_page.get();
    }
    template <typename T> T* child(const char* name) const
    {
        // findChild searches recursively by objectName, so a control nested in the group box is
        // found too; qFatal ends the whole run at once rather than dereferencing a null pointer in
        // the test.
        T* w = m_page->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("control %s missing", name);
        return w;
    }
    QLineEdit* name() const { return child<QLineEdit>("Edit_Bezeichnung"); }
    QLineEdit* year() const { return child<QLineEdit>("Edit_Startjahr"); }
    QPlainTextEdit* memo() const { return child<QPlainTextEdit>("Memo_Beschreibung"); }
    // The status line is a custom panel, so its text is read through Caption(), not a QLabel text.
    QString status() const { return child<TVGradPanel>("VGradPanel_Status_Info")->Caption(); }
    // The list is reached through the page's own accessor, not by object name.
    QListWidget* list() const { return m_page->ListBox(); }

    // Clicks a button the way the user can: only after the timer set its state.
    void click(const char* button)
    {
        // QAbstractButton::click() does nothing on a disabled button, so a click on a disabled
        // button is a silent no-op and the test's later checks show whether the command ran.
        child<QAbstractButton>(button)->click();
    }
    // Sets the texts directly, with no key events; the description defaults to an empty string, so
    // the memo is cleared rather than left with old text.
    void enter(const QString& bezeichnung, const QString& startjahr, const QString& beschreibung = QString())
    {
        name()->setText(bezeichnung);
        year()->setText(startjahr);
        memo()->setPlainText(beschreibung);
    }
    void selectRow(int row)
    {
        // Uses the list's current-row change, the same path a user's click takes, so the page
        // loads that book's fields and button states.
        list()->setCurrentRow(row);
    }

private slots:
    void init()
    {
        // The file is named after the test function; data-driven rows share the name and each row
        // runs init again, so the old file is removed before opening to start from an empty store.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        // An empty CurrentBuchID means no book is open; tests that need an open book set it before
        // makePage.
        App().CurrentBuchID.clear();
        // ReminderCheck() returns a reference to a hook that open_runsAfterTheInputEvent replaces
        // with a lambda capturing its locals; resetting it here keeps that lambda from running in
        // a later test after its variables are gone.
        TFrame_Verwaltung::ReminderCheck() = {};
        m_messages.ClearRecord();
    }
    void cleanup()
    {
        // VerifyDone is read before the page is destroyed, so dialogs raised during teardown are
        // not counted. The QVERIFY comes last because it returns on failure, and the page and
        // store must be released first.
        const bool allShown = m_messages.VerifyDone();
        m_page.reset();
        Store().Close();
        QVERIFY(allShown);
    }

    // With no books only "Neu" is enabled, the year field is open and white, and CanCloseFrame
    // refuses because there is no book to open.
    void emptyDatabase_offersOnlyNew()
    {
        makePage();
        QCOMPARE(status(), QStringLiteral("Bitte erstellen Sie ein neues Zahlbord..."));
        QVERIFY(!child<QToolButton>("TB_Buch_Delete")->isEnabled());
        QVERIFY(!child<QToolButton>("TB_Buch_Open")->isEnabled());
        QVERIFY(child<QToolButton>("TB_Buch_New")->isEnabled());
        QVERIFY(year()->isEnabled());
        QCOMPARE(year()->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(!m_page->CanCloseFrame());

        // Save follows the name field; blanks alone do not count.
        QVERIFY(!child<QPushButton>("Button_Buch_Speichern")->isEnabled());
        // Blanks only keep Save disabled, and fkSave sent as a command is dropped without any
        // message, the same as a click on the disabled button.
        name()->setText(QStringLiteral("   "));
        QVERIFY(!child<QPushButton>("Button_Buch_Speichern")->isEnabled());
        m_page->OnKeyClicked(fkSave);
        QVERIFY(m_messages.Messages().isEmpty());
        // After setText the cursor sits at the end, so the typed "x" makes the text "   x", which
        // is no longer blank and enables Save.
        Keys::Type(name(), QStringLiteral("x"));
        QVERIFY(child<QPushButton>("Button_Buch_Speichern")->isEnabled());

        // Commands of disabled buttons and foreign commands are ignored.
        m_page->OnKeyClicked(fkDelete);
        m_page->OnKeyClicked(fkOpen);
        m_page->OnKeyClicked(fkPrint);
        // Commands may run after the input event, so pending events are processed before checking
        // that none of them showed a message.
        QCoreApplication::processEvents();
        QVERIFY(m_messages.Messages().isEmpty());
        QCOMPARE(m_page->HelpTopic(), 1002);
    }

    void groupBox_staysCentred_data()
    {
        // The box is 600x375 and is centred by integer halves: for 1001x701, x = 1001/2 - 300 =
        // 200 and y = 701/2 - 187 - 21 = 142, where 187 is 375/2 rounded down.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("900x600") << QSize(900, 600) << QPoint(150, 300 - 187 - 21);
        QTest::newRow("odd 1001x701") << QSize(1001, 701) << QPoint(500 - 300, 350 - 187 - 21);
        // The page is narrower than the box here, so x is -100: the position is not clamped to the
        // page.
        QTest::newRow("smaller than box") << QSize(400, 300) << QPoint(200 - 300, 150 - 187 - 21);
    }
    void groupBox_staysCentred()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        makePage();
        m_page->resize(size);
        auto* box = child<QGroupBox>("GroupBox_Buecher");
        QCOMPARE(box->title(), QStringLiteral("Zahlborde verwalten"));
        QCOMPARE(box->size(), QSize(600, 375));
        QCOMPARE(box->pos(), topLeft);
        auto* statusLine = child<TVGradPanel>("VGradPanel_Status_Info");
        // The status panel spans the full width and ends on the last pixel row, height - 1,
        // whatever the size.
        QCOMPARE(statusLine->geometry().bottom(), size.height() - 1);
        QCOMPARE(statusLine->width(), size.width());
    }

    void firstBook_isStoredAndSelected()
    {
        makePage();
        m_messages.Expect(kNewHint);
        click("TB_Buch_New");
        QCOMPARE(m_messages.Texts(), QStringList {kNewHint});
        // The hint has been checked, so the record is cleared; the isEmpty check after saving then
        // sees only messages raised by the save.
        m_messages.ClearRecord();

        enter(QStringLiteral("Handel"), QStringLiteral("2023"), QStringLiteral("Laden\nund Versand"));
        click("Button_Buch_Speichern");
        QVERIFY2(m_messages.Messages().isEmpty(), qPrintable(m_messages.Texts().join('|')));

        const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_buecher"));
        QCOMPARE(r.RecordCount(), 1);
        // IDs are handed out in sequence: the first book gets RB00000001, and the second one saved
        // in this test gets RB00000002.
        QCOMPARE(r.Field(0, "Buch_ID"), QStringLiteral("RB00000001"));
        QCOMPARE(r.Field(0, "Bezeichnung"), QStringLiteral("Handel"));
        QCOMPARE(r.Field(0, "Startjahr"), QStringLiteral("2023"));
        // The memo's "\n" is stored as "\r\n" and turned back into "\n" when the memo is filled
        // again, as the check further down shows.
        QCOMPARE(r.Field(0, "Beschreibung"), QStringLiteral("Laden\r\nund Versand"));
        // The page writes empty strings to these two columns, not NULL, while Arbeitsamt_ID and
        // Steuerberater_ID stay NULL.
        QVERIFY(!r.IsNull(0, "Unternehmen_ID"));
        QVERIFY(!r.IsNull(0, "Finanzamt_ID"));
        QCOMPARE(r.Field(0, "Unternehmen_ID"), QString());
        QCOMPARE(r.Field(0, "Finanzamt_ID"), QString());
        QVERIFY(r.IsNull(0, "Arbeitsamt_ID"));
        QVERIFY(r.IsNull(0, "Steuerberater_ID"));

        QCOMPARE(list()->count(), 1);
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000001"));
        QCOMPARE(m_page->GetBuchName(), QStringLiteral("Handel"));
        QCOMPARE(m_page->BuchDaten(0).Startjahr, QStringLiteral("2023"));
        QCOMPARE(status(), QStringLiteral("1 Zahlbord vorhanden..."));
        QCOMPARE(memo()->toPlainText(), QStringLiteral("Laden\nund Versand"));

        // The first booking year of an existing book is locked.
        QVERIFY(!year()->isEnabled());
        // A locked year field loses its white base colour as well as its enabled state.
        QVERIFY(year()->palette().color(QPalette::Base) != QColor(Qt::white));
        QVERIFY(child<QToolButton>("TB_Buch_Open")->isEnabled());
        QVERIFY(child<QToolButton>("TB_Buch_Delete")->isEnabled());

        m_messages.Expect(kNewHint);
        click("TB_Buch_New");
        // VerifyDone checks in mid-test that the hint was shown, without waiting for cleanup.
        QVERIFY(m_messages.VerifyDone());
        QVERIFY(year()->isEnabled());
        // "Neu" drops the selected book, so the save below inserts a second row rather than
        // renaming "Handel".
        QVERIFY(m_page->GetBuchID().isEmpty());
        enter(QStringLiteral("Werkstatt"), QStringLiteral("2024"));
        click("Button_Buch_Speichern");
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000002"));
        QCOMPARE(status(), QStringLiteral("2 Zahlborde vorhanden..."));
    }

    void save_rejectsIncompleteInput_data()
    {
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<QString>("typedYear");
        QTest::addColumn<QStringList>("problems");
        // Rows cover a blank name, years too short, zero or empty, typed letters and both problems
        // at once; "both" shows that the name problem is listed before the year problem.
        QTest::newRow("blank name") << QStringLiteral("  ") << QStringLiteral("2023") << QStringList {kNoName};
        QTest::newRow("partial year") << QStringLiteral("Handel") << QStringLiteral("20") << QStringList {kBadYear};
        QTest::newRow("year 0000") << QStringLiteral("Handel") << QStringLiteral("0000") << QStringList {kBadYear};
        QTest::newRow("no year") << QStringLiteral("Handel") << QString() << QStringList {kBadYear};
        QTest::newRow("letters ignored") << QStringLiteral("Handel") << QStringLiteral("2a0b")
                                         << QStringList {kBadYear};
        QTest::newRow("both") << QString() << QStringLiteral("199") << QStringList {kNoName, kBadYear};
    }
    void save_rejectsIncompleteInput()
    {
        QFETCH(QString, bezeichnung);
        QFETCH(QString, typedYear);
        QFETCH(QStringList, problems);
        makePage();
        name()->setText(bezeichnung);
        year()->clear();
        // The field is emptied and the cursor put at its start, so the typed keys make up the
        // whole content.
        year()->setCursorPosition(0);
        Keys::Type(year(), typedYear);
        memo()->setPlainText(QStringLiteral("bleibt"));

        QString expected = kIncomplete;
        for (const QString& p : problems)
            expected += p + QStringLiteral("\r\n");
        m_messages.Expect(expected);
        // The slot is called directly because a blank name keeps the Save button disabled, and a
        // click would do nothing.
        m_page->Button_Buch_SpeichernClick();

        QCOMPARE(m_messages.Texts(), QStringList {expected});
        // Nothing is written, and name and description stay as entered so the user can correct
        // them.
        QCOMPARE(CountRows("tab_buecher"), 0);
        QCOMPARE(name()->text(), bezeichnung);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("bleibt"));
    }

    void startjahr_validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // A valid first booking year is exactly four digits and not 0000: 0001 and 9999 pass,
        // while 202, 20231, a blank, a sign or an empty text fail.
        QTest::newRow("2023") << QStringLiteral("2023") << true;
        QTest::newRow("0001") << QStringLiteral("0001") << true;
        QTest::newRow("9999") << QStringLiteral("9999") << true;
        QTest::newRow("0000") << QStringLiteral("0000") << false;
        QTest::newRow("three digits") << QStringLiteral("202") << false;
        QTest::newRow("five digits") << QStringLiteral("20231") << false;
        QTest::newRow("blank inside") << QStringLiteral("20 3") << false;
        QTest::newRow("sign") << QStringLiteral("+202") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void startjahr_validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidStartjahr(text), valid);
    }

    void limit_refusesEleventhBookUntilOneIsDeleted()
    {
        // A new book typed into the panel is refused as well when the books
        // came in meanwhile (another program on the same database).
        makePage();
        // The rows are inserted after the page was built, so its list still shows none; the
        // refusal below therefore follows the store's count, not the list. The ID pads i to eight
        // digits, e.g. i = 3 gives RB00000003.
        for (int i = 1; i <= 10; ++i)
            insertBuch(QStringLiteral("RB%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Buch %1").arg(i),
                       QStringLiteral("2020"));
        enter(QStringLiteral("Elf"), QStringLiteral("2024"));
        m_messages.Expect(kLimit);
        click("Button_Buch_Speichern");
        QCOMPARE(m_messages.Texts(), QStringList {kLimit});
        QCOMPARE(CountRows("tab_buecher"), 10);

        // A new page rereads the store and shows all ten books.
        makePage();
        QCOMPARE(status(), QStringLiteral("10 Zahlborde vorhanden..."));
        selectRow(2);
        m_messages.ClearRecord();
        m_messages.Expect(kLimit);
        click("TB_Buch_New");
        QCOMPARE(m_messages.Texts(), QStringList {kLimit});
        // The refused "Neu" keeps the selected book and its fields; row 2 is the third book,
        // RB00000003.
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000003"));
        QCOMPARE(name()->text(), QStringLiteral("Buch 3"));

        m_messages.ClearRecord();
        // Answering Yes lets the delete go ahead, and with nine books left "Neu" is accepted
        // again.
        m_messages.Expect(deleteQuestion(QStringLiteral("Buch 3")), TModalResult::mrYes);
        click("TB_Buch_Delete");
        QCOMPARE(CountRows("tab_buecher"), 9);

        m_messages.ClearRecord();
        m_messages.Expect(kNewHint);
        click("TB_Buch_New");
        QCOMPARE(m_messages.Texts(), QStringList {kNewHint});
        enter(QStringLiteral("Elf"), QStringLiteral("2024"));
        click("Button_Buch_Speichern");
        QCOMPARE(CountRows("tab_buecher"), 10);
        QCOMPARE(m_page->GetBuchName(), QStringLiteral("Elf"));
        QCOMPARE(status(), QStringLiteral("10 Zahlborde vorhanden..."));
    }

    void rename_keepsStartjahr()
    {
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Alt"), QStringLiteral("2020"));
        insertBuch(QStringLiteral("RB00000002"), QStringLiteral("Anderes"), QStringLiteral("2021"));
        makePage();
        // The list is set to row 0 directly; any year text set afterwards is ignored for an
        // existing book.
        list()->setCurrentRow(0);
        // A locked field changed behind the user's back.
        year()->setText(QStringLiteral("1999"));
        // Leading and trailing blanks are stored as typed; trimming is only used to decide whether
        // the name is blank.
        name()->setText(QStringLiteral(" Neu mit Blanks  "));
        memo()->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
        click("Button_Buch_Speichern");
        QVERIFY2(m_messages.Messages().isEmpty(), qPrintable(m_messages.Texts().join('|')));

        const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_buecher WHERE Buch_ID='RB00000001'"));
        QCOMPARE(r.Field(0, "Bezeichnung"), QStringLiteral(" Neu mit Blanks  "));
        QCOMPARE(r.Field(0, "Startjahr"), QStringLiteral("2020"));
        QCOMPARE(r.Field(0, "Beschreibung"), QStringLiteral("Zeile 1\r\nZeile 2"));
        QCOMPARE(CountRows("tab_buecher"), 2);
        QCOMPARE(GetBuchBezeichnung(QStringLiteral("RB00000002")), QStringLiteral("Anderes"));

        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000001"));
        QCOMPARE(m_page->GetBuchName(), QStringLiteral(" Neu mit Blanks  "));
        // After saving, the fields are reloaded from the store, so the year field shows the stored
        // 2020 again, not 1999.
        QCOMPARE(year()->text(), QStringLiteral("2020"));
        QCOMPARE(status(), QStringLiteral("2 Zahlborde vorhanden..."));
    }

    void openBook_cannotBeDeleted()
    {
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Handel"), QStringLiteral("2023"));
        // Marks RB00000001 as the open book before the page is built, so the page starts with it
        // selected.
        App().CurrentBuchID = QStringLiteral("RB00000001");
        makePage();
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000001"));
        QCOMPARE(name()->text(), QStringLiteral("Handel"));
        QCOMPARE(status(), QStringLiteral("1 Zahlbord vorhanden..."));
        m_messages.Expect(QStringLiteral("Das aktuelle Zahlbord kann nicht gelöscht werden!"));
        // Deleting the open book is refused with a plain message, before any confirmation question
        // is asked.
        m_page->OnKeyClicked(fkDelete);
        QCOMPARE(m_messages.Texts(), QStringList {QStringLiteral("Das aktuelle Zahlbord kann nicht gelöscht werden!")});
        QCOMPARE(CountRows("tab_buecher"), 1);
        QCOMPARE(list()->count(), 1);
    }

    void delete_asksAndCascades_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void delete_asksAndCascades()
    {
        QFETCH(bool, yes);
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Handel"), QStringLiteral("2023"));
        insertBuch(QStringLiteral("RB00000002"), QStringLiteral("Werk \"Süd\""), QStringLiteral("2022"));
        // Each book gets one row in each of the three dependent tables; the IDs are prefixed with
        // the book ID so they stay unique.
        for (const QString& buch : {QStringLiteral("RB00000001"), QStringLiteral("RB00000002")}) {
            const SqlParams p {{"B", buch}};
            Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Betrag) "
                                        "VALUES ('BU' || :B, :B, '20230001', '2023-01-02', '1.00')"), p);
            Store().Exec(QStringLiteral("INSERT INTO tab_ablage (Ablage_ID, Buch_ID) VALUES ('AL' || :B, :B)"), p);
            Store().Exec(QStringLiteral("INSERT INTO tab_listen (Liste_ID, Buch_ID, Art, Namen) "
                                        "VALUES ('LS' || :B, :B, 1, 'x')"), p);
        }
        App().CurrentBuchID = QStringLiteral("RB00000001");
        makePage();
        // Row 0 is the open book RB00000001, so row 1, the only book that may be deleted, is
        // selected.
        selectRow(1);
        QCOMPARE(name()->text(), QStringLiteral("Werk \"Süd\""));

        m_messages.Expect(deleteQuestion(QStringLiteral("Werk \"Süd\"")), yes ? TModalResult::mrYes : TModalResult::mrNo);
        // Del on the list: the main window routes it as fkDelete, the list's
        // own key handling adds no second question.
        m_page->OnKeyClicked(fkDelete);
        // Whichever path handles the Delete key, the check below allows only one question in the
        // record.
        Keys::Send(list(), Qt::Key_Delete);
        QCOMPARE(m_messages.Texts(),
                 QStringList {QStringLiteral("Sind Sie sicher, dass das Zahlbord \"Werk \"Süd\"\" und alle "
                                             "enthaltenen Buchungen gelöscht werden sollen?")});
        // A reflexive Enter must not delete a book.
        QCOMPARE(m_messages.Messages().first().buttons, int(mbYes | mbNo));
        QCOMPARE(m_messages.Messages().first().defaultButton, int(mbNo));

        // Yes must remove book 2's rows from all four tables, No must leave all of them; book 1's
        // booking stays either way.
        const int left = yes ? 0 : 1;
        QCOMPARE(countWhere("tab_buecher", "RB00000002"), left);
        QCOMPARE(countWhere("tab_buchungen", "RB00000002"), left);
        QCOMPARE(countWhere("tab_ablage", "RB00000002"), left);
        QCOMPARE(countWhere("tab_listen", "RB00000002"), left);
        QCOMPARE(countWhere("tab_buchungen", "RB00000001"), 1);
        QCOMPARE(list()->count(), 1 + left);

        if (!yes) {
            QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000002"));
            QCOMPARE(name()->text(), QStringLiteral("Werk \"Süd\""));
            return;
        }
        // After the delete no book is selected, so the direct slot call below finds nothing to
        // delete and asks nothing.
        QVERIFY(m_page->GetBuchID().isEmpty());
        // A delete command that arrives late finds no selected line.
        m_page->TB_Buch_DeleteClick();
        QCOMPARE(m_messages.Texts().size(), 1);
        QCOMPARE(m_page->BuchDaten(0).Buch_ID, QStringLiteral("RB00000001"));
        QVERIFY(name()->text().isEmpty());
        QVERIFY(year()->text().isEmpty());
        QVERIFY(memo()->toPlainText().isEmpty());
        QCOMPARE(status(), QStringLiteral("Bitte wählen Sie ein Zahlbord..."));

        // What is typed after a deletion becomes a new book.
        QVERIFY(year()->isEnabled());
        m_messages.ClearRecord();
        enter(QStringLiteral("Nachfolger"), QStringLiteral("2024"));
        click("Button_Buch_Speichern");
        QVERIFY(m_messages.Messages().isEmpty());
        // The freed ID RB00000002 is handed out again, so the next ID follows from the rows now
        // present.
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000002"));
        QCOMPARE(GetBuchBezeichnung(QStringLiteral("RB00000002")), QStringLiteral("Nachfolger"));
        QCOMPARE(CountRows("tab_buecher"), 2);
    }

    void delete_failureIsReportedAndRolledBack()
    {
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Handel"), QStringLiteral("2023"));
        Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID) VALUES ('BU1', 'RB00000001')"));
        // The trigger makes every delete on tab_buecher fail, so the page's delete of this book
        // fails partway.
        Store().Exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tab_buecher "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        makePage();
        selectRow(0);
        m_messages.Expect(deleteQuestion(QStringLiteral("Handel")), TModalResult::mrYes);
        m_messages.Expect(QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!"));
        click("TB_Buch_Delete");
        QCOMPARE(m_messages.Texts().size(), 2);
        QCOMPARE(m_messages.LastText(), QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!"));
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        // The booking row is still there after the failed delete, so nothing of the cascade is
        // left behind; the book stays listed and selected.
        QCOMPARE(countWhere("tab_buchungen", "RB00000001"), 1);
        QCOMPARE(list()->count(), 1);
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000001"));
    }

    // After "Neu" no line is selected: the first navigation key selects a
    // book (the current line, or the first), not the one after it; with a
    // single book it selects that book. Buttons follow at once.
    void navigationKeys_selectFromTheFirstBook_data()
    {
        QTest::addColumn<int>("books");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        // Each row gives the number of books, the key sent to the list and the row that must end
        // up selected: End with three books goes to row 2, every other case to row 0.
        QTest::newRow("one book, Down") << 1 << int(Qt::Key_Down) << 0;
        QTest::newRow("one book, Up") << 1 << int(Qt::Key_Up) << 0;
        QTest::newRow("one book, End") << 1 << int(Qt::Key_End) << 0;
        QTest::newRow("three books, Down") << 3 << int(Qt::Key_Down) << 0;
        QTest::newRow("three books, PageDown") << 3 << int(Qt::Key_PageDown) << 0;
        QTest::newRow("three books, Home") << 3 << int(Qt::Key_Home) << 0;
        QTest::newRow("three books, End") << 3 << int(Qt::Key_End) << 2;
    }
    void navigationKeys_selectFromTheFirstBook()
    {
        QFETCH(int, books);
        QFETCH(int, key);
        QFETCH(int, row);
        for (int i = 1; i <= books; ++i)
            insertBuch(QStringLiteral("RB%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Buch %1").arg(i),
                       QStringLiteral("2020"));
        makePage();
        m_messages.Expect(kNewHint);
        click("TB_Buch_New");
        QVERIFY(m_messages.VerifyDone());
        QVERIFY(list()->selectedItems().isEmpty());
        // The list getting the focus makes its first line current.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(list(), &focusIn);
        // Focus makes a line current but takes no book: the ID stays empty and Open stays disabled
        // until a key is pressed.
        QVERIFY(m_page->GetBuchID().isEmpty());
        QVERIFY(!child<QToolButton>("TB_Buch_Open")->isEnabled());

        Keys::Send(list(), key);
        QCOMPARE(list()->currentRow(), row);
        // The expected ID comes from the row: row 2 gives RB00000003 and the name "Buch 3".
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB%1").arg(row + 1, 8, 10, QLatin1Char('0')));
        QCOMPARE(name()->text(), QStringLiteral("Buch %1").arg(row + 1));
        QVERIFY(child<QToolButton>("TB_Buch_Open")->isEnabled());
        QVERIFY(child<QToolButton>("TB_Buch_Delete")->isEnabled());
        QVERIFY(!year()->isEnabled());

        // From then on the keys move as usual.
        Keys::Send(list(), Qt::Key_Up);
        // Up from row 2 goes to row 1; from row 0 it stays at 0, hence the qMax.
        QCOMPARE(list()->currentRow(), qMax(0, row - 1));
        QCOMPARE(list()->selectedItems().size(), 1);
    }

    // The list starts with its current row selected: the open book's line,
    // else the first. Buttons and fields follow, and the first arrow key
    // moves on from that line.
    void start_selectsCurrentRow_data()
    {
        QTest::addColumn<int>("books");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("statusText");
        // Rows give the books inserted, the open book ID, the row that must start selected and the
        // status text; an open book ID that is not in the list falls back to row 0.
        QTest::newRow("one book") << 1 << QString() << 0 << QStringLiteral("1 Zahlbord vorhanden...");
        QTest::newRow("three books") << 3 << QString() << 0 << QStringLiteral("3 Zahlborde vorhanden...");
        QTest::newRow("open book") << 3 << QStringLiteral("RB00000002") << 1
                                   << QStringLiteral("3 Zahlborde vorhanden...");
        QTest::newRow("open book unknown") << 2 << QStringLiteral("RB00000009") << 0
                                           << QStringLiteral("2 Zahlborde vorhanden...");
    }
    void start_selectsCurrentRow()
    {
        QFETCH(int, books);
        QFETCH(QString, current);
        QFETCH(int, row);
        QFETCH(QString, statusText);
        for (int i = 1; i <= books; ++i)
            insertBuch(QStringLiteral("RB%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Buch %1").arg(i),
                       QStringLiteral("2020"));
        App().CurrentBuchID = current;
        makePage();
        QCOMPARE(list()->currentRow(), row);
        QCOMPARE(list()->selectedItems().size(), 1);
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB%1").arg(row + 1, 8, 10, QLatin1Char('0')));
        QCOMPARE(name()->text(), QStringLiteral("Buch %1").arg(row + 1));
        QCOMPARE(year()->text(), QStringLiteral("2020"));
        QCOMPARE(status(), statusText);
        QVERIFY(child<QToolButton>("TB_Buch_Open")->isEnabled());
        QVERIFY(child<QToolButton>("TB_Buch_Delete")->isEnabled());
        QVERIFY(!year()->isEnabled());
        // With a book selected the page may be closed, unlike the empty-database case.
        QVERIFY(m_page->CanCloseFrame());

        Keys::Send(list(), Qt::Key_Down);
        // Down moves one line but not past the last one: with one book, qMin(1, 0) keeps row 0.
        QCOMPARE(list()->currentRow(), qMin(row + 1, books - 1));
        QCOMPARE(m_page->GetBuchName(), QStringLiteral("Buch %1").arg(qMin(row + 1, books - 1) + 1));
    }

    // With a single book: Entf asks (default "Nein"), Strg+O and Enter open
    // it at once, without a key to select it first and without the timer.
    void singleBook_commandsWorkAtOnce()
    {
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Einzig"), QStringLiteral("2021"));
        makePage();
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000001"));

        m_messages.Expect(deleteQuestion(QStringLiteral("Einzig")), TModalResult::mrNo);
        m_page->OnKeyClicked(fkDelete);
        QCOMPARE(m_messages.Messages().size(), 1);
        QCOMPARE(m_messages.Messages().first().defaultButton, int(mbNo));
        QCOMPARE(CountRows("tab_buecher"), 1);   // answered No

        int opened = 0;
        // Counts the close signal that opening a book sends; the events are processed before
        // counting, because the open runs after the input event.
        connect(m_page.get(), &TFrame_Verwaltung::OnCloseFrame, this, [&](TFrameCloseMode) { ++opened; });
        m_page->OnKeyClicked(fkOpen);
        QCoreApplication::processEvents();
        QCOMPARE(opened, 1);
        // Return on the list opens the single book a second time, with no key press to select it
        // first.
        Keys::Send(list(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(opened, 2);
    }

    // Engine failures reach the user as German sentences with the engine's
    // text as a detail line; nothing is written and the input stays.
    void save_diskFull_showsGermanText()
    {
        makePage();
        // The file may not grow past its current page count, so an insert that needs new pages,
        // here one with a 20000-character description, fails with SQLite's "database or disk is
        // full".
        const qint64 pages = Store().Query("PRAGMA page_count").Int64(0, "page_count");
        Store().Exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
        const QString longText(20000, QLatin1Char('x'));
        enter(QStringLiteral("Handel"), QStringLiteral("2023"), longText);
        const QString diskFull = QStringLiteral("Die Daten konnten nicht gespeichert werden, weil der Datenträger "
                                                "voll ist.\r\n\r\nMeldung der Datenbank: database or disk is full");
        m_messages.Expect(diskFull);
        click("Button_Buch_Speichern");
        QCOMPARE(m_messages.Texts(), QStringList {diskFull});
        QCOMPARE(m_messages.Messages().first().type, TMsgDlgType::mtError);
        QCOMPARE(CountRows("tab_buecher"), 0);
        QCOMPARE(memo()->toPlainText(), longText);
        // The failed save leaves no transaction open, so the next write starts clean.
        QVERIFY(!Store().InTransaction());
    }

    void delete_lockedDatabase_namesTheCause()
    {
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Handel"), QStringLiteral("2023"));
        makePage();
        selectRow(0);
        // A second connection to the same file keeps its transaction open during the click; the
        // page's delete is then reported as locked, with the engine's text on the last line.
        SqliteDb other;
        other.Open(Store().FileName());
        other.StartTransaction();
        const QString locked = QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!\r\n\r\n"
                                              "Die Datenbank wird gerade von einem anderen Programm verwendet und ist "
                                              "gesperrt. Bitte versuchen Sie es später noch einmal.\r\n\r\n"
                                              "Meldung der Datenbank: database is locked");
        m_messages.Expect(deleteQuestion(QStringLiteral("Handel")), TModalResult::mrYes);
        m_messages.Expect(locked);
        click("TB_Buch_Delete");
        // The other transaction is rolled back right after the click, so the checks below read the
        // store with no other connection holding a transaction.
        other.Rollback();
        QCOMPARE(m_messages.Messages().size(), 2);
        QCOMPARE(m_messages.LastText(), locked);
        QCOMPARE(CountRows("tab_buecher"), 1);
        QCOMPARE(list()->count(), 1);
    }

    void open_runsAfterTheInputEvent_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("withSelection");
        // Each way of opening runs with and without a selection; a double-click comes only with a
        // selection, because clicking a line selects it.
        for (const char* how : {"button", "fkOpen", "enter", "doubleclick"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 selected").arg(how))) << QString::fromLatin1(how) << true;
            if (qstrcmp(how, "doubleclick") != 0)
                QTest::newRow(qPrintable(QStringLiteral("%1 nothing selected").arg(how)))
                    << QString::fromLatin1(how) << false;
        }
    }
    void open_runsAfterTheInputEvent()
    {
        QFETCH(QString, how);
        QFETCH(bool, withSelection);
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Handel"), QStringLiteral("2023"));
        insertBuch(QStringLiteral("RB00000002"), QStringLiteral("Werkstatt"), QStringLiteral("2023"));
        makePage();
        if (withSelection) {
            selectRow(1);
        } else {
            // After "Neu" no line is selected.
            m_messages.Expect(kNewHint);
            click("TB_Buch_New");
            QVERIFY(m_messages.VerifyDone());
        }

        QList<TFrameCloseMode> modes;
        QStringList events;
        connect(m_page.get(), &TFrame_Verwaltung::OnCloseFrame, this, [&](TFrameCloseMode mode) {
            modes << mode;
            events << QStringLiteral("close");
        });
        // Both the close signal and the reminder hook write to events, so the test can check their
        // order: the reminder comes first.
        TFrame_Verwaltung::ReminderCheck() = [&](const QString& id) { events << QStringLiteral("remind ") + id; };

        if (how == "button") {
            child<QToolButton>("TB_Buch_Open")->click();
        } else if (how == "fkOpen") {
            m_page->OnKeyClicked(fkOpen);
        } else if (how == "enter") {
            Keys::Send(list(), Qt::Key_Return);
        } else {
            // The line is clicked before the double-click, as a user's mouse would do, so it is
            // selected when the double-click arrives.
            const QRect rect = list()->visualItemRect(list()->item(1));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        }
        // Nothing may close during the input event itself; the open runs only once the event loop
        // gets control.
        QVERIFY(modes.isEmpty());
        QCoreApplication::processEvents();
        // Events are processed twice, so the open has run before the checks, even if it goes
        // through more than one pass of the loop.
        QCoreApplication::processEvents();

        if (!withSelection) {
            // With nothing selected, every way of opening does nothing: no reminder and no close.
            QVERIFY(events.isEmpty());
            return;
        }
        QCOMPARE(modes, QList<TFrameCloseMode> {fcmOK});
        QCOMPARE(events, (QStringList {QStringLiteral("remind RB00000002"), QStringLiteral("close")}));
        QCOMPARE(m_page->GetBuchID(), QStringLiteral("RB00000002"));
        QCOMPARE(m_page->GetBuchName(), QStringLiteral("Werkstatt"));
    }

    // Each book has its own documents folder, named after the book without
    // trailing dots and blanks: a name whose folder is another book's
    // folder is refused, and the input stays; the book's own folder is no
    // conflict.
    void save_nameOnAnotherBooksFolder_data()
    {
        QTest::addColumn<int>("row");   // -1: a new book
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<bool>("refused");
        // Folder names drop trailing dots and blanks and ignore case: "MÜLLER & CO " becomes
        // "MÜLLER & CO", which matches "Müller & Co" taken from "Müller & Co.", so the save is
        // refused.
        QTest::newRow("new, same name") << -1 << "Müller & Co." << true;
        QTest::newRow("new, without the dot") << -1 << "Müller & Co" << true;
        QTest::newRow("new, letter case and blank") << -1 << "MÜLLER & CO " << true;
        QTest::newRow("new, other name") << -1 << "Müller & Söhne" << false;
        // Renaming Werkstatt to "Müller & Co.." strips to the other book's folder and is refused;
        // book 1 renamed to "Müller & Co" keeps its own folder and is allowed.
        QTest::newRow("rename the other book") << 1 << "Müller & Co.." << true;
        QTest::newRow("rename the book itself") << 0 << "Müller & Co" << false;
    }
    void save_nameOnAnotherBooksFolder()
    {
        QFETCH(int, row);
        QFETCH(QString, bezeichnung);
        QFETCH(bool, refused);
        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Müller & Co."), QStringLiteral("2020"));
        insertBuch(QStringLiteral("RB00000002"), QStringLiteral("Werkstatt"), QStringLiteral("2021"));
        makePage();
        if (row >= 0) {
            selectRow(row);
        } else {
            m_messages.Expect(kNewHint);
            click("TB_Buch_New");
            QVERIFY(m_messages.VerifyDone());
            m_messages.ClearRecord();
        }
        // The list text from before the save is kept, to check that a refused rename leaves the
        // stored name alone.
        const QString before = row >= 0 ? list()->item(row)->text() : QString();
        name()->setText(bezeichnung);
        year()->setText(QStringLiteral("2023"));
        if (refused)
            m_messages.Expect(QStringLiteral("Das Zahlbord \"Müller & Co.\" verwendet bereits denselben Ordner für die "
                                             "Dokumente. Bitte wählen Sie eine andere Bezeichnung."));
        click("Button_Buch_Speichern");
        QVERIFY(m_messages.VerifyDone());
        // The refused name stays in the field, so the user can edit it rather than type it again.
        QCOMPARE(name()->text(), bezeichnung);
        if (refused) {
            QCOMPARE(CountRows("tab_buecher"), 2);
            if (row >= 0)
                QCOMPARE(GetBuchBezeichnung(row == 0 ? "RB00000001" : "RB00000002"), before);
        } else {
            QVERIFY2(m_messages.Messages().isEmpty(), qPrintable(m_messages.Texts().join('|')));
            QCOMPARE(CountRows("tab_buecher"), row >= 0 ? 2 : 3);
            QCOMPARE(m_page->GetBuchName(), bezeichnung);
        }
    }

    void texts_roundTripUnchanged_data()
    {
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<QString>("beschreibung");
        // Quotes, text that looks like SQL, LIKE wildcards, a backslash, non-ASCII letters and
        // placeholder-like markers must all be stored and read back exactly as typed.
        QTest::newRow("quotes") << QStringLiteral("Müller \"GmbH\" & 'Co'") << QStringLiteral("\"\"\"'");
        QTest::newRow("sql") << QStringLiteral("x\"; DROP TABLE tab_buecher; --") << QStringLiteral("') OR 1=1; --");
        QTest::newRow("wildcards") << QStringLiteral("50% _Rabatt_ \\") << QStringLiteral("%_%");
        QTest::newRow("cp1252") << QStringLiteral("Café € ß „Ä“") << QStringLiteral("Ölbad\n\nÜbersicht");
        QTest::newRow("parameter-like") << QStringLiteral(":Bezeichnung ?1 @x $y") << QStringLiteral(":Buch_ID");
    }
    void texts_roundTripUnchanged()
    {
        QFETCH(QString, bezeichnung);
        QFETCH(QString, beschreibung);
        makePage();
        enter(bezeichnung, QStringLiteral("2023"), beschreibung);
        click("Button_Buch_Speichern");
        QVERIFY2(m_messages.Messages().isEmpty(), qPrintable(m_messages.Texts().join('|')));
        QCOMPARE(CountRows("tab_buecher"), 1);
        QCOMPARE(GetBuchBezeichnung(QStringLiteral("RB00000001")), bezeichnung);

        // A fresh page reads the same texts back.
        makePage();
        QCOMPARE(list()->count(), 1);
        QCOMPARE(list()->item(0)->text(), bezeichnung);
        selectRow(0);
        QCOMPARE(name()->text(), bezeichnung);
        // The blank line inside the description comes back unchanged, even though line breaks are
        // stored as "\r\n".
        QCOMPARE(memo()->toPlainText(), beschreibung);
        QCOMPARE(year()->text(), QStringLiteral("2023"));
    }

    void unstorableCharacter_savesNothing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<QString>("field");
        // ✓ and → cannot be stored, unlike the letters in the cp1252 row of
        // texts_roundTripUnchanged; the message names the field that holds the character.
        QTest::newRow("new, name") << false << QStringLiteral("Haken ✓") << QString() << QStringLiteral("Bezeichnung");
        QTest::newRow("new, description") << false << QStringLiteral("Handel") << QStringLiteral("Pfeil →")
                                          << QStringLiteral("Beschreibung");
        QTest::newRow("existing, name") << true << QStringLiteral("✓") << QString() << QStringLiteral("Bezeichnung");
    }
    void unstorableCharacter_savesNothing()
    {
        QFETCH(bool, existing);
        QFETCH(QString, bezeichnung);
        QFETCH(QString, beschreibung);
        QFETCH(QString, field);
        if (existing)
            insertBuch(QStringLiteral("RB00000001"), QStringLiteral("Handel"), QStringLiteral("2023"));
        makePage();
        if (existing)
            selectRow(0);
        enter(bezeichnung, QStringLiteral("2023"), beschreibung);
        // Only the start of the message is fixed here, so the expectation matches on that part
        // alone.
        m_messages.ExpectContaining(QStringLiteral("Das Feld \"%1\"").arg(field));
        click("Button_Buch_Speichern");

        QCOMPARE(m_messages.Messages().size(), 1);
        QCOMPARE(m_messages.Messages().first().type, TMsgDlgType::mtError);
        QVERIFY2(m_messages.LastText().startsWith(QStringLiteral("Das Feld \"%1\"").arg(field)),
                 qPrintable(m_messages.LastText()));
        QCOMPARE(name()->text(), bezeichnung);
        QCOMPARE(memo()->toPlainText(), beschreibung);
        // A new book is not written, and an existing book keeps its stored name.
        QCOMPARE(CountRows("tab_buecher"), existing ? 1 : 0);
        if (existing)
            QCOMPARE(GetBuchBezeichnung(QStringLiteral("RB00000001")), QStringLiteral("Handel"));

        // After the text is corrected the same input saves under the right key.
        m_messages.ClearRecord();
        // The failed attempt used up no ID: the new book still gets RB00000001, and in the
        // existing case the same book is renamed.
        enter(QStringLiteral("Handel neu"), QStringLiteral("2023"), QStringLiteral("ok"));
        click("Button_Buch_Speichern");
        QVERIFY(m_messages.Messages().isEmpty());
        QCOMPARE(CountRows("tab_buecher"), 1);
        QCOMPARE(GetBuchBezeichnung(QStringLiteral("RB00000001")), QStringLiteral("Handel neu"));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included after the
// main macro.
ZB_GUI_TEST_MAIN(TestBookPage)
#include "tst_bookpage.moc"
