#include "core/bookings/BookingEditor.h"

namespace zb {

namespace {
TBuchungErgebnis fehler(const QString& text, TStoreFault fault = TStoreFault::Other)
{
    TBuchungErgebnis r;
    r.status = TBuchungStatus::Fehler;
    r.fehler = text;
    r.fault = fault;
    return r;
}

TBuchungErgebnis fehler(const EStoreError& e) { return fehler(e.FullText(), e.Fault()); }
} // namespace

QString JahrVollText()
{
    return QStringLiteral("Mit diesem Programm können Sie max. %1 Buchungen pro Jahr vornehmen!")
        .arg(kMaxBuchungenProJahr);
}

void TBuchungEditor::Zeige(const QString& buchId, int jahr, const TBuchungRow* row)
{
    FBuchId = buchId;
    FJahr = jahr;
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
    if (!alsNeu && !FBuchungId.isEmpty())
        return false;
    return BuchungsjahrVoll(FBuchId, FJahr);
}

QStringList TBuchungEditor::Pruefe(const TBuchungEingabe& in, TBuchungWerte& out) const
{
    return PruefeBuchung(in, FJahr, out, FBuchungId.isEmpty() ? nullptr : &FGespeichert);
}

TBuchungErgebnis TBuchungEditor::Speichern(const TBuchungEingabe& in, bool alsNeu)
{
    TBuchungErgebnis r;
    try {
        if (JahrVoll(alsNeu)) {
            r.status = TBuchungStatus::JahrVoll;
            return r;
        }
    } catch (const EStoreError& e) {
        return fehler(e);
    }
    TBuchungWerte werte;
    // A booking saved as new takes over no stored text beyond the limits.
    r.probleme = alsNeu ? PruefeBuchung(in, FJahr, werte) : Pruefe(in, werte);
    if (!r.probleme.isEmpty()) {
        r.status = TBuchungStatus::Unvollstaendig;
        return r;
    }
    const bool neu = alsNeu || FBuchungId.isEmpty();
    const TBuchungSpeicherErgebnis res =
        neu ? NeueBuchungSpeichern(FBuchId, FJahr, werte) : BuchungAendern(FBuchId, FBuchungId, werte);
    if (!res.ok) {
        if (res.jahrVoll) {
            r.status = TBuchungStatus::JahrVoll;
            return r;
        }
        return fehler(res.fehler, res.fault);
    }
    r.status = TBuchungStatus::Gespeichert;
    r.neu = neu;
    r.zeile = ZeileAusWerten(FBuchId, res.buchungId, res.nummer, werte);
    if (!neu)
        FGespeichert = werte;
    FGeaendert = false;
    return r;
}

TBuchungErgebnis TBuchungEditor::Loeschen()
{
    if (FBuchungId.trimmed().isEmpty())
        return fehler(QStringLiteral("Die Buchung konnte nicht gelöscht werden!"), TStoreFault::EmptyKey);
    QString detail;
    if (!BuchungLoeschen(FBuchId, FBuchungId, &detail)) {
        QString text = QStringLiteral("Die Buchung konnte nicht gelöscht werden!");
        if (!detail.isEmpty())
            text += QStringLiteral("\n\n") + detail;
        return fehler(text);
    }
    TBuchungErgebnis r;
    r.status = TBuchungStatus::Gespeichert;
    FGeaendert = false;
    return r;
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
    a.ergebnis = Speichern(in, false);
    a.mayLeave = a.ergebnis->Ok();
    return a;
}

} // namespace zb
