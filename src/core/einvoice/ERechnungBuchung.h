#pragma once
// From a read electronic invoice to the bookings the booking page offers:
// one booking per tax rate of the invoice's tax breakdown, with the invoice
// date, a text naming the other party and the invoice number, the number as
// receipt, the gross amount of the rate and the rate. Whether it is income
// or an expense follows from who issued it (the own company's VAT id as
// seller: income) and whether it is a credit note (the other way round).
//
// Also the copy of the invoice file in the book's documents folder and its
// attachment to the stored bookings.

#include "core/bookings/BookingStore.h"
#include "core/einvoice/ERechnung.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zb {

// A VAT id as compared: letters upper case, blanks, dots and dashes left out
// ("de 123.456.789" -> "DE123456789").
QString NormaleUStId(const QString& ustId);

struct TERechnungVorschlag {
    // One booking per rate of the tax breakdown (in the order of the
    // breakdown); an invoice without breakdown gives one booking of its gross
    // total at 0 %. Rates whose gross is 0 give no booking.
    QList<TBuchungWerte> Buchungen;
    bool Eigene = false;    // issued by the own company (seller VAT id)
    // The rules of the booking editor (PruefeBuchungsWerte) the bookings
    // break; empty when they can be stored as they are.
    QStringList Probleme;
};

// The bookings an invoice suggests. eigeneUStIds: the VAT ids of the own
// company (any spelling). Texts longer than the editor's fields are cut to
// fit; a character the store cannot keep is not replaced but reported in
// Probleme, as the editor reports it.
TERechnungVorschlag ERechnungBuchungen(const TERechnung& r, const QStringList& eigeneUStIds);

// The booking text: "<party>, Rechnung <number>" (a credit note:
// "Gutschrift"), the party's name cut so that the whole fits the field.
QString ERechnungBuchungstext(const QString& partei, const QString& nummer, bool gutschrift);

// The VAT id of the book's own company (empty list when none is stored).
// Store errors are thrown.
QStringList EigeneUStIds(const QString& buchId);

// The folder below the book folder the invoices are copied to.
inline const char* const kERechnungOrdner = "E-Rechnungen";

// Copies the invoice file at quelle into the book folder's subfolder
// "E-Rechnungen" under a name of our own ("E-Rechnung_<yyyyMMdd>_<n>.xml"
// or ".pdf" by the content; datum is the invoice date, today when invalid)
// that no file of the folder has yet, and returns the stored form of its
// path relative to the book folder. Nothing from inside the file is used
// in the name. Throws EStoreError (FileError) with the German reason when
// the file cannot be read or the copy not written.
QString ERechnungAblegen(const QString& buchOrdner, const QString& quelle, const QDate& datum);

// Attaches the stored document to each booking. Throws EStoreError when a
// booking cannot take it.
void ERechnungZuweisen(const QStringList& buchungIds, const QString& stored);

struct TERechnungGespeichert {
    QStringList BuchungIds;   // in the order of the bookings
    QString Dokument;         // stored form of the copy
};

// Stores the bookings as new bookings of the book (each in the year of its
// date) with the copy of the invoice file attached: the file is copied
// first (ERechnungAblegen), then every booking is stored and attached in
// one transaction. Either all are stored, or none is and the copy is
// removed again; the error is thrown (a full year: LimitReached with
// JahrVollText).
TERechnungGespeichert ERechnungBuchungenSpeichern(const QString& buchId, const QList<TBuchungWerte>& buchungen,
                                                  const QString& buchOrdner, const QString& quelle);

} // namespace zb
