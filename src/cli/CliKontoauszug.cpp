/*
 * Implements the kontoauszug command. The statement file is read before any lock is taken, and a
 * read error ends the command with kFehler. Inside MitDaten each preview line is printed with its
 * marks, followed by a count of the chosen ones. Only with --buchen are the chosen lines booked
 * and written back. Without it the data are opened for reading only, so a preview never changes
 * the database.
 */
#include "cli/CliKontoauszug.h"

#include "cli/CliDaten.h"
#include "core/NumberText.h"
#include "core/bank/KontoImport.h"
#include "core/bank/Kontoauszug.h"
#include "core/store/StoreError.h"

using namespace zb;

namespace zbcli {

namespace {

QString steuerText(qint64 hundredths)
{
    QString s = FormatCents(hundredths);
    // A whole rate drops its ",00", so a text "19,00" becomes "19 %", while a rate with other
    // decimals keeps them.
    if (s.endsWith(QLatin1String(",00")))
        s.chop(3);
    return s + QStringLiteral(" %");
}

QString vorschauZeile(const TImportZeile& z)
{
    // Buchungsart 1 is shown as Einnahme and any other value as Ausgabe; the trailing space gives
    // both words eight characters, so the columns after them line up.
    QString line = QStringLiteral("%1  %2  %3 €  %4")
                       .arg(z.datum.toString(QStringLiteral("dd.MM.yyyy")),
                            z.buchungsart == 1 ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe "),
                            FormatCents(z.betrag, 12), z.text);
    if (!z.kategorie.isEmpty())
        line += QStringLiteral("  [%1, %2]").arg(z.kategorie, steuerText(z.steuer));
    // The marks are joined with "; " in one bracket, so a duplicate that also looks already booked
    // shows "(Duplikat; bereits gebucht?)".
    QStringList marken;
    if (z.duplikat)
        marken << QStringLiteral("Duplikat");
    if (!z.bereitsGebucht.isEmpty())
        marken << QStringLiteral("bereits gebucht?");
    if (!z.hinweis.isEmpty())
        marken << z.hinweis;
    if (!marken.isEmpty())
        line += QStringLiteral("  (") + marken.join(QStringLiteral("; ")) + QStringLiteral(")");
    return (z.ausgewaehlt ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + line;
}

} // namespace

int BefehlKontoauszug(const TAufruf& aufruf)
{
    const QString datei = aufruf.Wert(QStringLiteral("--datei"));
    const bool buchen = aufruf.Hat(QStringLiteral("--buchen"));
    QList<TKontoauszug> auszuege;
    try {
        auszuege = LeseKontoauszugDatei(datei);
    } catch (const EStoreError& e) {
        return Meldung(e.FullText()), kFehler;
    }
    return MitDaten(aufruf, buchen ? TZugriff::Schreiben : TZugriff::Lesen, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        const QList<TImportZeile> zeilen = ErstelleImportVorschau(buchId, auszuege);
        int gewaehlt = 0;
        for (const TImportZeile& z : zeilen) {
            Ausgabe(vorschauZeile(z));
            // Counts the lines the preview marked as chosen, for the summary line.
            gewaehlt += z.ausgewaehlt ? 1 : 0;
        }
        Ausgabe(QStringLiteral("%1 Umsätze, davon %2 zum Buchen ausgewählt.").arg(zeilen.size()).arg(gewaehlt));
        if (!buchen)
            return kOk;
        QMap<int, int> proJahr;
        try {
            // The result maps each year to the number of bookings made in it; store errors are
            // caught here and printed as kFehler.
            proJahr = BucheImport(buchId, zeilen);
        } catch (const EStoreError& e) {
            return Meldung(e.FullText()), kFehler;
        }
        // For a protected database the bookings exist only in the working copy until this
        // succeeds.
        if (const QString err = daten.Zurueckschreiben(); !err.isEmpty())
            return Meldung(err), kFehler;
        int summe = 0;
        QStringList jahre;
        // QMap runs in ascending key order, so {2024: 2, 2023: 4} prints "Es wurden 6 Buchungen
        // importiert. (2023: 4, 2024: 2)".
        for (auto it = proJahr.cbegin(); it != proJahr.cend(); ++it) {
            summe += it.value();
            jahre << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        }
        Ausgabe(QStringLiteral("Es wurden %1 Buchungen importiert.").arg(summe)
                + (jahre.isEmpty() ? QString() : QStringLiteral(" (") + jahre.join(QStringLiteral(", ")) + QStringLiteral(")")));
        return kOk;
    });
}

} // namespace zbcli
