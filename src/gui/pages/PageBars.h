#pragma once
// The bars the preview pages (charts, reports) share: a row of text-only
// tool buttons under the title, and a status line with the printer on the
// left and a page text on the right.

#include <QString>

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace zb {

class TVGradPanel;

// The title bar at the top of a page (16 point caption).
TVGradPanel* MakePageTitle(QWidget* parent, const QString& objectName);

// Builds a tool bar row owned by parent; add buttons in order, then Finish().
class TPageToolBar {
public:
    // buttonHeight 0 leaves the buttons at their natural height.
    TPageToolBar(QWidget* parent, const QString& objectName, int spacing, int buttonHeight = 0);

    QWidget* Bar() const { return FBar; }
    QToolButton* AddButton(const char* name, const QString& caption, const QString& hint, bool checkable = false);
    void AddGap(int width);
    // Pushes the buttons to the left.
    void Finish();

private:
    QWidget* FBar;
    QHBoxLayout* FLayout;
    int FButtonHeight;
};

struct TPageStatusBar {
    QWidget* Panel = nullptr;        // "Panel_Status"
    TVGradPanel* Printer = nullptr;  // "VGradPanel_Status_Printer"
    TVGradPanel* Info = nullptr;     // "VGradPanel_Status_Info", takes the spare width
};

TPageStatusBar MakePageStatusBar(QWidget* parent, const QString& infoCaption);

} // namespace zb
