#pragma once
// The one table of the main window's pages. A page is one folder under
// gui/pages/, one row here (PageRegistry.cpp) and one test file; the main
// window builds its toolbar buttons, Alt keys, help topics, enabled states
// and the "needs an open book" rule from the rows and names no page itself.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <functional>

class QWidget;

namespace zb {

class TFrame;

enum class TPageKind { Verwaltung, Buchen, Drucken, Termine, Dateien };

using TPageFactory = std::function<TFrame*(QWidget* parent)>;

struct TPageInfo {
    TPageKind kind;
    QString objectName;          // of the page and, with "TB_" in front, its toolbar button
    QString caption;             // toolbar caption with its "&" letter
    QString hint;                // toolbar hint
    Qt::Key altKey;              // Alt+letter that presses the button
    QStyle::StandardPixmap icon; // toolbar image
    int helpTopic;               // F1 while the page is active
    bool needsBuch;              // refused with a message while no book is open
    TPageFactory factory;        // empty: the page is not part of the program yet
    bool startPage = false;      // shown when the main window appears
    bool afterOpenPage = false;  // shown after a book was opened
    QStringList menuActions {};  // main menu entries enabled only on this page

    QString ButtonName() const { return QStringLiteral("TB_") + objectName.mid(objectName.indexOf('_') + 1); }
};

namespace TPageRegistry {
// All rows in toolbar order.
const QList<TPageInfo>& Pages();
// The row of a kind; nullptr for an unknown kind.
const TPageInfo* Find(TPageKind kind);
// The row flagged as start page / as the page after opening a book.
const TPageInfo* StartPage();
const TPageInfo* AfterOpenPage();
// Replaces a row's factory (tests, and pages registered at run time).
void SetFactory(TPageKind kind, TPageFactory factory);
} // namespace TPageRegistry

} // namespace zb
