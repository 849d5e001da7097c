#pragma once
// The two tax forms as statements of the report page: the VAT return of a
// month or quarter and the Anlage EÜR of a year, each as lines of Kennzahl,
// label and amount, with the unassigned categories and unreadable bookings
// named, built from core/tax and laid out by src/render.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace zb {

class SqliteDb;

// A booking behind a line, as the statement names it.
struct TSteuerZeilenBuchung {
    QString nummer;
    QDate datum;
    QString text;
    QString kategorie;
    qint64 betrag = 0;   // gross cents
};

// One line of a tax form.
struct TSteuerZeile {
    QString kz;            // "81", "112"
    QString text;          // the label of the form
    qint64 cents = 0;      // the amount; whole-euro bases as euros × 100
    bool ganzeEuro = false;
    QString zusatz;        // e.g. "Steuer 190,00 €"; may be empty
    bool summe = false;    // a total line (drawn bold)
    std::vector<TSteuerZeilenBuchung> buchungen;   // only when asked for
};

struct TSteuerFormular {
    QString titel;                  // "Umsatzsteuer-Voranmeldung 1. Quartal 2025", "Anlage EÜR 2025 (Formular 2025)"
    std::vector<TSteuerZeile> zeilen;
    QStringList hinweise;           // lines below the figures
    QStringList offeneKategorien;   // "Einnahmen: WORD", left out of the figures
    QStringList probleme;           // bookings left out, with the reason
};

// The VAT return of the book for the year and period code (01..12,
// 41..44). Throws EStoreError as BerechneUStVA does (a small business's
// book is refused with KeineUStVAText).
TSteuerFormular BaueUStVAFormular(SqliteDb& db, const QString& buchId, int jahr, int code, bool mitBuchungen,
                                  bool berichtigt = false);
// The Anlage EÜR of the book for the year: every line with a value and the
// sums. Throws EStoreError as BerechneAnlageEuer does.
TSteuerFormular BaueEuerFormular(SqliteDb& db, const QString& buchId, int jahr, bool mitBuchungen);

} // namespace zb
