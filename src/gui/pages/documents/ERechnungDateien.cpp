/*
 * Connects invoice files on the documents page with the invoice dialog and the booking page. A
 * file is read into a TERechnung and shown with ERechnungDialog. When the dialog returns true, the
 * main window is switched to the booking page and ERechnungUebernehmen fills it in. The toolbar
 * button lets the user choose a file, while double-click or Enter in the list go through the open
 * handler, which returns false for files left to the desktop.
 */
#include "gui/pages/documents/ERechnungDateien.h"

#include "core/einvoice/ERechnungLesen.h"
#include "core/store/StoreError.h"
#include "gui/Form_Konvix.h"
#include "gui/Messages.h"
#include "gui/controls/QVTFilesListViewEx.h"
#include "gui/dialogs/einvoice/ERechnungOeffnen.h"
#include "gui/pages/bookings/ERechnungBuchen.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace zb {

namespace {

void uebernehmen(QWidget* parent, const QString& pfad, const TERechnung& r)
{
    // The switch to the booking page replaces this page, so it runs once the
    // handler that opened the dialog has returned.
    QPointer<TForm_Konvix> fenster = qobject_cast<TForm_Konvix*>(parent->window());
    // Without the main window there is no booking page to switch to, so nothing is taken over.
    if (!fenster)
        return;
    // The window is the timer's context, so the call is dropped if the window is destroyed first.
    // The lambda keeps its own copies of pfad and r, since the caller's values may be gone by
    // then.
    QTimer::singleShot(0, fenster, [fenster, pfad, r] {
        if (!fenster || !fenster->ShowFrame(TPageKind::Buchen))
            return;
        if (auto* seite = qobject_cast<TFrame_Buchen*>(fenster->ActiveFrame()))
            ERechnungUebernehmen(seite, pfad, r);
    });
}

void zeigen(QWidget* parent, const QString& pfad, const TERechnung& r)
{
    if (ERechnungDialog(parent, pfad, r))
        uebernehmen(parent, pfad, r);
}

} // namespace

void ERechnungZeigenUndUebernehmen(QWidget* parent, const QString& pfad)
{
    TERechnung r;
    if (ERechnungLesenMitMeldung(pfad, r))
        zeigen(parent, pfad, r);
}

bool ERechnungDateiOeffnen(QWidget* parent, const QString& pfad)
{
    // The suffix is compared in lower case, so "RE.XML" and "re.Pdf" both qualify; any other
    // suffix returns false at once.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung != QLatin1String("xml") && endung != QLatin1String("pdf"))
        return false;
    TERechnung r;
    try {
        r = LeseERechnungDatei(pfad);
    } catch (const EStoreError& e) {
        // An XML file meant as an invoice is reported; any other file goes
        // to the desktop as before.
        if (endung == QLatin1String("xml") && IstRechnungsXml(pfad)) {
            ShowErrorBox(e.FullText());
            return true;
        }
        return false;
    }
    zeigen(parent, pfad, r);
    return true;
}

QToolButton* ERechnungInDateien(QWidget* bar, TQVTFilesListViewEx* list)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("TB_Datei_ERechnung"));
    b->setText(QStringLiteral("E-Rechnung öffnen..."));
    b->setToolTip(QStringLiteral("Eine E-Rechnung (XML oder PDF) anzeigen und als Buchung übernehmen"));
    b->setIcon(bar->style()->standardIcon(QStyle::SP_FileDialogInfoView));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // In the row of the file buttons, before the stretch that ends it.
    if (auto* l = qobject_cast<QHBoxLayout*>(bar->layout())) {
        const int n = l->count();
        // With four buttons and the closing stretch, count is 5 and item 4 is the spacer, so the
        // button goes in at index 4: after the other buttons and before the stretch. Without a
        // trailing stretch it is appended.
        l->insertWidget(n > 0 && l->itemAt(n - 1)->spacerItem() ? n - 1 : n, b);
    }
    QObject::connect(b, &QToolButton::clicked, bar, [bar, list] {
        const QString pfad = ERechnungDateiWaehlen(list->Directory());
        if (!pfad.isEmpty())
            ERechnungZeigenUndUebernehmen(bar, pfad);
    });
    list->SetOpenHandler([list](const QString& pfad) { return ERechnungDateiOeffnen(list, pfad); });
    return b;
}

} // namespace zb
