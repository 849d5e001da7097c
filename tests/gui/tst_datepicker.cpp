// Window tests of the date field TQVTDatePickerEdit and its drop-down
// TCalendarForm on the offscreen platform. "Today" is fixed to
// Friday, 22 November 2024.

#include "TestMain.h"
#include "RecordingPresenter.h"
#include "Keys.h"

#include "gui/controls/QVTDatePickerEdit.h"
#include "core/HolidayRules.h"

#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace zb;

namespace {
// The fixed "today": the calendar opens here for invalid text, and the today link writes it.
const QDate kToday(2024, 11, 22);

// processEvents alone does not run deferred deletes posted at the current loop level, so they are
// sent explicitly first. Afterwards QPointer checks can see that the drop-down was freed.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A window with the date field and a second field to move the focus to.
struct Fixture {
    // The window is the parent of both fields and deletes them when the fixture goes.
    QWidget window;
    TQVTDatePickerEdit* edit;
    QLineEdit* other;
    // The window position can be changed so that placement tests can put the field near screen
    // edges.
    explicit Fixture(QPoint windowPos = QPoint(100, 100))
    {
        edit = new TQVTDatePickerEdit(&window);
        other = new QLineEdit(&window);
        edit->setGeometry(10, 10, 120, 24);
        other->setGeometry(140, 10, 120, 24);
        window.resize(300, 60);
        window.move(windowPos);
    }
    // Returns false if the window never becomes active or the field does not get the focus. Tests
    // verify the result, so a setup failure is caught before any focus-dependent step.
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return edit->hasFocus();
    }
};
} // namespace

class TestDatePicker : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetProgramGlobals();
        zb::Clock::SetFixedDate(kToday);
    }
    // Runs pending deferred deletes, so a drop-down left open by one test is gone before the next.
    void cleanup() { flushDeletes(); }

    void defaults();
    void buttonGeometryAndMargins();
    void systemDefaults();
    void placementRule_data();
    void placementRule();
    void dropDownPlacement();
    void opensOnTodayForInvalidText_data();
    void opensOnTodayForInvalidText();
    void opensOnFieldDate();
    void flatStyle();
    void dayClickWritesDate();
    void todayLinkWritesToday();
    void closeKeysKeepText_data();
    void closeKeysKeepText();
    void clickElsewhereCloses();
    void buttonPressThatClosesDoesNotReopen();
    void buttonPressThroughWindowSystem();
    void atMostOneDropDown();
    void freedWithField();
    void deleteAndF4();
    void buttonClickTakesFocusAndRaisesEvent();
    void typedDateWithoutLeadingZeros_data();
    void typedDateWithoutLeadingZeros();
    void calendarOpensOnShortDate();
    void validationOnLeaving();
};

// The empty text is the mask's literal dots with blanks, 10 characters long.
void TestDatePicker::defaults()
{
    TQVTDatePickerEdit edit;
    QCOMPARE(edit.Text(), QStringLiteral("  .  .    "));
    QCOMPARE(edit.Text(), TQVTDatePickerEdit::EmptyText());
    QCOMPARE(edit.maxLength(), 10);
    QCOMPARE(edit.CalenderAlign(), caRIGHT);
    QCOMPARE(edit.PickerEditStyle(), pesStandard);
    QVERIFY(edit.ShowError());
    QCOMPARE(edit.Button()->text(), QStringLiteral("..."));
    QCOMPARE(edit.Button()->toolTip(), QStringLiteral("Datum wählen..."));
    QCOMPARE(edit.Button()->objectName(), QStringLiteral("FButton"));
    QVERIFY(!edit.IsCalendarShown());
    QVERIFY(edit.IsEmptyDate());
    QVERIFY(edit.IsMaskSatisfied());
    QVERIFY(!edit.Date().isValid());
    edit.SetDate(QDate(2024, 2, 29));
    QCOMPARE(edit.Text(), QStringLiteral("29.02.2024"));
    QCOMPARE(edit.Date(), QDate(2024, 2, 29));
    // Only digits go into the mask; at most 10 characters.
    edit.clear();
    edit.setFocus();
    // The letters are ignored and the nine digits fill the mask in order. The final "5" finds no
    // free place after 10 characters.
    Keys::Type(&edit, QStringLiteral("1a2b0320245"));
    QCOMPARE(edit.Text(), QStringLiteral("12.03.2024"));
}

// The square button is 3 pixels smaller than the field's height, sits 1 pixel from the right edge
// and 2 from the top, and the right text margin leaves it 3 more pixels. At 120x24: side 21, x 98,
// right margin 24. At 90x30: side 27, x 62, right margin 30.
void TestDatePicker::buttonGeometryAndMargins()
{
    TQVTDatePickerEdit edit;
    edit.resize(120, 24);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int side = 24 - 3;
    QCOMPARE(edit.Button()->geometry(), QRect(120 - 1 - side, 2, side, side));
    QCOMPARE(edit.textMargins(), QMargins(2, 0, side + 3, 0));
    edit.resize(90, 30);
    QCOMPARE(edit.Button()->geometry(), QRect(90 - 1 - 27, 2, 27, 27));
    QCOMPARE(edit.textMargins().right(), 27 + 3);
    // The minimum height: character height plus a quarter of the smaller
    // of the system and edit font heights.
    const QFontMetrics fm(edit.font());
    // Only a lower bound is checked, because the exact height depends on the fonts.
    QVERIFY(edit.minimumHeight() >= fm.height());
}

// ApplySystemDefaults switches error messages off, sets right alignment even after caLEFT, gives
// the flat style with a raised-on-hover button, and leaves the text empty.
void TestDatePicker::systemDefaults()
{
    TQVTDatePickerEdit edit;
    edit.SetCalenderAlign(caLEFT);
    edit.ApplySystemDefaults();
    QVERIFY(!edit.ShowError());
    QCOMPARE(edit.CalenderAlign(), caRIGHT);
    QCOMPARE(edit.PickerEditStyle(), pesFlat);
    QVERIFY(edit.Button()->autoRaise());
    QCOMPARE(edit.Text(), QStringLiteral("  .  .    "));
}

// The popup is 180x180. It opens below the field at y + height, unless y + 180 >= screen height,
// in which case it opens above at y − 180. Right alignment puts x at left + width − 180, clamped
// to 0. For example, 20 + 120 − 180 = −40 becomes 0, and 899 + 180 = 1079 < 1080 stays below.
void TestDatePicker::placementRule_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QPoint>("expected");
    const QSize s(120, 24);
    QTest::newRow("right, below") << QPoint(400, 300) << s << int(caRIGHT) << 1080
                                  << QPoint(400 + 120 - 180, 324);
    QTest::newRow("left, below") << QPoint(400, 300) << s << int(caLEFT) << 1080
                                 << QPoint(400, 324);
    QTest::newRow("right near left edge") << QPoint(20, 300) << s << int(caRIGHT) << 1080
                                          << QPoint(0, 324);
    QTest::newRow("left at x 0") << QPoint(0, 300) << s << int(caLEFT) << 1080 << QPoint(0, 324);
    QTest::newRow("near bottom opens upward") << QPoint(400, 950) << s << int(caRIGHT) << 1080
                                              << QPoint(340, 950 - 180);
    QTest::newRow("bottom boundary: equal is upward") << QPoint(400, 900) << s << int(caLEFT)
                                                      << 1080 << QPoint(400, 720);
    QTest::newRow("just above boundary") << QPoint(400, 899) << s << int(caLEFT) << 1080
                                         << QPoint(400, 923);
    QTest::newRow("left edge and bottom") << QPoint(5, 590) << s << int(caRIGHT) << 600
                                          << QPoint(0, 410);
}

// The placement function is pure, so it needs no window and no real screen.
void TestDatePicker::placementRule()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    QFETCH(int, align);
    QFETCH(int, screenHeight);
    QFETCH(QPoint, expected);
    QCOMPARE(CalcCalendarFormPos(topLeft, size, TCalenderAlign(align), screenHeight), expected);
}

// The same rules checked on real windows, using the field's global position and the actual screen
// height.
void TestDatePicker::dropDownPlacement()
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    {
        Fixture f(QPoint(300, 100));
        QVERIFY(f.show());
        f.edit->ShowCalendar();
        TCalendarForm* form = f.edit->CalendarForm();
        QVERIFY(form);
        const QPoint p = f.edit->mapToGlobal(QPoint(0, 0));
        QCOMPARE(form->size(), QSize(180, 180));
        // x = p.x() + 120 − 180, because the form's right edge lines up with the field's right
        // edge.
        QCOMPARE(form->geometry().topLeft(), QPoint(p.x() + 120 - 180, p.y() + 24));
        QCOMPARE(form->Calendar()->pos(), QPoint(0, 0));
        QVERIFY(!form->Calendar()->ShowFocusFrame());
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form->isWindow());
        f.edit->HideCalendar();
        f.edit->SetCalenderAlign(caLEFT);
        f.edit->ShowCalendar();
        QCOMPARE(f.edit->CalendarForm()->geometry().topLeft(), QPoint(p.x(), p.y() + 24));
        f.edit->HideCalendar();
    }
    {
        // Near the left edge with right alignment: x = 0.
        Fixture f(QPoint(0, 100));
        QVERIFY(f.show());
        f.edit->ShowCalendar();
        QCOMPARE(f.edit->CalendarForm()->x(), 0);
        f.edit->HideCalendar();
    }
    {
        // Near the bottom of the screen: upward.
        Fixture f(QPoint(300, screenHeight - 110));
        QVERIFY(f.show());
        const QPoint p = f.edit->mapToGlobal(QPoint(0, 0));
        QVERIFY(p.y() + 180 >= screenHeight);
        f.edit->ShowCalendar();
        QCOMPARE(f.edit->CalendarForm()->geometry().topLeft(), QPoint(p.x() - 60, p.y() - 180));
        QCOMPARE(f.edit->CalendarFormPos(), QPoint(p.x() - 60, p.y() - 180));
        f.edit->HideCalendar();
    }
}

void TestDatePicker::opensOnTodayForInvalidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("partial") << QStringLiteral("12.0");
    QTest::newRow("impossible date") << QStringLiteral("31.02.2024");
    QTest::newRow("month 13") << QStringLiteral("01.13.2024");
}

// Any text that gives no valid date opens the calendar on today. Opening does not change the field
// text.
void TestDatePicker::opensOnTodayForInvalidText()
{
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(text);
    const QString before = f.edit->Text();
    f.edit->ShowCalendar();
    QVERIFY(f.edit->IsCalendarShown());
    TQVTMonthCalendar* cal = f.edit->CalendarForm()->Calendar();
    QCOMPARE(cal->CalDate(), kToday);
    QCOMPARE(cal->Month(), 11);
    QCOMPARE(cal->Year(), 2024);
    QCOMPARE(f.edit->CalendarForm()->CalendarDateString(), QStringLiteral("22.11.2024"));
    QCOMPARE(f.edit->Text(), before);
    f.edit->HideCalendar();
}

void TestDatePicker::opensOnFieldDate()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(QStringLiteral("29.02.2024"));
    QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
    QVERIFY(f.edit->IsCalendarShown());
    TQVTMonthCalendar* cal = f.edit->CalendarForm()->Calendar();
    QCOMPARE(cal->Month(), 2);
    QCOMPARE(cal->Year(), 2024);
    // The day index of 29 February is 29 here, and that cell is marked as the calendar date.
    QCOMPARE(cal->ItemIndex(), 29);
    QVERIFY(cal->DayCell(29)->IsCalDate());
    QCOMPARE(f.edit->CalendarForm()->CalendarDateString(), QStringLiteral("29.02.2024"));
    QCOMPARE(cal->CalendarStyle(), csStandard);
    f.edit->HideCalendar();
    QVERIFY(!f.edit->IsCalendarShown());
}

// The edit's style is passed to the calendar when it opens. Switching back to standard removes the
// raised-button look.
void TestDatePicker::flatStyle()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->SetPickerEditStyle(pesFlat);
    QVERIFY(f.edit->Button()->autoRaise());
    f.edit->ShowCalendar();
    QCOMPARE(f.edit->CalendarForm()->Calendar()->CalendarStyle(), csFlat);
    f.edit->HideCalendar();
    f.edit->SetPickerEditStyle(pesStandard);
    QVERIFY(!f.edit->Button()->autoRaise());
}

// A day click writes the date, closes the drop-down and frees it. The signal's second argument
// carries the date as text.
void TestDatePicker::dayClickWritesDate()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(QStringLiteral("29.02.2024"));
    f.edit->ShowCalendar();
    QPointer<TCalendarForm> form = f.edit->CalendarForm();
    QSignalSpy dayClick(form.data(), &TCalendarForm::OnDayClick);
    QTest::mouseClick(form->Calendar()->DayCell(5), Qt::LeftButton);
    QCOMPARE(dayClick.count(), 1);
    QCOMPARE(dayClick.at(0).at(1).toString(), QStringLiteral("05.02.2024"));
    QCOMPARE(f.edit->Text(), QStringLiteral("05.02.2024"));
    QVERIFY(!f.edit->IsCalendarShown());
    flushDeletes();
    QVERIFY(form.isNull());   // freed

    // After navigating to another month.
    f.edit->ShowCalendar();
    form = f.edit->CalendarForm();
    // PageDown moves one month ahead, from February 2024 to March, so day cell 31 exists.
    Keys::Send(form->Calendar(), Qt::Key_PageDown);
    QTest::mouseClick(form->Calendar()->DayCell(31), Qt::LeftButton);
    QCOMPARE(f.edit->Text(), QStringLiteral("31.03.2024"));
    flushDeletes();
    QVERIFY(form.isNull());
}

void TestDatePicker::todayLinkWritesToday()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(QStringLiteral("01.01.2020"));
    f.edit->ShowCalendar();
    QPointer<TCalendarForm> form = f.edit->CalendarForm();
    QSignalSpy todayClick(form.data(), &TCalendarForm::OnTodayClick);
    QTest::mouseClick(form->Calendar()->TodayLink(), Qt::LeftButton);
    QCOMPARE(todayClick.count(), 1);
    QCOMPARE(f.edit->Text(), QStringLiteral("22.11.2024"));
    QVERIFY(!f.edit->IsCalendarShown());
    flushDeletes();
    QVERIFY(form.isNull());
}

void TestDatePicker::closeKeysKeepText_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("F4") << int(Qt::Key_F4);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Every close key leaves the text alone, even after moving in the calendar. PageDown moves
// 15.08.2023 to 15.09.2023.
void TestDatePicker::closeKeysKeepText()
{
    QFETCH(int, key);
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(QStringLiteral("15.08.2023"));
    f.edit->ShowCalendar();
    QPointer<TCalendarForm> form = f.edit->CalendarForm();
    // Move in the calendar first: the text must still stay as it was.
    Keys::Send(form->Calendar(), Qt::Key_PageDown);
    QCOMPARE(form->Calendar()->CalDate(), QDate(2023, 9, 15));
    Keys::Send(form->Calendar(), key);
    QVERIFY(!f.edit->IsCalendarShown());
    QCOMPARE(f.edit->Text(), QStringLiteral("15.08.2023"));
    flushDeletes();
    QVERIFY(form.isNull());
    // Keys sent to the window itself close it as well.
    f.edit->ShowCalendar();
    form = f.edit->CalendarForm();
    Keys::Send(form.data(), key);
    QVERIFY(!f.edit->IsCalendarShown());
    QCOMPARE(f.edit->Text(), QStringLiteral("15.08.2023"));
}

// The popup receives the press even though it lies outside its area, so the position is mapped
// into the popup's coordinates.
void TestDatePicker::clickElsewhereCloses()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(QStringLiteral("15.08.2023"));
    f.edit->ShowCalendar();
    QPointer<TCalendarForm> form = f.edit->CalendarForm();
    // A press outside the popup (on the other field) is losing the activation.
    const QPoint global = f.other->mapToGlobal(QPoint(5, 5));
    QTest::mouseClick(form.data(), Qt::LeftButton, {}, form->mapFromGlobal(global));
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(!f.edit->ClosedByButtonPress());
    QCOMPARE(f.edit->Text(), QStringLiteral("15.08.2023"));
    flushDeletes();
    QVERIFY(form.isNull());
    // A click on the edit's text part does not set the flag either.
    f.edit->ShowCalendar();
    form = f.edit->CalendarForm();
    QTest::mouseClick(form.data(), Qt::LeftButton, {},
                      form->mapFromGlobal(f.edit->mapToGlobal(QPoint(20, 10))));
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(!f.edit->ClosedByButtonPress());
}

namespace {
// Sends a left-button event with an explicit timestamp. The tests treat a press on the button with
// the same timestamp as the press that closed the drop-down as its replay, and a different
// timestamp as a new press. The release carries no held buttons.
void sendMouse(QWidget* target, QEvent::Type type, QPoint global, quint64 timestamp)
{
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, QPointF(global), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    e.setTimestamp(timestamp);
    QApplication::sendEvent(target, &e);
}
} // namespace

// Closing by a press on the button strip sets ClosedByButtonPress. The replayed press keeps the
// flag, and its release clears the flag without opening. OnClickBtn is still counted for that
// click.
void TestDatePicker::buttonPressThatClosesDoesNotReopen()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy clickBtn(f.edit, &TQVTDatePickerEdit::OnClickBtn);
    QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
    QVERIFY(f.edit->IsCalendarShown());
    QCOMPARE(clickBtn.count(), 1);
    QPointer<TCalendarForm> form = f.edit->CalendarForm();

    // The press on the button strip reaches the popup first (it has the
    // mouse) and closes it; the flag is set ...
    const QPoint onButton = f.edit->Button()->mapToGlobal(f.edit->Button()->rect().center());
    sendMouse(form.data(), QEvent::MouseButtonPress, onButton, 5000);
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(f.edit->ClosedByButtonPress());
    QCOMPARE(f.edit->Text(), QStringLiteral("  .  .    "));
    flushDeletes();
    QVERIFY(form.isNull());
    // ... then the same press goes on to the button (as Windows does, and
    // Qt's replay of the press), and its click does not open it again.
    sendMouse(f.edit->Button(), QEvent::MouseButtonPress, onButton, 5000);
    QVERIFY(f.edit->ClosedByButtonPress());
    sendMouse(f.edit->Button(), QEvent::MouseButtonRelease, onButton, 5100);
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(!f.edit->ClosedByButtonPress());
    QCOMPARE(clickBtn.count(), 2);
    // The next click opens it.
    sendMouse(f.edit->Button(), QEvent::MouseButtonPress, onButton, 6000);
    sendMouse(f.edit->Button(), QEvent::MouseButtonRelease, onButton, 6100);
    QVERIFY(f.edit->IsCalendarShown());
    QCOMPARE(clickBtn.count(), 3);

    // Where the platform swallows the closing press (X11), the next press
    // on the button is a new one and opens the drop-down.
    form = f.edit->CalendarForm();
    sendMouse(form.data(), QEvent::MouseButtonPress, onButton, 7000);
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(f.edit->ClosedByButtonPress());
    sendMouse(f.edit->Button(), QEvent::MouseButtonPress, onButton, 8000);
    QVERIFY(!f.edit->ClosedByButtonPress());
    sendMouse(f.edit->Button(), QEvent::MouseButtonRelease, onButton, 8100);
    QVERIFY(f.edit->IsCalendarShown());
    QCOMPARE(clickBtn.count(), 4);
    f.edit->HideCalendar();

    // The rightmost 16 pixels of the edit count as the button strip.
    f.edit->ShowCalendar();
    form = f.edit->CalendarForm();
    sendMouse(form.data(), QEvent::MouseButtonPress,
              f.edit->mapToGlobal(QPoint(f.edit->width() - 16, 3)), 9000);
    QVERIFY(f.edit->ClosedByButtonPress());
    f.edit->ShowCalendar();
    form = f.edit->CalendarForm();
    sendMouse(form.data(), QEvent::MouseButtonPress,
              f.edit->mapToGlobal(QPoint(f.edit->width() - 17, 3)), 9500);
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(!f.edit->ClosedByButtonPress());
}

// The pauses keep the synthetic clicks apart in time. The count may be 1 or 2, depending on
// whether the platform replays the closing press to the button.
void TestDatePicker::buttonPressThroughWindowSystem()
{
    // The same, with the press and release delivered by the window system,
    // so Qt's own popup routing decides who gets them (whether Qt replays
    // the closing press depends on the platform; either way the drop-down
    // must not open again, and the next click must open it).
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy clickBtn(f.edit, &TQVTDatePickerEdit::OnClickBtn);
    QWindow* win = f.window.windowHandle();
    QVERIFY(win);
    const QPoint onButton = f.edit->Button()->mapTo(&f.window, f.edit->Button()->rect().center());
    QTest::mouseClick(win, Qt::LeftButton, {}, onButton);
    QTRY_VERIFY(f.edit->IsCalendarShown());
    QCOMPARE(clickBtn.count(), 1);
    QPointer<TCalendarForm> form = f.edit->CalendarForm();
    QTest::qWait(50);

    QTest::mousePress(win, Qt::LeftButton, {}, onButton);
    QVERIFY(!f.edit->IsCalendarShown());
    QCoreApplication::processEvents();   // a replayed press would reach the button now
    QTest::mouseRelease(win, Qt::LeftButton, {}, onButton);
    QCoreApplication::processEvents();
    QVERIFY(!f.edit->IsCalendarShown());
    QVERIFY(clickBtn.count() == 1 || clickBtn.count() == 2);
    flushDeletes();
    QVERIFY(form.isNull());

    QTest::qWait(50);
    const int before = clickBtn.count();
    QTest::mouseClick(win, Qt::LeftButton, {}, onButton);
    QTRY_VERIFY(f.edit->IsCalendarShown());
    QCOMPARE(clickBtn.count(), before + 1);
    f.edit->HideCalendar();
}

// A second ShowCalendar and an F4 leave the same form as the only child of the field. The form is
// a child of the edit, so findChildren counts it, and after the deferred delete none is left.
void TestDatePicker::atMostOneDropDown()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->ShowCalendar();
    TCalendarForm* first = f.edit->CalendarForm();
    f.edit->ShowCalendar();
    Keys::Send(f.edit, Qt::Key_F4);
    QCOMPARE(f.edit->CalendarForm(), first);
    QCOMPARE(f.edit->findChildren<TCalendarForm*>().size(), 1);
    f.edit->HideCalendar();
    flushDeletes();
    QCOMPARE(f.edit->findChildren<TCalendarForm*>().size(), 0);
}

// Deleting the field frees the form at once, without flushDeletes, because the form is its child.
// The window then no longer owns the deleted field.
void TestDatePicker::freedWithField()
{
    QPointer<TCalendarForm> form;
    {
        Fixture f;
        QVERIFY(f.show());
        f.edit->ShowCalendar();
        form = f.edit->CalendarForm();
        QVERIFY(form);
        delete f.edit;
        QVERIFY(form.isNull());
    }
    QVERIFY(form.isNull());
}

// Delete empties the whole field whatever the cursor position or selection. Backspace at the end
// removes only the last digit, leaving a blank in its place.
void TestDatePicker::deleteAndF4()
{
    Fixture f;
    QVERIFY(f.show());
    f.edit->setText(QStringLiteral("24.12.2024"));
    f.edit->setCursorPosition(3);
    Keys::Send(f.edit, Qt::Key_Delete);
    QCOMPARE(f.edit->Text(), QStringLiteral("  .  .    "));
    QVERIFY(f.edit->IsEmptyDate());
    f.edit->setText(QStringLiteral("24.12.2024"));
    f.edit->selectAll();
    Keys::Send(f.edit, Qt::Key_Delete);
    QCOMPARE(f.edit->Text(), QStringLiteral("  .  .    "));
    // Backspace still removes one character only.
    f.edit->setText(QStringLiteral("24.12.2024"));
    f.edit->setCursorPosition(10);
    Keys::Send(f.edit, Qt::Key_Backspace);
    QCOMPARE(f.edit->Text(), QStringLiteral("24.12.202 "));

    f.edit->setText(QStringLiteral("24.12.2024"));
    QVERIFY(!f.edit->IsCalendarShown());
    // F4 opens on the field's date, and F4 in the calendar closes it without writing.
    Keys::Send(f.edit, Qt::Key_F4);
    QVERIFY(f.edit->IsCalendarShown());
    QCOMPARE(f.edit->CalendarForm()->Calendar()->CalDate(), QDate(2024, 12, 24));
    Keys::Send(f.edit->CalendarForm()->Calendar(), Qt::Key_F4);
    QVERIFY(!f.edit->IsCalendarShown());
    QCOMPARE(f.edit->Text(), QStringLiteral("24.12.2024"));
}

void TestDatePicker::buttonClickTakesFocusAndRaisesEvent()
{
    Fixture f;
    QVERIFY(f.show());
    f.other->setFocus();
    QVERIFY(!f.edit->hasFocus());
    QSignalSpy clickBtn(f.edit, &TQVTDatePickerEdit::OnClickBtn);
    QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
    QCOMPARE(clickBtn.count(), 1);
    QVERIFY(f.edit->IsCalendarShown());
    f.edit->HideCalendar();
    // QTRY waits for the focus, which may arrive only after events have been processed.
    QTRY_VERIFY(f.edit->hasFocus());
}

// A typed dot ends the current part early and leaves its unused place blank, so "1.2.2024" shows
// as "1 .2 .2024". A two-digit year "24" gives 2024. A missing year or an impossible day gives an
// invalid date, but the text stays.
void TestDatePicker::typedDateWithoutLeadingZeros_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    QTest::newRow("no zeros") << "1.2.2024" << "1 .2 .2024" << QDate(2024, 2, 1);
    QTest::newRow("day without zero") << "9.11.2024" << "9 .11.2024" << QDate(2024, 11, 9);
    QTest::newRow("month without zero") << "29.2.2024" << "29.2 .2024" << QDate(2024, 2, 29);
    QTest::newRow("full") << "01022024" << "01.02.2024" << QDate(2024, 2, 1);
    QTest::newRow("two-digit year") << "1.2.24" << "1 .2 .24  " << QDate(2024, 2, 1);
    QTest::newRow("year left out") << "1.2." << "1 .2 .    " << QDate();
    QTest::newRow("impossible day") << "30.2.2024" << "30.2 .2024" << QDate();
}

void TestDatePicker::typedDateWithoutLeadingZeros()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    RecordingPresenter presenter;
    Fixture f;
    QVERIFY(f.show());
    Keys::Type(f.edit, typed);
    QCOMPARE(f.edit->Text(), shown);
    // The default mask allows blanks, so each of these texts satisfies it and leaving the field
    // shows no message.
    QVERIFY(f.edit->IsMaskSatisfied());
    // Leaving the field keeps the text, with or without error messages.
    f.other->setFocus();
    QCOMPARE(f.edit->Text(), shown);
    QCOMPARE(f.edit->Date(), date);
    QVERIFY(presenter.Messages().isEmpty());

    // The system's fields behave the same.
    f.edit->ApplySystemDefaults();
    f.edit->setFocus();
    f.edit->clear();
    Keys::Type(f.edit, typed);
    f.other->setFocus();
    QCOMPARE(f.edit->Text(), shown);
    QCOMPARE(f.edit->Date(), date);
    QVERIFY(presenter.Messages().isEmpty());
}

void TestDatePicker::calendarOpensOnShortDate()
{
    Fixture f;
    QVERIFY(f.show());
    Keys::Type(f.edit, QStringLiteral("1.2.2024"));
    f.edit->ShowCalendar();
    QPointer<TCalendarForm> form = f.edit->CalendarForm();
    QVERIFY(form);
    // The calendar reads the blank-padded text "1 .2 .2024" as 1 February 2024.
    QCOMPARE(form->Calendar()->CalDate(), QDate(2024, 2, 1));
    f.edit->HideCalendar();
}

// Only text that fails the mask is cleared on leaving. The default mask never fails, so a mask
// with required digits is set to reach that path.
void TestDatePicker::validationOnLeaving()
{
    RecordingPresenter presenter;
    Fixture f;
    QVERIFY(f.show());

    // Under the date mask any digit may be left out: partial input stays.
    f.edit->setText(QStringLiteral("12.03.2"));
    QVERIFY(f.edit->IsMaskSatisfied());
    f.other->setFocus();
    QCOMPARE(f.edit->Text(), QStringLiteral("12.03.2   "));
    QVERIFY(presenter.Messages().isEmpty());

    // A text that does not satisfy the mask is cleared. Such a text needs a
    // mask with required digits; with ShowError a beep and the error box.
    f.edit->setInputMask(QStringLiteral("99.99.9999; "));
    f.edit->setFocus();
    f.edit->setText(QStringLiteral("12.03.2"));
    QVERIFY(!f.edit->IsMaskSatisfied());
    presenter.Expect(QStringLiteral("Falsche Eingabe!"));
    f.other->setFocus();
    QVERIFY(presenter.VerifyDone());
    QCOMPARE(f.edit->Text(), QStringLiteral("  .  .    "));
    QCOMPARE(presenter.Messages().size(), 1);
    QCOMPARE(presenter.LastText(), QStringLiteral("Falsche Eingabe!"));
    QCOMPARE(presenter.Last().type, TMsgDlgType::mtError);
    QCOMPARE(presenter.Last().sound, TMsgSound::msError);

    // Complete or empty text is left alone.
    f.edit->setFocus();
    f.edit->setText(QStringLiteral("01.04.2025"));
    f.other->setFocus();
    QCOMPARE(f.edit->Text(), QStringLiteral("01.04.2025"));
    f.edit->setFocus();
    f.edit->clear();
    f.other->setFocus();
    QCOMPARE(f.edit->Text(), QStringLiteral("  .  .    "));
    // The count is still 1, so complete and empty texts produced no new message.
    QCOMPARE(presenter.Messages().size(), 1);

    // Opening the drop-down is not leaving the field.
    f.edit->setFocus();
    f.edit->setText(QStringLiteral("3"));
    f.edit->ShowCalendar();
    // The text is still the partial input, so opening the drop-down did not run the check that
    // leaving the field runs.
    QCOMPARE(f.edit->Text(), QStringLiteral("3 .  .    "));
    f.edit->HideCalendar();
    QCOMPARE(presenter.Messages().size(), 1);

    // ShowError off: cleared silently.
    f.edit->SetShowError(false);
    f.edit->setFocus();
    // Waiting for the focus makes sure the next focus move really counts as leaving the field.
    QTRY_VERIFY(f.edit->hasFocus());
    f.edit->setText(QStringLiteral("3"));
    f.other->setFocus();
    QCOMPARE(f.edit->Text(), QStringLiteral("  .  .    "));
    // With ShowError off the text is cleared and the message count stays 1.
    QCOMPARE(presenter.Messages().size(), 1);
}

ZB_GUI_TEST_MAIN(TestDatePicker)
#include "tst_datepicker.moc"
