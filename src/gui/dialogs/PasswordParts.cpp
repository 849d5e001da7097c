/*
 * Holds the parts shared by the password dialogs. LockPixmap paints a lock, which
 * TPasswordTitleBand draws beside its caption on a blue gradient. TPasswordMaskStyle replaces only
 * the password mask character. The free functions set up a field, switch it between masked and
 * plain display, create the check box and buttons, and lay the dialog out. SetupPasswordEdit
 * requires the style to outlive the field. FocusOnFirstActivation attaches a self-deleting event
 * filter that gives the field focus once.
 */
#include "gui/dialogs/PasswordParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zb {

namespace {
// The bullet U+2022 is returned from styleHint as an int.
constexpr char16_t kMaskCharacter = u'\u2022';
// With a band 56 high and a lock 36 high, (56 - 36) / 2 leaves 10 pixels above and below the lock.
constexpr int kBandHeight = 56;
constexpr int kLockSize = 36;
}

QPixmap LockPixmap(int size)
{
    // Before a QApplication exists, qApp is null and a ratio of 1.0 is used. At ratio 2.0, a
    // 36-unit lock becomes 72x72 device pixels while drawing still uses 36-unit coordinates.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // The transparent fill lets the band's gradient show around the lock.
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // Shackle: a thick arc above the body.
    QPen shackle(QColor(0x5a, 0x5a, 0x5a), s * 0.11, Qt::SolidLine, Qt::FlatCap);
    p.setPen(shackle);
    const QRectF arc(s * 0.28, s * 0.08, s * 0.44, s * 0.50);
    QPainterPath path;
    // The shackle legs run down to 0.48·s, below the body top at 0.44·s. The body is painted
    // afterwards, so it covers the leg ends.
    path.moveTo(arc.left(), s * 0.48);
    path.lineTo(arc.left(), arc.center().y());
    // Qt measures angles counter-clockwise from three o'clock, so starting at 180° and sweeping
    // -180° runs from the left side over the top to the right.
    path.arcTo(arc, 180, -180);
    path.lineTo(arc.right(), s * 0.48);
    p.drawPath(path);

    // Body with a soft golden gradient.
    const QRectF body(s * 0.16, s * 0.44, s * 0.68, s * 0.50);
    QLinearGradient gold(body.topLeft(), body.bottomLeft());
    gold.setColorAt(0, QColor(0xff, 0xdd, 0x66));
    gold.setColorAt(1, QColor(0xd4, 0x9a, 0x10));
    p.setPen(QPen(QColor(0x8a, 0x60, 0x00), s * 0.03));
    p.setBrush(gold);
    p.drawRoundedRect(body, s * 0.07, s * 0.07);

    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x30, 0x00));
    const QPointF hole(s * 0.5, s * 0.64);
    p.drawEllipse(hole, s * 0.06, s * 0.06);
    // A narrow bar below the round hole forms the keyhole slot.
    p.drawRect(QRectF(s * 0.475, s * 0.66, s * 0.05, s * 0.16));
    return pixmap;
}

TPasswordTitleBand::TPasswordTitleBand(const QString& caption, QWidget* parent)
    : QWidget(parent), FCaption(caption), FLock(LockPixmap(kLockSize))
{
    setObjectName(QStringLiteral("Panel_Titel"));
    // The band is as wide as the dialog but never grows taller than its minimum height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(kBandHeight);
}

QSize TPasswordTitleBand::sizeHint() const
{
    return QSize(360, kBandHeight);
}

void TPasswordTitleBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient band(rect().topLeft(), rect().topRight());
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    band.setColorAt(1, QColor(0x6f, 0xa3, 0xd8));
    p.fillRect(rect(), band);

    const int margin = 12;
    // At the minimum height of 56, this places the lock 10 pixels from the top.
    const int lockTop = (height() - kLockSize) / 2;
    p.drawPixmap(margin, lockTop, FLock);

    QFont f = font();
    f.setBold(true);
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text starts at 12·2 + 36 = 60 and leaves a 12-pixel right margin; a band 360 wide gives
    // a text width of 288.
    const QRect textRect(margin * 2 + kLockSize, 0, width() - margin * 3 - kLockSize, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, FCaption);
}

int TPasswordMaskStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    // Only the mask character is changed; every other hint comes from the base style.
    if (hint == SH_LineEdit_PasswordCharacter)
        return int(kMaskCharacter);
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void SetupPasswordEdit(QLineEdit* edit, TPasswordMaskStyle* maskStyle)
{
    // Several fields share one style object; setStyle does not make the field its owner.
    edit->setStyle(maskStyle);
    edit->setMaxLength(kPasswordMaxLength);
    edit->setEchoMode(QLineEdit::Password);
    // The bold 12-point masked font is applied right away, so a new field already looks like the
    // hidden state.
    ShowPasswordPlain(edit, false);
}

void ShowPasswordPlain(QLineEdit* edit, bool show)
{
    edit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    QFont f = edit->font();
    f.setBold(!show);
    f.setPointSize(show ? 10 : 12);
    edit->setFont(f);
}

void LayoutPasswordDialog(QDialog* dialog, QWidget* band, QLabel* note, QGridLayout* fields, QPushButton* ok,
                          QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(note);
    body->addSpacing(8);
    body->addLayout(fields);
    body->addSpacing(8);
    body->addLayout(buttons);

    // The outer layout has zero margins so the band runs edge to edge; only the body below it is
    // inset by 16 and 12.
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(band);
    outer->addLayout(body);
}

QCheckBox* CreateShowPasswordBox(QWidget* parent)
{
    auto* box = new QCheckBox(QStringLiteral("Passwort zeigen"), parent);
    box->setObjectName(QStringLiteral("CheckBox_Zeigen"));
    box->setChecked(false);
    return box;
}

void CreateOkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    cancel->setObjectName(QStringLiteral("Button_Abbrechen"));
    // Only Abbrechen is connected here; each dialog wires OK to its own check.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

namespace {
class FirstActivationFocus : public QObject {
public:
    // As a child of the dialog, the filter is deleted with the dialog even if the dialog is never
    // activated.
    FirstActivationFocus(QDialog* dialog, QLineEdit* edit)
        : QObject(dialog), FEdit(edit)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            // The filter removes itself first, so any later activation is ignored.
            watched->removeEventFilter(this);
            // The zero-delay timer runs after the pending events. Because the field is its
            // context, the call is dropped if the field is destroyed first.
            QTimer::singleShot(0, FEdit, [edit = FEdit] { edit->setFocus(Qt::ActiveWindowFocusReason); });
            // deleteLater is used because the object is still running its own eventFilter.
            deleteLater();
        }
        // Returning false lets the dialog still receive the activation event.
        return false;
    }

private:
    QLineEdit* FEdit;
};
} // namespace

void FocusOnFirstActivation(QDialog* dialog, QLineEdit* edit)
{
    // The dialog, as the filter's parent, owns the object, so no pointer is kept.
    new FirstActivationFocus(dialog, edit);
}

} // namespace zb
