#pragma once
// The booking editor's rules without its widgets: which booking it edits
// (of which book and year), whether the input is changed, the checks, save,
// save as new, delete and the change check. The page binds its fields to a
// TBuchungEingabe and shows what an operation reports.

#include "core/bookings/BookingRow.h"
#include "core/bookings/BookingStore.h"
#include "core/store/StoreError.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zb {

// What a save stored.
struct TBuchungErgebnis {
    TBuchungRow zeile;       // the row the list shows
    bool neu = false;        // a new booking was stored
};

// The user's answer to "Sollen die Änderungen jetzt gespeichert werden?".
enum class TAenderungsAntwort { Ja, Nein, Abbrechen };

class TBuchungEditor {
public:
    // The editor now shows the stored booking row of the book (nullptr: a
    // new booking), edited in the year; the input counts as unchanged.
    void Zeige(const QString& buchId, int jahr, const TBuchungRow* row);

    QString BuchId() const { return FBuchId; }
    int Jahr() const { return FJahr; }
    // Key of the booking being edited; empty for a new booking.
    QString BuchungId() const { return FBuchungId; }

    bool Geaendert() const { return FGeaendert; }
    void SetGeaendert(bool changed) { FGeaendert = changed; }

    // True when storing would add a booking to a full year: a new booking,
    // or any booking saved as new. A stored booking that is only changed
    // does not add to the year, so it can still be corrected.
    bool JahrVoll(bool alsNeu) const;

    // The checks of the input (PruefeBuchung); the texts the stored booking
    // holds may stay as they are.
    QStringList Pruefe(const TBuchungEingabe& in, TBuchungWerte& out) const;

    // Stores the input: as a change of the booking being edited, or as a new
    // booking (always when alsNeu, and when no stored booking is edited).
    // Clears the changed mark on success only. A booking stored as a change
    // stays the one being edited, with its new values. Throws EStoreError
    // when nothing was stored: Invalid when the input breaks a rule (the
    // text is IncompleteInputText of the messages, with "\n" line ends),
    // LimitReached when the year is full (JahrVollText()), the store's
    // fault when it refuses.
    TBuchungErgebnis Speichern(const TBuchungEingabe& in, bool alsNeu);

    // Deletes the booking being edited; throws EStoreError (BuchungLoeschen)
    // when it could not be deleted.
    void Loeschen();

    // The change check after the answer to the question (asked only while
    // Geaendert()). Ja stores the input as a change: whatever keeps it from
    // being stored (a rule, a full year, the store) is thrown as Speichern
    // throws it; the input and its mark stay, and the booking may not be
    // left. Nein drops the input, Abbrechen keeps it. mayLeave tells
    // whether the booking may be left.
    struct TAenderung {
        bool mayLeave = true;
        std::optional<TBuchungErgebnis> ergebnis;   // what the save after Ja stored
    };
    TAenderung AenderungsAntwort(TAenderungsAntwort antwort, const TBuchungEingabe& in);

private:
    QString FBuchId;
    int FJahr = 0;
    QString FBuchungId;
    QString FNummer;
    TBuchungWerte FGespeichert;
    bool FGeaendert = false;
};

} // namespace zb
