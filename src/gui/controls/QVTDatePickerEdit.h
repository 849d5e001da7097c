#pragma once
// TQVTDatePickerEdit: the date entry field. A masked edit for
// "dd.mm.yyyy" with a small "..." button at its right end that drops down
// the month calendar (TQVTMonthCalendar) in a borderless popup window,
// TCalendarForm.

#include "gui/controls/QVTMonthCalendar.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QToolButton>
#include <QWidget>

namespace zb {

enum TCalenderAlign { caLEFT, caRIGHT };
enum TPickerEditStyle { pesStandard, pesFlat };

// Size of the drop-down (and of the calendar in it).
constexpr int kCalendarFormWidth = 180;
constexpr int kCalendarFormHeight = 180;

// Where the drop-down opens (pure, testable without a screen).
// editTopLeft: the edit's top-left corner in screen coordinates;
// editSize: the edit's size; screenHeight: the height the rule compares
// with (the bottom of the screen the edit is on).
// x = P.x (caLEFT) or P.x + width - 180 (caRIGHT), a negative x becomes 0;
// y = P.y + height when P.y + 180 < screenHeight, else P.y - 180.
QPoint CalcCalendarFormPos(QPoint editTopLeft, QSize editSize, TCalenderAlign align,
                           int screenHeight);

// The drop-down window: frameless, stays on top (a popup), 180 x 180, one
// month calendar at (0, 0) without focus frame. Freed when it closes.
class TCalendarForm : public QWidget {
    Q_OBJECT
public:
    TCalendarForm(QWidget* owner, TPickerEditStyle style);
    ~TCalendarForm() override;

    void SetCalendarDate(const QDate& date);
    QString CalendarDateString() const;    // "dd.mm.yyyy"
    TQVTMonthCalendar* Calendar() const { return FCalendar; }

signals:
    void OnDayClick(QObject* Sender, const QString& ADateStr);
    void OnTodayClick();
    // The window lost the activation (a click elsewhere); globalPos is where
    // the mouse is, pressTimestamp the time stamp of the press that did it
    // (0 when not known). Raised before the window closes.
    void Deactivated(QPoint globalPos, bool mousePressed, quint64 pressTimestamp);
    // The window is closing (every way); raised once.
    void Closing();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool HandleCloseKey(QKeyEvent* event);
    void NotifyClosing();
    TQVTMonthCalendar* FCalendar;
    bool FClosingSent = false;
};

class TQVTDatePickerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQVTDatePickerEdit(QWidget* parent = nullptr);
    ~TQVTDatePickerEdit() override;

    // The picker button ("...").
    QToolButton* Button() const { return FButton; }

    TCalenderAlign CalenderAlign() const { return FCalenderAlign; }
    void SetCalenderAlign(TCalenderAlign align) { FCalenderAlign = align; }
    TPickerEditStyle PickerEditStyle() const { return FPickerEditStyle; }
    void SetPickerEditStyle(TPickerEditStyle style);
    bool ShowError() const { return FShowError; }
    void SetShowError(bool value) { FShowError = value; }

    // The edit mask in its classic notation ("##.##.####") and the text
    // of an empty field ("  .  .    ").
    static QString EditMask() { return QStringLiteral("##.##.####"); }
    static QString EmptyText() { return QStringLiteral("  .  .    "); }
    // The text as the user sees it, blanks included ("  .  .    " when empty).
    QString Text() const { return displayText(); }
    void SetText(const QString& text) { setText(text); }
    // The text satisfies the edit mask: with "##.##.####" any digit may be
    // left out, so empty, partly filled ("1 .2 .2024") and full texts do; a
    // mask with required positions (set with setInputMask) is stricter.
    bool IsMaskSatisfied() const;
    bool IsEmptyDate() const;
    // The date in the field ("1 .2 .2024" reads as 1 February 2024, see
    // zb::DateFromFieldText), or an invalid QDate.
    QDate Date() const;
    void SetDate(const QDate& date);

    // Sets up the field the way every date field of the system is: no error
    // message, calendar aligned right, flat style (the mask is always set).
    void ApplySystemDefaults();

    void ShowCalendar();
    void HideCalendar();
    bool IsCalendarShown() const { return !FCalendarForm.isNull(); }
    TCalendarForm* CalendarForm() const { return FCalendarForm.data(); }
    // Set when the press that closed the drop-down lay on the button strip,
    // so that this very press does not open it again.
    bool ClosedByButtonPress() const { return FClosedByButton; }
    // Where the drop-down opens for the edit's current place.
    QPoint CalendarFormPos() const;

    // Validation on leaving (also called by focusOutEvent): only a text that
    // does not satisfy the mask is cleared; with ShowError a beep and
    // "Falsche Eingabe!" follow, without it (the system's fields) silently.
    bool ValidateEdit();

signals:
    void OnClickBtn();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ButtonClick();
    void PlaceButton();
    void AdjustHeight();
    void CalendarDeactivated(QPoint globalPos, bool mousePressed, quint64 pressTimestamp);
    void CalendarChosen(const QString& dateText);
    void CalendarClosing();
    void ApplyButtonStyle();

    QToolButton* FButton;
    TCalenderAlign FCalenderAlign = caRIGHT;
    TPickerEditStyle FPickerEditStyle = pesStandard;
    bool FShowError = true;
    QPointer<TCalendarForm> FCalendarForm;
    bool FClosedByButton = false;
    // Which press set FClosedByButton: its time stamp, or (when not known)
    // the time it was set. Platforms differ: some pass the press that
    // closed a popup on to the widget under the mouse (Windows, and Qt's
    // replay), others swallow it (X11). A later press on the button is
    // never "this very press", so it clears the flag.
    quint64 FClosePressTimestamp = 0;
    QElapsedTimer FClosedAt;
};

} // namespace zb
