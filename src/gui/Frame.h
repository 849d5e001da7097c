#pragma once
// Common base of the pages shown in the main window's page area.

#include <QWidget>

enum TFrameKeyTyp { fkNew, fkAdd, fkEdit, fkCopy, fkRename, fkSave, fkOpen, fkPrint,
                    fkView, fkDelete, fkPass, fkEnter, fkEscape, fkNone };
enum TFrameCloseMode { fcmOK, fcmCancel, fcmNone };

class TFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void OnKeyClicked(TFrameKeyTyp key) = 0;
    // Help topic opened by F1 while the page is active.
    virtual int HelpTopic() const = 0;
    // Asked before the page would be left with unsaved input; true when it may go.
    virtual bool DatenChangeCheck() { return true; }
};
