/*
 * Runs the ustva, euer and datev commands. Each handler first checks its year, period or dates
 * without opening anything, then inside MitDaten finds the book, refuses any output path that
 * ZielPruefen rejects, and hands the work to mitAblehnung. ustva and euer take their figures from
 * the core and stop with kAufruf while categories are unassigned or bookings unreadable. Otherwise
 * they print every Kennzahl line before writing the optional XML, CSV or PDF file. datev lets the
 * core write the batch file itself. Store errors marked Invalid become kAufruf with their message;
 * all others go on to MitDaten.
 */
#include "cli/CliSteuer.h"

#include "cli/CliBefehle.h"
#include "cli/CliDaten.h"
#include "cli/CliOptionen.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/FormatSettings.h"
#include "core/masterdata/Firmen.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"
#include "core/tax/AnlageEuer.h"
#include "core/tax/DatevExport.h"
#include "core/tax/UStVA.h"
#include "render/reports/ReportBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <functional>

using namespace zb;

namespace zbcli {

namespace {

// The options of the three commands as their handlers read them.
struct TSteuerOptionen {
    // An option that was not given is treated as empty text, and the handlers read an empty path
    // as "write no such file".
    QString buch, jahr, zeitraum, xml, csv, pdf, von, bis, datei;
    bool berichtigt = false;
    bool buchungen = false;   // list the bookings behind each Kennzahl
};

// Reads the options of all three commands whichever command runs; each handler uses only the ones
// it needs.
TSteuerOptionen optionen(const TAufruf& a)
{
    TSteuerOptionen o;
    o.buch = a.Wert(QStringLiteral("--buch"));
    o.jahr = a.Wert(QStringLiteral("--jahr"));
    o.zeitraum = a.Wert(QStringLiteral("--zeitraum"));
    o.xml = a.Wert(QStringLiteral("--xml"));
    o.csv = a.Wert(QStringLiteral("--csv"));
    o.pdf = a.Wert(QStringLiteral("--pdf"));
    o.von = a.Wert(QStringLiteral("--von"));
    o.bis = a.Wert(QStringLiteral("--bis"));
    o.datei = a.Wert(QStringLiteral("--datei"));
    o.berichtigt = a.Hat(QStringLiteral("--berichtigt"));
    o.buchungen = a.Hat(QStringLiteral("--buchungen"));
    return o;
}

void meldung(const QString& text)
{
    Meldung(text);
}

void ausgabe(const QString& text)
{
    Ausgabe(text);
}

// Writes an output file whole; false after printing the German file error
// that names the file and the reason.
bool schreiben(const QString& datei, const QByteArray& daten)
{
    // The store error is caught here, so a failed output file prints its message and lets the
    // caller end with kAufruf instead of reaching MitDaten.
    try {
        WriteWholeFileOrThrow(datei, daten);
        return true;
    } catch (const EStoreError& e) {
        meldung(e.FullText());
        return false;
    }
}

// Unassigned categories and unreadable bookings, named; kAufruf when any.
int offenePruefen(const QStringList& offen, const QStringList& probleme)
{
    // Both lists are printed before returning, so one run names every gap at once rather than only
    // the first kind found.
    if (offen.isEmpty() && probleme.isEmpty())
        return kOk;
    if (!offen.isEmpty())
        meldung(QStringLiteral("Folgende Kategorien sind keiner Steuerbehandlung zugeordnet:\n  ")
                + offen.join(QStringLiteral("\n  ")));
    if (!probleme.isEmpty())
        meldung(QStringLiteral("Folgende Buchungen können nicht berücksichtigt werden:\n  ")
                + probleme.join(QStringLiteral("\n  ")));
    return kAufruf;
}

QString euro(qint64 cents)
{
    return EuroText(cents) + QStringLiteral(" €");
}

QString ganzeEuro(qint64 euros)
{
    // Whole euros are formatted as cents and then the decimal part is cut off. For example, 1500
    // becomes EuroText(150000), whose last three characters (",00") chop(3) removes before the
    // sign is added.
    QString s = EuroText(euros * 100);
    s.chop(3);   // ",00"
    return s + QStringLiteral(" €");
}

// Runs a command's work: input the core refuses (TStoreFault::Invalid) is
// named on stderr and ends with kAufruf; every other store error goes on to
// MitDaten (kFehler).
int mitAblehnung(const std::function<int()>& work)
{
    // The rethrow keeps the original exception, so MitDaten still sees every fault other than
    // Invalid.
    try {
        return work();
    } catch (const EStoreError& e) {
        if (e.Fault() != TStoreFault::Invalid)
            throw;
        // The comma operator prints the message first and then yields kAufruf.
        return meldung(e.FullText()), kAufruf;
    }
}

// The tax form of the request written as PDF with the statements' render
// code; the header carries the book's company as `report` does.
int pdfSchreiben(const TCliDaten& daten, const QString& buchId, TReportRequest request, const QString& pdf)
{
    // The caller's request is taken by value, so currency and company lines are filled into a copy
    // before the model is built.
    request.waehrung = daten.Einstellungen().waehrung;
    FillUnternehmenLines(buchId, request.firma);
    // The model is built from the store, laid out into pages, and only then written, so the page
    // count printed below is that of the written file.
    const TReportDocument doc = BuildReport(BaueReportModell(Store(), buchId, request), request);
    WriteReportPdf(doc, pdf);   // a failure names the file and the reason; MitDaten prints it
    ausgabe(QStringLiteral("Der Bericht wurde als PDF-Datei gespeichert. (%1 Seiten)").arg(doc.pages.size()));
    return kOk;
}

int ustva(const TCliDaten& daten, const TSteuerOptionen& o, const QString& buchId)
{
    // Year and period were checked in BefehlUstva before anything was opened, so toInt sees valid
    // digits here.
    const TUStVA u = BerechneUStVA(Store(), buchId, o.jahr.toInt(), o.zeitraum.toInt(), o.berichtigt);
    // Unassigned categories or unreadable bookings stop the command before any figure is printed
    // or any file is written.
    if (const int code = offenePruefen(u.offeneKategorien, u.probleme); code != kOk)
        return code;
    QByteArray xml;
    // The upload XML is built from the book's ftUnternehmen company record before printing, but it
    // is written only after every Kennzahl line has been printed.
    if (!o.xml.isEmpty()) {
        TFirmaRecord firma;
        QString firmaId;
        LoadFirma(buchId, TFirmaTyp::ftUnternehmen, firma, firmaId);
        xml = UStVAElsterXml(u, firma, Clock::Today());
    }
    ausgabe(QStringLiteral("Umsatzsteuer-Voranmeldung %1 (Zeitraum %2), Zahlbord \"%3\"")
                .arg(UStVAZeitraumName(u.zeitraum), UStVAZeitraumText(u.zeitraum.code), o.buch));
    // A corrected return is shown as Kennzahl 10 with value 1, ahead of all other lines.
    if (u.berichtigt)
        ausgabe(QStringLiteral("Kz 10  %1: 1").arg(KennzahlText(10)));
    for (const auto& [kz, p] : u.posten) {
        // Each posting is printed in whole euros or in euros and cents, as its ganzeEuro flag
        // says.
        QString line = QStringLiteral("Kz %1  %2: %3").arg(kz).arg(KennzahlText(kz), p.ganzeEuro ? ganzeEuro(p.wert) : euro(p.wert));
        // Kennzahlen 81 and 86 also show the tax that was computed on their amount.
        if (kz == 81)
            line += QStringLiteral(" (Steuer %1)").arg(euro(u.steuer81));
        else if (kz == 86)
            line += QStringLiteral(" (Steuer %1)").arg(euro(u.steuer86));
        ausgabe(line + QStringLiteral(" [%1 Buchungen]").arg(p.buchungen.size()));
        if (o.buchungen)
            for (int i : p.buchungen) {
                // p.buchungen holds indices into u.buchungen, the list of all bookings of the
                // return that every posting shares.
                const TSteuerBuchung& b = u.buchungen[size_t(i)];
                ausgabe(QStringLiteral("       %1, %2: %3").arg(BuchungAnzeige(b), b.kategorie, euro(b.betrag)));
            }
    }
    // Kennzahl 83 comes from u.kz83 rather than from u.posten, so it is always printed last.
    ausgabe(QStringLiteral("Kz 83  %1: %2").arg(KennzahlText(83), euro(u.kz83)));
    if (!o.xml.isEmpty()) {
        // A failed XML write ends with kAufruf and also skips the PDF.
        if (!schreiben(o.xml, xml))
            return kAufruf;
        ausgabe(QStringLiteral("Die Datei für \"Formulardaten hochladen\" wurde gespeichert."));
    }
    if (!o.pdf.isEmpty()) {
        TReportRequest request;
        // The PDF uses the period dates and code that the core resolved, not the raw option text.
        request.mode = rmUStVA;
        request.von = u.zeitraum.von;
        request.bis = u.zeitraum.bis;
        request.steuerZeitraum = u.zeitraum.code;
        request.steuerBuchungen = o.buchungen;
        request.steuerBerichtigt = o.berichtigt;
        return pdfSchreiben(daten, buchId, request, o.pdf);
    }
    return kOk;
}

int euer(const TCliDaten& daten, const TSteuerOptionen& o, const QString& buchId)
{
    // The year was checked by JahrPruefen in BefehlEuer before the data was opened.
    const TAnlageEuer e = BerechneAnlageEuer(Store(), buchId, o.jahr.toInt());
    if (const int code = offenePruefen(e.offeneKategorien, e.probleme); code != kOk)
        return code;
    ausgabe(QStringLiteral("Anlage EÜR %1 (Formular %2), Zahlbord \"%3\"").arg(e.jahr).arg(e.formular.formjahr).arg(o.buch));
    for (const TEuerZeile& z : e.formular.zeilen) {
        // Rows with the roles SUMBE, SUMBA and GEWINN are printed even when they are zero; every
        // other zero row is left out.
        const bool summe = z.rolle == QLatin1String("SUMBE") || z.rolle == QLatin1String("SUMBA")
                           || z.rolle == QLatin1String("GEWINN");
        if (z.cents == 0 && !summe)
            continue;
        ausgabe(QStringLiteral("Kz %1  %2: %3").arg(z.kz, z.text, euro(z.cents)));
        if (o.buchungen)
            for (int i : z.buchungen) {
                const TSteuerBuchung& b = e.buchungen[size_t(i)];
                ausgabe(QStringLiteral("       %1, %2: %3").arg(BuchungAnzeige(b), b.kategorie, euro(b.betrag)));
            }
    }
    // Amounts kept out of the form are printed only when one of the two sums is non-zero.
    if (e.einnahmenAusserhalb != 0 || e.ausgabenAusserhalb != 0)
        ausgabe(QStringLiteral("Nicht in der Anlage EÜR (z. B. privat): Einnahmen %1, Ausgaben %2")
                    .arg(euro(e.einnahmenAusserhalb), euro(e.ausgabenAusserhalb)));
    if (!o.csv.isEmpty()) {
        if (!schreiben(o.csv, AnlageEuerCsv(e)))
            return kAufruf;
        ausgabe(QStringLiteral("Die Anlage EÜR wurde als CSV-Datei gespeichert."));
    }
    if (!o.pdf.isEmpty()) {
        TReportRequest request;
        request.mode = rmAnlageEuer;
        // The statement covers the whole calendar year of the form, 1 January to 31 December.
        request.von = QDate(e.jahr, 1, 1);
        request.bis = QDate(e.jahr, 12, 31);
        request.steuerBuchungen = o.buchungen;
        request.steuerBerichtigt = o.berichtigt;
        return pdfSchreiben(daten, buchId, request, o.pdf);
    }
    return kOk;
}

int datev(const TSteuerOptionen& o, const QString& buchId, const QDate& von, const QDate& bis)
{
    const QString datei = o.datei;
    // The path was already resolved and checked in BefehlDatev; the core writes the file and
    // reports how many bookings it contains.
    const TDatevErgebnis r = DatevExportSchreiben(Store(), buchId, von, bis, Clock::Now(), datei);
    ausgabe(QStringLiteral("Der DATEV-Buchungsstapel wurde gespeichert: %1 (%2 Buchungen)").arg(datei).arg(r.buchungen));
    return kOk;
}

} // namespace

// The three tax commands open the data as a change does: the start-up's
// schema steps run, so an older file gains the tax tables with the
// defaults of each book's words, and the figures come from the same stored
// assignment the program shows. Bookings are not touched.

int BefehlUstva(const TAufruf& aufruf)
{
    const TSteuerOptionen o = optionen(aufruf);
    // A bad year is reported through AufrufFehler before any data is opened.
    if (const QString f = JahrPruefen(o.jahr); !f.isEmpty())
        return AufrufFehler(aufruf, f);
    bool ok = false;
    const int code = o.zeitraum.toInt(&ok);
    // The call is checked before anything is opened; the core checks the
    // same again (UStVAZeitraumAus).
    if (!ok || o.zeitraum.size() != 2 || !((code >= 1 && code <= 12) || (code >= 41 && code <= 44)))
        return AufrufFehler(aufruf, QStringLiteral("Der Zeitraum \"%1\" ist ungültig: 01 bis 12 für einen Monat, "
                                                   "41 bis 44 für ein Quartal.")
                                        .arg(o.zeitraum));
    // The data is opened for writing because the start-up's schema steps may add tax tables to an
    // older file.
    return MitDaten(aufruf, TZugriff::Schreiben, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        // Every output path is checked before the return is computed, so a refused target costs no
        // work.
        for (const QString& ziel : {o.xml, o.pdf})
            if (!ziel.isEmpty())
                if (const QString nein = daten.ZielPruefen(ziel); !nein.isEmpty())
                    return Meldung(nein), kAufruf;
        return mitAblehnung([&] { return ustva(daten, o, buchId); });
    });
}

int BefehlEuer(const TAufruf& aufruf)
{
    const TSteuerOptionen o = optionen(aufruf);
    if (const QString f = JahrPruefen(o.jahr); !f.isEmpty())
        return AufrufFehler(aufruf, f);
    return MitDaten(aufruf, TZugriff::Schreiben, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        // Same check as in BefehlUstva, for the CSV and PDF targets.
        for (const QString& ziel : {o.csv, o.pdf})
            if (!ziel.isEmpty())
                if (const QString nein = daten.ZielPruefen(ziel); !nein.isEmpty())
                    return Meldung(nein), kAufruf;
        return mitAblehnung([&] { return euer(daten, o, buchId); });
    });
}

int BefehlDatev(const TAufruf& aufruf)
{
    const TSteuerOptionen o = optionen(aufruf);
    QDate von, bis;
    if (!StrToDate(o.von, von))
        return Meldung(QStringLiteral("Das Anfangsdatum ist ungültig!")), kAufruf;
    if (!StrToDate(o.bis, bis))
        return Meldung(QStringLiteral("Das Enddatum ist ungültig!")), kAufruf;
    // Equal start and end dates pass; only a reversed range is refused.
    if (bis < von)
        return Meldung(QStringLiteral("Das Anfangsdatum muss vor dem Enddatum liegen!")), kAufruf;
    return MitDaten(aufruf, TZugriff::Schreiben, [&](TCliDaten& daten) -> int {
        const QString buchId = BuchFinden(aufruf);
        if (buchId.isEmpty())
            return kAufruf;
        QString datei = o.datei;
        // A folder given as --datei receives a file name built by DatevDateiname from the book
        // name and the dates. The joined path is then checked like any other target.
        if (QFileInfo(datei).isDir())
            datei = QDir(datei).filePath(DatevDateiname(o.buch, von, bis));
        if (const QString nein = daten.ZielPruefen(datei); !nein.isEmpty())
            return Meldung(nein), kAufruf;
        // A copy carries the resolved path, because o is const and is shared with the lambda.
        TSteuerOptionen mitDatei = o;
        mitDatei.datei = datei;
        return mitAblehnung([&] { return datev(mitDatei, buchId, von, bis); });
    });
}

} // namespace zbcli
