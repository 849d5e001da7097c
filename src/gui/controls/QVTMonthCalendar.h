#pragma once
// TQVTMonthCalendar: the application's own month calendar.
// One month as a grid of day cells under a title band, weekday captions
// "Mo".."So", a "Kw" column with ISO week numbers, buttons for the previous
// and next month, a quick chooser for month and year, and a "Heute: " link.
// Sundays and holidays (HolidayRules) are drawn in the Sunday colour.

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

namespace zb {

class TQVTMonthCalendar;

enum TCalendarStyle { csStandard, csFlat };

// The colours of one calendar. Two sets exist, one per TCalendarStyle.
struct TCalendarColors {
    // Title band: gradient 1 (pixels 2 to 8 from the top) and gradient 2
    // (pixels 8 to 22), in the caption colours or, when the shown month is
    // the current month, in the caption-today colours.
    QColor CaptionFrom, CaptionMid, CaptionMid2, CaptionTo;
    QColor CaptionTodayFrom, CaptionTodayMid, CaptionTodayMid2, CaptionTodayTo;
    QColor CaptionText;
    QColor Back;
    QColor Text;
    QColor Frame;
    QColor WeekText;
    QColor SelDateBack;
    QColor SelDateText;
    QColor Sunday;
    QColor Appointment;
    QColor TodayFrame;
    QColor Button;        // navigation button face
    QColor ButtonArrow;   // navigation button arrow
    QColor Link;
    QColor QuickChooserBack;
    QColor QuickChooserText;
    QColor QuickChooserHighlight;   // current month / current year

    static TCalendarColors Standard();
    static TCalendarColors Flat();
};

// One day cell (20 x 20). Owned by the calendar; hidden beyond the month's end.
class TQVTCalendarItem : public QWidget {
    Q_OBJECT
public:
    TQVTCalendarItem(TQVTMonthCalendar* calendar, int day);

    int Day() const { return FDay; }
    QDate Date() const { return FDate; }
    QString Caption() const { return FCaption; }
    bool Sunday() const { return FSunday; }
    bool IsToday() const { return FIsToday; }
    bool IsCalDate() const { return FIsCalDate; }
    bool Selected() const { return FSelected; }
    bool Hovered() const { return FHovered; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TQVTMonthCalendar;
    TQVTMonthCalendar* FCalendar;
    int FDay;
    QDate FDate;
    QString FCaption;
    bool FSunday = false;
    bool FIsToday = false;
    bool FIsCalDate = false;
    bool FSelected = false;
    bool FHovered = false;
    bool FPressed = false;
};

// Base of the calendar's small clickable parts: tracks hover and press and
// reports a left click released inside the part.
class TQVTCalendarPart : public QWidget {
    Q_OBJECT
public:
    TQVTCalendarPart(QWidget* parent, TQVTMonthCalendar* calendar, bool focusesCalendar);
    bool Hovered() const { return FHovered; }
signals:
    void clicked();
protected:
    // Called when the mouse enters or leaves; repaints by default.
    virtual void HoverChanged() { update(); }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    TQVTMonthCalendar* FCalendar;
    bool FHovered = false;
    bool FPressed = false;

private:
    bool FFocusesCalendar;
};

// A navigation button (previous / next month), 16 x 16.
class TQVTCalendarNaviButton : public TQVTCalendarPart {
    Q_OBJECT
public:
    TQVTCalendarNaviButton(TQVTMonthCalendar* calendar, bool forward);
    bool Forward() const { return FForward; }
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    bool FForward;
};

// The "Heute: " link at the bottom.
class TQVTCalendarLink : public TQVTCalendarPart {
    Q_OBJECT
public:
    explicit TQVTCalendarLink(TQVTMonthCalendar* calendar);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QString FCaption;
};

// One label of the quick chooser ("Jan".."Dez" or a year).
class TQVTQuickChooserLabel : public TQVTCalendarPart {
    Q_OBJECT
public:
    TQVTQuickChooserLabel(QWidget* parent, TQVTMonthCalendar* calendar, const QString& text,
                          int value, bool highlight, QPoint home);
    QString Text() const { return FText; }
    int Value() const { return FValue; }
    bool Highlight() const { return FHighlight; }
    QPoint Home() const { return FHome; }
    QFont LabelFont() const;
signals:
    // The label was clicked: its month (1..12) or year.
    void chosen(int value);
protected:
    void paintEvent(QPaintEvent* event) override;
    void HoverChanged() override { ApplyLook(); }
private:
    void ApplyLook();
    QString FText;
    int FValue;
    bool FHighlight;
    QPoint FHome;
};

// The quick chooser panel; exists only while open.
class TQVTQuickChooser : public QWidget {
    Q_OBJECT
public:
    enum TPage { qcMonths, qcYears };
    TQVTQuickChooser(TQVTMonthCalendar* calendar, TPage page);
    TPage Page() const { return FPage; }
    QList<TQVTQuickChooserLabel*> Labels() const { return FLabels; }
protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
private:
    TQVTMonthCalendar* FCalendar;
    TPage FPage;
    QList<TQVTQuickChooserLabel*> FLabels;
};

class TQVTMonthCalendar : public QWidget {
    Q_OBJECT
public:
    enum TQuickChooserState { qcsClosed, qcsMonths, qcsYears };

    explicit TQVTMonthCalendar(QWidget* aOwner = nullptr);
    ~TQVTMonthCalendar() override;

    // The shown month.
    int Month() const { return FMonth; }
    void SetMonth(int month);
    int Year() const { return FYear; }
    void SetYear(int year);

    // The selected date and its day number (negative: no selected day).
    QDate CalDate() const { return FCalDate; }
    void SetCalDate(const QDate& date);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int day);

    bool ShowKW() const { return FShowKW; }
    void SetShowKW(bool value);
    bool ShowNaviButtons() const { return FShowNaviButtons; }
    void SetShowNaviButtons(bool value);
    bool ShowTodayLink() const { return FShowTodayLink; }
    void SetShowTodayLink(bool value);
    bool ShowFocusFrame() const { return FShowFocusFrame; }
    void SetShowFocusFrame(bool value);
    bool Frame() const { return FFrame; }
    void SetFrame(bool value);
    int Region() const { return FRegion; }
    void SetRegion(int region);
    TCalendarStyle CalendarStyle() const { return FCalendarStyle; }
    void SetCalendarStyle(TCalendarStyle style);
    const TCalendarColors& CalendarColors() const { return FColors; }
    void SetCalendarColors(const TCalendarColors& colors);

    // Read access for tests and callers.
    QString Title() const { return FTitle; }
    TQVTCalendarItem* DayCell(int day) const;          // 1..31
    QString DayToolTip(int day) const;
    int VisibleDayCount() const;                       // days of the shown month
    QList<int> WeekNumbers() const;                    // one per used row
    int RowCount() const;                              // rows used by the month
    TQVTCalendarNaviButton* PrevButton() const { return FPrevButton; }
    TQVTCalendarNaviButton* NextButton() const { return FNextButton; }
    TQVTCalendarLink* TodayLink() const { return FTodayLink; }
    QString TodayLinkCaption() const;
    TQuickChooserState QuickChooserState() const;
    TQVTQuickChooser* QuickChooser() const { return FQuickChooser; }

    // Actions as the user triggers them.
    void NavigatePrev();      // button "Einen Monat zurück" / Page Up
    void NavigateNext();      // button "Einen Monat vor" / Page Down
    void ToggleQuickChooser(); // click on the title area
    void CloseQuickChooser();
    void ClickDay(int day);
    void ClickTodayLink();
    void QuickChooserPicked(int value);  // a label of the open page was clicked
    // The 5-second timer's work: rewrite the link if the date changed.
    void RefreshTodayLink();

    // Geometry of the layout (relative to the control).
    int DayColumnsLeft() const { return FShowKW ? 26 : 6; }
    static constexpr int kCellSize = 20;
    static constexpr int kRowsTop = 40;
    QRect TitleArea() const;   // x 18 .. width - 18, y 0 .. 18

    static QString ShortMonthName(int month);   // "Jan" .. "Dez"
    static QString FormatLongDate(const QDate& date);  // "Freitag, 22. November 2024"

signals:
    void OnChange();
    void OnMonthChange();
    void OnTodayClicked();
    void OnItemClick(QObject* Sender, const QString& ADateStr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TQVTCalendarItem;
    void LayoutMonth();
    void UpdateSize();
    void PlaceChildren();
    void OpenQuickChooser(TQVTQuickChooser::TPage page);
    void MoveToMonth(int year, int month);
    void PaintBackground(QPainter& p);
    bool IsCurrentMonthShown() const;
    int RowOfDay(int day) const;

    int FMonth = 1;
    int FYear = 2000;
    QDate FCalDate;
    int FItemIndex = -1;
    bool FShowKW = true;
    bool FShowNaviButtons = true;
    bool FShowTodayLink = true;
    bool FShowFocusFrame = true;
    bool FFrame = true;
    int FRegion = 0;
    TCalendarStyle FCalendarStyle = csStandard;
    TCalendarColors FColors;
    QString FTitle;

    TQVTCalendarItem* FItems[31] = {};
    TQVTCalendarNaviButton* FPrevButton = nullptr;
    TQVTCalendarNaviButton* FNextButton = nullptr;
    TQVTCalendarLink* FTodayLink = nullptr;
    QPointer<TQVTQuickChooser> FQuickChooser;
    QTimer* FTodayTimer = nullptr;
    QDate FLinkDate;      // the date the link was last written for
    bool FTitlePressed = false;
};

} // namespace zb
