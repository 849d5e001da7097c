/*
 * Keeps which booking of which book and year is being edited, its stored values and the changed
 * mark. Zeige sets this state, and every later call works on it. Speichern checks the year limit
 * first, then the input, then calls either NeueBuchungSpeichern or BuchungAendern.
 */
#include "core/bookings/BookingEditor.h"

namespace zb {

void TBuchungEditor::Zeige(const QString& buchId, int jahr, const TBuchungRow* row)
{
    FBuchId = buchId;
    FJahr = jahr;
    // An empty key marks a new booking; JahrVoll, Pruefe and Speichern all branch on it.
    FBuchungId = row ? row->Buchung_ID : QString();
    FNummer = row ? row->Nummer : QString();
    FGespeichert = TBuchungWerte();
    if (row) {
        FGespeichert.datum = row->Datum;
        FGespeichert.buchungstext = row->Buchungstext;
        FGespeichert.kategorie = row->Kategorie;
        FGespeichert.beleg = row->Beleg;
        FGespeichert.betrag = row->Betrag;
        FGespeichert.steuer = row->Steuer;
        FGespeichert.buchungsart = row->Buchungsart;
    }
    FGeaendert = false;
}

bool TBuchungEditor::JahrVoll(bool alsNeu) const
{
    // A stored booking that is only changed adds nothing to the year.
    if (!alsNeu && !FBuchungId.isEmpty())
        return false;
    return BuchungsjahrVoll(FBuchId, FJahr);
}

QStringList TBuchungEditor::Pruefe(const TBuchungEingabe& in, TBuchungWerte& out) const
{
    // The stored values are passed only for an existing booking, so their texts may stay beyond
    // the limits.
    return PruefeBuchung(in, FJahr, out, FBuchungId.isEmpty() ? nullptr : &FGespeichert);
}

TBuchungErgebnis TBuchungEditor::Speichern(const TBuchungEingabe& in, bool alsNeu)
{
    if (JahrVoll(alsNeu))
        throw EStoreError(TStoreFault::LimitReached, JahrVollText());
    TBuchungWerte werte;
    // A booking saved as new takes over no stored text beyond the limits.
    const QStringList probleme = alsNeu ? PruefeBuchung(in, FJahr, werte) : Pruefe(in, werte);
    if (!probleme.isEmpty())
        throw EStoreError(TStoreFault::Invalid, IncompleteInputText(probleme, QStringLiteral("\n")));
    const bool neu = alsNeu || FBuchungId.isEmpty();
    const TGespeicherteBuchung res =
        neu ? NeueBuchungSpeichern(FBuchId, FJahr, werte) : BuchungAendern(FBuchId, FBuchungId, werte);
    TBuchungErgebnis r;
    r.neu = neu;
    r.zeile = ZeileAusWerten(FBuchId, res.buchungId, res.nummer, werte);
    // After a save as new, FBuchungId and FGespeichert keep their previous values.
    if (!neu)
        FGespeichert = werte;
    // Reached only when nothing threw, so a failed save keeps the changed mark.
    FGeaendert = false;
    return r;
}

void TBuchungEditor::Loeschen()
{
    BuchungLoeschen(FBuchId, FBuchungId);
    FGeaendert = false;
}

TBuchungEditor::TAenderung TBuchungEditor::AenderungsAntwort(TAenderungsAntwort antwort, const TBuchungEingabe& in)
{
    TAenderung a;
    switch (antwort) {
    case TAenderungsAntwort::Nein:
        FGeaendert = false;
        a.mayLeave = true;
        return a;
    case TAenderungsAntwort::Abbrechen:
        a.mayLeave = false;
        return a;
    case TAenderungsAntwort::Ja:
        break;
    }
    // A change, not a new booking; with no stored booking Speichern still stores a new one. An
    // exception leaves FGeaendert set.
    a.ergebnis = Speichern(in, false);
    a.mayLeave = true;
    return a;
}

} // namespace zb
