#pragma once
// Electronic invoices on the booking page: the button "E-Rechnung
// öffnen..." and taking an invoice over. An invoice with one tax rate fills
// the editor as a new booking (the user adds the category and stores it);
// the invoice file is copied into the documents folder and attached when
// that booking is stored. An invoice with several rates is stored at once
// as one booking per rate, each with the copy attached, after the user
// agreed.

#include "core/einvoice/ERechnung.h"

#include <QObject>
#include <QString>

class QPushButton;
class QWidget;

namespace zb {

class TFrame_Buchen;

// The button for the editor's button row.
QPushButton* ERechnungButton(TFrame_Buchen* page, QWidget* parent);

// Asks for the file (starting in startFolder, else the user's documents
// folder), shows the invoice and takes it over when asked.
void ERechnungAufBuchungsseite(TFrame_Buchen* page, const QString& startFolder = QString());

// Takes the invoice read from pfad over into the page (see above). False
// when nothing was filled in or stored.
bool ERechnungUebernehmen(TFrame_Buchen* page, const QString& pfad, const zb::TERechnung& r);

// The invoice waiting for the booking the editor was filled with: when the
// page stores that booking as a new one, the file is copied and attached;
// when the editor shows another booking first, it is dropped.
class TERechnungAnhang : public QObject {
    Q_OBJECT
public:
    TERechnungAnhang(TFrame_Buchen* page, const QString& pfad, const QDate& datum);
    QString Pfad() const { return FPfad; }

private:
    void Gespeichert(const QString& buchungId);

    TFrame_Buchen* FPage;
    QString FPfad;
    QDate FDatum;
};

} // namespace zb
