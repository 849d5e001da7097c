#pragma once
// The readable view of an electronic invoice in a dialog: the laid-out
// pages in the report preview, the warnings of the arithmetic check above
// them, and the buttons to save the view as PDF and to take the invoice
// over as booking(s). The dialog only shows; taking over is its result
// (kUebernehmen), which the page that opened it carries out.

#include "core/einvoice/ERechnung.h"
#include "render/reports/ReportPage.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zb {

class TReportPreview;

class TDLG_ERechnung : public QDialog {
    Q_OBJECT
public:
    // The result when the user chose "Als Buchung übernehmen".
    static constexpr int kUebernehmen = 2;

    // pfad: the file the invoice was read from (named in the caption).
    TDLG_ERechnung(QWidget* parent, const QString& pfad, const zb::TERechnung& rechnung);

    const zb::TERechnung& Rechnung() const { return FRechnung; }
    const QList<zb::TERechnungWarnung>& Warnungen() const { return FWarnungen; }
    const TReportDocument& Seiten() const { return FSeiten; }

    TReportPreview* Vorschau() const { return FVorschau; }
    QLabel* WarnungenLabel() const { return Label_Warnungen; }
    QPushButton* PdfButton() const { return Button_Pdf; }
    QPushButton* BuchungButton() const { return Button_Buchung; }

    // "Als PDF speichern...": asks for the file, once about replacing the
    // file actually written, and writes it.
    void PdfSpeichern();

private:
    void ZeigeSeite(int seite);

    QString FPfad;
    zb::TERechnung FRechnung;
    QList<zb::TERechnungWarnung> FWarnungen;
    TReportDocument FSeiten;
    TReportPreview* FVorschau = nullptr;
    QLabel* Label_Warnungen = nullptr;
    QLabel* Label_Seite = nullptr;
    QPushButton* Button_Zurueck = nullptr;
    QPushButton* Button_Vor = nullptr;
    QPushButton* Button_Pdf = nullptr;
    QPushButton* Button_Buchung = nullptr;
};

} // namespace zb
