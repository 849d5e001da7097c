/*
 * Implements a masked date field with a drop-down calendar. The edit owns a tool button in its
 * right strip; clicking it or pressing F4 creates a TCalendarForm popup, which the edit tracks
 * through FCalendarForm and which deletes itself on close. The form reports a picked day or today,
 * a loss of activation, and its closing exactly once. The edit writes the chosen date, remembers
 * whether the closing press hit its own button so that same click does not reopen the calendar,
 * and drops its pointer on Closing. Leaving the field checks the mask and clears text that fails
 * it.
 */
#include "gui/controls/QVTDatePickerEdit.h"

#include "core/DateField.h"
#include "gui/Messages.h"
#include "core/HolidayRules.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace zb {

namespace {
// Both the edit text and the dates the calendar reports use this day.month.year form.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// The button strip of the edit: the rightmost 16 pixels of its client area.
constexpr int kButtonStrip = 16;
} // namespace

// With caRIGHT the form's right edge meets the edit's right edge (x = left + width -
// kCalendarFormWidth); x is only clamped at 0. The form goes below the edit when the edit's top
// plus the form height stays under screenHeight; otherwise its bottom edge meets the edit's top.
QPoint CalcCalendarFormPos(QPoint editTopLeft, QSize editSize, TCalenderAlign align,
                           int screenHeight)
{
    int x = align == caLEFT ? editTopLeft.x() : editTopLeft.x() + editSize.width() - kCalendarFormWidth;
    if (x < 0)
        x = 0;
    int y;
    if (editTopLeft.y() + kCalendarFormHeight < screenHeight)
        y = editTopLeft.y() + editSize.height();
    else
        y = editTopLeft.y() - kCalendarFormHeight;
    return QPoint(x, y);
}

// ---------------------------------------------------------------------------
// TCalendarForm

TCalendarForm::TCalendarForm(QWidget* owner, TPickerEditStyle style)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::NoDropShadowWindowHint)
{
    // Every close frees the form, so the edit must drop its pointer when Closing arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kCalendarFormWidth, kCalendarFormHeight);
    FCalendar = new TQVTMonthCalendar(this);
    FCalendar->move(0, 0);
    FCalendar->SetShowFocusFrame(false);
    FCalendar->SetCalendarStyle(style == pesFlat ? csFlat : csStandard);
    // The filter lets the form see key presses aimed at the calendar before the calendar does.
    FCalendar->installEventFilter(this);
    connect(FCalendar, &TQVTMonthCalendar::OnItemClick, this, &TCalendarForm::OnDayClick);
    connect(FCalendar, &TQVTMonthCalendar::OnTodayClicked, this, &TCalendarForm::OnTodayClick);
    // The calendar is the focus widget of the window once it is shown.
    FCalendar->setFocus();
}

TCalendarForm::~TCalendarForm()
{
    NotifyClosing();
}

void TCalendarForm::SetCalendarDate(const QDate& date)
{
    FCalendar->SetCalDate(date);
}

QString TCalendarForm::CalendarDateString() const
{
    return FCalendar->CalDate().toString(kDateFormat);
}

void TCalendarForm::NotifyClosing()
{
    // Closing is sent at most once, although the destructor, closeEvent and hideEvent can all
    // reach here.
    if (FClosingSent)
        return;
    FClosingSent = true;
    emit Closing();
}

bool TCalendarForm::HandleCloseKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        close();
        return true;
    default:
        return false;
    }
}

bool TCalendarForm::eventFilter(QObject* watched, QEvent* event)
{
    // Like a form with key preview: these keys close the drop-down before
    // the calendar (or the focus chain) sees them.
    if (watched == FCalendar && event->type() == QEvent::KeyPress)
        return HandleCloseKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool TCalendarForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleCloseKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::WindowDeactivate:
        // Another window took the activation.
        if (isVisible() && !FClosingSent) {
            // The current mouse state tells whether a press caused the loss; no timestamp is known
            // here, so 0 makes the edit fall back to its 500 ms window.
            emit Deactivated(QCursor::pos(), QGuiApplication::mouseButtons() != Qt::NoButton, 0);
            close();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TCalendarForm::keyPressEvent(QKeyEvent* event)
{
    if (!HandleCloseKey(event))
        QWidget::keyPressEvent(event);
}

void TCalendarForm::mousePressEvent(QMouseEvent* event)
{
    // A popup receives the presses outside it: that is losing the activation.
    event->accept();
    // Presses inside the form are swallowed; only those outside count as leaving it.
    if (!rect().contains(event->position().toPoint())) {
        // The press's own timestamp lets the edit recognise that same press when it reaches its
        // button.
        emit Deactivated(event->globalPosition().toPoint(), true, event->timestamp());
        close();
    }
}

void TCalendarForm::closeEvent(QCloseEvent* event)
{
    NotifyClosing();
    QWidget::closeEvent(event);
}

void TCalendarForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A popup may also be hidden by the platform without a close.
    if (!FClosingSent) {
        NotifyClosing();
        deleteLater();
    }
}

// ---------------------------------------------------------------------------
// TQVTDatePickerEdit

TQVTDatePickerEdit::TQVTDatePickerEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Mask "##.##.####" with blanks as spaces: empty text "  .  .    ".
    // Every digit is optional, so "1.2.2024" stays as "1 .2 .2024".
    setInputMask(QStringLiteral("##.##.####; "));
    setMaxLength(10);

    FButton = new QToolButton(this);
    FButton->setObjectName(QStringLiteral("FButton"));
    FButton->setText(QStringLiteral("..."));
    FButton->setToolTip(QStringLiteral("Datum wählen..."));
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setGeometry(0, 0, 16, 16);
    connect(FButton, &QToolButton::clicked, this, &TQVTDatePickerEdit::ButtonClick);
    // The filter watches presses on the button to decide whether a leftover close flag still
    // applies.
    FButton->installEventFilter(this);
    ApplyButtonStyle();
    AdjustHeight();
    PlaceButton();
}

TQVTDatePickerEdit::~TQVTDatePickerEdit()
{
    // The pointer is cleared and the form's signals are cut before the delete, so the Closing that
    // the form's destructor sends cannot reach this edit while it is being destroyed.
    if (TCalendarForm* form = FCalendarForm.data()) {
        FCalendarForm = nullptr;
        form->disconnect(this);
        delete form;
    }
}

void TQVTDatePickerEdit::SetPickerEditStyle(TPickerEditStyle style)
{
    FPickerEditStyle = style;
    ApplyButtonStyle();
    if (TCalendarForm* form = FCalendarForm.data())
        form->Calendar()->SetCalendarStyle(style == pesFlat ? csFlat : csStandard);
}

void TQVTDatePickerEdit::ApplyButtonStyle()
{
    FButton->setAutoRaise(FPickerEditStyle == pesFlat);
}

// Resets the field to the program's usual setup: the date mask, no error box, a right-aligned flat
// drop-down.
void TQVTDatePickerEdit::ApplySystemDefaults()
{
    setInputMask(QStringLiteral("##.##.####; "));
    setMaxLength(10);
    SetShowError(false);
    SetCalenderAlign(caRIGHT);
    SetPickerEditStyle(pesFlat);
}

bool TQVTDatePickerEdit::IsEmptyDate() const
{
    // The empty mask text "  .  .    " loses its dots and trims to nothing, so it counts as empty.
    QString digits = displayText();
    digits.remove(QLatin1Char('.'));
    return digits.trimmed().isEmpty();
}

bool TQVTDatePickerEdit::IsMaskSatisfied() const
{
    // An empty field passes without consulting hasAcceptableInput.
    return IsEmptyDate() || hasAcceptableInput();
}

QDate TQVTDatePickerEdit::Date() const
{
    return zb::DateFromFieldText(displayText());
}

void TQVTDatePickerEdit::SetDate(const QDate& date)
{
    // An invalid date empties the field.
    setText(date.isValid() ? date.toString(kDateFormat) : QString());
}

bool TQVTDatePickerEdit::ValidateEdit()
{
    if (IsMaskSatisfied())
        return true;
    // Invalid text is cleared before any box is shown, so the field never keeps a bad date.
    clear();
    if (FShowError)
        ShowErrorBox(QStringLiteral("Falsche Eingabe!"));   // plays the error beep first
    return false;
}

QPoint TQVTDatePickerEdit::CalendarFormPos() const
{
    // Global coordinates, since the popup is a top-level window.
    const QPoint p = mapToGlobal(QPoint(0, 0));
    int screenHeight = 0;
    QScreen* s = screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s)
        screenHeight = s->geometry().y() + s->geometry().height();
    return CalcCalendarFormPos(p, size(), FCalenderAlign, screenHeight);
}

void TQVTDatePickerEdit::ShowCalendar()
{
    if (FCalendarForm)
        return;   // at most one drop-down per field
    // A fresh drop-down starts with no record of a button close.
    FClosedByButton = false;
    auto* form = new TCalendarForm(this, FPickerEditStyle);
    FCalendarForm = form;
    connect(form, &TCalendarForm::OnDayClick, this,
            [this](QObject*, const QString& dateText) { CalendarChosen(dateText); });
    connect(form, &TCalendarForm::OnTodayClick, this,
            [this]() { CalendarChosen(HolidayRules::Today().toString(kDateFormat)); });
    connect(form, &TCalendarForm::Deactivated, this, &TQVTDatePickerEdit::CalendarDeactivated);
    connect(form, &TCalendarForm::Closing, this, &TQVTDatePickerEdit::CalendarClosing);

    const QDate date = Date();
    // An empty or invalid field opens the calendar on today.
    form->SetCalendarDate(date.isValid() ? date : HolidayRules::Today());

    const QPoint pos = CalendarFormPos();
    form->setGeometry(pos.x(), pos.y(), kCalendarFormWidth, kCalendarFormHeight);
    form->show();
    // PopupFocusReason makes focusOutEvent skip the mask check when the calendar takes the
    // keyboard.
    form->Calendar()->setFocus(Qt::PopupFocusReason);
}

void TQVTDatePickerEdit::HideCalendar()
{
    if (TCalendarForm* form = FCalendarForm.data())
        form->close();   // frees itself (deferred); the pointer is cleared at once
}

void TQVTDatePickerEdit::CalendarChosen(const QString& dateText)
{
    setText(dateText);
    // Closing the form sends Closing, which clears FCalendarForm.
    HideCalendar();
}

void TQVTDatePickerEdit::CalendarDeactivated(QPoint globalPos, bool mousePressed,
                                             quint64 pressTimestamp)
{
    const QPoint local = mapFromGlobal(globalPos);
    // Records that the drop-down was closed by a press on this edit's button strip, so the click
    // that follows does not reopen it; in a 100-pixel-wide edit, local x 84 to 99 counts (99 + 1 -
    // 16 = 84).
    if (mousePressed && rect().contains(local) && local.x() >= rect().right() + 1 - kButtonStrip) {
        FClosedByButton = true;
        FClosePressTimestamp = pressTimestamp;
        FClosedAt.start();
    }
}

bool TQVTDatePickerEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FButton && FClosedByButton
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        // Only the press that closed the drop-down keeps the flag.
        const auto* press = static_cast<QMouseEvent*>(event);
        // The match uses the event timestamp when one was recorded, otherwise a press within 500
        // ms of the close.
        const bool samePress = FClosePressTimestamp != 0
                                   ? press->timestamp() == FClosePressTimestamp
                                   : FClosedAt.isValid() && FClosedAt.elapsed() < 500;
        if (!samePress)
            FClosedByButton = false;
    }
    return QLineEdit::eventFilter(watched, event);
}

void TQVTDatePickerEdit::CalendarClosing()
{
    // The form deletes itself; only the reference is dropped here.
    FCalendarForm = nullptr;
}

void TQVTDatePickerEdit::ButtonClick()
{
    // The button never takes focus itself, so clicking it moves focus into the edit as a click on
    // the edit would.
    if ((focusPolicy() & Qt::ClickFocus) && isEnabled() && isVisible() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    // When the same press has just closed the drop-down, this click only shuts it instead of
    // reopening it; the flag serves one click.
    if (!FClosedByButton)
        ShowCalendar();
    FClosedByButton = false;
    emit OnClickBtn();
}

void TQVTDatePickerEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clear();   // the whole date, not one character
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        ShowCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TQVTDatePickerEdit::mousePressEvent(QMouseEvent* event)
{
    // A press on the edit itself (not on the button) is not the press that
    // closed the drop-down: a flag left over from the strip's edge goes.
    FClosedByButton = false;
    QLineEdit::mousePressEvent(event);
}

void TQVTDatePickerEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The drop-down taking the keyboard, or another application taking the
    // activation, is not leaving the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Any other focus loss checks the mask and may clear the field and show an error box.
    ValidateEdit();
}

void TQVTDatePickerEdit::PlaceButton()
{
    // The button is a square of height minus 3, inset 2 from the top and 1 from the right: a
    // 21-pixel edit gets an 18-pixel button at x = width - 19. The right text margin keeps typed
    // text clear of it.
    const int side = qMax(1, height() - 3);
    FButton->setGeometry(width() - 1 - side, 2, side, side);
    setTextMargins(2, 0, FButton->width() + 3, 0);
}

void TQVTDatePickerEdit::AdjustHeight()
{
    const QFontMetrics fm(font());
    const QFontMetrics sys(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // A 16-pixel font with a 15-pixel system font gives 16 + 15 / 4 = 19 pixels, by integer
    // division.
    const int h = fm.height() + qMin(sys.height(), fm.height()) / 4;
    setMinimumHeight(h);
    if (height() < h)
        resize(width(), h);
}

void TQVTDatePickerEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TQVTDatePickerEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A new font can need a taller edit; if the size changes, resizeEvent places the button again.
    if (event->type() == QEvent::FontChange)
        AdjustHeight();
}

} // namespace zb
