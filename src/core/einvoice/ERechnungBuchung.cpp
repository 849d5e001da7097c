/*
 * Turns a read invoice into suggested bookings and stores them. ERechnungBuchungen fills one
 * TBuchungWerte per tax row from a shared template and gathers the editor's complaints, and
 * EigeneUStIds supplies the own VAT id that decides income or expense. ERechnungBuchungenSpeichern
 * re-checks the bookings, copies the file with ERechnungAblegen, then stores and attaches every
 * booking in one transaction. The copy has to exist before the transaction, because its stored
 * form is written into each booking, and it is deleted again when the transaction fails.
 */
#include "core/einvoice/ERechnungBuchung.h"

#include "core/Clock.h"
#include "core/bookings/BookingEditor.h"
#include "core/store/SqliteDb.h"
#include "core/FileErrors.h"
#include "core/documents/BuchungDokument.h"
#include "core/documents/DateiHelfer.h"
#include "core/einvoice/ERechnungLesen.h"
#include "core/masterdata/Firmen.h"
#include "core/store/StoreError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace zb {

// Keeps only letters and digits, upper-cased, so that differently spelled ids compare equal. An id
// with no letters or digits gives an empty string.
QString NormaleUStId(const QString& ustId)
{
    QString out;
    for (const QChar c : ustId)
        if (c.isLetterOrNumber())
            out += c.toUpper();
    return out;
}

// Example trace: if kMaxBuchungstext were 40 and rest "Rechnung 12345" (14 characters), the name
// keeps 40 - 14 - 2 = 24 characters and is then trimmed, so a cut that falls on a blank leaves no
// trailing space.
QString ERechnungBuchungstext(const QString& partei, const QString& nummer, bool gutschrift)
{
    const QString art = gutschrift ? QStringLiteral("Gutschrift") : QStringLiteral("Rechnung");
    const QString name = partei.simplified();
    const QString nr = nummer.simplified();
    const QString rest = nr.isEmpty() ? art : art + QLatin1Char(' ') + nr;
    if (name.isEmpty())
        return rest.left(kMaxBuchungstext);
    const QString sep = QStringLiteral(", ");
    // The number says which invoice it is, so the name gives way first;
    // a number that alone fills the field is cut at its end.
    const qsizetype platz = kMaxBuchungstext - rest.size() - sep.size();
    // When the number leaves no room for the name plus ", ", the name is dropped entirely.
    if (platz <= 0)
        return rest.left(kMaxBuchungstext);
    return name.left(platz).trimmed() + sep + rest;
}

TERechnungVorschlag ERechnungBuchungen(const TERechnung& r, const QStringList& eigeneUStIds)
{
    TERechnungVorschlag v;
    const QString verkaeufer = NormaleUStId(r.Verkaeufer.UStId);
    // An empty seller id never matches, so an invoice without a seller VAT id always counts as
    // received.
    for (const QString& id : eigeneUStIds)
        if (!verkaeufer.isEmpty() && NormaleUStId(id) == verkaeufer)
            v.Eigene = true;
    const bool gutschrift = r.IstGutschrift();
    // An invoice we issued is income, one we received an expense; a credit
    // note turns either round.
    const bool einnahme = v.Eigene != gutschrift;
    const TERechnungPartei& partei = v.Eigene ? r.Kaeufer : r.Verkaeufer;

    TBuchungWerte vorlage;
    vorlage.datum = r.Rechnungsdatum;
    vorlage.buchungstext = ERechnungBuchungstext(partei.Name, r.Nummer, gutschrift);
    vorlage.beleg = r.Nummer.simplified().left(kMaxBeleg);

    // Rows whose gross is 0 are skipped. satz is in hundredths of a percent. Example: on a
    // received invoice, a row with basis -10000 and tax -1900 gives brutto -11900, which is booked
    // as income of 11900 at 1900 instead of as an expense.
    auto hinzu = [&](qint64 brutto, qint64 satz) {
        if (brutto == 0)
            return;
        TBuchungWerte w = vorlage;
        // A negative figure (an invoice that reduces an earlier one) books
        // the same amount the other way.
        const bool ein = brutto < 0 ? !einnahme : einnahme;
        w.betrag = brutto < 0 ? -brutto : brutto;
        w.steuer = satz;
        // 1 marks income and 2 marks an expense.
        w.buchungsart = ein ? 1 : 2;
        v.Buchungen << w;
    };
    if (r.Steuern.isEmpty()) {
        hinzu(r.BruttoCents, 0);
    } else {
        for (const TERechnungSteuer& s : r.Steuern)
            hinzu(s.BasisCents + s.SteuerCents, s.Satz.Hundertstel);
    }
    // Every booking shares the template's text, receipt and date, so the same complaint could
    // repeat; each complaint is kept only once.
    for (int i = 0; i < v.Buchungen.size(); ++i) {
        const QStringList probleme = PruefeBuchungsWerte(v.Buchungen.at(i));
        for (const QString& p : probleme)
            if (!v.Probleme.contains(p))
                v.Probleme << p;
    }
    if (v.Buchungen.isEmpty())
        v.Probleme << QStringLiteral("Die Rechnung enthält keinen Betrag, der gebucht werden kann.");
    return v;
}

// Returns the id as stored, not normalised. The list is empty when no company record loads or when
// its id has no letters or digits.
QStringList EigeneUStIds(const QString& buchId)
{
    TFirmaRecord firma;
    QString firmaId;
    if (!LoadFirma(buchId, TFirmaTyp::ftUnternehmen, firma, firmaId) || NormaleUStId(firma.UStIdNr).isEmpty())
        return {};
    return {firma.UStIdNr};
}

namespace {
// Adds the reason for the errno value to the German sentence and throws it as a file error.
[[noreturn]] void dateiFehler(const QString& satz, int err)
{
    throw EStoreError(TStoreFault::FileError, satz + QLatin1Char(' ') + FileErrorReason(err), SystemDetail(err));
}
} // namespace

QString ERechnungAblegen(const QString& buchOrdner, const QString& quelle, const QDate& datum)
{
    const QString name = QFileInfo(quelle).fileName();
    QByteArray bytes;
    // The source is read first, up to kERechnungMaxDateiBytes, so an unreadable file is reported
    // before any folder is created.
    if (const int err = ReadWholeFile(quelle, kERechnungMaxDateiBytes, bytes); err != 0)
        dateiFehler(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(name), err);
    if (buchOrdner.isEmpty())
        throw EStoreError(TStoreFault::FileError,
                          QStringLiteral("Der Dokumentenordner des Zahlbords kann nicht angelegt werden."));
    const QString ordner = QDir(buchOrdner).filePath(QLatin1String(kERechnungOrdner));
    if (!QDir().mkpath(ordner))
        dateiFehler(QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(ordner),
                    PathProblem(ordner, true) ? PathProblem(ordner, true) : EIO);
    // The type comes from the content, as the reader tells it: XML starts
    // with "<" (after blanks) or a byte order mark; otherwise a PDF header
    // within the first kilobyte makes it a PDF.
    const QByteArray anfang = bytes.left(1024);
    // Only the first kilobyte is inspected. Leading blanks are ignored for "<", while a byte order
    // mark must come first.
    const bool xml = anfang.trimmed().startsWith('<') || anfang.startsWith("\xEF\xBB\xBF")
                     || anfang.startsWith("\xFE\xFF") || anfang.startsWith("\xFF\xFE");
    // Content that is neither XML nor a PDF gets ".xml".
    const QString endung = !xml && anfang.contains("%PDF-") ? QStringLiteral("pdf") : QStringLiteral("xml");
    const QString tag = (datum.isValid() ? datum : Clock::Today()).toString(QStringLiteral("yyyyMMdd"));
    QString datei;
    // Counts n up from 1 until no entry in the folder has that name, ignoring case, so two copies
    // made on the same day never share a name. For example, with E-Rechnung_20261130_1.xml
    // present, the next copy is _2.
    for (int n = 1;; ++n) {
        datei = QStringLiteral("E-Rechnung_%1_%2.%3").arg(tag).arg(n).arg(endung);
        if (!EntryExistsIgnoringCase(ordner, datei))
            break;
    }
    const QString ziel = QDir(ordner).filePath(datei);
    if (const int err = WriteWholeFile(ziel, bytes); err != 0)
        dateiFehler(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(ziel), err);
    // The path is relative to the book folder: "E-Rechnungen/" plus the chosen file name.
    return DokumentSpeicherform(QLatin1String(kERechnungOrdner) + QLatin1Char('/') + datei);
}

void ERechnungZuweisen(const QStringList& buchungIds, const QString& stored)
{
    for (const QString& id : buchungIds)
        SetzeDokument(id, stored);
}

TERechnungGespeichert ERechnungBuchungenSpeichern(const QString& buchId, const QList<TBuchungWerte>& buchungen,
                                                  const QString& buchOrdner, const QString& quelle)
{
    // Validation runs before the copy, so invalid bookings leave no file behind. The first
    // booking's date names the file, and an empty list uses today's date.
    for (const TBuchungWerte& w : buchungen)
        if (const QStringList probleme = PruefeBuchungsWerte(w); !probleme.isEmpty())
            throw EStoreError(TStoreFault::Invalid, probleme.join(QLatin1Char('\n')));
    TERechnungGespeichert g;
    g.Dokument = ERechnungAblegen(buchOrdner, quelle, buchungen.isEmpty() ? QDate() : buchungen.first().datum);
    try {
        // An exception anywhere in storing or attaching aborts the transaction. The catch deletes
        // the copy and rethrows, so neither the bookings nor the file remain.
        RunInTransaction([&](SqliteDb&) {
            for (const TBuchungWerte& w : buchungen) {
                // Each booking goes into the year of its own date, so one invoice can span two
                // years.
                g.BuchungIds << NeueBuchungSpeichern(buchId, w.datum.year(), w).buchungId;
            }
            ERechnungZuweisen(g.BuchungIds, g.Dokument);
        });
    } catch (...) {
        DeleteFile(DokumentPfad(buchOrdner, g.Dokument));
        throw;
    }
    return g;
}

} // namespace zb
