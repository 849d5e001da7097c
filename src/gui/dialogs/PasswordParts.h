#pragma once
// Pieces shared by the two password dialogs: the coloured title band with the
// lock symbol and the masked password field.

#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zb {

// Longest password either dialog accepts.
inline constexpr int kPasswordMaxLength = 20;

// A lock drawn in the given edge length (device-independent pixels).
QPixmap LockPixmap(int size);

// Gradient band at the top of a dialog: lock symbol and a bold caption.
class TPasswordTitleBand : public QWidget {
    Q_OBJECT
public:
    explicit TPasswordTitleBand(const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    QPixmap FLock;
};

// Masks password fields with "•" whatever the platform's own mask character.
class TPasswordMaskStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Sets up a password field: at most 20 characters, masked with "•".
// `maskStyle` must outlive the field (the dialog owns it).
void SetupPasswordEdit(QLineEdit* edit, TPasswordMaskStyle* maskStyle);

// Plain characters in a regular 10-point font when `show` is true, bold
// 12-point "•" otherwise.
void ShowPasswordPlain(QLineEdit* edit, bool show);

// Lays a password dialog out: title band on top, then the note, the fields
// and the OK/Abbrechen row.
void LayoutPasswordDialog(QDialog* dialog, QWidget* band, QLabel* note, QGridLayout* fields, QPushButton* ok,
                          QPushButton* cancel);

// The "Passwort zeigen" check box, unchecked.
QCheckBox* CreateShowPasswordBox(QWidget* parent);
// "OK" (default) and "Abbrechen" (rejects the dialog).
void CreateOkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);
// On the dialog's first activation only, once pending events are through,
// puts the keyboard focus into `edit`.
void FocusOnFirstActivation(QDialog* dialog, QLineEdit* edit);

} // namespace zb
