/*
 * Shows a read electronic invoice as laid-out pages. The constructor checks the invoice arithmetic
 * and turns both the invoice and the resulting warnings into report pages. The warnings appear in
 * a red label above a report preview that displays those pages. ZeigeSeite clamps every page
 * change and refreshes the page label and the back and forward buttons. PdfSpeichern writes the
 * same view to a file chosen by the user. "Als Buchung übernehmen" ends the dialog with
 * kUebernehmen, and the caller acts on that result.
 */
#include "gui/dialogs/einvoice/DLG_ERechnung.h"

#include "core/Folders.h"
#include "core/einvoice/ERechnungAnzeige.h"
#include "core/einvoice/ERechnungLesen.h"
#include "gui/Messages.h"
#include "gui/pages/reports/ReportPreview.h"
#include "render/einvoice/ERechnungAnsicht.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zb {

TDLG_ERechnung::TDLG_ERechnung(QWidget* parent, const QString& pfad, const TERechnung& rechnung)
    : QDialog(parent)
    , FPfad(pfad)
    , FRechnung(rechnung)
    , FWarnungen(PruefeERechnung(rechnung))
    , FSeiten(ERechnungSeiten(rechnung, FWarnungen))
{
    setObjectName(QStringLiteral("DLG_ERechnung"));
    setWindowTitle(QStringLiteral("E-Rechnung - ") + QFileInfo(pfad).fileName());
    auto* root = new QVBoxLayout(this);

    // The warnings stand above the pages as well, so they are seen without
    // scrolling.
    Label_Warnungen = new QLabel(this);
    Label_Warnungen->setObjectName(QStringLiteral("Label_Warnungen"));
    Label_Warnungen->setWordWrap(true);
    // Plain text keeps the warning texts taken from the invoice from being read as rich text.
    Label_Warnungen->setTextFormat(Qt::PlainText);
    Label_Warnungen->setStyleSheet(QStringLiteral(
        "QLabel { color: #b01010; background: #fde8e8; border: 1px solid #b01010; padding: 6px; font-weight: bold; }"));
    if (!FWarnungen.isEmpty()) {
        // The fixed heading comes first, followed by one bullet line for each warning.
        QStringList zeilen{QStringLiteral("Achtung: Die Beträge der Rechnung stimmen nicht überein.")};
        for (const TERechnungWarnung& w : FWarnungen)
            zeilen << QStringLiteral("• ") + w.Text;
        Label_Warnungen->setText(zeilen.join(QLatin1Char('\n')));
    }
    Label_Warnungen->setVisible(!FWarnungen.isEmpty());
    root->addWidget(Label_Warnungen);

    FVorschau = new TReportPreview(this);
    FVorschau->setObjectName(QStringLiteral("ERechnung_Vorschau"));
    // The preview is given the address of the member FSeiten, which lives exactly as long as the
    // dialog.
    FVorschau->SetDocument(&FSeiten);
    FVorschau->SetZoomState(TZoomState::PageWidth);
    root->addWidget(FVorschau, 1);

    auto* leiste = new QHBoxLayout;
    Button_Zurueck = new QPushButton(QStringLiteral("< Seite zurück"), this);
    Button_Vor = new QPushButton(QStringLiteral("Seite vor >"), this);
    Label_Seite = new QLabel(this);
    Button_Pdf = new QPushButton(QStringLiteral("Als PDF speichern..."), this);
    Button_Pdf->setObjectName(QStringLiteral("Button_Pdf"));
    Button_Buchung = new QPushButton(QStringLiteral("Als Buchung übernehmen"), this);
    Button_Buchung->setObjectName(QStringLiteral("Button_Buchung"));
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    leiste->addWidget(Button_Zurueck);
    leiste->addWidget(Label_Seite);
    leiste->addWidget(Button_Vor);
    leiste->addStretch(1);
    leiste->addWidget(Button_Pdf);
    leiste->addWidget(Button_Buchung);
    leiste->addWidget(schliessen);
    root->addLayout(leiste);

    connect(Button_Zurueck, &QPushButton::clicked, this, [this] { ZeigeSeite(FVorschau->CurrentPage() - 1); });
    connect(Button_Vor, &QPushButton::clicked, this, [this] { ZeigeSeite(FVorschau->CurrentPage() + 1); });
    // Page changes made inside the preview also pass through ZeigeSeite to update the label and
    // buttons. ZeigeSeite sets the page only when it differs, which ends the round trip.
    connect(FVorschau, &TReportPreview::CurrentPageChanged, this, [this](int) { ZeigeSeite(FVorschau->CurrentPage()); });
    connect(Button_Pdf, &QPushButton::clicked, this, &TDLG_ERechnung::PdfSpeichern);
    // done(2) is a result distinct from Accepted (1) and Rejected (0).
    connect(Button_Buchung, &QPushButton::clicked, this, [this] { done(kUebernehmen); });
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    // This call sets the label and the button states before the dialog is first shown.
    ZeigeSeite(0);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize verfuegbar = screen ? screen->availableSize() : QSize(1024, 768);
    // On an available area of 1920x1040, the dialog gets 900x980; when no screen is found,
    // 1024x768 is assumed, giving 900x708.
    resize(qMin(900, verfuegbar.width() - 40), qMin(1000, verfuegbar.height() - 60));
}

void TDLG_ERechnung::ZeigeSeite(int seite)
{
    const int n = FVorschau->PageCount();
    // With 3 pages, a request for page 5 becomes 2 and -1 becomes 0. With no pages, the upper
    // bound is 0.
    seite = qBound(0, seite, qMax(0, n - 1));
    if (seite != FVorschau->CurrentPage())
        FVorschau->SetCurrentPage(seite);
    Label_Seite->setText(QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(n));
    Button_Zurueck->setEnabled(seite > 0);
    // With one page or none, both navigation buttons are disabled.
    Button_Vor->setEnabled(seite + 1 < n);
}

void TDLG_ERechnung::PdfSpeichern()
{
    const QString gewaehlt = ChooseSaveFile(QStringLiteral("Als PDF speichern"), PersonalDocumentsFolder(),
                                            QStringLiteral("PDF - Portable Document Format|*.pdf"),
                                            QStringLiteral("E-Rechnung.pdf"));
    // An empty result means the file choice was cancelled.
    if (gewaehlt.isEmpty())
        return;
    // The question names the file that is written, with the ending added.
    const QString datei = gewaehlt.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                              ? gewaehlt
                              : gewaehlt + QStringLiteral(".pdf");
    if (QFileInfo::exists(datei)
        && !ShowQuestionBox(QStringLiteral("Die Datei \"") + datei + QStringLiteral("\" existiert bereits! Überschreiben?"),
                            mbNo))
        return;
    // Store errors are reported in a box; any other exception leaves this method.
    try {
        ERechnungPdfSchreiben(FRechnung, FWarnungen, datei);
    } catch (const EStoreError& e) {
        ShowStoreError(e);
    }
}

} // namespace zb
