#pragma once
// The Anlage EÜR of one book and year: the year's figures per line of the
// form, from the bookings and the category assignment. The lines and
// Kennzahlen of each form year come from a data file (euer_<year>.txt, see
// there for the source), so a new form year is a new file.

#include "core/tax/SteuerBuchungen.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zb {

class SqliteDb;

struct TEuerZeile {
    QString kz;
    QString rolle;   // KU, BE, UST, USTERST, BA, VST, USTGEZ, SUMBE, SUMBA, GEWINN
    QString text;
    qint64 cents = 0;
    std::vector<int> buchungen;   // indices into TAnlageEuer::buchungen
};

struct TEuerFormular {
    int formjahr = 0;
    QString quelle;   // resource name the lines came from
    std::vector<TEuerZeile> zeilen;
    // nullptr when there is no such line.
    const TEuerZeile* Zeile(const QString& kz) const;
    TEuerZeile* Zeile(const QString& kz);
    TEuerZeile* ErsteZeile(const QString& rolle);
};

// Reads a form file's text. Throws EStoreError (Invalid) with the German
// reason on a bad line or a missing required line.
TEuerFormular EuerFormularAusText(const QString& text);
// The form for the year: the built-in file of that year, else the newest
// one before it. Throws EStoreError (Invalid) when there is none at or
// before the year.
TEuerFormular LadeEuerFormular(int jahr);

struct TAnlageEuer {
    int jahr = 0;
    bool kleinunternehmer = false;
    TEuerFormular formular;
    std::vector<TSteuerBuchung> buchungen;
    qint64 summeEinnahmen = 0;
    qint64 summeAusgaben = 0;
    qint64 gewinn = 0;
    // Booked amounts that belong to no line (private, loans, assets without
    // a line): income and expense apart, cents.
    qint64 einnahmenAusserhalb = 0;
    qint64 ausgabenAusserhalb = 0;
    QStringList offeneKategorien;
    QStringList probleme;
    qint64 Wert(const QString& kz) const;
};

// The year's figures. Throws EStoreError: Invalid when there is no form
// for the year, else the store's error.
TAnlageEuer BerechneAnlageEuer(SqliteDb& db, const QString& buchId, int jahr);

// The figures as CSV: heading "Kennzahl;Bezeichnung;Betrag", one row per
// line with a value or a sum, amounts with a decimal comma; Windows-1252,
// CR LF.
QByteArray AnlageEuerCsv(const TAnlageEuer& e);

// "1.234,56" (sign in front when negative).
QString EuroText(qint64 cents);

} // namespace zb
