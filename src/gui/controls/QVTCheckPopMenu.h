#pragma once
// A small floating panel with one flat button per entry; the chosen entry
// carries a check mark. Clicking an entry reports it and hides the panel.

#include <QFrame>
#include <QStringList>

class QToolButton;
class QVBoxLayout;

namespace zb {

class TQVTCheckPopMenu : public QFrame {
    Q_OBJECT
public:
    explicit TQVTCheckPopMenu(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    QStringList Items() const { return FItems; }
    void SetChecked(const QString& item);
    QString Checked() const { return FChecked; }
    // The entry's button (for tests and keyboard use); nullptr when missing.
    QToolButton* Button(const QString& item) const;

signals:
    void ItemClicked(const QString& item);

private:
    QStringList FItems;
    QString FChecked;
    QList<QToolButton*> FButtons;
    QVBoxLayout* FLayout = nullptr;
};

} // namespace zb
