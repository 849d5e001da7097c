#pragma once
// Appointments and tasks of a book (tab_termine): the row type, reading the
// list of a book, writing one appointment, and the reminder rule. Every
// function takes the book key it works on; each write is one transaction.

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace zb {

class SqliteDb;

// What a list line or grid row of an appointment carries.
struct TTerminData {
    QString Termin_ID;
    QString Buch_ID;
};


// The description holds at most this many characters.
inline constexpr int kTerminBeschreibungMax = 255;
// The counter turns red when this many characters or fewer are left.
inline constexpr int kTerminCounterWarn = 15;

// One row of tab_termine. An invalid date stands for NULL.
struct TTermin {
    QString Termin_ID;
    QString Buch_ID;
    QDate Datum;
    QString Beschreibung;
    bool Erinnerung = false;
    // The days field as typed (at most two digits, possibly empty); kept as
    // text because an empty value is a state of its own: it is never due.
    QString Tage = QStringLiteral("0");
    bool Erledigt = false;
    QDate EndDatum;         // invalid (NULL) whenever Erledigt is false
};

// The counter above the description field for a text of the given length.
struct TTerminCounter {
    QString Text;   // "Noch 17 Zeichen..." or "Keine Eingabe mehr möglich!"
    bool Red = false;
};
TTerminCounter TerminCounter(int length);

// The input problems of an appointment, in the order they are reported
// (empty when it may be saved). Dates that could not be read are invalid.
QStringList TerminProblems(const TTermin& termin);

// The appointments of a book ordered by date (NULL dates first), in the
// order the engine returns rows of the same date. Empty when the table
// does not exist.
QList<TTermin> LoadTermine(SqliteDb& db, const QString& buchId);
// One appointment; false when there is no such record (or no table).
bool LoadTermin(SqliteDb& db, const QString& terminId, TTermin& termin);

// Writes a new appointment of the book in one transaction (nested into an
// open one): a new key "TM...", then the row. Returns the new key. Throws
// EStoreError: NoKey ("Fehler beim Erstellen der \"Termin_ID\"!"), a text
// the file cannot keep, a description beyond the limit, or the store's
// error; nothing is written then. termin.Termin_ID and Buch_ID are ignored.
QString InsertTermin(SqliteDb& db, const QString& buchId, const TTermin& termin);
// Rewrites date, description, reminder, days, done flag and done date of
// the appointment in one transaction. Throws EStoreError as above.
void UpdateTermin(SqliteDb& db, const QString& terminId, const TTermin& termin);
// Deletes one appointment in one transaction. Throws EStoreError: EmptyKey
// ("Keine \"Termin_ID\" zum Löschen vorhanden!") or the store's error.
void RemoveTermin(SqliteDb& db, const QString& terminId);

// The appointments of the book that are due on the given day: a reminder
// is wanted, it is not done, and the day has reached its date minus its
// reminder days. An appointment whose days value is no valid number of days
// (e.g. empty) or that has no date is never due. Ordered by date.
//
// "today" is the user's local date: the engine's own 'now' is UTC and
// would still give yesterday shortly after midnight in Germany.
QList<TTermin> LoadDueTermine(SqliteDb& db, const QString& buchId, const QDate& today);

// Today's date in the user's time zone, the day the reminders are checked
// against and a new appointment starts with.
QDate LocalToday();

} // namespace zb

Q_DECLARE_METATYPE(zb::TTerminData)
