/*
 * Draws a month calendar. TQVTMonthCalendar paints the title band, weekday captions and week
 * numbers into a pixmap and places 31 day-cell child widgets in a seven-column grid, hiding the
 * cells past the month's end. The calendar's state is the shown year and month, the selected date
 * FCalDate and FItemIndex; setters change these and call LayoutMonth, which recomputes each cell's
 * flags, tooltip and position. Clicks on child parts (day cells, arrow buttons, today link,
 * quick-chooser labels) call back into ClickDay, NavigatePrev/NavigateNext or QuickChooserPicked,
 * which go through SetCalDate and emit signals. A click on the title cycles a quick-chooser
 * overlay through months, years and closed, and a 5-second timer keeps the today marks current.
 */
#include "gui/controls/QVTMonthCalendar.h"

#include "core/HolidayRules.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace zb {

namespace {

// Fonts are given in points at 96 dpi and
// set in pixels, so the fixed 20-pixel grid holds whatever the screen's dpi.
int ptToPx(int points) { return (points * 96 + 36) / 72; }

QFont calendarFont(int points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    // The style hint lets font matching pick a sans-serif face where Arial is not installed.
    f.setStyleHint(QFont::SansSerif);
    // Points are turned into pixels at 96 dpi, rounded: 8 points become (8*96+36)/72 = 11 pixels.
    f.setPixelSize(ptToPx(points));
    f.setBold(bold);
    return f;
}

const QLocale& germanLocale()
{
    // Built once, so month and weekday names are German whatever the system locale is.
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

const TCalendarColors& colorsOf(const TQVTMonthCalendar* calendar)
{
    // Children read the calendar's colours at paint time, so repainting them is enough to recolour
    // them.
    return calendar->CalendarColors();
}

} // namespace

// ---------------------------------------------------------------------------
// Colour sets

TCalendarColors TCalendarColors::Standard()
{
    TCalendarColors c;
    // Caption* colours fill the title band when another month is shown, and CaptionToday* colours
    // fill it when the current month is shown (see PaintBackground).
    c.CaptionFrom = QColor(0xF7, 0xFA, 0xFF);
    c.CaptionMid = QColor(0xDD, 0xE9, 0xF9);
    c.CaptionMid2 = QColor(0xC6, 0xDA, 0xF4);
    c.CaptionTo = QColor(0xA8, 0xC4, 0xEA);
    c.CaptionTodayFrom = QColor(0xFF, 0xFA, 0xEE);
    c.CaptionTodayMid = QColor(0xFF, 0xEA, 0xC0);
    c.CaptionTodayMid2 = QColor(0xFF, 0xD9, 0x8E);
    c.CaptionTodayTo = QColor(0xF6, 0xBE, 0x5C);
    c.CaptionText = QColor(0x1A, 0x2A, 0x48);
    c.Back = QColor(Qt::white);
    c.Text = QColor(Qt::black);
    c.Frame = QColor(0x7F, 0x9D, 0xB9);
    c.WeekText = QColor(0x80, 0x80, 0x80);
    c.SelDateBack = QColor(0x39, 0x79, 0xD6);
    c.SelDateText = QColor(Qt::white);
    c.Sunday = QColor(0xD0, 0x10, 0x10);
    c.Appointment = QColor(0x00, 0x50, 0xC0);
    c.TodayFrame = QColor(0xE0, 0x70, 0x00);
    c.Button = QColor(0xD6, 0xE4, 0xF7);
    c.ButtonArrow = QColor(0x2B, 0x4A, 0x7A);
    c.Link = QColor(0x00, 0x4E, 0xB8);
    c.QuickChooserBack = QColor(0xF4, 0xF8, 0xFE);
    c.QuickChooserText = QColor(0x1A, 0x2A, 0x48);
    c.QuickChooserHighlight = QColor(0xD0, 0x10, 0x10);
    return c;
}

TCalendarColors TCalendarColors::Flat()
{
    TCalendarColors c;
    // Same roles as Standard; SetCalendarStyle picks this set for csFlat.
    c.CaptionFrom = QColor(0xFA, 0xFA, 0xFA);
    c.CaptionMid = QColor(0xF0, 0xF0, 0xF0);
    c.CaptionMid2 = QColor(0xE6, 0xE6, 0xE6);
    c.CaptionTo = QColor(0xDA, 0xDA, 0xDA);
    c.CaptionTodayFrom = QColor(0xFC, 0xFA, 0xF4);
    c.CaptionTodayMid = QColor(0xF4, 0xEE, 0xE0);
    c.CaptionTodayMid2 = QColor(0xEC, 0xE2, 0xCC);
    c.CaptionTodayTo = QColor(0xE0, 0xD2, 0xB4);
    c.CaptionText = QColor(0x20, 0x20, 0x20);
    c.Back = QColor(Qt::white);
    c.Text = QColor(0x20, 0x20, 0x20);
    c.Frame = QColor(0xA0, 0xA0, 0xA0);
    c.WeekText = QColor(0x90, 0x90, 0x90);
    c.SelDateBack = QColor(0xCC, 0xDD, 0xEE);
    c.SelDateText = QColor(Qt::black);
    c.Sunday = QColor(0xC0, 0x20, 0x20);
    c.Appointment = QColor(0x30, 0x60, 0xA0);
    c.TodayFrame = QColor(0x60, 0x60, 0x60);
    c.Button = QColor(0xE4, 0xE4, 0xE4);
    c.ButtonArrow = QColor(0x40, 0x40, 0x40);
    c.Link = QColor(0x30, 0x50, 0x90);
    c.QuickChooserBack = QColor(0xFA, 0xFA, 0xFA);
    c.QuickChooserText = QColor(0x20, 0x20, 0x20);
    c.QuickChooserHighlight = QColor(0xC0, 0x20, 0x20);
    return c;
}

// ---------------------------------------------------------------------------
// Day cell

TQVTCalendarItem::TQVTCalendarItem(TQVTMonthCalendar* calendar, int day)
    : QWidget(calendar), FCalendar(calendar), FDay(day), FCaption(QString::number(day))
{
    // Cells never take focus, so keys keep going to the calendar.
    setFixedSize(TQVTMonthCalendar::kCellSize, TQVTMonthCalendar::kCellSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TQVTCalendarItem::paintEvent(QPaintEvent*)
{
    const TCalendarColors& c = colorsOf(FCalendar);
    QPainter p(this);
    const QRect r = rect();
    // Only the cell of the selected date gets the selection background.
    p.fillRect(r, FIsCalDate ? c.SelDateBack : c.Back);
    if (FIsToday) {
        p.setPen(QPen(c.TodayFrame, 1));
        p.setBrush(Qt::NoBrush);
        // The frame is drawn one pixel smaller so it stays inside the cell.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Text turns bold while hovered, on the selected date, or when FSelected is set.
    const bool marked = FIsCalDate || FSelected;
    p.setFont(calendarFont(8, FHovered || marked));
    QColor textColor = c.Text;
    // The selection text colour wins over the Sunday/holiday colour.
    if (FIsCalDate)
        textColor = c.SelDateText;
    else if (FSunday)
        textColor = c.Sunday;
    p.setPen(textColor);
    // Day numbers are right-aligned with 2 pixels of space on the right.
    p.drawText(r.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, FCaption);
    // FSelected adds a dotted frame in the text colour.
    if (FSelected) {
        QPen pen(textColor, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void TQVTCalendarItem::enterEvent(QEnterEvent*)
{
    FHovered = true;
    update();
}

void TQVTCalendarItem::leaveEvent(QEvent*)
{
    FHovered = false;
    update();
}

void TQVTCalendarItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The calendar takes focus on a click here when it accepts click focus, so keys work after
        // clicking a day.
        FPressed = true;
        if ((FCalendar->focusPolicy() & Qt::ClickFocus) && !FCalendar->hasFocus())
            FCalendar->setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void TQVTCalendarItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when a left press and release both happen on this cell; releasing after
    // dragging off cancels it.
    const bool click = FPressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    FPressed = false;
    event->accept();
    if (click)
        FCalendar->ClickDay(FDay);
}

// ---------------------------------------------------------------------------
// Clickable parts

TQVTCalendarPart::TQVTCalendarPart(QWidget* parent, TQVTMonthCalendar* calendar, bool focusesCalendar)
    : QWidget(parent), FCalendar(calendar), FFocusesCalendar(focusesCalendar)
{
    // Parts never take focus themselves.
    setFocusPolicy(Qt::NoFocus);
}

void TQVTCalendarPart::enterEvent(QEnterEvent*)
{
    FHovered = true;
    HoverChanged();
}

void TQVTCalendarPart::leaveEvent(QEvent*)
{
    FHovered = false;
    HoverChanged();
}

void TQVTCalendarPart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
        // Parts built with focusesCalendar false (the quick-chooser labels) leave focus where it
        // is.
        if (FFocusesCalendar && (FCalendar->focusPolicy() & Qt::ClickFocus) && !FCalendar->hasFocus())
            FCalendar->setFocus(Qt::MouseFocusReason);
        update();
    }
    event->accept();
}

void TQVTCalendarPart::mouseReleaseEvent(QMouseEvent* event)
{
    // Same press-and-release-inside rule as the day cells; the result is emitted as clicked.
    const bool click = FPressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    FPressed = false;
    update();
    event->accept();
    if (click)
        emit clicked();
}

// ---------------------------------------------------------------------------
// Navigation button

TQVTCalendarNaviButton::TQVTCalendarNaviButton(TQVTMonthCalendar* calendar, bool forward)
    : TQVTCalendarPart(calendar, calendar, true), FForward(forward)
{
    // Fixed 16 x 16 size; the arrow below is centred at (8, 8).
    setFixedSize(16, 16);
    setToolTip(forward ? QStringLiteral("Einen Monat vor") : QStringLiteral("Einen Monat zurück"));
}

void TQVTCalendarNaviButton::paintEvent(QPaintEvent*)
{
    const TCalendarColors& c = colorsOf(FCalendar);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased 1-pixel frame on pixel centres.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The face is drawn only while hovered or pressed; a press divides its brightness by 1.12.
    if (FHovered || FPressed) {
        QColor face = c.Button;
        if (FPressed)
            face = face.darker(112);
        p.setPen(QPen(c.Frame, 1));
        p.setBrush(face);
        // Square corners in flat style, otherwise corners rounded by 3 pixels.
        if (FCalendar->CalendarStyle() == csFlat)
            p.drawRect(r);
        else
            p.drawRoundedRect(r, 3, 3);
    }
    // A small filled triangle pointing left or right.
    const qreal cx = 8.0, cy = 8.0;
    QPolygonF tri;
    // The forward arrow's tip is at x 10.5 and the backward arrow's tip at x 5.5.
    if (FForward)
        tri << QPointF(cx - 2, cy - 4) << QPointF(cx + 2.5, cy) << QPointF(cx - 2, cy + 4);
    else
        tri << QPointF(cx + 2, cy - 4) << QPointF(cx - 2.5, cy) << QPointF(cx + 2, cy + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(c.ButtonArrow);
    p.drawPolygon(tri);
}

// ---------------------------------------------------------------------------
// Today link

TQVTCalendarLink::TQVTCalendarLink(TQVTMonthCalendar* calendar)
    : TQVTCalendarPart(calendar, calendar, true)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Zum aktuellen Datum wechseln"));
}

void TQVTCalendarLink::SetCaption(const QString& caption)
{
    // An unchanged caption causes no repaint.
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void TQVTCalendarLink::paintEvent(QPaintEvent*)
{
    const TCalendarColors& c = colorsOf(FCalendar);
    QPainter p(this);
    QFont f = calendarFont(8);
    // The link is underlined only while hovered.
    f.setUnderline(FHovered);
    p.setFont(f);
    p.setPen(c.Link);
    p.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, FCaption);
}

// ---------------------------------------------------------------------------
// Quick chooser

TQVTQuickChooserLabel::TQVTQuickChooserLabel(QWidget* parent, TQVTMonthCalendar* calendar,
                                             const QString& text, int value, bool highlight,
                                             QPoint home)
    : TQVTCalendarPart(parent, calendar, false), FText(text), FValue(value), FHighlight(highlight),
      FHome(home)
{
    setCursor(Qt::PointingHandCursor);
    // A click forwards the label's value, a month 1..12 or a year.
    connect(this, &TQVTCalendarPart::clicked, this, [this] { emit chosen(FValue); });
    ApplyLook();
}

QFont TQVTQuickChooserLabel::LabelFont() const
{
    // A hovered label is drawn larger and bold.
    return FHovered ? calendarFont(12, true) : calendarFont(10, false);
}

void TQVTQuickChooserLabel::ApplyLook()
{
    const QFontMetrics fm(LabelFont());
    // The label is resized to fit its text in the current font, plus 2 pixels.
    resize(fm.horizontalAdvance(FText) + 2, fm.height());
    // A hovered label moves 3 pixels left of its home position; leaving puts it back.
    move(FHovered ? FHome - QPoint(3, 0) : FHome);
    update();
}

void TQVTQuickChooserLabel::paintEvent(QPaintEvent*)
{
    const TCalendarColors& c = colorsOf(FCalendar);
    QPainter p(this);
    p.setFont(LabelFont());
    // The highlight colour marks the current month or year.
    p.setPen(FHighlight ? c.QuickChooserHighlight : c.QuickChooserText);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, FText);
}

TQVTQuickChooser::TQVTQuickChooser(TQVTMonthCalendar* calendar, TPage page)
    : QWidget(calendar), FCalendar(calendar), FPage(page)
{
    setFocusPolicy(Qt::NoFocus);
    // Labels fill three columns and four rows; label i sits at (xs[i % 3], ys[i / 3]), e.g. label
    // 4 at (75, 42).
    const int xs[3] = {15, 75, 135};
    const int ys[4] = {12, 42, 72, 102};
    const QDate today = HolidayRules::Today();
    for (int i = 0; i < 12; ++i) {
        QString text;
        int value;
        bool highlight;
        // The months page holds values 1..12, and the current month is highlighted only when the
        // shown year is the current year.
        if (page == qcMonths) {
            value = i + 1;
            text = TQVTMonthCalendar::ShortMonthName(value);
            highlight = value == today.month() && calendar->Year() == today.year();
        } else {
            // The years page holds twelve years starting six before the shown year: for 2024 it
            // holds 2018..2029, with 2024 as label 6 at (15, 72).
            value = calendar->Year() - 6 + i;
            text = QString::number(value);
            highlight = value == today.year();
        }
        auto* label = new TQVTQuickChooserLabel(this, calendar, text, value, highlight,
                                                QPoint(xs[i % 3], ys[i / 3]));
        connect(label, &TQVTQuickChooserLabel::chosen, calendar,
                &TQVTMonthCalendar::QuickChooserPicked);
        FLabels.append(label);
    }
}

void TQVTQuickChooser::paintEvent(QPaintEvent*)
{
    const TCalendarColors& c = colorsOf(FCalendar);
    QPainter p(this);
    // The opaque background hides the day cells underneath the panel.
    p.fillRect(rect(), c.QuickChooserBack);
    p.setPen(c.Frame);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TQVTQuickChooser::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on the panel outside the labels closes it without change.
    event->accept();
    // Only a left-button release closes the panel.
    if (event->button() == Qt::LeftButton)
        FCalendar->CloseQuickChooser();
}

// ---------------------------------------------------------------------------
// The calendar

TQVTMonthCalendar::TQVTMonthCalendar(QWidget* aOwner)
    : QWidget(aOwner), FColors(TCalendarColors::Standard())
{
    // StrongFocus takes focus by Tab and by click; WA_OpaquePaintEvent fits because paintEvent
    // covers the whole widget.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The 31 cells are created once and reused for every month; LayoutMonth hides the ones a month
    // does not need.
    for (int i = 0; i < 31; ++i)
        FItems[i] = new TQVTCalendarItem(this, i + 1);
    FPrevButton = new TQVTCalendarNaviButton(this, false);
    FNextButton = new TQVTCalendarNaviButton(this, true);
    FTodayLink = new TQVTCalendarLink(this);
    connect(FPrevButton, &TQVTCalendarNaviButton::clicked, this, &TQVTMonthCalendar::NavigatePrev);
    connect(FNextButton, &TQVTCalendarNaviButton::clicked, this, &TQVTMonthCalendar::NavigateNext);
    connect(FTodayLink, &TQVTCalendarLink::clicked, this, &TQVTMonthCalendar::ClickTodayLink);

    // RefreshTodayLink runs every 5 seconds, so a change of day is noticed within that time.
    FTodayTimer = new QTimer(this);
    FTodayTimer->setInterval(5000);
    connect(FTodayTimer, &QTimer::timeout, this, &TQVTMonthCalendar::RefreshTodayLink);
    FTodayTimer->start();

    // The calendar starts on today's month with today selected.
    const QDate today = HolidayRules::Today();
    FYear = today.year();
    FMonth = today.month();
    FCalDate = today;
    FItemIndex = today.day();
    // UpdateSize comes first because PlaceChildren and the layout use the widget's final size.
    UpdateSize();
    RefreshTodayLink();
    LayoutMonth();
}

TQVTMonthCalendar::~TQVTMonthCalendar() = default;

QString TQVTMonthCalendar::ShortMonthName(int month)
{
    static const char* const kShort[12] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                           "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Out-of-range months give an empty string.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(kShort[month - 1]);
}

QString TQVTMonthCalendar::FormatLongDate(const QDate& date)
{
    // Long German date with weekday and month name, used as the cell tooltip.
    return germanLocale().toString(date, QStringLiteral("dddd, dd. MMMM yyyy"));
}

void TQVTMonthCalendar::SetMonth(int month)
{
    // The month is clamped to 1..12; FCalDate is not changed, so the selection mark shows only in
    // the month that holds it.
    month = qBound(1, month, 12);
    CloseQuickChooser();
    FMonth = month;
    LayoutMonth();
}

void TQVTMonthCalendar::SetYear(int year)
{
    // The year is clamped to 1..9999.
    year = qBound(1, year, 9999);
    CloseQuickChooser();
    FYear = year;
    LayoutMonth();
}

void TQVTMonthCalendar::SetCalDate(const QDate& date)
{
    // An invalid date is ignored and emits nothing.
    if (!date.isValid())
        return;
    CloseQuickChooser();
    FCalDate = date;
    FYear = date.year();
    FMonth = date.month();
    // Setting FItemIndex to the day turns the selection mark back on after SetItemIndex(0).
    FItemIndex = date.day();
    LayoutMonth();
    emit OnChange();
}

void TQVTMonthCalendar::SetItemIndex(int day)
{
    // A day below 1 hides the selection mark (FItemIndex -1) but keeps FCalDate and emits nothing.
    if (day < 1) {
        FItemIndex = -1;
        LayoutMonth();
        return;
    }
    CloseQuickChooser();
    // Days past the month's end are clamped: 31 in a 30-day month becomes 30.
    day = qMin(day, HolidayRules::DaysInMonth(FYear, FMonth));
    FCalDate = QDate(FYear, FMonth, day);
    FItemIndex = day;
    LayoutMonth();
    emit OnChange();
}

void TQVTMonthCalendar::SetShowKW(bool value)
{
    if (FShowKW == value)
        return;
    FShowKW = value;
    // The size changes because the week column needs extra width (180 instead of 166).
    UpdateSize();
    LayoutMonth();
}

void TQVTMonthCalendar::SetShowNaviButtons(bool value)
{
    // No equality check here; the buttons are always placed again.
    FShowNaviButtons = value;
    PlaceChildren();
}

void TQVTMonthCalendar::SetShowTodayLink(bool value)
{
    if (FShowTodayLink == value)
        return;
    FShowTodayLink = value;
    UpdateSize();
    RefreshTodayLink();
}

void TQVTMonthCalendar::SetShowFocusFrame(bool value)
{
    FShowFocusFrame = value;
    update();
}

void TQVTMonthCalendar::SetFrame(bool value)
{
    FFrame = value;
    LayoutMonth();
}

void TQVTMonthCalendar::SetRegion(int region)
{
    FRegion = region;
    LayoutMonth();
}

void TQVTMonthCalendar::SetCalendarStyle(TCalendarStyle style)
{
    FCalendarStyle = style;
    // Switching the style replaces any colours set earlier with SetCalendarColors.
    SetCalendarColors(style == csFlat ? TCalendarColors::Flat() : TCalendarColors::Standard());
}

void TQVTMonthCalendar::SetCalendarColors(const TCalendarColors& colors)
{
    FColors = colors;
    update();
    // Every descendant is repainted because each one reads the colours while painting.
    for (QWidget* w : findChildren<QWidget*>())
        w->update();
}

TQVTCalendarItem* TQVTMonthCalendar::DayCell(int day) const
{
    // Only days 1..31 have a cell.
    if (day < 1 || day > 31)
        return nullptr;
    return FItems[day - 1];
}

QString TQVTMonthCalendar::DayToolTip(int day) const
{
    const TQVTCalendarItem* item = DayCell(day);
    return item ? item->toolTip() : QString();
}

int TQVTMonthCalendar::VisibleDayCount() const
{
    return HolidayRules::DaysInMonth(FYear, FMonth);
}

int TQVTMonthCalendar::RowOfDay(int day) const
{
    const int first = QDate(FYear, FMonth, 1).dayOfWeek(); // 1 = Monday
    // Rows count from the first day's weekday: in a month starting on a Wednesday (3), day 5 gives
    // (2+4)/7 = 0 and day 6 gives 7/7 = 1.
    return (first - 1 + day - 1) / 7;
}

int TQVTMonthCalendar::RowCount() const
{
    // A 31-day month starting on a Sunday needs (6+30)/7 + 1 = 6 rows.
    return RowOfDay(VisibleDayCount()) + 1;
}

QList<int> TQVTMonthCalendar::WeekNumbers() const
{
    QList<int> weeks;
    const QDate first(FYear, FMonth, 1);
    // The first row's Monday, which may lie in the previous month.
    const QDate firstMonday = first.addDays(1 - first.dayOfWeek());
    for (int row = 0; row < RowCount(); ++row)
        weeks.append(HolidayRules::IsoWeekNumber(firstMonday.addDays(row * 7)));
    return weeks;
}

QString TQVTMonthCalendar::TodayLinkCaption() const
{
    return FTodayLink->Caption();
}

TQVTMonthCalendar::TQuickChooserState TQVTMonthCalendar::QuickChooserState() const
{
    // The QPointer is null when no chooser exists or it has been deleted.
    if (!FQuickChooser)
        return qcsClosed;
    return FQuickChooser->Page() == TQVTQuickChooser::qcMonths ? qcsMonths : qcsYears;
}

QRect TQVTMonthCalendar::TitleArea() const
{
    // The clickable title lies between the two arrow buttons: x 18 to width-18, y 0 to 18.
    return QRect(QPoint(18, 0), QPoint(width() - 18, 18));
}

bool TQVTMonthCalendar::IsCurrentMonthShown() const
{
    const QDate today = HolidayRules::Today();
    return today.year() == FYear && today.month() == FMonth;
}

void TQVTMonthCalendar::UpdateSize()
{
    // Width 180 with the week column, 166 without; height 180 with the today link, 174 without.
    setFixedSize(FShowKW ? 180 : 166, FShowTodayLink ? 180 : 174);
    PlaceChildren();
}

void TQVTMonthCalendar::PlaceChildren()
{
    FPrevButton->move(2, 4);
    FNextButton->move(width() - 18, 4);
    FPrevButton->setVisible(FShowNaviButtons);
    FNextButton->setVisible(FShowNaviButtons);
    // The link strip sits 22 pixels above the bottom edge.
    FTodayLink->setGeometry(4, height() - 22, width() - 8, 18);
    FTodayLink->setVisible(FShowTodayLink);
    // Raised so the day cells do not cover it.
    FTodayLink->raise();
    if (FQuickChooser) {
        // The chooser covers the rows below the title and stops above the link: at 180 x 180 with
        // the link it is (3, 20, 174, 140).
        FQuickChooser->setGeometry(3, 20, width() - 6, height() - 22 - (FShowTodayLink ? 18 : 0));
        FQuickChooser->raise();
    }
}

void TQVTMonthCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceChildren();
}

void TQVTMonthCalendar::LayoutMonth()
{
    const QDate first(FYear, FMonth, 1);
    // Title text such as the German month name and year.
    FTitle = germanLocale().toString(first, QStringLiteral("MMMM yyyy"));
    const int firstCol = first.dayOfWeek(); // Monday 1 .. Sunday 7
    const int days = HolidayRules::DaysInMonth(FYear, FMonth);
    const QDate today = HolidayRules::Today();
    const int left = DayColumnsLeft();
    // Day 1 starts in the column of its weekday, Monday being column 1.
    int col = firstCol;
    int row = 0;
    for (int n = 1; n <= 31; ++n) {
        TQVTCalendarItem* item = FItems[n - 1];
        // Cells past the month's end are hidden and their date is cleared.
        if (n > days) {
            item->hide();
            item->FDate = QDate();
            continue;
        }
        const QDate date(FYear, FMonth, n);
        const QString holiday = HolidayRules::HolidayName(date, FRegion);
        item->FDate = date;
        item->FCaption = QString::number(n);
        // Holidays are shown in the Sunday colour as well.
        item->FSunday = !holiday.isEmpty() || col == 7;
        item->FIsToday = date == today;
        // A cell is marked as selected only while FItemIndex is not -1.
        item->FIsCalDate = FItemIndex >= 0 && date == FCalDate;
        QString tip = FormatLongDate(date);
        if (!holiday.isEmpty())
            tip += QLatin1Char('\n') + holiday;
        item->setToolTip(tip);
        // Columns are placed left to right from DayColumnsLeft, rows downward from kRowsTop.
        item->move(left + (col - 1) * kCellSize, kRowsTop + row * kCellSize);
        item->show();
        item->update();
        if (col == 7) {
            col = 1;
            ++row;
        } else {
            ++col;
        }
    }
    // The link and the chooser are raised again so the cells just shown stay below them.
    if (FTodayLink)
        FTodayLink->raise();
    if (FQuickChooser)
        FQuickChooser->raise();
    update();
}

void TQVTMonthCalendar::OpenQuickChooser(TQVTQuickChooser::TPage page)
{
    // Opening a page first removes any chooser already open.
    CloseQuickChooser();
    FQuickChooser = new TQVTQuickChooser(this, page);
    PlaceChildren();
    FQuickChooser->show();
}

void TQVTMonthCalendar::CloseQuickChooser()
{
    if (!FQuickChooser)
        return;
    // The pointer is cleared before hiding, so calls made while closing already see the closed
    // state.
    TQVTQuickChooser* chooser = FQuickChooser.data();
    FQuickChooser = nullptr;
    chooser->hide();
    // Deferred: the close may come from a click inside the chooser itself.
    chooser->deleteLater();
}

void TQVTMonthCalendar::ToggleQuickChooser()
{
    // A title click cycles closed → months → years → closed.
    switch (QuickChooserState()) {
    case qcsClosed: OpenQuickChooser(TQVTQuickChooser::qcMonths); break;
    case qcsMonths: OpenQuickChooser(TQVTQuickChooser::qcYears); break;
    case qcsYears: CloseQuickChooser(); break;
    }
}

void TQVTMonthCalendar::MoveToMonth(int year, int month)
{
    year = qBound(1, year, 9999);
    // The selected day is kept, clamped to the new month's length; with no valid date it starts at
    // day 1.
    const int day = qMin(FCalDate.isValid() ? FCalDate.day() : 1,
                         HolidayRules::DaysInMonth(year, month));
    // SetCalDate emits OnChange first, then OnMonthChange follows.
    SetCalDate(QDate(year, month, day));
    emit OnMonthChange();
}

void TQVTMonthCalendar::NavigatePrev()
{
    switch (QuickChooserState()) {
    // With a chooser open the arrows page through it instead: back goes from years to months and
    // from months to closed.
    case qcsMonths: CloseQuickChooser(); return;
    case qcsYears: OpenQuickChooser(TQVTQuickChooser::qcMonths); return;
    case qcsClosed: break;
    }
    if (FMonth == 1)
        MoveToMonth(FYear - 1, 12);
    else
        MoveToMonth(FYear, FMonth - 1);
}

void TQVTMonthCalendar::NavigateNext()
{
    switch (QuickChooserState()) {
    // Forward goes from months to years and from years to closed.
    case qcsMonths: OpenQuickChooser(TQVTQuickChooser::qcYears); return;
    case qcsYears: CloseQuickChooser(); return;
    case qcsClosed: break;
    }
    if (FMonth == 12)
        MoveToMonth(FYear + 1, 1);
    else
        MoveToMonth(FYear, FMonth + 1);
}

void TQVTMonthCalendar::QuickChooserPicked(int value)
{
    // The state is read before closing, because closing makes it report qcsClosed.
    const TQuickChooserState state = QuickChooserState();
    CloseQuickChooser();
    if (state == qcsMonths)
        MoveToMonth(FYear, qBound(1, value, 12));
    else if (state == qcsYears)
        MoveToMonth(value, FMonth);
}

void TQVTMonthCalendar::ClickDay(int day)
{
    // Days past the month's end are ignored.
    if (day < 1 || day > VisibleDayCount())
        return;
    const QDate date(FYear, FMonth, day);
    SetCalDate(date);
    // The date is passed as "dd.MM.yyyy" text, after OnChange.
    emit OnItemClick(this, date.toString(QStringLiteral("dd.MM.yyyy")));
}

void TQVTMonthCalendar::ClickTodayLink()
{
    // Selects today (emitting OnChange), then OnTodayClicked.
    SetCalDate(HolidayRules::Today());
    emit OnTodayClicked();
}

void TQVTMonthCalendar::RefreshTodayLink()
{
    // While the link is hidden, nothing is refreshed.
    if (!FShowTodayLink)
        return;
    const QDate today = HolidayRules::Today();
    // Same day and a caption already set: nothing to do.
    if (today == FLinkDate && !FTodayLink->Caption().isEmpty())
        return;
    // False on the first call, when FLinkDate is still invalid, so the first call only sets the
    // caption.
    const bool dayChanged = FLinkDate.isValid() && today != FLinkDate;
    FLinkDate = today;
    FTodayLink->SetCaption(QStringLiteral("Heute: ")
                           + germanLocale().toString(today, QStringLiteral("dd. MMMM yyyy")));
    if (dayChanged)
        LayoutMonth();   // the today frame and title colours follow the date
}

void TQVTMonthCalendar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape closes an open chooser; otherwise it goes on to the base class and so to the
        // parent.
        if (FQuickChooser) {
            CloseQuickChooser();
            event->accept();
            return;
        }
        break;
    case Qt::Key_PageUp:
        // Page Up/Down act like the arrow buttons, chooser paging included.
        NavigatePrev();
        event->accept();
        return;
    case Qt::Key_PageDown:
        NavigateNext();
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TQVTMonthCalendar::mousePressEvent(QMouseEvent* event)
{
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    // A left press in the title is remembered; the chooser toggles only if the release also lands
    // there.
    FTitlePressed = event->button() == Qt::LeftButton
                    && TitleArea().contains(event->position().toPoint());
    event->accept();
}

void TQVTMonthCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = FTitlePressed && event->button() == Qt::LeftButton
                       && TitleArea().contains(event->position().toPoint());
    FTitlePressed = false;
    event->accept();
    if (click)
        ToggleQuickChooser();
}

void TQVTMonthCalendar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints so the focus frame follows the focus.
    update();
}

void TQVTMonthCalendar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TQVTMonthCalendar::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    // Double buffering: paint into an off-screen pixmap at the device pixel
    // ratio of the device actually painted on (the screen, or a pixmap when
    // the control is rendered), then copy it in one go.
    qreal dpr = devicePixelRatioF();
    // The larger ratio of the widget and the paint device is used, so drawing the control into a
    // 2x pixmap from a 1x screen stays sharp.
    if (QPaintEngine* engine = target.paintEngine())
        if (QPaintDevice* device = engine->paintDevice())
            dpr = qMax(dpr, device->devicePixelRatioF());
    // The buffer is sized in device pixels and then tagged with that ratio.
    QPixmap buffer(size() * dpr);
    buffer.setDevicePixelRatio(dpr);
    {
        // The inner painter ends with its scope, before the buffer is copied.
        QPainter p(&buffer);
        PaintBackground(p);
    }
    target.drawPixmap(0, 0, buffer);
}

void TQVTMonthCalendar::PaintBackground(QPainter& p)
{
    const TCalendarColors& c = FColors;
    const int w = width();
    const int h = height();
    p.fillRect(rect(), c.Back);

    // Title band: two vertical gradients, 2..8 and 8..22 from the top.
    const bool current = IsCurrentMonthShown();
    const QColor g1a = current ? c.CaptionTodayFrom : c.CaptionFrom;
    const QColor g1b = current ? c.CaptionTodayMid : c.CaptionMid;
    const QColor g2a = current ? c.CaptionTodayMid2 : c.CaptionMid2;
    const QColor g2b = current ? c.CaptionTodayTo : c.CaptionTo;
    {
        const QRect band1(2, 2, w - 4, 6);
        QLinearGradient grad(0, 2, 0, 8);
        grad.setColorAt(0, g1a);
        grad.setColorAt(1, g1b);
        p.fillRect(band1, grad);
        const QRect band2(2, 8, w - 4, 14);
        QLinearGradient grad2(0, 8, 0, 22);
        grad2.setColorAt(0, g2a);
        grad2.setColorAt(1, g2b);
        p.fillRect(band2, grad2);
    }
    p.setFont(calendarFont(10));
    p.setPen(c.CaptionText);
    // The title is centred between the arrow buttons.
    p.drawText(QRect(18, 2, w - 36, 20), Qt::AlignCenter, FTitle);

    // Weekday captions.
    static const char* const kDays[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const int left = DayColumnsLeft();
    p.setFont(calendarFont(8));
    for (int i = 0; i < 7; ++i) {
        // Sunday's caption uses the Sunday colour; the others are always black.
        p.setPen(i == 6 ? c.Sunday : QColor(Qt::black));
        p.drawText(QRect(left + i * kCellSize, 23, kCellSize, 20),
                   Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kDays[i]));
    }
    p.setPen(c.Frame);
    // The line under the weekday captions.
    p.drawLine(1, 38, w - 2, 38);

    // Week number column.
    if (FShowKW) {
        p.setPen(c.WeekText);
        p.drawText(QRect(6, 23, 20, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Kw"));
        // Week numbers are right-aligned in a 22-pixel column, one per grid row.
        const QList<int> weeks = WeekNumbers();
        for (int row = 0; row < weeks.size(); ++row)
            p.drawText(QRect(0, kRowsTop + row * kCellSize, 22, kCellSize),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(weeks[row]));
    }

    if (FFrame) {
        p.setPen(c.Frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, w - 1, h - 1);
    }
    // The dotted focus frame, inset 2 pixels, appears only when enabled and the calendar has
    // focus.
    if (FShowFocusFrame && hasFocus()) {
        QPen pen(c.Text, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 2, w - 5, h - 5);
    }
}

} // namespace zb
