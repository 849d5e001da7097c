#pragma once
// Book management page: lists the books of the database, creates, renames,
// deletes and opens them. The first page of the main window and the only one
// that needs no open book.

#include "gui/Frame.h"
#include "core/store/Buecher.h"

#include <QList>
#include <QListWidget>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace zb {

class TVGradPanel;

class TFrame_Verwaltung : public TFrame {
    Q_OBJECT
public:
    static constexpr int kMaxBuecher = 10;
    static constexpr int kBoxWidth = 600;
    static constexpr int kBoxHeight = 375;

    explicit TFrame_Verwaltung(QWidget* parent = nullptr);
    ~TFrame_Verwaltung() override;

    // Key and name of the selected book; empty when no line is selected.
    QString GetBuchID() const;
    QString GetBuchName() const;
    // True when a book is open or the edit panel shows a book.
    bool CanCloseFrame() const;

    void OnKeyClicked(TFrameKeyTyp key) override;
    int HelpTopic() const override { return 1002; }
    // TFrame: the selected book is the one opened; the list takes the focus.
    std::optional<TBuchChoice> ChosenBuch() const override { return TBuchChoice {GetBuchID(), GetBuchName()}; }
    void Activate() override
    {
        if (ListBox_Buecher->isEnabled())
            ListBox_Buecher->setFocus();
    }

    QListWidget* ListBox() const { return ListBox_Buecher; }
    // Key of the book the edit panel shows; empty while entering a new book.
    QString BuchID() const { return FBuchID; }
    // Data of a list line; empty when row is out of range.
    zb::TBuchDaten BuchDaten(int row) const;

    // Called with the selected book's key before the page reports that a
    // book is being opened; shows due reminders. Empty by default.
    static std::function<void(const QString& buchId)>& ReminderCheck();

    // Raises TFrame::OnCloseFrame with fcmOK after the user opened a book.

public slots:
    // Recomputes the enabled states (runs every 300 ms).
    void Timer1Timer();

    void TB_Buch_NewClick();
    void TB_Buch_DeleteClick();
    void TB_Buch_OpenClick();
    void Button_Buch_SpeichernClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PlaceGroupBox();

    // List handling.
    void FillBuchList();
    void SelectBuch(const QString& buchId);
    QListWidgetItem* SelectedItem() const;
    bool SelectFirstOnNavigation(int key);
    void ListBox_BuecherClick();
    void SetStatusText();

    // Edit panel.
    void ShowBuch(const QString& buchId);
    void ClearFields();

    void OpenBuch();

    QString FBuchID;
    bool FOpenPending = false;

    QGroupBox* GroupBox_Buecher = nullptr;
    QListWidget* ListBox_Buecher = nullptr;
    QToolButton* TB_Buch_New = nullptr;
    QToolButton* TB_Buch_Delete = nullptr;
    QToolButton* TB_Buch_Open = nullptr;
    QLabel* Label_Bezeichnung = nullptr;
    QLineEdit* Edit_Bezeichnung = nullptr;
    QLabel* Label_Beschreibung = nullptr;
    QPlainTextEdit* Memo_Beschreibung = nullptr;
    QLabel* Label_Startjahr = nullptr;
    QLineEdit* Edit_Startjahr = nullptr;
    QPushButton* Button_Buch_Speichern = nullptr;
    TVGradPanel* VGradPanel_Status_Info = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace zb
