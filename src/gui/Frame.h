#pragma once
// Common base of the pages shown in the main window's page area. The main
// window knows pages only through this class and the page table
// (gui/pages/PageRegistry.h).

#include <QString>
#include <QWidget>
#include <optional>

namespace zb {

enum TFrameKeyTyp { fkNew, fkAdd, fkEdit, fkCopy, fkRename, fkSave, fkOpen, fkPrint,
                    fkView, fkDelete, fkPass, fkEnter, fkEscape, fkNone };
enum TFrameCloseMode { fcmOK, fcmCancel, fcmNone };

// A book a page chose for opening: its key and name.
struct TBuchChoice {
    QString buchId;
    QString name;
};

class TFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // A page command from the keyboard (the main window turns keys into
    // commands); a page acts only when the matching button is enabled.
    virtual void OnKeyClicked(TFrameKeyTyp key) = 0;

    // True when the page acts on the command now. Ctrl+A (fkView) and
    // Ctrl+C (fkCopy) typed in a text field go to the page only then;
    // otherwise the field edits with them, as with Ctrl+V, Ctrl+X, Ctrl+Z.
    virtual bool UsesKey(TFrameKeyTyp key) const { Q_UNUSED(key); return false; }

    // Called each time the page has been shown in the page area (also when
    // its button is pressed again): a page puts the focus where typing
    // should start.
    virtual void Activate() {}

    // Asked before the page is left (another page, closing the window) with
    // unsaved input; true when it may go.
    virtual bool DatenChangeCheck() { return true; }

    // Help topic while the page is active. The page table's topic unless a
    // page shows sub-pages with topics of their own.
    virtual int HelpTopic() const { return FHelpTopic; }
    void SetHelpTopic(int topic) { FHelpTopic = topic; }

    // A page that lets the user choose a book answers here which one, when
    // it raises OnCloseFrame; the main window makes it the open book.
    virtual std::optional<TBuchChoice> ChosenBuch() const { return std::nullopt; }

signals:
    // The page asks to be closed: fcmOK or fcmCancel close it (and, after a
    // book was chosen, show the page that follows opening a book); fcmNone
    // changes nothing.
    void OnCloseFrame(TFrameCloseMode mode);

private:
    int FHelpTopic = 1000;
};

} // namespace zb
