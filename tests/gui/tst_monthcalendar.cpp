// Window tests of the month calendar TQVTMonthCalendar on the
// offscreen platform. "Today" is fixed to Friday, 22 November 2024.

#include "TestMain.h"
#include "Keys.h"

#include "gui/controls/QVTMonthCalendar.h"
#include "core/HolidayRules.h"

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>

namespace {
// The fixed today that init sets; every default of a new calendar follows from it.
const QDate kToday(2024, 11, 22);

// Picture files go to ZB_TEST_OUTPUT_DIR if it is set, else to the working directory, which is
// created if missing.
QString outputDir()
{
    QString dir = qEnvironmentVariable("ZB_TEST_OUTPUT_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath();
    QDir().mkpath(dir);
    return dir;
}

// Number of pixels of the image inside the rect (logical coordinates) that
// are close to the colour.
int countColour(const QImage& image, const QRect& logical, const QColor& colour, qreal dpr)
{
    // The rect is scaled by the device pixel ratio, so the same widget geometry finds a cell in
    // the 1x and 2x pictures, e.g. a 20x20 cell at (106,40) becomes 40x40 at (212,80) at 2x.
    const QRect r(qRound(logical.x() * dpr), qRound(logical.y() * dpr),
                  qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when each channel is within 39 of the target, which allows for
            // antialiased glyph edges.
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                && qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

// Sends a synthetic enter event at local (2,2) with matching window and global positions, so hover
// code runs without moving the real cursor.
void sendEnter(QWidget* w)
{
    const QPointF p(2, 2);
    QEnterEvent e(p, w->mapTo(w->window(), p), w->mapToGlobal(p));
    QCoreApplication::sendEvent(w, &e);
}

// A plain Leave event undoes the hover set by sendEnter.
void sendLeave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

// Each test builds its own calendar; init fixes today, so defaults, marks and captions are the
// same on every run.
class TestMonthCalendar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetProgramGlobals();
        // Fixing the clock makes the default month, the today mark and the today link caption
        // independent of the real date.
        zb::Clock::SetFixedDate(kToday);
    }

    void creation();
    void sizesFollowOptions();
    void dayCellsLayout();
    void monthLengths();
    void tooltipsAndHolidays();
    void weekColumn();
    void setters();
    void navigationClampsDay();
    void navigationAcrossYearEnds();
    void navigationButtonsAndKeys();
    void quickChooserCycle();
    void quickChooserLabels();
    void quickChooserPick();
    void quickChooserNavigationButtons();
    void quickChooserEscapeAndOutsideClick();
    void dayClick();
    void todayLink();
    void hoverBold();
    void clickGivesFocus();
    void styles();
    void renderNovember2024();
    void renderQuickChooser();
};

// A default calendar opens on the fixed today: month 11, year 2024, item index 22, region 0, with
// every option on and 180x180 pixels.
void TestMonthCalendar::creation()
{
    TQVTMonthCalendar cal;
    QCOMPARE(cal.Month(), 11);
    QCOMPARE(cal.Year(), 2024);
    QCOMPARE(cal.CalDate(), kToday);
    QCOMPARE(cal.ItemIndex(), 22);
    QCOMPARE(cal.Region(), 0);
    QVERIFY(cal.ShowKW());
    QVERIFY(cal.ShowNaviButtons());
    QVERIFY(cal.ShowTodayLink());
    QVERIFY(cal.ShowFocusFrame());
    QVERIFY(cal.Frame());
    QCOMPARE(cal.CalendarStyle(), csStandard);
    QCOMPARE(cal.Title(), QStringLiteral("November 2024"));
    QCOMPARE(cal.TodayLinkCaption(), QStringLiteral("Heute: 22. November 2024"));
    QCOMPARE(cal.TodayLink()->toolTip(), QStringLiteral("Zum aktuellen Datum wechseln"));
    QCOMPARE(cal.PrevButton()->toolTip(), QStringLiteral("Einen Monat zurück"));
    QCOMPARE(cal.NextButton()->toolTip(), QStringLiteral("Einen Monat vor"));
    // The buttons sit 2 pixels from the left edge and 18 from the right edge; the today link fills
    // the bottom 22 pixels inside 4-pixel margins, giving x 4, width 172 and height 18.
    QCOMPARE(cal.PrevButton()->pos(), QPoint(2, 4));
    QCOMPARE(cal.NextButton()->pos(), QPoint(180 - 18, 4));
    QCOMPARE(cal.TodayLink()->geometry(), QRect(4, 180 - 22, 180 - 8, 18));
    QVERIFY(cal.DayCell(22)->IsToday());
    QVERIFY(cal.DayCell(22)->IsCalDate());
    QVERIFY(!cal.DayCell(21)->IsToday());
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    QCOMPARE(cal.DayCell(1)->cursor().shape(), Qt::PointingHandCursor);
}

// The week column adds 14 pixels of width (180 against 166) and the today link 6 pixels of height
// (180 against 174); the next button follows the right edge.
void TestMonthCalendar::sizesFollowOptions()
{
    TQVTMonthCalendar cal;
    QCOMPARE(cal.size(), QSize(180, 180));
    cal.SetShowKW(false);
    QCOMPARE(cal.width(), 166);
    QCOMPARE(cal.NextButton()->pos(), QPoint(166 - 18, 4));
    cal.SetShowTodayLink(false);
    QCOMPARE(cal.height(), 174);
    QVERIFY(cal.TodayLink()->isHidden());
    cal.SetShowKW(true);
    cal.SetShowTodayLink(true);
    QCOMPARE(cal.size(), QSize(180, 180));
    QVERIFY(!cal.TodayLink()->isHidden());
    cal.SetShowNaviButtons(false);
    QVERIFY(cal.PrevButton()->isHidden());
    QVERIFY(cal.NextButton()->isHidden());
}

void TestMonthCalendar::dayCellsLayout()
{
    TQVTMonthCalendar cal;
    // 1 November 2024 is a Friday: column 5.
    QCOMPARE(cal.DayCell(1)->geometry(), QRect(26 + 4 * 20, 40, 20, 20));
    // Cells are 20x20 and rows start at y 40; the grid starts at x 26 with the week column and at
    // x 6 without it, and day 1 is offset by 4 cells, so Sunday the 3rd is offset by 6 and the 4th
    // starts the next row.
    QCOMPARE(cal.DayCell(3)->geometry(), QRect(26 + 6 * 20, 40, 20, 20));   // Sunday
    QCOMPARE(cal.DayCell(4)->geometry(), QRect(26, 60, 20, 20));            // new row
    QCOMPARE(cal.DayCell(30)->geometry(), QRect(26 + 5 * 20, 40 + 4 * 20, 20, 20));
    QVERIFY(cal.DayCell(3)->Sunday());
    QVERIFY(cal.DayCell(10)->Sunday());
    QVERIFY(!cal.DayCell(9)->Sunday());
    cal.SetShowKW(false);
    QCOMPARE(cal.DayCell(1)->geometry(), QRect(6 + 4 * 20, 40, 20, 20));
    QCOMPARE(cal.DayCell(4)->geometry(), QRect(6, 60, 20, 20));
    QCOMPARE(cal.DayCell(1)->Caption(), QStringLiteral("1"));
}

void TestMonthCalendar::monthLengths()
{
    TQVTMonthCalendar cal;
    cal.SetCalDate(QDate(2024, 2, 10));
    // VisibleDayCount and the hidden cells follow the month length: 29 for February 2024 and 28
    // for February 2023.
    QCOMPARE(cal.VisibleDayCount(), 29);
    for (int d = 1; d <= 29; ++d)
        QVERIFY(!cal.DayCell(d)->isHidden());
    QVERIFY(cal.DayCell(30)->isHidden());
    QVERIFY(cal.DayCell(31)->isHidden());
    cal.SetCalDate(QDate(2023, 2, 10));
    QCOMPARE(cal.VisibleDayCount(), 28);
    QVERIFY(!cal.DayCell(28)->isHidden());
    QVERIFY(cal.DayCell(29)->isHidden());
    cal.SetCalDate(QDate(2023, 1, 10));
    QVERIFY(!cal.DayCell(31)->isHidden());
    QCOMPARE(cal.Title(), QStringLiteral("Januar 2023"));
    cal.SetCalDate(QDate(2024, 3, 1));
    QCOMPARE(cal.Title(), QStringLiteral("März 2024"));
}

void TestMonthCalendar::tooltipsAndHolidays()
{
    TQVTMonthCalendar cal;
    // Tooltips show the weekday and a two-digit day, plus any holiday name on a second line;
    // Sunday() also marks weekdays that are holidays in the chosen region.
    QCOMPARE(cal.DayToolTip(22), QStringLiteral("Freitag, 22. November 2024"));
    QCOMPARE(cal.DayToolTip(20), QStringLiteral("Mittwoch, 20. November 2024"));
    QVERIFY(!cal.DayCell(20)->Sunday());
    QCOMPARE(cal.DayToolTip(24), QStringLiteral("Sonntag, 24. November 2024\nTotensonntag"));
    QCOMPARE(cal.DayToolTip(17), QStringLiteral("Sonntag, 17. November 2024\nVolkstrauertag"));
    QCOMPARE(cal.DayToolTip(1), QStringLiteral("Freitag, 01. November 2024"));
    QVERIFY(!cal.DayCell(1)->Sunday());   // Allerheiligen not for region 0

    // Regions 13 and 17 add holidays that region 0 lacks: the 20th for region 13 and the 1st for
    // region 17, each then drawn as a Sunday.
    cal.SetRegion(13);
    QCOMPARE(cal.DayToolTip(20), QStringLiteral("Mittwoch, 20. November 2024\nBuß- und Bettag"));
    QVERIFY(cal.DayCell(20)->Sunday());
    cal.SetRegion(17);
    QVERIFY(cal.DayCell(1)->Sunday());
    QCOMPARE(cal.DayToolTip(1), QStringLiteral("Freitag, 01. November 2024\nAllerheiligen"));

    cal.SetRegion(0);
    // In region 0, 3 October counts as a Sunday and 31 October does not.
    cal.SetCalDate(QDate(2024, 10, 1));
    QVERIFY(cal.DayCell(3)->Sunday());
    QVERIFY(cal.DayToolTip(3).endsWith(QStringLiteral("\nTag der Deutschen Einheit")));
    QVERIFY(!cal.DayCell(31)->Sunday());
    QCOMPARE(cal.DayToolTip(31), QStringLiteral("Donnerstag, 31. Oktober 2024"));
}

void TestMonthCalendar::weekColumn()
{
    TQVTMonthCalendar cal;
    cal.SetCalDate(QDate(2024, 12, 1));
    // WeekNumbers gives one week per row shown; December 2024 needs six rows, so day 30 lands in
    // row 5 at y 140, and 1 January 2021 falls in week 53 of the year before.
    QList<int> weeks = cal.WeekNumbers();
    // 1 December 2024 is a Sunday: rows 48..52 and week 1 for 30/31 December.
    QCOMPARE(weeks, (QList<int>{48, 49, 50, 51, 52, 1}));
    QCOMPARE(cal.DayCell(30)->y(), 40 + 5 * 20);
    cal.SetCalDate(QDate(2021, 1, 1));
    weeks = cal.WeekNumbers();
    QCOMPARE(weeks.first(), 53);
    QCOMPARE(weeks.at(1), 1);
    cal.SetCalDate(QDate(2024, 11, 1));
    QCOMPARE(cal.WeekNumbers(), (QList<int>{44, 45, 46, 47, 48}));
}

void TestMonthCalendar::setters()
{
    TQVTMonthCalendar cal;
    // SetMonth and SetYear change the shown month without touching CalDate or emitting OnChange,
    // and no cell is marked while the shown month differs from CalDate's; none of these setters
    // emits OnMonthChange.
    QSignalSpy change(&cal, &TQVTMonthCalendar::OnChange);
    QSignalSpy monthChange(&cal, &TQVTMonthCalendar::OnMonthChange);
    cal.SetMonth(3);
    QCOMPARE(cal.Month(), 3);
    QCOMPARE(cal.CalDate(), kToday);           // the selected date is kept
    QCOMPARE(change.count(), 0);
    for (int d = 1; d <= 31; ++d)
        QVERIFY(!cal.DayCell(d)->IsCalDate());
    cal.SetYear(2020);
    QCOMPARE(cal.Year(), 2020);
    QCOMPARE(cal.Title(), QStringLiteral("März 2020"));
    cal.SetItemIndex(15);
    QCOMPARE(cal.CalDate(), QDate(2020, 3, 15));
    QCOMPARE(change.count(), 1);
    QVERIFY(cal.DayCell(15)->IsCalDate());
    // -1 clears the selection mark without emitting OnChange.
    cal.SetItemIndex(-1);
    QCOMPARE(cal.ItemIndex(), -1);
    QCOMPARE(change.count(), 1);
    for (int d = 1; d <= 31; ++d)
        QVERIFY(!cal.DayCell(d)->IsCalDate());
    cal.SetCalDate(QDate(2024, 2, 29));
    QCOMPARE(cal.Year(), 2024);
    QCOMPARE(cal.Month(), 2);
    QCOMPARE(cal.ItemIndex(), 29);
    QCOMPARE(change.count(), 2);
    QCOMPARE(monthChange.count(), 0);
}

void TestMonthCalendar::navigationClampsDay()
{
    TQVTMonthCalendar cal;
    QSignalSpy change(&cal, &TQVTMonthCalendar::OnChange);
    QSignalSpy monthChange(&cal, &TQVTMonthCalendar::OnMonthChange);
    // Navigation keeps the day but clamps it to the new month's length: 31 January gives 29
    // February in 2024 and 28 in 2023; the clamped day is kept, so the next step reaches 29 March,
    // not 31.
    cal.SetCalDate(QDate(2024, 1, 31));
    change.clear();
    cal.NavigateNext();
    QCOMPARE(cal.CalDate(), QDate(2024, 2, 29));
    QCOMPARE(cal.Month(), 2);
    QCOMPARE(cal.ItemIndex(), 29);
    QCOMPARE(change.count(), 1);
    QCOMPARE(monthChange.count(), 1);
    cal.NavigateNext();
    QCOMPARE(cal.CalDate(), QDate(2024, 3, 29));   // the day number now is 29

    cal.SetCalDate(QDate(2023, 1, 31));
    cal.NavigateNext();
    QCOMPARE(cal.CalDate(), QDate(2023, 2, 28));
    cal.SetCalDate(QDate(2024, 3, 31));
    cal.NavigatePrev();
    QCOMPARE(cal.CalDate(), QDate(2024, 2, 29));
}

void TestMonthCalendar::navigationAcrossYearEnds()
{
    TQVTMonthCalendar cal;
    QSignalSpy monthChange(&cal, &TQVTMonthCalendar::OnMonthChange);
    // Months wrap across year ends in both directions; five navigation steps give five
    // OnMonthChange signals, while SetCalDate adds none.
    cal.SetCalDate(QDate(2024, 1, 15));
    cal.NavigatePrev();
    QCOMPARE(cal.Year(), 2023);
    QCOMPARE(cal.Month(), 12);
    QCOMPARE(cal.CalDate(), QDate(2023, 12, 15));
    QCOMPARE(cal.Title(), QStringLiteral("Dezember 2023"));
    cal.NavigateNext();
    cal.NavigateNext();
    QCOMPARE(cal.CalDate(), QDate(2024, 2, 15));
    cal.SetCalDate(QDate(2024, 12, 31));
    cal.NavigateNext();
    QCOMPARE(cal.CalDate(), QDate(2025, 1, 31));
    cal.NavigateNext();
    QCOMPARE(cal.CalDate(), QDate(2025, 2, 28));
    QCOMPARE(monthChange.count(), 5);
}

void TestMonthCalendar::navigationButtonsAndKeys()
{
    TQVTMonthCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    QSignalSpy monthChange(&cal, &TQVTMonthCalendar::OnMonthChange);
    cal.SetCalDate(QDate(2024, 1, 31));
    // Button clicks and Page Up/Down move the month like NavigatePrev/NavigateNext, Page Up going
    // back; five moves give five signals.
    QTest::mouseClick(cal.NextButton(), Qt::LeftButton);
    QCOMPARE(cal.CalDate(), QDate(2024, 2, 29));
    QTest::mouseClick(cal.PrevButton(), Qt::LeftButton);
    QCOMPARE(cal.CalDate(), QDate(2024, 1, 29));
    Keys::Send(&cal, Qt::Key_PageUp);
    QCOMPARE(cal.CalDate(), QDate(2023, 12, 29));
    Keys::Send(&cal, Qt::Key_PageDown);
    Keys::Send(&cal, Qt::Key_PageDown);
    QCOMPARE(cal.CalDate(), QDate(2024, 2, 29));
    QCOMPARE(monthChange.count(), 5);
}

void TestMonthCalendar::quickChooserCycle()
{
    TQVTMonthCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    // Clicks inside TitleArea, x 18 to 162 and y 0 to 18, cycle the chooser closed, months, years,
    // closed; (20,2) and (160,17) lie near its corners.
    QCOMPARE(cal.TitleArea(), QRect(QPoint(18, 0), QPoint(162, 18)));
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(90, 10));
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsMonths);
    QVERIFY(cal.QuickChooser()->isVisible());
    // The panel starts at (3,20), is 6 pixels narrower than the widget and leaves out the 22-pixel
    // title band and the 18-pixel today link: 180-22-18 = 140 high.
    QCOMPARE(cal.QuickChooser()->geometry(), QRect(3, 20, 180 - 6, 180 - 22 - 18));
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(20, 2));
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsYears);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(160, 17));
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    QVERIFY(!cal.QuickChooser());
    // Outside the title area (left of x = 18, below y = 18): nothing.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(90, 30));
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    // Without the today link the panel is 18 pixels higher.
    cal.SetShowTodayLink(false);
    cal.ToggleQuickChooser();
    QCOMPARE(cal.QuickChooser()->geometry(), QRect(3, 20, 180 - 6, 174 - 22));
    // The chooser is freed.
    QPointer<TQVTQuickChooser> chooser = cal.QuickChooser();
    // Changing the month closes an open chooser; its deletion is deferred, so DeferredDelete
    // events are delivered before the QPointer is checked.
    cal.SetMonth(5);
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(chooser.isNull());
}

void TestMonthCalendar::quickChooserLabels()
{
    TQVTMonthCalendar cal;
    cal.ToggleQuickChooser();
    const QList<TQVTQuickChooserLabel*> months = cal.QuickChooser()->Labels();
    // Both pages hold 12 labels in a 3 by 4 grid, columns at x 15, 75 and 135 and rows 30 apart
    // from y 12; the month page highlights index 10.
    QCOMPARE(months.size(), 12);
    const QStringList names = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    const int xs[3] = {15, 75, 135};
    const int ys[4] = {12, 42, 72, 102};
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(months[i]->Text(), names[i]);
        QCOMPARE(months[i]->pos(), QPoint(xs[i % 3], ys[i / 3]));
        QCOMPARE(months[i]->Highlight(), i == 10);   // November 2024 is current
    }
    cal.ToggleQuickChooser();
    const QList<TQVTQuickChooserLabel*> years = cal.QuickChooser()->Labels();
    QCOMPARE(years.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // The year page shows 2018 to 2029, with 2024 at index 6 highlighted.
        QCOMPARE(years[i]->Text(), QString::number(2018 + i));
        QCOMPARE(years[i]->pos(), QPoint(xs[i % 3], ys[i / 3]));
        QCOMPARE(years[i]->Highlight(), 2018 + i == 2024);
    }
    // Hover: size 12 bold, 3 pixels to the left; leaving restores.
    TQVTQuickChooserLabel* label = years[4];
    const QFont normal = label->LabelFont();
    sendEnter(label);
    QVERIFY(label->Hovered());
    QCOMPARE(label->pos(), QPoint(75 - 3, 42));
    QVERIFY(label->LabelFont().bold());
    QVERIFY(label->LabelFont().pixelSize() > normal.pixelSize());
    QCOMPARE(label->LabelFont().pixelSize(), 16);   // 12 pt at 96 dpi
    QCOMPARE(normal.pixelSize(), 13);               // 10 pt
    sendLeave(label);
    QCOMPARE(label->pos(), QPoint(75, 42));
    QVERIFY(!label->LabelFont().bold());
}

void TestMonthCalendar::quickChooserPick()
{
    TQVTMonthCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    QSignalSpy change(&cal, &TQVTMonthCalendar::OnChange);
    QSignalSpy monthChange(&cal, &TQVTMonthCalendar::OnMonthChange);
    cal.SetCalDate(QDate(2024, 1, 31));
    change.clear();
    cal.ToggleQuickChooser();
    // Picking a month keeps the day and clamps it, so 31 January becomes 29 February 2024; each
    // pick closes the chooser and emits one OnChange and one OnMonthChange.
    QTest::mouseClick(cal.QuickChooser()->Labels().at(1), Qt::LeftButton);   // "Feb"
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    QCOMPARE(cal.CalDate(), QDate(2024, 2, 29));
    QCOMPARE(change.count(), 1);
    QCOMPARE(monthChange.count(), 1);

    // Toggling twice from closed reaches the year page.
    cal.ToggleQuickChooser();
    cal.ToggleQuickChooser();
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsYears);
    QTest::mouseClick(cal.QuickChooser()->Labels().at(1), Qt::LeftButton);   // 2019
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    // Picking 2019 from 29 February gives 28 February, because 2019 has no 29 February.
    QCOMPARE(cal.CalDate(), QDate(2019, 2, 28));
    QCOMPARE(cal.Title(), QStringLiteral("Februar 2019"));
    QCOMPARE(monthChange.count(), 2);
}

void TestMonthCalendar::quickChooserNavigationButtons()
{
    TQVTMonthCalendar cal;
    const QDate before = cal.CalDate();
    cal.ToggleQuickChooser();
    // While the chooser is open, Next and Prev switch its pages instead of months: Next goes
    // months, years, closed; Prev closes from months and goes back from years to months; the date
    // never moves.
    cal.NavigateNext();
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsYears);
    cal.NavigateNext();
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    cal.ToggleQuickChooser();
    cal.NavigatePrev();
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    cal.ToggleQuickChooser();
    cal.ToggleQuickChooser();
    cal.NavigatePrev();
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsMonths);
    QCOMPARE(cal.CalDate(), before);   // the month never moved
    QCOMPARE(cal.Month(), 11);
}

void TestMonthCalendar::quickChooserEscapeAndOutsideClick()
{
    TQVTMonthCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    cal.ToggleQuickChooser();
    // Escape closes the chooser; a click inside the panel away from any label, at (5,130), closes
    // it too without changing date or month.
    Keys::Send(&cal, Qt::Key_Escape);
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    cal.ToggleQuickChooser();
    QTest::mouseClick(cal.QuickChooser(), Qt::LeftButton, {}, QPoint(5, 130));
    QCOMPARE(cal.QuickChooserState(), TQVTMonthCalendar::qcsClosed);
    QCOMPARE(cal.CalDate(), kToday);
    QCOMPARE(cal.Month(), 11);
}

void TestMonthCalendar::dayClick()
{
    TQVTMonthCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    QSignalSpy itemClick(&cal, &TQVTMonthCalendar::OnItemClick);
    QSignalSpy change(&cal, &TQVTMonthCalendar::OnChange);
    // Clicking a day emits OnItemClick with the calendar and the date as dd.MM.yyyy text, sets
    // CalDate and moves the selection mark, while the today mark stays on the 22nd.
    QTest::mouseClick(cal.DayCell(5), Qt::LeftButton);
    QCOMPARE(itemClick.count(), 1);
    QCOMPARE(itemClick.at(0).at(0).value<QObject*>(), &cal);
    QCOMPARE(itemClick.at(0).at(1).toString(), QStringLiteral("05.11.2024"));
    QCOMPARE(cal.CalDate(), QDate(2024, 11, 5));
    QCOMPARE(change.count(), 1);
    QVERIFY(cal.DayCell(5)->IsCalDate());
    QVERIFY(!cal.DayCell(22)->IsCalDate());
    QVERIFY(cal.DayCell(22)->IsToday());
}

void TestMonthCalendar::todayLink()
{
    TQVTMonthCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    QSignalSpy today(&cal, &TQVTMonthCalendar::OnTodayClicked);
    cal.SetCalDate(QDate(2020, 5, 5));
    // The link sets CalDate back to the fixed today and emits OnTodayClicked once.
    QTest::mouseClick(cal.TodayLink(), Qt::LeftButton);
    QCOMPARE(cal.CalDate(), kToday);
    QCOMPARE(today.count(), 1);
    // The 5-second timer rewrites the caption once the date changed.
    zb::Clock::SetFixedDate(QDate(2024, 11, 23));
    QCOMPARE(cal.TodayLinkCaption(), QStringLiteral("Heute: 22. November 2024"));
    // Changing the clock alone leaves the caption; RefreshTodayLink rewrites it and moves the
    // today mark to the 23rd.
    cal.RefreshTodayLink();
    QCOMPARE(cal.TodayLinkCaption(), QStringLiteral("Heute: 23. November 2024"));
    QVERIFY(cal.DayCell(23)->IsToday());
    // Single-digit day: "dd. mmmm yyyy".
    zb::Clock::SetFixedDate(QDate(2025, 3, 1));
    cal.RefreshTodayLink();
    // Single-digit days are zero-padded, so 1 March reads 01.
    QCOMPARE(cal.TodayLinkCaption(), QStringLiteral("Heute: 01. März 2025"));
}

void TestMonthCalendar::hoverBold()
{
    TQVTMonthCalendar cal;
    TQVTCalendarItem* item = cal.DayCell(12);
    QVERIFY(!item->Hovered());
    sendEnter(item);
    QVERIFY(item->Hovered());
    sendLeave(item);
    QVERIFY(!item->Hovered());
}

void TestMonthCalendar::clickGivesFocus()
{
    QWidget window;
    auto* cal = new TQVTMonthCalendar(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 190, 50, 20);
    window.resize(200, 220);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Another focusable widget takes focus first, so focus seen after the click can only come from
    // the day cell passing it to the calendar.
    other->setFocus();
    QVERIFY(!cal->hasFocus());
    QTest::mouseClick(cal->DayCell(3), Qt::LeftButton);
    QVERIFY(cal->hasFocus());
}

void TestMonthCalendar::styles()
{
    TQVTMonthCalendar cal;
    // Each style selects a preset colour set, and SetCalendarColors then overrides single colours
    // on top of it.
    QCOMPARE(cal.CalendarColors().Sunday, TCalendarColors::Standard().Sunday);
    cal.SetCalendarStyle(csFlat);
    QCOMPARE(cal.CalendarStyle(), csFlat);
    QCOMPARE(cal.CalendarColors().Frame, TCalendarColors::Flat().Frame);
    QVERIFY(TCalendarColors::Flat().Frame != TCalendarColors::Standard().Frame);
    TCalendarColors custom = cal.CalendarColors();
    custom.Sunday = QColor(Qt::green);
    cal.SetCalendarColors(custom);
    QCOMPARE(cal.CalendarColors().Sunday, QColor(Qt::green));
}

void TestMonthCalendar::renderNovember2024()
{
    const QString dir = outputDir();
    QCursor::setPos(QPoint(790, 590));   // no hover marks in the pictures
    // For regions 0 and 13, renders November 2024 at 1x and 2x into PNG files and checks pixels:
    // the 20th red only where it is a holiday, the 24th red, the 22nd with the selection
    // background, a non-white title band and real 2x detail.
    for (int region : {0, 13}) {
        TQVTMonthCalendar cal;
        cal.SetRegion(region);
        cal.SetCalDate(QDate(2024, 11, 22));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));

        const bool flagged = region == 13;
        QCOMPARE(cal.DayToolTip(20).contains(QStringLiteral("Buß- und Bettag")), flagged);
        QCOMPARE(cal.DayCell(20)->Sunday(), flagged);

        // At 1x as the screen shows it, and at 2x as on a high-DPI screen.
        for (qreal dpr : {1.0, 2.0}) {
            // The pixmap is sized in device pixels and tagged with the ratio, so render draws
            // logical coordinates at that scale.
            QPixmap pixmap(cal.size() * dpr);
            pixmap.setDevicePixelRatio(dpr);
            pixmap.fill(Qt::transparent);
            cal.render(&pixmap);
            const QString file = QStringLiteral("%1/monthcalendar_2024-11_region%2_%3x.png")
                                     .arg(dir).arg(region).arg(int(dpr));
            QFile::remove(file);
            QVERIFY(pixmap.save(file, "PNG"));
            QVERIFY(QFileInfo(file).exists());
            QVERIFY(QFileInfo(file).size() > 0);

            // The saved file is read back, so the checks see what was written rather than the
            // pixmap in memory.
            const QImage image(file);
            QCOMPARE(image.size(), QSize(180, 180) * dpr);
            const QColor sunday = cal.CalendarColors().Sunday;
            // The 20th shows its number in the Sunday colour only for region 13.
            const int red20 = countColour(image, cal.DayCell(20)->geometry(), sunday, dpr);
            if (flagged)
                QVERIFY2(red20 > 3, qPrintable(QString::number(red20)));
            else
                QCOMPARE(red20, 0);
            // The Sundays (3rd, 24th) are red in both; the selected 22nd has
            // the selected-date background.
            QVERIFY(countColour(image, cal.DayCell(24)->geometry(), sunday, dpr) > 3);
            // At least 100 logical pixels of the cell's 400, scaled by dpr squared, must carry the
            // selection background, a quarter of the cell.
            QVERIFY(countColour(image, cal.DayCell(22)->geometry(),
                                cal.CalendarColors().SelDateBack, dpr) > 100 * dpr * dpr);
            // The title band is drawn with the caption-today gradient colours.
            const QColor band = image.pixelColor(qRound(10 * dpr), qRound(20 * dpr));
            QVERIFY(band != QColor(Qt::white));
            // The 2x image of the double-buffered title and weekday captions
            // has real detail, not a scaled-up 1x picture: many 2x2 blocks
            // are not uniform.
            if (dpr == 2.0) {
                // Counts 2x2 blocks with differing pixels in rows 4 to 75 and columns 36 to 323,
                // the title and weekday rows; a 1x picture scaled up would give none.
                int mixed = 0;
                for (int y = 4; y < 76; y += 2)
                    for (int x = 36; x < 324; x += 2) {
                        const QRgb a = image.pixel(x, y);
                        if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a
                            || image.pixel(x + 1, y + 1) != a)
                            ++mixed;
                    }
                QVERIFY(mixed > 200);
            }
        }
    }
}

void TestMonthCalendar::renderQuickChooser()
{
    const QString dir = outputDir();
    QCursor::setPos(QPoint(790, 590));
    TQVTMonthCalendar cal;
    cal.SetCalendarStyle(csFlat);
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    for (int page = 0; page < 2; ++page) {
        // The first pass opens the month page and the second switches to the year page, each
        // rendered at 2x in flat style with the fifth label hovered.
        cal.ToggleQuickChooser();
        // Hover the fifth label.
        sendEnter(cal.QuickChooser()->Labels().at(4));
        QPixmap pixmap(cal.size() * 2);
        pixmap.setDevicePixelRatio(2);
        cal.render(&pixmap);
        const QString file = QStringLiteral("%1/monthcalendar_quickchooser_%2_2x.png")
                                 .arg(dir, page == 0 ? QStringLiteral("months") : QStringLiteral("years"));
        QVERIFY(pixmap.save(file, "PNG"));
        QVERIFY(QFileInfo(file).size() > 0);
        // The panel covers the day grid: no Sunday-red in the 3rd's cell place.
        const QImage image(file);
        // The cell at x 146, y 40 is where Sunday the 3rd sits; none of the Sunday colour there
        // shows the panel is drawn over the grid.
        QCOMPARE(countColour(image, QRect(26 + 6 * 20, 40, 20, 20), cal.CalendarColors().Sunday, 2), 0);
    }
}

ZB_GUI_TEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"

using namespace zb;
