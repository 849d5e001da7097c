#pragma once
// Dialog that edits one of the four word lists of a book (booking texts and
// categories for income and expenses). Changes stay in the dialog until
// "Speichern " stores the whole list at once; "Abbrechen" stores nothing.
//
// Use from the booking editor's "..." buttons:
//     ListeBearbeiten(this, buchId, laTexteEinnahmen, ComboBox_Buchungstext);
// which shows the dialog and, after a save, reloads the drop-down while the
// text typed into the field stays.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace zb {

class TDLG_Liste : public QDialog {
    Q_OBJECT
public:
    TDLG_Liste(QWidget* owner, const QString& ACaption, int AListenArt, const QString& buchId);

    int ListenArt() const { return FListenArt; }
    QStringList Entries() const;
    QListWidget* ListBox() const { return ListBox_Liste; }

public slots:
    // Recomputes the enabled states (runs every 300 ms).
    void Timer1Timer();

    void Button_AddClick();
    void Button_EditClick();
    void Button_UpClick();
    void Button_DownClick();
    void Button_DeleteClick();
    void Button_SaveClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The platform's one-line input box; false when cancelled.
    bool InputQuery(const QString& caption, const QString& prompt, QString& value);
    void SetEntries(const QStringList& entries, int current);

    int FListenArt = 0;
    QString FBuchID;

    QListWidget* ListBox_Liste = nullptr;
    QToolButton* Button_Add = nullptr;
    QToolButton* Button_Edit = nullptr;
    QToolButton* Button_Up = nullptr;
    QToolButton* Button_Down = nullptr;
    QToolButton* Button_Delete = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QTimer* Timer1 = nullptr;
};

// Shows the list dialog for kind art (1..4) of the book and, after it was
// closed with "Speichern ", replaces target with the stored list. Kinds
// outside 1..4 do nothing. True when the list was saved.
bool ListeBearbeiten(QWidget* parent, const QString& buchId, int art, QStringList& target);
// The same for a drop-down: its items are reloaded after a save and the
// text in its edit field stays as typed.
bool ListeBearbeiten(QWidget* parent, const QString& buchId, int art, QComboBox* target);
// Fills a drop-down with the stored list, keeping the text in its edit field.
void LadeListeInComboBox(const QString& buchId, int art, QComboBox* target);

} // namespace zb
