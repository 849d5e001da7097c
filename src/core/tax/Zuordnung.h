#pragma once
// The tax assignment of a book's categories: per category word (income and
// expense apart) its VAT treatment, its line of the Anlage EÜR and its
// DATEV accounts in SKR03 and SKR04; and the book's tax settings. Stored in
// tab_kategoriesteuer and tab_steuerbuch; words without a stored row take
// the built-in default of that word, when there is one.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zb {

class SqliteDb;

// How a category's bookings count for VAT.
enum class TUStBehandlung : int {
    Offen = 0,              // not assigned yet
    Steuerpflichtig = 1,    // taxable at the booking's own rate (expense: input tax contained)
    SteuerfreiIgL = 2,      // tax-free intra-EU supply to buyers with VAT id (Kz 41)
    SteuerfreiMitVSt = 3,   // other tax-free sales with input-tax deduction (Kz 43)
    SteuerfreiOhneVSt = 4,  // tax-free sales without input-tax deduction (Kz 48)
    NichtSteuerbar = 5,     // not taxable: private withdrawals and deposits, loans, grants
    Vorsteuer = 6,          // the whole amount is input tax paid (Kz 66)
    UStZahlung = 7,         // VAT paid to the tax office
    UStErstattung = 8,      // VAT refunded by the tax office
};
inline constexpr int kUStBehandlungMax = 8;

// German name of a treatment, as lists and messages show it.
QString UStBehandlungName(TUStBehandlung b);

struct TKategorieZuordnung {
    int art = 1;                 // 1 income, 2 expense
    QString kategorie;
    TUStBehandlung behandlung = TUStBehandlung::Offen;
    QString euerKz;              // Kennzahl of the Anlage EÜR line; empty: not part of it
    QString skr03;               // DATEV account, digits only; empty: none
    QString skr04;
    bool Zugeordnet() const { return behandlung != TUStBehandlung::Offen; }
    bool operator==(const TKategorieZuordnung&) const = default;
};

enum class TUStZeitraumArt : int { Keiner = 0, Monat = 1, Quartal = 3 };
enum class TKontenrahmen : int { SKR03 = 3, SKR04 = 4 };

struct TSteuerEinstellungen {
    bool kleinunternehmer = false;                         // § 19 UStG
    TUStZeitraumArt zeitraum = TUStZeitraumArt::Quartal;   // § 18(2) UStG: quarter is the rule
    bool dauerfrist = false;                               // Dauerfristverlängerung
    TKontenrahmen kontenrahmen = TKontenrahmen::SKR03;
    QString geldkonto;     // bank or cash account; empty: the chart's bank account
    QString berater;       // DATEV Beraternummer 1001..9999999
    QString mandant;       // DATEV Mandantennummer 1..99999
    bool operator==(const TSteuerEinstellungen&) const = default;

    // The account the money moves on: geldkonto, or the bank account of the
    // chart (SKR03 1200, SKR04 1800).
    QString Geldkonto() const;
};

// Throws EStoreError (TStoreFault::Invalid) with the German reason when the
// settings may not be stored: an account other than 4 to 8 digits, a DATEV
// Berater number outside 1001..9999999, a Mandant number outside 1..99999.
void SteuerEinstellungenPruefen(const TSteuerEinstellungen& e);

// The built-in assignments: the category words new books start with and
// common further words. Sources of each figure in Zuordnung.cpp.
const QList<TKategorieZuordnung>& StandardZuordnungen();
// The default of one word (exact text); false when there is none.
bool StandardZuordnung(int art, const QString& kategorie, TKategorieZuordnung& out);

// The assignments that count for one book: stored rows, else the defaults.
class TZuordnungen {
public:
    // nullptr when the word has neither a stored row nor a default.
    const TKategorieZuordnung* Finde(int art, const QString& kategorie) const;
    void Setze(const TKategorieZuordnung& z);

private:
    QHash<QString, TKategorieZuordnung> FGespeichert;   // key: art + '\n' + word
};

// Finde for long runs of bookings: each word is looked up once.
class TZuordnungsCache {
public:
    explicit TZuordnungsCache(const TZuordnungen& z) : FZ(z) {}
    const TKategorieZuordnung* Finde(int art, const QString& kategorie);

private:
    const TZuordnungen& FZ;
    QHash<QString, const TKategorieZuordnung*> FArt[2];
};

// Creates the two tables when missing; a table created here gets the
// default rows for every existing book's words that have a default (words
// of its lists and of its bookings). Bookings are not touched. Runs in one
// transaction level; throws EDatabaseError.
void SteuerTabellenAnlegen(SqliteDb& db);

TZuordnungen LadeZuordnungen(SqliteDb& db, const QString& buchId);
// Throws EStoreError (TStoreFault::Invalid) with the German reason when the
// assignment may not be stored: a kind other than 1 or 2, an unknown
// treatment, a Kennzahl other than 1 to 3 digits, an account other than 4
// to 9 digits (DATEV: up to 9 digits).
void ZuordnungPruefen(const TKategorieZuordnung& z);
// Stores one assignment (insert or replace) in one transaction. Throws
// EStoreError: Invalid with the reason of ZuordnungPruefen (nothing
// stored), a text the file cannot hold, or the store's error.
void SpeichereZuordnung(SqliteDb& db, const QString& buchId, const TKategorieZuordnung& z);
// Stores several assignments in one transaction: all or none. Each is
// checked first; the first refused one throws (Invalid) before anything is
// written, its text prefixed with the category it belongs to.
void SpeichereZuordnungen(SqliteDb& db, const QString& buchId, const QList<TKategorieZuordnung>& liste);

// The stored settings, or the defaults when there are none.
TSteuerEinstellungen LadeSteuerEinstellungen(SqliteDb& db, const QString& buchId);
// Stores the settings in one transaction. Throws EStoreError: Invalid with
// the reason of SteuerEinstellungenPruefen (nothing stored), or the store's error.
void SpeichereSteuerEinstellungen(SqliteDb& db, const QString& buchId, const TSteuerEinstellungen& e);

// The save of the assignment dialog: the changed assignments and, when
// given, the settings, in one transaction: all or nothing. Throws as
// SpeichereZuordnungen and SpeichereSteuerEinstellungen do; settings that
// are refused are refused before anything is written.
void SpeichereSteuerDaten(SqliteDb& db, const QString& buchId, const QList<TKategorieZuordnung>& liste,
                          const TSteuerEinstellungen* einstellungen);

// A category word of the book with its assignment.
struct TKategorieStand {
    TKategorieZuordnung zuordnung;   // art and word always set
    bool zugeordnet = false;
    bool inBuchungen = false;
    bool inListe = false;
};
// Every word of the book's two category lists and of its bookings, income
// first, each kind in the order of the text; unassigned words marked.
QList<TKategorieStand> KategorienDesBuchs(SqliteDb& db, const QString& buchId);

// The words used by bookings of the period (both days included) that have
// no assignment, as "Einnahmen: WORD" / "Ausgaben: WORD", sorted.
QStringList OffeneKategorien(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis);

// "Einnahmen: WORD" or "Ausgaben: WORD".
QString KategorieAnzeige(int art, const QString& kategorie);

} // namespace zb
