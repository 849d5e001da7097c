/*
 * Takes electronic invoices over onto the booking page. The button runs ERechnungAufBuchungsseite,
 * which chooses a file, reads it, shows it and, when the user confirms, calls
 * ERechnungUebernehmen. That function turns the invoice into booking proposals. A single proposal
 * fills the page's editor and leaves a TERechnungAnhang child on the page, which copies and
 * attaches the file when the page reports the new booking as saved. Several proposals are stored
 * together after a question, each with the file attached.
 */
#include "gui/pages/bookings/ERechnungBuchen.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/NumberText.h"
#include "core/documents/BuchungDokument.h"
#include "core/einvoice/ERechnungAnzeige.h"
#include "core/einvoice/ERechnungBuchung.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"
#include "gui/Messages.h"
#include "gui/dialogs/einvoice/ERechnungOeffnen.h"
#include "gui/pages/bookings/BuchungDokumentUi.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace zb {

QPushButton* ERechnungButton(TFrame_Buchen* page, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("E-Rechnung öffnen..."), parent);
    b->setObjectName(QStringLiteral("Button_ERechnung"));
    b->setToolTip(QStringLiteral("Eine E-Rechnung (XML oder PDF) anzeigen und als Buchung übernehmen"));
    // The page is the connection's context, so the button stops acting once the page is destroyed.
    QObject::connect(b, &QPushButton::clicked, page, [page] { ERechnungAufBuchungsseite(page); });
    return b;
}

void ERechnungAufBuchungsseite(TFrame_Buchen* page, const QString& startFolder)
{
    const QString pfad = ERechnungDateiWaehlen(startFolder.isEmpty() ? PersonalDocumentsFolder() : startFolder);
    // An empty path ends the action without reading anything.
    if (pfad.isEmpty())
        return;
    TERechnung r;
    if (!ERechnungLesenMitMeldung(pfad, r))
        return;
    // The invoice is taken over only when the display dialog returns true.
    if (ERechnungDialog(page, pfad, r))
        ERechnungUebernehmen(page, pfad, r);
}

TERechnungAnhang::TERechnungAnhang(TFrame_Buchen* page, const QString& pfad, const QDate& datum)
    : QObject(page)
    , FPage(page)
    , FPfad(pfad)
    , FDatum(datum)
{
    setObjectName(QStringLiteral("ERechnungAnhang"));
    connect(page, &TFrame_Buchen::NeueBuchungGespeichert, this, &TERechnungAnhang::Gespeichert);
    // If the editor is reloaded before the booking is saved, the waiting attachment removes itself
    // and nothing is copied.
    connect(page, &TFrame_Buchen::EditorNeuGeladen, this, &QObject::deleteLater);
}

void TERechnungAnhang::Gespeichert(const QString& buchungId)
{
    // Only the first booking stored from the filled editor gets the file.
    disconnect(FPage, nullptr, this, nullptr);
    // Deletion is deferred to the event loop, so the members used below stay valid for the rest of
    // this call.
    deleteLater();
    try {
        const QString ordner = TBuchungDokumentUi::DokumenteOrdner();
        // The file is copied into the documents folder under the invoice date, and the stored copy
        // is then assigned to the one saved booking.
        const QString stored = ERechnungAblegen(ordner, FPfad, FDatum);
        ERechnungZuweisen({buchungId}, stored);
    } catch (const EStoreError& e) {
        ShowStoreFailure(QStringLiteral("Die Buchung wurde gespeichert, die E-Rechnung konnte ihr aber nicht als "
                                        "Dokument zugewiesen werden."),
                         e);
        return;
    }
    // FindRow gives a negative row when the booking is not in the list; then no document mark is
    // set.
    const int row = FPage->Model()->FindRow(buchungId);
    if (row >= 0)
        FPage->Model()->SetDokumentState(row, true);
}

namespace {
// Builds the rate list for the confirmation question: one SatzAnzeige text per booking, joined
// with ", ".
QString satzListe(const QList<TBuchungWerte>& buchungen)
{
    QStringList saetze;
    for (const TBuchungWerte& w : buchungen)
        saetze << SatzAnzeige(TRate{w.steuer});
    return saetze.join(QStringLiteral(", "));
}
} // namespace

bool ERechnungUebernehmen(TFrame_Buchen* page, const QString& pfad, const TERechnung& r)
{
    // Unsaved input of the editor is settled first; a refusal changes nothing.
    if (!page->DatenChangeCheck())
        return false;
    TERechnungVorschlag v;
    try {
        // The current book's own VAT IDs are passed in, so the proposals can be built from its
        // point of view.
        v = ERechnungBuchungen(r, EigeneUStIds(App().CurrentBuchID));
    } catch (const EStoreError& e) {
        ShowStoreError(e);
        return false;
    }
    // With no proposal at all, the collected problems are shown one per line and nothing changes.
    if (v.Buchungen.isEmpty()) {
        ShowErrorBox(v.Probleme.join(QLatin1Char('\n')));
        return false;
    }
    // The year comes from the first proposal; an invalid date gives 0.
    const int jahr = v.Buchungen.first().datum.isValid() ? v.Buchungen.first().datum.year() : 0;

    if (v.Buchungen.size() == 1) {
        // One rate: the editor is filled as a new booking of the invoice's
        // year; the user completes and stores it.
        if (jahr > 0)
            page->ZeigeImport(jahr);
        const TBuchungWerte& w = v.Buchungen.first();
        TBuchungClipData d;
        // A proposal of kind 1 becomes clip kind 0, and every other kind becomes 1.
        d.Buchungsart = w.buchungsart == 1 ? 0 : 1;
        d.Buchungstext = w.buchungstext;
        d.Beleg = w.beleg;
        d.Betrag = FormatCents(w.betrag);
        d.Steuer = FormatCents(w.steuer);
        page->UebernehmeDaten(d);
        if (w.datum.isValid())
            page->EditDatum()->setText(w.datum.toString(QStringLiteral("dd.MM.")));
        // Earlier waiting invoices are deleted, so only the latest one attaches to the next saved
        // booking.
        for (TERechnungAnhang* alt : page->findChildren<TERechnungAnhang*>())
            delete alt;
        new TERechnungAnhang(page, pfad, r.Rechnungsdatum);
        ShowInfoBox(QStringLiteral("Die Buchung wurde aus der E-Rechnung vorbereitet. Bitte ergänzen Sie die "
                                   "Kategorie und speichern Sie die Buchung; die E-Rechnung wird ihr dabei als "
                                   "Dokument zugewiesen."));
        return true;
    }

    // Several rates: one booking per rate, stored together.
    if (!v.Probleme.isEmpty()) {
        ShowIncompleteInput(v.Probleme, QStringLiteral("\n"));
        return false;
    }
    if (!ShowQuestionBox(QStringLiteral("Die E-Rechnung enthält %1 Steuersätze (%2). Es werden %1 Buchungen "
                                        "gespeichert, eine je Steuersatz, und die E-Rechnung wird jeder als "
                                        "Dokument zugewiesen. Fortfahren?")
                             .arg(v.Buchungen.size())
                             .arg(satzListe(v.Buchungen))))
        return false;
    try {
        const QString ordner = TBuchungDokumentUi::DokumenteOrdner();
        // An empty folder stops the action with false and stores nothing.
        if (ordner.isEmpty())
            return false;
        ERechnungBuchungenSpeichern(App().CurrentBuchID, v.Buchungen, ordner, pfad);
    } catch (const EStoreError& e) {
        ShowStoreFailure(QStringLiteral("Die Buchungen wurden nicht gespeichert."), e);
        return false;
    }
    // Shows the invoice's year, so the newly stored bookings are visible.
    page->ZeigeImport(jahr);
    ShowInfoBox(QStringLiteral("Es wurden %1 Buchungen gespeichert. Bitte ergänzen Sie bei Bedarf die Kategorien.")
                    .arg(v.Buchungen.size()));
    return true;
}

} // namespace zb
