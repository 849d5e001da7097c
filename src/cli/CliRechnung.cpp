/*
 * Implements the rechnung command. The invoice file is read and checked, and RechnungText turns
 * its fields into printable German lines. Without --pdf those lines are the whole output, and no
 * data place or lock is touched. With --pdf, MitDaten is used only to check the target. The same
 * text is then printed before the PDF is written.
 */
#include "cli/CliRechnung.h"

#include "cli/CliDaten.h"
#include "core/einvoice/ERechnungAnzeige.h"
#include "core/einvoice/ERechnungLesen.h"
#include "core/store/StoreError.h"
#include "render/einvoice/ERechnungAnsicht.h"

using namespace zb;

namespace zbcli {

namespace {
// An empty value leaves out the whole line; einzug indents the lines that belong to a party.
void feld(QStringList& out, const QString& name, const QString& wert, const QString& einzug = QString())
{
    if (!wert.isEmpty())
        out << einzug + name + QStringLiteral(": ") + wert;
}

void partei(QStringList& out, const QString& titel, const TERechnungPartei& p)
{
    // The party's title line is printed even when its name is empty.
    out << titel + QStringLiteral(": ") + p.Name;
    for (const QString& z : AnschriftZeilen(p.Anschrift))
        out << QStringLiteral("  ") + z;
    feld(out, QStringLiteral("USt-IdNr."), p.UStId, QStringLiteral("  "));
    feld(out, QStringLiteral("Steuernummer"), p.Steuernummer, QStringLiteral("  "));
    feld(out, QStringLiteral("Kontakt"), p.Kontakt, QStringLiteral("  "));
}
} // namespace

QStringList RechnungText(const TERechnung& r, const QList<TERechnungWarnung>& warnungen)
{
    const QString wz = WaehrungsZeichen(r);
    // The currency sign is found once and used for every amount below.
    auto betrag = [&](qint64 cents) { return BetragMitWaehrung(cents, wz); };
    QStringList out;
    // The title gets the invoice number only when there is one.
    out << ERechnungTitel(r) + (r.Nummer.isEmpty() ? QString() : QLatin1Char(' ') + r.Nummer);
    partei(out, QStringLiteral("Verkäufer"), r.Verkaeufer);
    partei(out, QStringLiteral("Käufer"), r.Kaeufer);
    feld(out, QStringLiteral("Rechnungsnummer"), r.Nummer);
    feld(out, QStringLiteral("Rechnungsdatum"), DatumAnzeige(r.Rechnungsdatum));
    feld(out, QStringLiteral("Fälligkeitsdatum"), DatumAnzeige(r.Faelligkeitsdatum));
    feld(out, QStringLiteral("Leistungszeitraum"), LeistungszeitraumAnzeige(r));
    feld(out, QStringLiteral("Käuferreferenz"), r.Kaeuferreferenz);
    feld(out, QStringLiteral("Währung"), r.Waehrung);
    // The count line is printed even with no positions.
    out << QStringLiteral("Positionen: %1").arg(r.Positionen.size());
    for (const TERechnungPosition& p : r.Positionen)
        out << QStringLiteral("  %1  %2  %3 %4 × %5 = %6")
                   .arg(p.Nummer, p.Bezeichnung, DezimalAnzeige(p.Menge), EinheitAnzeige(p.Einheit),
                        DezimalAnzeige(p.Einzelpreis, 2) + QLatin1Char(' ') + wz, betrag(p.NettoCents));
    // An Abschlag is passed on as a negative amount, so 500 cents show as -500; a Zuschlag keeps
    // its sign.
    for (const TERechnungZuAbschlag& z : r.ZuAbschlaege)
        out << QStringLiteral("%1: %2 (%3) %4")
                   .arg(z.Zuschlag ? QStringLiteral("Zuschlag") : QStringLiteral("Abschlag"), z.Grund,
                        SatzAnzeige(z.Satz), betrag(z.Zuschlag ? z.BetragCents : -z.BetragCents));
    // This header is printed even when the invoice lists no tax rates.
    out << QStringLiteral("Umsatzsteuer nach Sätzen:");
    for (const TERechnungSteuer& s : r.Steuern) {
        QString zeile = QStringLiteral("  %1 %2: Basis %3, Steuer %4")
                            .arg(s.Kategorie, SatzAnzeige(s.Satz), betrag(s.BasisCents), betrag(s.SteuerCents));
        if (!s.Befreiungsgrund.isEmpty())
            zeile += QStringLiteral(", Befreiungsgrund: ") + s.Befreiungsgrund;
        out << zeile;
    }
    feld(out, QStringLiteral("Summe der Positionen"), betrag(r.SummePositionenCents));
    // Surcharge, discount, prepaid and rounding sums appear only when non-zero; net, tax, gross
    // and the amount due are always passed on.
    if (r.SummeZuschlaegeCents != 0)
        feld(out, QStringLiteral("Zuschläge"), betrag(r.SummeZuschlaegeCents));
    if (r.SummeAbschlaegeCents != 0)
        feld(out, QStringLiteral("Abschläge"), betrag(r.SummeAbschlaegeCents));
    feld(out, QStringLiteral("Nettobetrag"), betrag(r.NettoCents));
    feld(out, QStringLiteral("Umsatzsteuer"), betrag(r.SteuerCents));
    feld(out, QStringLiteral("Bruttobetrag"), betrag(r.BruttoCents));
    if (r.VorausbezahltCents != 0)
        feld(out, QStringLiteral("Bereits bezahlt"), betrag(r.VorausbezahltCents));
    if (r.RundungCents != 0)
        feld(out, QStringLiteral("Rundung"), betrag(r.RundungCents));
    feld(out, QStringLiteral("Zahlbetrag"), betrag(r.ZahlbetragCents));
    feld(out, QStringLiteral("Zahlungsbedingungen"), r.Zahlungsbedingungen);
    feld(out, QStringLiteral("IBAN"), r.ZahlungsempfaengerIban);
    feld(out, QStringLiteral("BIC"), r.ZahlungsempfaengerBic);
    feld(out, QStringLiteral("Kontoinhaber"), r.Kontoinhaber);
    feld(out, QStringLiteral("Verwendungszweck"), r.Verwendungszweck);
    for (const QString& h : r.Hinweise)
        out << QStringLiteral("Hinweis: ") + h;
    // The check's warnings come last, after the invoice's own notes.
    for (const TERechnungWarnung& w : warnungen)
        out << QStringLiteral("Warnung: ") + w.Text;
    return out;
}

int BefehlRechnung(const TAufruf& aufruf)
{
    const QString datei = aufruf.Wert(QStringLiteral("--datei"));
    TERechnung r;
    try {
        r = LeseERechnungDatei(datei);
    } catch (const EStoreError& e) {
        // A read error is printed here with kFehler, before any lock is taken.
        return Meldung(e.FullText()), kFehler;
    }
    // Checked once; the same warnings go into the text and the PDF.
    const QList<TERechnungWarnung> warnungen = PruefeERechnung(r);
    if (!aufruf.Hat(QStringLiteral("--pdf"))) {
        Ausgabe(RechnungText(r, warnungen).join(QLatin1Char('\n')));
        return kOk;
    }
    const QString pdf = aufruf.Wert(QStringLiteral("--pdf"));
    // The output must be none of the data's own files: that needs the data
    // places and their locks, as for every command that writes a file.
    return MitDaten(aufruf, TZugriff::NurDateien, [&](TCliDaten& daten) -> int {
        // A target that may not be written ends with kAufruf before any output.
        if (const QString nein = daten.ZielPruefen(pdf); !nein.isEmpty())
            return Meldung(nein), kAufruf;
        // The text is printed before the PDF is written, so it appears even when writing then
        // fails.
        Ausgabe(RechnungText(r, warnungen).join(QLatin1Char('\n')));
        ERechnungPdfSchreiben(r, warnungen, pdf);   // a failure goes out as MitDaten's message
        Ausgabe(QStringLiteral("Die Rechnung wurde als PDF-Datei gespeichert."));
        return kOk;
    });
}

} // namespace zbcli
