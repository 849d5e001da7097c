#pragma once
// The document of the selected booking on the booking page: the state image
// beside the amounts and its menu to attach a document, remove the
// attachment or open the document.

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace zb {

// What the attachment needs from the booking page.
struct TBuchungDokumentHost {
    std::function<QString()> buchungId;      // key of the selected booking, empty for a new one
    std::function<bool()> reactsToClicks;    // a stored booking is selected and the tray is closed
    std::function<void(bool)> setRowState;   // records DokumentState of the selected row
};

class TBuchungDokumentUi : public QObject {
    Q_OBJECT
public:
    TBuchungDokumentUi(QWidget* parent, TBuchungDokumentHost host);

    QToolButton* Image() const { return Image_Dokument_State; }
    QMenu* Menu() const { return PM_Buchung_Dokument; }
    QAction* AddAction() const { return PM_Buchung_Dokument_Add; }
    QAction* DeleteAction() const { return PM_Buchung_Dokument_Delete; }
    QAction* OpenAction() const { return PM_Buchung_Dokument_Open; }

    // Shows whether the selected booking has a document.
    void ZeigeDokumentStatus(bool hasDocument);
    bool ShowsDocument() const { return FShowsDocument; }

    // The book folder of the open book; empty when its name cannot be one.
    static QString DokumenteOrdner();

public slots:
    void ImageClick();
    void DokumentZuweisen();
    void ZuweisungEntfernen();
    void DokumentOeffnen();

private:
    void UpdateMenu();
    void Entfernt();

    TBuchungDokumentHost FHost;
    bool FShowsDocument = false;
    QToolButton* Image_Dokument_State = nullptr;
    QMenu* PM_Buchung_Dokument = nullptr;
    QAction* PM_Buchung_Dokument_Add = nullptr;
    QAction* PM_Buchung_Dokument_Delete = nullptr;
    QAction* PM_Buchung_Dokument_Open = nullptr;
};

} // namespace zb
