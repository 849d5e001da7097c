// The booking page inside the real main window: opening a book lands on it,
// and leaving it (another page, closing the window) with unsaved input asks
// first.

#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/PrinterMessage.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/Form_Konvix.h"
#include "gui/pages/PageRegistry.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/bookings/YearChart.h"
#include "gui/pages/books/Frame_Verwaltung.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

using namespace zb;

namespace {
const QString kQuestion = QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?");

void sendKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
} // namespace

class TestBookingWindow : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;


    int bookings() { return CountRows(QStringLiteral("tab_buchungen")); }

    // Starts the window on a database with one book and opens that book
    // from the book page with Ctrl+O.
    TFrame_Buchen* openBook(TForm_Konvix& w)
    {
        QDir().mkpath(DefaultDataDir());
        Store().Open(DefaultDataDir() + "Konvix.dbs");
        if (!CreateTables())
            return nullptr;
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Handel', '2024')");
        Store().Close();
        if (!w.Startup())
            return nullptr;
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        auto* books = qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame());
        if (!books)
            return nullptr;
        books->ListBox()->setCurrentRow(0);
        books->ListBox()->setFocus();
        QTest::qWait(400); // the book page enables "Öffnen" on its timer
        sendKey(books->ListBox(), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        if (!QTest::qWaitFor([&w] { return qobject_cast<TFrame_Buchen*>(w.ActiveFrame()) != nullptr; }))
            return nullptr;
        return qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
    }

    // Types a booking into the editor with the keyboard, without saving it.
    void typeBooking(TFrame_Buchen* page)
    {
        QCOMPARE(QApplication::focusWidget(), page->EditDatum());
        QTest::keyClick(page->EditDatum(), Qt::Key_Home);
        QTest::keyClicks(page->EditDatum(), QStringLiteral("0503"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Beratung"));
        page->EditBetrag()->setFocus();
        QTest::keyClicks(page->EditBetrag(), QStringLiteral("250"));
        QVERIFY(page->ChangeDaten());
    }

private slots:
    void init()
    {
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        App() = AppState{};
        m_messages.ClearRecord();
        // Boxes every start may show on a test machine.
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*, const QString&) -> std::optional<QString> {
            return std::nullopt;
        };
    }

    void cleanup() { QVERIFY(m_messages.VerifyDone()); }

    void openingBook_landsOnBookingPage()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        QCOMPARE(w.ActivePageKind(), std::optional<TPageKind>(TPageKind::Buchen));
        QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
        QCOMPARE(App().CurrentBuchID, QStringLiteral("RB00000001"));
        // The page chose its year and filled list, summary and drop-downs.
        const QString year = QString::number(zb::Clock::Today().year());
        QCOMPARE(page->BuchungsJahr(), year);
        QCOMPARE(page->EditNummer()->text(), year + QStringLiteral("-0001"));
        QCOMPARE(page->Chart()->Model().Title, QStringLiteral("Gewinnermittlung ") + year);
        QVERIFY(page->BuchungstextBox()->count() > 0);
        QCOMPARE(QApplication::focusWidget(), page->EditDatum());

        typeBooking(page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(bookings(), 1);
        QCOMPARE(page->Model()->BookingCount(), 1);
        QCOMPARE(page->EditNummer()->text(), year + QStringLiteral("-0002"));
        QCOMPARE(m_messages.Texts(), QStringList());
    }

    void pageSwitch_withUnsavedInput_asks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("stored");
        QTest::newRow("Abbrechen stays") << int(TModalResult::mrCancel) << false << 0;
        QTest::newRow("Nein leaves without storing") << int(TModalResult::mrNo) << true << 0;
        QTest::newRow("Ja stores and leaves") << int(TModalResult::mrYes) << true << 1;
    }
    void pageSwitch_withUnsavedInput_asks()
    {
        QFETCH(int, answer);
        QFETCH(bool, left);
        QFETCH(int, stored);
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        typeBooking(page);
        m_messages.ClearRecord();
        m_messages.Expect(kQuestion, TModalResult(answer));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(m_messages.Texts(), QStringList{kQuestion});
        QCOMPARE(bookings(), stored);
        if (left) {
            QVERIFY(qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame()));
            QVERIFY(w.ToolButton("TB_Verwaltung")->isChecked());
        } else {
            QCOMPARE(w.ActiveFrame(), page);
            QVERIFY(page->ChangeDaten());
            QCOMPARE(page->EditBetrag()->text(), QStringLiteral("250"));
            QVERIFY(w.ToolButton("TB_Buchen")->isChecked());
            // The window going away asks once more; the test drops the input.
            m_messages.Expect(kQuestion, TModalResult::mrNo);
        }
    }

    void windowClose_withUnsavedInput_asks()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        typeBooking(page);
        m_messages.ClearRecord();
        m_messages.Expect(kQuestion, TModalResult::mrCancel);
        QVERIFY(!w.close());
        QCOMPARE(m_messages.Texts(), QStringList{kQuestion});
        QCOMPARE(w.ActiveFrame(), page);
        m_messages.Expect(kQuestion, TModalResult::mrYes);
        QVERIFY(w.close());
        QCOMPARE(m_messages.Texts(), (QStringList{kQuestion, kQuestion}));
        QCOMPARE(bookings(), 1);
    }
};

ZB_GUI_TEST_MAIN(TestBookingWindow)
#include "tst_bookingwindow.moc"
