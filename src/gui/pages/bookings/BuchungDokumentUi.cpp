/*
 * Drives the document attachment of the selected booking: a state button whose click pops up a
 * menu with attach, remove and open actions. The page supplies three things through the host
 * callbacks: the booking key, whether clicks are allowed, and a setter for the row's document
 * flag. Each action reads or changes the store through the zb document functions. It then mirrors
 * the result in the row flag and the button icon. Store errors are caught as EStoreError and shown
 * in each action.
 */
#include "gui/pages/bookings/BuchungDokumentUi.h"

#include "core/AppState.h"
#include "gui/Messages.h"
#include "core/documents/BuchungDokument.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"
#include "gui/controls/FileOpener.h"
#include "gui/pages/bookings/DLG_Dokument_Change.h"

#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

namespace zb {

namespace {
const QString kHasDocument = QStringLiteral("Dokument zur Buchung");
const QString kNoDocument = QStringLiteral("Kein Dokument zugewiesen");
} // namespace

// The button and menu are parented to the page widget, so the page owns and places them. Before
// each popup the menu recomputes which actions are enabled. The button starts in the no-document
// state until the page calls ZeigeDokumentStatus.
TBuchungDokumentUi::TBuchungDokumentUi(QWidget* parent, TBuchungDokumentHost host)
    : QObject(parent)
    , FHost(std::move(host))
{
    Image_Dokument_State = new QToolButton(parent);
    Image_Dokument_State->setObjectName(QStringLiteral("Image_Dokument_State"));
    Image_Dokument_State->setAutoRaise(true);
    Image_Dokument_State->setFixedSize(24, 24);
    Image_Dokument_State->setIconSize(QSize(20, 20));
    Image_Dokument_State->setCursor(Qt::PointingHandCursor);
    Image_Dokument_State->setFocusPolicy(Qt::NoFocus);

    PM_Buchung_Dokument = new QMenu(parent);
    PM_Buchung_Dokument->setObjectName(QStringLiteral("PM_Buchung_Dokument"));
    const QStyle* style = parent->style();
    PM_Buchung_Dokument_Add = PM_Buchung_Dokument->addAction(style->standardIcon(QStyle::SP_FileLinkIcon),
                                                             QStringLiteral("&Dokument zuweisen"), this,
                                                             &TBuchungDokumentUi::DokumentZuweisen);
    PM_Buchung_Dokument_Add->setObjectName(QStringLiteral("PM_Buchung_Dokument_Add"));
    PM_Buchung_Dokument_Delete = PM_Buchung_Dokument->addAction(style->standardIcon(QStyle::SP_DialogDiscardButton),
                                                                QStringLiteral("&Zuweisung entfernen"), this,
                                                                &TBuchungDokumentUi::ZuweisungEntfernen);
    PM_Buchung_Dokument_Delete->setObjectName(QStringLiteral("PM_Buchung_Dokument_Delete"));
    PM_Buchung_Dokument->addSeparator();
    PM_Buchung_Dokument_Open = PM_Buchung_Dokument->addAction(style->standardIcon(QStyle::SP_DialogOpenButton),
                                                              QStringLiteral("Dokument ö&ffnen"), this,
                                                              &TBuchungDokumentUi::DokumentOeffnen);
    PM_Buchung_Dokument_Open->setObjectName(QStringLiteral("PM_Buchung_Dokument_Open"));
    connect(PM_Buchung_Dokument, &QMenu::aboutToShow, this, &TBuchungDokumentUi::UpdateMenu);
    connect(Image_Dokument_State, &QToolButton::clicked, this, &TBuchungDokumentUi::ImageClick);
    ZeigeDokumentStatus(false);
}

// Builds the folder from the documents root and the current book's name. On a store error it shows
// the message and returns empty, which both callers treat as "no folder".
QString TBuchungDokumentUi::DokumenteOrdner()
{
    try {
        return zb::BuchOrdner(App().documentsRoot, GetBuchBezeichnung(App().CurrentBuchID));
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return QString();
    }
}

void TBuchungDokumentUi::ZeigeDokumentStatus(bool hasDocument)
{
    // Only remembers what was last shown; it is never read back from the store.
    FShowsDocument = hasDocument;
    const QStyle* style = Image_Dokument_State->style();
    Image_Dokument_State->setIcon(style->standardIcon(hasDocument ? QStyle::SP_FileDialogContentsView
                                                                  : QStyle::SP_FileIcon));
    Image_Dokument_State->setToolTip(hasDocument ? kHasDocument : kNoDocument);
}

void TBuchungDokumentUi::ImageClick()
{
    // Attaching needs a stored booking key, so an unsaved booking or an open tray gets a hint
    // instead of the menu.
    if (!FHost.reactsToClicks()) {
        ShowInfoBox(QStringLiteral("Bitte speichern Sie zuerst Ihre Buchung und weisen Sie dann ein Dokument zu."));
        return;
    }
    // The menu opens under the button's lower-left corner.
    PM_Buchung_Dokument->popup(Image_Dokument_State->mapToGlobal(QPoint(0, Image_Dokument_State->height())));
}

void TBuchungDokumentUi::UpdateMenu()
{
    bool has = false;
    // Asks the store on each popup rather than trusting FShowsDocument. On a store error, remove
    // and open stay disabled, while attach is always offered.
    try {
        has = !zb::LeseDokument(FHost.buchungId()).isEmpty();
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
    }
    PM_Buchung_Dokument_Add->setEnabled(true);
    PM_Buchung_Dokument_Delete->setEnabled(has);
    PM_Buchung_Dokument_Open->setEnabled(has);
}

void TBuchungDokumentUi::DokumentZuweisen()
{
    const QString id = FHost.buchungId();
    // The new-booking row has no key yet, so nothing happens there.
    if (id.isEmpty())
        return;
    QString path;
    {
        TDLG_Dokument_Change dlg(Image_Dokument_State->window(), DokumenteOrdner());
        if (dlg.exec() != QDialog::Accepted)
            return;
        path = dlg.GetDokumentFileName();
    }
    // GetDokumentFileName returns empty when the chosen file is not under the book folder, so an
    // accepted dialog can still end here.
    if (path.isEmpty()) {
        ShowErrorBox(QStringLiteral("Das Dokument konnte nicht zugewiesen werden!"));
        return;
    }
    try {
        zb::SetzeDokument(id, path);
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return;
    }
    // The row flag and icon change only after the store has taken the path.
    FHost.setRowState(true);
    ZeigeDokumentStatus(true);
}

// Shared tail of both removal paths: it clears the row flag and shows the no-document icon.
void TBuchungDokumentUi::Entfernt()
{
    FHost.setRowState(false);
    ZeigeDokumentStatus(false);
}

void TBuchungDokumentUi::ZuweisungEntfernen()
{
    if (!ShowDeleteQuestion(QStringLiteral("Soll das zugewiesene Dokument aus dieser Buchung entfernt werden?")))
        return;
    try {
        zb::EntferneDokument(FHost.buchungId());
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
        return;
    }
    Entfernt();
}

// Opens the stored document resolved against the book folder, with the associated program. With no
// stored name or no usable folder it returns silently. A stored name whose file is missing leads
// to an offer to drop the attachment.
void TBuchungDokumentUi::DokumentOeffnen()
{
    const QString id = FHost.buchungId();
    try {
        const QString stored = zb::LeseDokument(id);
        if (stored.isEmpty())
            return;
        const QString folder = DokumenteOrdner();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        const QString full = zb::DokumentPfad(folder, stored);
        if (!full.isEmpty() && QFileInfo(full).isFile()) {
            OpenWithAssociatedProgram(full);
            return;
        }
        // Stored names may use either separator. The last non-empty part names the file in the
        // question, e.g. "belege\rechnung.pdf" gives "rechnung.pdf". With no parts, the whole
        // string is used.
        static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
        const QStringList parts = stored.split(separators, Qt::SkipEmptyParts);
        const QString name = parts.isEmpty() ? stored : parts.last();
        if (!ShowDeleteQuestion(QStringLiteral("Die Datei \"") + name + QStringLiteral("\" wurde nicht gefunden!\r\n\r\n")
                                + QStringLiteral("Soll die Zuweisung aus dieser Buchung entfernt werden?")))
            return;
        zb::EntferneDokument(id);
        Entfernt();
    } catch (const zb::EStoreError& e) {
        ShowStoreError(e);
    }
}

} // namespace zb
