// The booking page driven through its real widgets: typing and saving a
// booking with the keyboard, changing, saving as new, deleting, the change
// question on a row change, refused input, search and the list model.

#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "core/lists/Listen.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/bookings/DLG_Liste.h"
#include "gui/pages/bookings/Frame_Ablage.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/bookings/YearChart.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

using namespace zb;

namespace {
// The book id every test works in. init inserts a book row with it and makes it
// App().CurrentBuchID. insertBuchung files each booking under it, so the page lists those
// bookings.
const QString kBuch = QStringLiteral("RB00000001");

// Stands in for the main window, which turns Ctrl+S and Del into page commands.
class KeyRouter : public QObject {
public:
    // Set by openPage and cleared first in cleanup, so no key press reaches a page that is being
    // destroyed. While it is null, every key passes through untouched.
    TFrame* page = nullptr;
    // Installed on qApp, so it sees each key press in the application before the focused widget
    // does. Only Ctrl+S is consumed and turned into fkSave. Returning true keeps that key from the
    // focused widget. Every other event returns false and is delivered as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !page)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared for equality, so Ctrl+Shift+S is not taken as a save.
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            page->OnKeyClicked(fkSave);
            return true;
        }
        return false;
    }
};

// Writes a booking straight into the store, past the page, so a test starts from known rows.
// Number and date are given in stored form ("20100001", "2010-02-01"). The amount uses a decimal
// point and defaults to 10.00. Rate 19.00, Buchungsart 1 and Storno 0 are fixed, so these rows
// show as income.
void insertBuchung(const QString& id, const QString& nummer, const QString& datum, const QString& text,
                   const QString& betrag = QStringLiteral("10.00"))
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,"
                                "Beleg,Betrag,Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,:Buch,:Nr,:Datum,:Text,"
                                "'','',:Betrag,'19.00',1,0,'')"),
                 {{"Id", id}, {"Buch", kBuch}, {"Nr", nummer}, {"Datum", datum}, {"Text", text}, {"Betrag", betrag}});
}

// Reads one column of the stored row with that id from the first result row. The tests call it
// only for ids they expect to exist.
QString stored(const QString& id, const QString& column)
{
    return Store()
        .Query(QStringLiteral("SELECT * FROM tab_buchungen WHERE Buchung_ID=:Id"), {{"Id", id}})
        .Field(0, column);
}

// Types text key by key; letters outside ASCII arrive as key events with text.
void typeText(QWidget* w, const QString& text)
{
    // Characters below 0x80 go through keyClick, which maps a char to a key. Others such as "ü"
    // have no key code, so they are sent as Key_unknown carrying the character as text, and line
    // edits insert that text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The legend of the page's year summary, "label: value" per slice.
QStringList legend(TFrame_Buchen* page)
{
    // Only the first series of the chart model is read; value(0) yields an empty series, and so an
    // empty list, when the chart has none.
    QStringList out;
    for (const TChartPoint& p : page->Chart()->Model().Series.value(0).Points)
        out << p.Label + QStringLiteral(": ") + p.ValueText;
    return out;
}

// Entries of a combo box in order, so a drop-down can be compared with a whole standard list.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Ctrl+A first selects the present text, so the typed text replaces it instead of being appended;
// "10,00" followed by typing "238" gives "238".
void typeInto(QWidget* w, const QString& text)
{
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    typeText(w, text);
}
} // namespace

// Each test function, and each data row, gets a fresh database file and a fresh page. m_messages
// stands in for the message boxes, answering the questions queued with Expect and recording what
// was shown.
class TestBookingPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // cleanup verifies VerifyDone after every test, so each Expect a test queues must match a
    // question the page really asks.
    RecordingPresenter m_messages;
    KeyRouter m_router;
    // Declared before m_tester, so on destruction the tester goes first and never outlives the
    // model it watches. cleanup also resets them in that order.
    std::unique_ptr<TFrame_Buchen> m_page;
    // Checks the list model's item-model contract while the tests run and reports any breach as a
    // QtTest failure.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Builds and shows a new page, hooks the model tester and the key router to it, and waits for
    // the window to become active, because the keyboard tests need real focus. AfterConstruction
    // runs after show. WaehleJahr("2010") picks the book's start year, so a new booking is
    // numbered "2010-0001".
    TFrame_Buchen* openPage()
    {
        m_page = std::make_unique<TFrame_Buchen>();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_page->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_router.page = m_page.get();
        m_page->resize(1200, 700);
        m_page->show();
        m_page->activateWindow();
        // An inactive window only logs a warning; the test goes on.
        if (!QTest::qWaitForWindowActive(m_page.get()))
            qWarning("page window not active");
        m_page->AfterConstruction();
        m_page->WaehleJahr(QStringLiteral("2010"));
        return m_page.get();
    }

    // Counts rows of the whole table across all years, not just the shown list: the chart test
    // expects 3 while only two belong to 2010.
    int count() { return CountRows(QStringLiteral("tab_buchungen")); }

private slots:
    // Installed once for the whole run; m_router lives as long as the test object.
    void initTestCase() { qApp->installEventFilter(&m_router); }

    void init()
    {
        // Named after the test function, so the rows of a data-driven test share one file name.
        // Removing it first gives each row an empty database.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        CreateIndexes();
        // The book starts in 2010, the year openPage selects.
        Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID,Bezeichnung,Startjahr) VALUES (:Id,'Test','2010')"),
                     {{"Id", kBuch}});
        App().CurrentBuchID = kBuch;
        // The settings file lies in the temporary directory, so the tests write no settings
        // outside it.
        App().settingsFile = m_dir.filePath(QStringLiteral("Konvix.ini"));
        m_messages.ClearRecord();
    }
    void cleanup()
    {
        // Cleared before anything is destroyed, so no key press during teardown is routed to the
        // dying page.
        m_router.page = nullptr;
        // The tester goes before the page that owns the model.
        m_tester.reset();
        // Closing a page with unsaved input asks once more; the test drops it.
        if (m_page && m_page->ChangeDaten())
            m_messages.Expect(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TModalResult::mrNo);
        // The page is destroyed before the store closes, so its closing question and anything it
        // does on close still find the store open.
        m_page.reset();
        Store().Close();
        // Checked last, after the closing question has been answered.
        QVERIFY(m_messages.VerifyDone());
    }

    void typeWithKeyboard_andSaveWithCtrlS()
    {
        TFrame_Buchen* page = openPage();
        // With no bookings in 2010, the first number is shown as "2010-0001" and stored as
        // "20100001".
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0001"));
        // The model holds the new-booking row, which follows the bookings.
        QCOMPARE(page->Model()->rowCount(), 1);   // only the new-booking row

        page->EditDatum()->setFocus();
        // Home puts the cursor at the start, so "0503" fills day and month: "05.03.". The stored
        // date takes its year from the chosen year: "2010-03-05".
        QTest::keyClick(page->EditDatum(), Qt::Key_Home);
        QTest::keyClicks(page->EditDatum(), QStringLiteral("0503"));
        QCOMPARE(page->EditDatum()->text(), QStringLiteral("05.03."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->BuchungsartBox());
        // Down picks the second kind, "Ausgabe", which is stored as Buchungsart 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(page->BuchungsartBox()->currentText(), QStringLiteral("Ausgabe"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Quotes and the umlaut must come through unchanged into Buchungstext.
        typeText(QApplication::focusWidget(), QStringLiteral("Miete \"Büro\""));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Raumkosten"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RE-7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->EditBetrag());
        // Letters and the minus sign are dropped, "." becomes ",".
        QTest::keyClicks(page->EditBetrag(), QStringLiteral("-1x19"));
        // From "-1x19" only the digits 1, 1, 9 are kept.
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("119"));
        QCOMPARE(page->EditNetto()->text().trimmed(), QStringLiteral("119,00"));
        // The typed "." arrives as ",", giving "119,5". Backspace then removes the 5 and "00"
        // completes "119,00", stored as "119.00".
        QTest::keyClicks(page->EditBetrag(), QStringLiteral(".5"));
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("119,5"));
        QTest::keyClick(page->EditBetrag(), Qt::Key_Backspace);
        QTest::keyClicks(page->EditBetrag(), QStringLiteral("00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The rate box takes "19.00" as "19,00", and the net becomes 119,00 / 1,19 = 100,00.
        typeInto(QApplication::focusWidget(), QStringLiteral("19.00"));
        QCOMPARE(page->SteuerBox()->currentText(), QStringLiteral("19,00"));
        QCOMPARE(page->EditNetto()->text().trimmed(), QStringLiteral("100,00"));
        QVERIFY(page->ChangeDaten());

        // Ctrl+S goes through KeyRouter, which calls OnKeyClicked(fkSave). No message means the
        // input passed every check.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages.Messages().size(), 0);
        QCOMPARE(count(), 1);
        // The first booking id given by the save.
        const QString id = QStringLiteral("BU00000001");
        QCOMPARE(stored(id, "Nummer"), QStringLiteral("20100001"));
        QCOMPARE(stored(id, "Datum"), QStringLiteral("2010-03-05"));
        QCOMPARE(stored(id, "Buchungstext"), QStringLiteral("Miete \"Büro\""));
        QCOMPARE(stored(id, "Betrag"), QStringLiteral("119.00"));
        QCOMPARE(stored(id, "Steuer"), QStringLiteral("19.00"));
        QCOMPARE(stored(id, "Buchungsart"), QStringLiteral("2"));

        TBuchungListModel* m = page->Model();
        QCOMPARE(m->rowCount(), 2);
        // The list shows the number with a dash and the full date, and shows the amount in the
        // expense column. Cell texts are padded on the left, so the expected strings keep their
        // leading spaces. The MwSt cell holds 119,00 − 100,00 = 19,00.
        QCOMPARE(m->CellText(0, TBuchungListModel::colNummer), QStringLiteral("2010-0001"));
        QCOMPARE(m->CellText(0, TBuchungListModel::colDatum), QStringLiteral("05.03.2010"));
        QCOMPARE(m->CellText(0, TBuchungListModel::colEinnahme), QString());
        QCOMPARE(m->CellText(0, TBuchungListModel::colAusgabe), QStringLiteral(" 119,00"));
        QCOMPARE(m->CellText(0, TBuchungListModel::colMwSt), QStringLiteral("  19,00"));
        // Expense amounts have their own background colour.
        QCOMPARE(m->data(m->index(0, TBuchungListModel::colAusgabe), Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 213, 213));
        // Header texts contain a line break.
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Buchungs-\nNummer"));
        // The editor moved on to the next new booking.
        QCOMPARE(page->CurrentRow(), 1);
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0002"));
        QVERIFY(!page->ChangeDaten());
        QVERIFY(page->BuchungstextBox()->currentText().isEmpty());
    }

    void changeAndSave()
    {
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Alt");
        TFrame_Buchen* page = openPage();
        // Up from the new-booking row, which is last, selects the one stored booking at row 0. Its
        // stored "10.00" is shown as "10,00".
        QTest::keyClick(page->Grid(), Qt::Key_Up);
        QCOMPARE(page->CurrentRow(), 0);
        QCOMPARE(page->GetBuchungID(), QStringLiteral("BU00000001"));
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("10,00"));
        QVERIFY(!page->ChangeDaten());
        typeInto(page->EditBetrag(), QStringLiteral("238"));
        typeInto(page->BuchungstextBox(), QStringLiteral("Neu"));
        // Saving an existing booking changes that row in place. Its number, its row and the
        // booking count stay the same.
        page->OnKeyClicked(fkSave);
        QCOMPARE(stored("BU00000001", "Betrag"), QStringLiteral("238.00"));
        QCOMPARE(stored("BU00000001", "Buchungstext"), QStringLiteral("Neu"));
        QCOMPARE(stored("BU00000001", "Nummer"), QStringLiteral("20100001"));
        QCOMPARE(count(), 1);
        QCOMPARE(page->CurrentRow(), 0);
        QVERIFY(!page->ChangeDaten());
        QCOMPARE(page->Model()->CellText(0, TBuchungListModel::colText), QStringLiteral("Neu"));
        // The row was inserted as Buchungsart 1, so the new amount appears in the income column.
        QCOMPARE(page->Model()->CellText(0, TBuchungListModel::colEinnahme), QStringLiteral(" 238,00"));
    }

    void saveAsNew()
    {
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Vorlage");
        TFrame_Buchen* page = openPage();
        QTest::keyClick(page->Grid(), Qt::Key_Up);
        // Editing the selected booking and then pressing Save-as-new stores a copy. The original
        // row keeps "Vorlage".
        typeInto(page->BuchungstextBox(), QStringLiteral("Kopie"));
        QVERIFY(page->SaveAsNewButton()->isEnabled());
        QTest::mouseClick(page->SaveAsNewButton(), Qt::LeftButton);
        QCOMPARE(count(), 2);
        QCOMPARE(stored("BU00000001", "Buchungstext"), QStringLiteral("Vorlage"));
        QCOMPARE(stored("BU00000002", "Buchungstext"), QStringLiteral("Kopie"));
        // The copy gets the next id and the next number. The new-booking row then offers
        // "2010-0003".
        QCOMPARE(stored("BU00000002", "Nummer"), QStringLiteral("20100002"));
        QCOMPARE(page->Model()->BookingCount(), 2);
        QCOMPARE(page->Model()->CellText(1, TBuchungListModel::colNummer), QStringLiteral("2010-0002"));
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0003"));
    }

    void deleteAnswers_data()
    {
        QTest::addColumn<bool>("yes");
        // One row per answer to the delete question.
        QTest::newRow("Nein keeps the booking") << false;
        QTest::newRow("Ja deletes it") << true;
    }
    void deleteAnswers()
    {
        QFETCH(bool, yes);
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Eins");
        insertBuchung("BU00000002", "20100002", "2010-02-02", "Zwei");
        TFrame_Buchen* page = openPage();
        // Ctrl+Home selects the first booking.
        QTest::keyClick(page->Grid(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(page->GetBuchungID(), QStringLiteral("BU00000001"));
        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die gewählte Buchung gelöscht werden soll?"),
                          yes ? TModalResult::mrYes : TModalResult::mrNo);
        page->OnKeyClicked(fkDelete);
        QVERIFY(m_messages.VerifyDone());
        // The question offers Ja and Nein with Nein as the default button, so Enter keeps the
        // booking.
        QCOMPARE(m_messages.Last().buttons, int(mbYes | mbNo));
        QCOMPARE(m_messages.Last().defaultButton, int(mbNo));   // Enter deletes nothing
        QCOMPARE(count(), yes ? 1 : 2);
        QCOMPARE(page->Model()->BookingCount(), yes ? 1 : 2);
        // After a delete the following booking takes the place and is shown.
        QCOMPARE(page->CurrentRow(), 0);
        QCOMPARE(page->GetBuchungID(), yes ? QStringLiteral("BU00000002") : QStringLiteral("BU00000001"));
        QCOMPARE(page->BuchungstextBox()->currentText(), yes ? QStringLiteral("Zwei") : QStringLiteral("Eins"));
        // Row 0 now holds the booking that was second, and it keeps its running number "2" until
        // the list is rebuilt.
        if (yes)   // running numbers stay until the next rebuild
            QCOMPARE(page->Model()->CellText(0, TBuchungListModel::colNr), QStringLiteral("2"));
    }

    void deletingHighestNumber_freesIt()
    {
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Eins");
        insertBuchung("BU00000002", "20100002", "2010-02-02", "Zwei");
        TFrame_Buchen* page = openPage();
        // With bookings 0001 and 0002 stored, the new-booking row offers 0003.
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0003"));
        // Up from the new-booking row selects the last booking, the one with the highest number.
        QTest::keyClick(page->Grid(), Qt::Key_Up);
        QCOMPARE(page->GetBuchungID(), QStringLiteral("BU00000002"));
        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die gewählte Buchung gelöscht werden soll?"), TModalResult::mrYes);
        page->OnKeyClicked(fkDelete);
        // The new-booking row took the deleted row's place and offers its number again.
        QCOMPARE(page->CurrentRow(), page->Model()->NewRow());
        // Once 0002 is gone, the new-booking row offers 0002 again.
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0002"));
    }

    void changeQuestionOnRowChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<int>("rowAfter");
        // Ja stores the edit and moves on. Nein drops it and moves on. Abbrechen keeps row 0 with
        // the typed text still unsaved.
        QTest::newRow("Ja stores and moves") << int(TModalResult::mrYes) << "Geändert" << 1;
        QTest::newRow("Nein drops and moves") << int(TModalResult::mrNo) << "Eins" << 1;
        QTest::newRow("Abbrechen stays") << int(TModalResult::mrCancel) << "Eins" << 0;
    }
    void changeQuestionOnRowChange()
    {
        QFETCH(int, answer);
        QFETCH(QString, storedText);
        QFETCH(int, rowAfter);
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Eins");
        insertBuchung("BU00000002", "20100002", "2010-02-02", "Zwei");
        TFrame_Buchen* page = openPage();
        QTest::keyClick(page->Grid(), Qt::Key_Home, Qt::ControlModifier);
        typeInto(page->BuchungstextBox(), QStringLiteral("Geändert"));
        QVERIFY(page->ChangeDaten());
        m_messages.Expect(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TModalResult(answer));
        // Moving down in the grid with unsaved input asks the save question before the row
        // changes.
        QTest::keyClick(page->Grid(), Qt::Key_Down);
        // Lets any queued handling of the row change run before the checks.
        QCoreApplication::processEvents();
        // Exactly one question is asked, whatever the answer.
        QCOMPARE(m_messages.Texts(), QStringList{QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?")});
        QCOMPARE(stored("BU00000001", "Buchungstext"), storedText);
        QCOMPARE(page->CurrentRow(), rowAfter);
        // The grid's own current index must agree with the page. After Abbrechen the grid stays on
        // row 0 as well.
        QCOMPARE(page->Grid()->currentIndex().row(), rowAfter);
        QCOMPARE(count(), 2);
        if (rowAfter == 0) {
            QVERIFY(page->ChangeDaten());
            QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("Geändert"));
        } else {
            QVERIFY(!page->ChangeDaten());
            QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("Zwei"));
            QCOMPARE(page->Model()->CellText(0, TBuchungListModel::colText), storedText);
        }
    }

    void refusedInput_storesNothing_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("message");
        // Each row leads to one refusal reason under the common heading. "31.02." is no valid date
        // in 2010.
        QTest::newRow("two commas") << "05.03." << "1,2,3" << "Geben Sie bitte einen korrekten Betrag an!";
        QTest::newRow("empty amount") << "05.03." << "" << "Geben Sie bitte einen korrekten Betrag an!";
        QTest::newRow("31 February") << "31.02." << "1" << "Bitte korrigieren Sie die Datumsangabe!";
    }
    void refusedInput_storesNothing()
    {
        QFETCH(QString, datum);
        QFETCH(QString, betrag);
        QFETCH(QString, message);
        TFrame_Buchen* page = openPage();
        // The fields are set directly rather than typed, so the amount skips the key filter and
        // "1,2,3" reaches the check.
        page->EditDatum()->setText(datum);
        page->BuchungstextBox()->setEditText(QStringLiteral("Text"));
        page->EditBetrag()->setText(betrag);
        // The message is the heading, a blank line, then the reason followed by a newline.
        m_messages.Expect(QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n") + message + "\n");
        page->OnKeyClicked(fkSave);
        QCOMPARE(count(), 0);
        QCOMPARE(page->Model()->BookingCount(), 0);
        // A refused save keeps the input as unsaved.
        QVERIFY(page->ChangeDaten());
    }

    // The net figure agrees with what the save takes: an empty rate shows
    // no net amount (not a wrong 0,00) and the save refuses it; a rate of
    // 0 shows the gross amount as net.
    void netFigure_emptyRateAgreesWithSave()
    {
        TFrame_Buchen* page = openPage();
        page->EditDatum()->setText(QStringLiteral("05.03."));
        page->BuchungstextBox()->setEditText(QStringLiteral("Text"));
        page->EditBetrag()->setText(QStringLiteral("119,00"));
        // An empty rate leaves the net field empty, and the save refuses it with the MwSt reason.
        page->SteuerBox()->setEditText(QString());
        QCOMPARE(page->EditNetto()->text().trimmed(), QString());
        m_messages.Expect(QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                         "Bitte korrigieren Sie die Angabe der MwSt!\n"));
        page->OnKeyClicked(fkSave);
        QCOMPARE(count(), 0);
        QVERIFY(page->ChangeDaten());
        // Rate 0 makes the net equal to the gross amount, and the save then stores the booking.
        page->SteuerBox()->setEditText(QStringLiteral("0"));
        QCOMPARE(page->EditNetto()->text().trimmed(), QStringLiteral("119,00"));
        page->OnKeyClicked(fkSave);
        QCOMPARE(count(), 1);
    }

    // The editor's net field gives, per booking, the same net as the list,
    // the statements and the calculator (their common table is in the
    // statement tests): half-cent ties round away from zero, odd rates too.
    void netFigure_sameRuleAsStatements_data()
    {
        QTest::addColumn<QString>("brutto");
        QTest::addColumn<QString>("satz");
        QTest::addColumn<QString>("netto");
        // The expected values fit net = gross − tax, where tax = gross·rate/(100+rate) is rounded
        // to cents with halves away from zero. For example, 0,03 at 20 % gives a tax of 0,005,
        // which rounds to 0,01, so the net is 0,02. 0,03 at 19 % gives 0,0048, which rounds to
        // 0,00, so the net stays 0,03.
        QTest::newRow("0,03 at 19 %: tax below half a cent") << "0,03" << "19" << "0,03";
        QTest::newRow("0,03 at 20 %: tie 0,005 up") << "0,03" << "20" << "0,02";
        QTest::newRow("0,12 at 60 %: tie 0,045 up") << "0,12" << "60" << "0,07";
        QTest::newRow("0,05 at 19 %") << "0,05" << "19" << "0,04";
        QTest::newRow("119,00 at 19 %") << "119,00" << "19" << "100,00";
        QTest::newRow("107,00 at 7 %") << "107,00" << "7" << "100,00";
        QTest::newRow("2,22 at 10,7 %") << "2,22" << "10,7" << "2,01";
        QTest::newRow("33,33 at 12,5 %") << "33,33" << "12,5" << "29,63";
        // 100 · 10,7 / 110,7 = 9,6658, which rounds to 9,67, giving a net of 90,33.
        QTest::newRow("100,00 at 10,7 %") << "100,00" << "10,7" << "90,33";
        QTest::newRow("1,00 at 0 %") << "1,00" << "0" << "1,00";
    }
    void netFigure_sameRuleAsStatements()
    {
        QFETCH(QString, brutto);
        QFETCH(QString, satz);
        QFETCH(QString, netto);
        TFrame_Buchen* page = openPage();
        // The values go straight into the widgets, and the net field must follow without a save.
        page->EditBetrag()->setText(brutto);
        page->SteuerBox()->setEditText(satz);
        QCOMPARE(page->EditNetto()->text().trimmed(), netto);
    }

    void copyPaste_andClipboardKeys()
    {
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Quelle", "42.50");
        TFrame_Buchen* page = openPage();
        // Paste stays disabled until something has been copied.
        QVERIFY(!page->PasteButton()->isEnabled());
        QTest::keyClick(page->Grid(), Qt::Key_Up);
        QTest::mouseClick(page->CopyButton(), Qt::LeftButton);
        QVERIFY(page->PasteButton()->isEnabled());
        // Down moves from the booking to the new-booking row, which takes the paste.
        QTest::keyClick(page->Grid(), Qt::Key_Down);
        QCOMPARE(page->CurrentRow(), 1);
        const QString datum = page->EditDatum()->text();
        QTest::mouseClick(page->PasteButton(), Qt::LeftButton);
        QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("Quelle"));
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("42,50"));
        // The rate came with the paste: 42,50 at 19 % gives a tax of 6,7857, which rounds to 6,79,
        // so the net is 35,71.
        QCOMPARE(page->EditNetto()->text().trimmed(), QStringLiteral("35,71"));
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0002"));   // not part of the clipboard
        // Number and date stay those of the target row.
        QCOMPARE(page->EditDatum()->text(), datum);
        QVERIFY(page->ChangeDaten());

        // Ctrl+X and Ctrl+V act on the whole text of the drop-down.
        QApplication::clipboard()->setText(QStringLiteral("Aus der Zwischenablage"));
        // Ctrl+V replaces the whole text of the drop-down with the clipboard text.
        QTest::keyClick(page->KategorieBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page->KategorieBox()->currentText(), QStringLiteral("Aus der Zwischenablage"));
        // Ctrl+X empties the drop-down and puts its whole text on the clipboard.
        QTest::keyClick(page->BuchungstextBox(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(page->BuchungstextBox()->currentText(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Quelle"));
    }

    void yearChangeCancelled_keepsYearAndInput()
    {
        TFrame_Buchen* page = openPage();
        typeInto(page->BuchungstextBox(), QStringLiteral("halb fertig"));
        // A year change with unsaved input asks first. Abbrechen keeps 2010 and the input.
        m_messages.Expect(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TModalResult::mrCancel);
        page->WaehleJahr(QStringLiteral("2011"));
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2010"));
        QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("halb fertig"));
        QVERIFY(page->ChangeDaten());
        m_messages.Expect(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TModalResult::mrCancel);
        // Typing into the search also asks. With Abbrechen the typed letter is dropped and the
        // input stays.
        typeText(page->SucheEdit(), QStringLiteral("x"));
        QCOMPARE(page->SucheEdit()->text(), QString());
        QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("halb fertig"));
        // Nein drops the input and changes the year. 2011 starts at 2011-0001, and nothing was
        // stored.
        m_messages.Expect(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TModalResult::mrNo);
        page->WaehleJahr(QStringLiteral("2011"));
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2011"));
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2011-0001"));
        QCOMPARE(count(), 0);
    }

    // A full year refuses new bookings but still lets stored ones be corrected.
    void fullYear()
    {
        // A recursive CTE inserts 10000 bookings. Ids run BF00000001 to BF00010000 and numbers
        // 20100001 to 20109999, and the last row gets the five-digit number 201010000, shown as
        // "2010-10000".
        Store().Exec(QStringLiteral(
                         "WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM seq WHERE i<10000) "
                         "INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Betrag,Steuer,"
                         "Buchungsart,Storno,Dokument) SELECT printf('BF%08d',i),:Buch,"
                         "CASE WHEN i<10000 THEN '2010'||printf('%04d',i) ELSE '201010000' END,"
                         "'2010-06-15','Serie','1.00','0.00',1,0,'' FROM seq"),
                     {{"Buch", kBuch}});
        TFrame_Buchen* page = openPage();
        QCOMPARE(page->Model()->BookingCount(), 10000);
        QCOMPARE(page->Model()->CellText(9999, TBuchungListModel::colNummer), QStringLiteral("2010-10000"));
        page->BuchungstextBox()->setEditText(QStringLiteral("zu viel"));
        page->EditBetrag()->setText(QStringLiteral("1"));
        // With 10000 bookings in the year, saving a new one is refused with the limit message.
        m_messages.Expect(QStringLiteral("Mit diesem Programm können Sie max. 10000 Buchungen pro Jahr vornehmen!"));
        page->OnKeyClicked(fkSave);
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(count(), 10000);
        // The refused input is dropped, not kept as unsaved.
        QVERIFY(!page->ChangeDaten());

        QTest::keyClick(page->Grid(), Qt::Key_Home, Qt::ControlModifier);
        typeInto(page->BuchungstextBox(), QStringLiteral("korrigiert"));
        // Forgets the limit message, so the next check sees only what this save shows.
        m_messages.ClearRecord();
        page->OnKeyClicked(fkSave);
        QCOMPARE(m_messages.Texts(), QStringList());
        // Correcting a stored booking in the full year saves without any message.
        QCOMPARE(stored("BF00000001", "Buchungstext"), QStringLiteral("korrigiert"));
    }

    void searchAsYouType()
    {
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Überweisung");
        insertBuchung("BU00000002", "20100002", "2010-03-02", "Bar");
        TFrame_Buchen* page = openPage();
        // The filter notice stays hidden until search text is typed; choosing a search column
        // alone does not show it.
        QVERIFY(!page->FilterInfo()->isVisibleTo(page));
        page->SuchSpalteBox()->setCurrentIndex(int(TSuchSpalte::Buchungstext));
        QVERIFY(!page->FilterInfo()->isVisibleTo(page));
        // The lower-case "über" matches "Überweisung", so the search ignores case, including for
        // the umlaut.
        typeText(page->SucheEdit(), QStringLiteral("über"));
        QCOMPARE(page->Model()->BookingCount(), 1);
        QCOMPARE(page->Model()->CellText(0, TBuchungListModel::colText), QStringLiteral("Überweisung"));
        QVERIFY(page->FilterInfo()->isVisibleTo(page));
        // After the list is filtered, the editor sits on the new-booking row.
        QCOMPARE(page->CurrentRow(), page->Model()->NewRow());
        page->SucheEdit()->clear();
        page->AnsichtBox()->setCurrentIndex(3);   // March
        QCOMPARE(page->Model()->BookingCount(), 1);
        QCOMPARE(page->Model()->CellText(0, TBuchungListModel::colText), QStringLiteral("Bar"));
        page->AnsichtBox()->setCurrentIndex(0);
        page->FilterBox()->setCurrentIndex(2);    // expenses only
        // Both bookings are income, so the expenses-only filter leaves none.
        QCOMPARE(page->Model()->BookingCount(), 0);
    }

    // The year summary beside the editor follows year, view, kind filter,
    // stores and deletes, in the currency unit of the settings.
    void chart_followsPageAndStores()
    {
        // The currency from the settings is appended to each legend value.
        App().waehrung = QStringLiteral("EUR");
        insertBuchung("BU00000001", "20100001", "2010-02-01", "Eins", "100.00");
        insertBuchung("BU00000002", "20110001", "2011-03-01", "Zwei", "30.00");
        TFrame_Buchen* page = openPage();
        QCOMPARE(page->Chart()->parentWidget(), page->ChartPanel());
        QCOMPARE(page->Chart()->Model().Title, QStringLiteral("Gewinnermittlung 2010"));
        // The 2011 booking is not in the 2010 summary.
        QCOMPARE(legend(page), QStringList({"Einnahmen: 100,00 EUR", "Ausgaben: 0,00 EUR", "Gewinn: 100,00 EUR"}));

        page->EditDatum()->setText(QStringLiteral("05.03."));
        page->BuchungsartBox()->setCurrentIndex(1);
        page->BuchungstextBox()->setEditText(QStringLiteral("Miete"));
        page->EditBetrag()->setText(QStringLiteral("140"));
        page->OnKeyClicked(fkSave);
        QCOMPARE(count(), 3);
        // The saved expense enters the summary at once: 100,00 − 140,00 = −40,00.
        QCOMPARE(legend(page), QStringList({"Einnahmen: 100,00 EUR", "Ausgaben: 140,00 EUR", "Gewinn: -40,00 EUR"}));

        // Typing a search changes the list, not the summary.
        page->SuchSpalteBox()->setCurrentIndex(int(TSuchSpalte::Buchungstext));
        typeText(page->SucheEdit(), QStringLiteral("Miete"));
        QCOMPARE(page->Model()->BookingCount(), 1);
        // The summary still has the income slice that the search hides from the list.
        QCOMPARE(legend(page).value(0), QStringLiteral("Einnahmen: 100,00 EUR"));
        page->SucheEdit()->clear();

        page->AnsichtBox()->setCurrentIndex(3);   // March
        // The March view changes the title and holds only the expense of 05.03.
        QCOMPARE(page->Chart()->Model().Title, QString::fromUtf8("März 2010"));
        QCOMPARE(legend(page), QStringList({"Einnahmen: 0,00 EUR", "Ausgaben: 140,00 EUR", "Gewinn: -140,00 EUR"}));
        page->FilterBox()->setCurrentIndex(1);    // income only
        // With income only, the legend keeps just its income slice.
        QCOMPARE(legend(page), QStringList({"Einnahmen: 0,00 EUR"}));
        page->FilterBox()->setCurrentIndex(0);
        // The year change keeps the March view, so the title becomes "März 2011".
        page->WaehleJahr(QStringLiteral("2011"));
        QCOMPARE(page->Chart()->Model().Title, QString::fromUtf8("März 2011"));
        QCOMPARE(legend(page), QStringList({"Einnahmen: 30,00 EUR", "Ausgaben: 0,00 EUR", "Gewinn: 30,00 EUR"}));

        QTest::keyClick(page->Grid(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(page->GetBuchungID(), QStringLiteral("BU00000002"));
        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die gewählte Buchung gelöscht werden soll?"), TModalResult::mrYes);
        // Deleting the 2011 booking empties the March 2011 summary.
        page->OnKeyClicked(fkDelete);
        QCOMPARE(m_messages.Texts(),
                 QStringList{QStringLiteral("Sind Sie sicher, dass die gewählte Buchung gelöscht werden soll?")});
        QCOMPARE(legend(page), QStringList({"Einnahmen: 0,00 EUR", "Ausgaben: 0,00 EUR", "Gewinn: 0,00 EUR"}));
    }

    // The tray opens in place of the list with the editor disabled; it adds
    // the editor's booking, hands a template back into the editor and goes.
    void tray_addTakeOverDelete()
    {
        TFrame_Buchen* page = openPage();
        // Nothing to add while text, category and amount are empty.
        page->OnKeyClicked(fkEdit);
        // QPointer shows when the tray widget has really been deleted.
        QPointer<TFrame_Ablage> tray = page->Ablage();
        QVERIFY(tray);
        QVERIFY(tray->isVisible());
        QVERIFY(!page->Grid()->isVisible());
        QVERIFY(!page->AblageButton()->isEnabled());
        QVERIFY(!page->EditBetrag()->isEnabled());
        QVERIFY(!tray->findChild<QPushButton*>("Button_Ablage_Add")->isEnabled());
        tray->findChild<QPushButton*>("Button_Ablage_Close")->click();
        // Closing clears the page's tray pointer at once, but the widget goes away only later, so
        // the test polls with QTRY_VERIFY.
        QVERIFY(!page->Ablage());
        QTRY_VERIFY(tray.isNull());
        QVERIFY(page->Grid()->isVisible());
        QVERIFY(page->EditBetrag()->isEnabled());

        page->BuchungsartBox()->setCurrentIndex(1);
        page->BuchungstextBox()->setEditText(QStringLiteral("Miete"));
        page->KategorieBox()->setEditText(QStringLiteral("Raumkosten"));
        page->EditBeleg()->setText(QStringLiteral("RE-1"));
        page->EditBetrag()->setText(QStringLiteral("500,00"));
        page->SteuerBox()->setEditText(QStringLiteral("19,00"));
        QTest::mouseClick(page->AblageButton(), Qt::LeftButton);
        tray = page->Ablage();
        QVERIFY(tray);
        auto* add = tray->findChild<QPushButton*>("Button_Ablage_Add");
        QVERIFY(add->isEnabled());
        add->click();
        // Add stores the editor's booking as a template, with amount and rate in dot form and
        // Buchungsart 2 for the expense kind.
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 1);
        const QueryResult t = Store().Query(QStringLiteral("SELECT * FROM tab_ablage"));
        QCOMPARE(t.Field(0, "Buch_ID"), kBuch);
        QCOMPARE(t.Field(0, "Buchungstext"), QStringLiteral("Miete"));
        QCOMPARE(t.Field(0, "Kategorie"), QStringLiteral("Raumkosten"));
        QCOMPARE(t.Field(0, "Betrag"), QStringLiteral("500.00"));
        QCOMPARE(t.Field(0, "Steuer"), QStringLiteral("19.00"));
        QCOMPARE(t.Field(0, "Buchungsart"), QStringLiteral("2"));
        tray->findChild<QPushButton*>("Button_Ablage_Close")->click();
        QTRY_VERIFY(tray.isNull());

        // Another booking in the editor; the template replaces its fields
        // but not date and number.
        page->BuchungsartBox()->setCurrentIndex(0);
        page->BuchungstextBox()->setEditText(QStringLiteral("anders"));
        page->KategorieBox()->setEditText(QString());
        page->EditBetrag()->setText(QStringLiteral("1"));
        page->EditDatum()->setText(QStringLiteral("07.04."));
        page->OnKeyClicked(fkEdit);
        tray = page->Ablage();
        QVERIFY(tray);
        QCOMPARE(tray->Grid()->currentRow(), 0);
        // Return on the selected template hands it to the editor and closes the tray.
        QTest::keyClick(tray->Grid(), Qt::Key_Return);
        QVERIFY(!page->Ablage());
        QTRY_VERIFY(tray.isNull());
        QCOMPARE(page->BuchungsartBox()->currentIndex(), 1);
        QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("Miete"));
        QCOMPARE(page->KategorieBox()->currentText(), QStringLiteral("Raumkosten"));
        QCOMPARE(page->EditBeleg()->text(), QStringLiteral("RE-1"));
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("500,00"));
        QCOMPARE(page->SteuerBox()->currentText(), QStringLiteral("19,00"));
        // The net is recomputed for the template: 500,00 at 19 % gives a tax of 79,83 and a net of
        // 420,17.
        QCOMPARE(page->EditNetto()->text().trimmed(), QStringLiteral("420,17"));
        QCOMPARE(page->EditDatum()->text(), QStringLiteral("07.04."));
        // No booking has been stored in 2010 yet, so the number is still 0001 and the save below
        // gets id BU00000001.
        QCOMPARE(page->EditNummer()->text(), QStringLiteral("2010-0001"));
        // The expense lists came with the kind.
        QCOMPARE(items(page->KategorieBox()), StandardListe(laKategorienAusgaben));
        QVERIFY(page->ChangeDaten());
        page->OnKeyClicked(fkSave);
        QCOMPARE(m_messages.Texts(), QStringList());
        QCOMPARE(stored("BU00000001", "Datum"), QStringLiteral("2010-04-07"));
        QCOMPARE(stored("BU00000001", "Buchungsart"), QStringLiteral("2"));
        QCOMPARE(stored("BU00000001", "Betrag"), QStringLiteral("500.00"));

        // Deleting a template asks with "Nein" as the default answer.
        page->OnKeyClicked(fkEdit);
        tray = page->Ablage();
        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?"),
                          TModalResult::mrYes);
        // Del in the tray grid asks before the template is deleted.
        QTest::keyClick(tray->Grid(), Qt::Key_Delete);
        QCOMPARE(m_messages.Texts(),
                 QStringList{QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?")});
        QCOMPARE(m_messages.Last().defaultButton, int(mbNo));
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 0);
        // Closing the page with the tray open removes the tray with it.
        m_tester.reset();
        m_page.reset();
        QTRY_VERIFY(tray.isNull());
    }

    // The drop-downs hold the book's lists of the chosen kind; "..." edits
    // the list and reloads the drop-down, keeping what was typed.
    void lists_fillDropDownsAndEditButtons()
    {
        TFrame_Buchen* page = openPage();
        // A new page starts on the income kind, whose drop-downs hold the standard income lists.
        QCOMPARE(items(page->BuchungstextBox()), StandardListe(laTexteEinnahmen));
        QCOMPARE(items(page->KategorieBox()), StandardListe(laKategorienEinnahmen));

        // Reloading the drop-down after a save is no edit of the booking.
        QVERIFY(!page->ChangeDaten());
        QString caption;
        // whenShown must be set before the click, because the click opens the list dialog and
        // returns only after the handler has closed it.
        whenShown<TDLG_Liste>([&caption](TDLG_Liste* dlg) {
            caption = dlg->windowTitle();
            dlg->ListBox()->addItem(QStringLiteral("Zinsen"));
            dlg->findChild<QPushButton*>("Button_Save")->click();
        });
        // The dialog's title is the list's name. Saving stores the list for the book and reloads
        // the drop-down with the added entry.
        QTest::mouseClick(page->KategorieListeButton(), Qt::LeftButton);
        QCOMPARE(caption, ListenName(laKategorienEinnahmen));
        QCOMPARE(items(page->KategorieBox()), StandardListe(laKategorienEinnahmen) << QStringLiteral("Zinsen"));
        QCOMPARE(ListeLaden(kBuch, laKategorienEinnahmen).last(), QStringLiteral("Zinsen"));
        // Reloading the drop-down is not counted as an edit of the booking.
        QVERIFY(!page->ChangeDaten());

        // The kind brings its own lists; typed texts stay.
        page->KategorieBox()->setEditText(QStringLiteral("getippt"));
        // The expense kind brings the expense lists, and the typed category text stays.
        page->BuchungsartBox()->setCurrentIndex(1);
        QCOMPARE(items(page->BuchungstextBox()), StandardListe(laTexteAusgaben));
        QCOMPARE(items(page->KategorieBox()), StandardListe(laKategorienAusgaben));
        QCOMPARE(page->KategorieBox()->currentText(), QStringLiteral("getippt"));

        // Cancel stores nothing and leaves the drop-down as it was.
        whenShown<TDLG_Liste>([&caption](TDLG_Liste* dlg) {
            caption = dlg->windowTitle();
            dlg->ListBox()->addItem(QStringLiteral("verworfen"));
            dlg->findChild<QPushButton*>("Button_Cancel")->click();
        });
        // Cancel discards the added entry, both in the store and in the drop-down, and shows no
        // message.
        QTest::mouseClick(page->TextListeButton(), Qt::LeftButton);
        QCOMPARE(caption, ListenName(laTexteAusgaben));
        QCOMPARE(items(page->BuchungstextBox()), StandardListe(laTexteAusgaben));
        QCOMPARE(ListeLaden(kBuch, laTexteAusgaben), StandardListe(laTexteAusgaben));
        QCOMPARE(m_messages.Texts(), QStringList());
    }
};

ZB_GUI_TEST_MAIN(TestBookingPage)
#include "tst_bookingpage.moc"
