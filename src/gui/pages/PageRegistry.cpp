/*
 * Keeps the main window's page rows in one list that is built on first use and answers lookups
 * over it. Find, StartPage and AfterOpenPage all run the same linear scan in toolbar order and
 * return the first matching row or nullptr. SetFactory is the only function that writes to the
 * rows, and it replaces the factory of every row of the given kind.
 */
#include "gui/pages/PageRegistry.h"

#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/appointments/Frame_Termine.h"
#include "gui/pages/books/Frame_Verwaltung.h"
#include "gui/pages/documents/Frame_Dateien.h"
#include "gui/pages/reports/Frame_Drucken.h"

namespace zb {

namespace {

// Wraps the plain constructor of a page type as a factory, for a page that needs nothing but its
// parent widget; the other rows use a Create function, which can pass more, e.g. the current book
// key.
template <typename Page>
TPageFactory make()
{
    return [](QWidget* parent) -> TFrame* { return new Page(parent); };
}

QList<TPageInfo>& table()
{
    // A function-local static is built on the first call, so the rows exist before any lookup
    // whatever the start-up order. Fields follow TPageInfo, so the two trailing bools are
    // startPage and afterOpenPage: Verwaltung is the start page, Buchen is shown after a book is
    // opened, and only Buchen enables menu actions of its own.
    static QList<TPageInfo> rows {
        {TPageKind::Verwaltung, QStringLiteral("Frame_Verwaltung"), QStringLiteral("  &Verwalten  "),
         QStringLiteral("Zahlborde verwalten (Alt+V)"), Qt::Key_V, QStyle::SP_DirHomeIcon, 1002, false,
         make<TFrame_Verwaltung>(), true, false, {}},
        {TPageKind::Buchen, QStringLiteral("Frame_Buchen"), QStringLiteral("  &Buchen  "),
         QStringLiteral("Buchungen vornehmen (Alt+B)"), Qt::Key_B, QStyle::SP_FileDialogDetailedView, 1003, true,
         CreateFrame_Buchen, false, true, {QStringLiteral("mOptionen_Exportieren"), QStringLiteral("mOptionen_Importieren")}},
        {TPageKind::Drucken, QStringLiteral("Frame_Drucken"), QStringLiteral("  &Drucken  "),
         QStringLiteral("Protokolle und Auswertungen  (Alt+D)"), Qt::Key_D, QStyle::SP_FileDialogContentsView, 1004,
         true, CreateFrame_Drucken, false, false, {}},
        {TPageKind::Termine, QStringLiteral("Frame_Termine"), QStringLiteral("  &Termine  "),
         QStringLiteral("Termine und Aufgaben (Alt+T)"), Qt::Key_T, QStyle::SP_FileDialogInfoView, 1012, true, CreateFrame_Termine,
         false, false, {}},
        {TPageKind::Dateien, QStringLiteral("Frame_Dateien"), QStringLiteral("  Dat&eien  "),
         QStringLiteral("Dateimanagement (Alt+E)"), Qt::Key_E, QStyle::SP_DirOpenIcon, 1013, true,
         CreateFrame_Dateien, false, false, {}},
    };
    return rows;
}

// With several matching rows the earliest in table order wins, e.g. if two rows had startPage set,
// StartPage would return the one nearer the front.
const TPageInfo* findIf(const std::function<bool(const TPageInfo&)>& pred)
{
    for (const TPageInfo& row : table())
        if (pred(row))
            return &row;
    return nullptr;
}

} // namespace

namespace TPageRegistry {

const QList<TPageInfo>& Pages()
{
    return table();
}

const TPageInfo* Find(TPageKind kind)
{
    return findIf([kind](const TPageInfo& row) { return row.kind == kind; });
}

const TPageInfo* StartPage()
{
    return findIf([](const TPageInfo& row) { return row.startPage; });
}

const TPageInfo* AfterOpenPage()
{
    return findIf([](const TPageInfo& row) { return row.afterOpenPage; });
}

void SetFactory(TPageKind kind, TPageFactory factory)
{
    // Goes through the non-const table, so the next Pages() or Find() sees the new factory; a kind
    // with no row is a no-op.
    for (TPageInfo& row : table())
        if (row.kind == kind)
            row.factory = std::move(factory);
}

} // namespace TPageRegistry

} // namespace zb
