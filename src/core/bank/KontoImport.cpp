/*
 * Turns read statement entries into preview lines and then into bookings of one book.
 * ErstelleImportVorschau loads the book's bookings, its imported references, its proposal rules
 * and its tax assignment once, then builds one line per entry. Each line gets a proposal from the
 * first fitting rule, or else from the newest booking whose text starts with the counterparty's
 * name. Its rate is cleared for categories outside VAT, a possibly matching typed booking is
 * noted, and the reason a line stays unchecked is set. BucheImport then stores the chosen lines
 * with their references in one transaction, checking reference, date and booking values again
 * against the store as it is then.
 */
#include "core/bank/KontoImport.h"

#include "core/NumberText.h"
#include "core/bank/ImportRegeln.h"
#include "core/tax/Zuordnung.h"
#include "core/bookings/BookingEditor.h"
#include "core/bookings/BookingRow.h"
#include "core/bookings/BookingStore.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zb {

namespace {

// Maps book and import reference to the booking the import created; the primary key (Buch_ID,
// Referenz) allows each reference once per book.
const QString kTabelle = QStringLiteral("tab_kontoimport");
// A typed booking this many days before or after the entry may be the same.
constexpr int kTageBereitsGebucht = 3;

// The parts of a stored booking the preview needs; betrag is -1 when the stored amount cannot be
// read, steuer 0 when the rate cannot.
struct TGespeichert {
    QString id;
    QDate datum;
    QString text;
    QString kategorie;
    qint64 betrag = 0;
    qint64 steuer = 0;
    int art = 0;
};

// Used only in messages; an invalid date gives an empty string.
QString datumText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// The counterparty and purpose, simplified and joined by one blank, e.g. "Stadtwerke  Nord" and
// "Abschlag 03" give "Stadtwerke Nord Abschlag 03". The bank's label stands in only when both are
// empty. The cut to kMaxBuchungstext comes before trimmed() so a cut just after a blank leaves
// none at the end.
QString zeileText(const TKontoumsatz& u)
{
    QStringList teile;
    for (const QString& s : {u.Name, u.Verwendungszweck})
        if (const QString t = s.simplified(); !t.isEmpty())
            teile << t;
    if (teile.isEmpty())
        teile << u.Buchungstext.simplified();
    return teile.join(QLatin1Char(' ')).left(kMaxBuchungstext).trimmed();
}

// The book's bookings, newest first (date, then number).
QList<TGespeichert> buchungenDesBuchs(SqliteDb& db, const QString& buchId)
{
    QList<TGespeichert> out;
    // A file without bookings yet gives an empty list, so no proposals and no "already booked"
    // hints instead of an error.
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return out;
    TRowReader rows(db,
                    SqlLines({QStringLiteral("SELECT Buchung_ID, Datum, Buchungstext, Kategorie, Betrag, Steuer, "
                                             "Buchungsart FROM tab_buchungen"),
                              QStringLiteral("WHERE Buch_ID=:Buch_ID ORDER BY Datum DESC, Nummer DESC")}),
                    {{QStringLiteral("Buch_ID"), buchId}});
    while (rows.Next()) {
        TGespeichert g;
        g.id = rows.Text(0);
        // Only the first ten characters are parsed, so a stored value with a time part still
        // reads; an unreadable one gives an invalid date, which the day check skips.
        g.datum = QDate::fromString(rows.Text(1).left(10), QStringLiteral("yyyy-MM-dd"));
        g.text = rows.Text(2);
        g.kategorie = rows.Text(3);
        if (!LeseGespeichertenBetrag(rows.Text(4), g.betrag))
            g.betrag = -1;
        if (!LeseGespeichertenBetrag(rows.Text(5), g.steuer))
            g.steuer = 0;
        g.art = int(rows.Int64(6));
        out << g;
    }
    return out;
}

// Import reference -> booking key of the book.
QHash<QString, QString> importierte(SqliteDb& db, const QString& buchId)
{
    QHash<QString, QString> out;
    // Without the table nothing has been imported yet.
    if (!db.TableExists(kTabelle))
        return out;
    TRowReader rows(db, QStringLiteral("SELECT Referenz, Buchung_ID FROM tab_kontoimport WHERE Buch_ID=:Buch_ID"),
                    {{QStringLiteral("Buch_ID"), buchId}});
    while (rows.Next())
        out.insert(rows.Text(0), rows.Text(1));
    return out;
}

// The values a preview line would be stored with.
TBuchungWerte buchungsWerte(const TImportZeile& z)
{
    TBuchungWerte w;
    w.datum = z.datum;
    w.buchungstext = z.text;
    w.kategorie = z.kategorie;
    w.betrag = z.betrag;
    w.steuer = z.steuer;
    w.buchungsart = z.buchungsart;
    return w;
}

} // namespace

void KontoImportTabelleAnlegen(SqliteDb& db)
{
    // Check and create run in one transaction; BucheImport calls this before every import, so a
    // file without the table gets it on its first import.
    RunInTransaction(db, [](SqliteDb& d) {
        if (d.TableExists(kTabelle))
            return;
        d.Exec(SqlLines({
            QStringLiteral("CREATE TABLE tab_kontoimport ("),
            QStringLiteral("Buch_ID VARCHAR(10) NOT NULL"),
            QStringLiteral(",Referenz VARCHAR(100) NOT NULL"),
            QStringLiteral(",Buchung_ID VARCHAR(10) NOT NULL"),
            QStringLiteral(",PRIMARY KEY (Buch_ID, Referenz));"),
        }));
    });
}

QList<TImportZeile> ErstelleImportVorschau(const QString& buchId, const QList<TKontoauszug>& auszuege)
{
    SqliteDb& db = Store();
    const QList<TGespeichert> buchungen = buchungenDesBuchs(db, buchId);
    const QHash<QString, QString> schonImportiert = importierte(db, buchId);
    const TImportRegelSuche regeln(ImportRegelnLaden(buchId));
    const TZuordnungen zuordnungen = LadeZuordnungen(db, buchId);
    TZuordnungsCache steuerZuordnung(zuordnungen);
    // Bookings an earlier import created are the entries themselves, so they are left out of the
    // "already booked" lookup below.
    QSet<QString> importierteBuchungen;
    for (const QString& id : schonImportiert)
        importierteBuchungen.insert(id);
    // Typed bookings by amount and kind, for "bereits gebucht?".
    QHash<QPair<qint64, int>, QList<int>> nachBetrag;
    // buchungen is newest first, so each list per amount and kind is newest first too and the
    // first booking in range below is the newest.
    for (int i = 0; i < buchungen.size(); ++i)
        if (!importierteBuchungen.contains(buchungen.at(i).id))
            nachBetrag[{buchungen.at(i).betrag, buchungen.at(i).art}] << i;
    // Counterparty name -> index of the newest booking whose text starts with it.
    QHash<QString, int> vorschlag;
    QList<QPair<QString, int>> texte;
    texte.reserve(buchungen.size());
    // Sorted by case-folded text, then index. Searching with (name, -1) lands on the first text
    // not smaller than the name, and all texts starting with it follow in one run. Example: name
    // "rewe", texts "rewe markt" at index 4 and "rewe sagt" at index 1 give 1, the newer.
    for (int i = 0; i < buchungen.size(); ++i)
        texte << qMakePair(buchungen.at(i).text.toCaseFolded(), i);
    std::sort(texte.begin(), texte.end());

    QList<TImportZeile> out;
    for (const TKontoauszug& a : auszuege) {
        for (const TKontoumsatz& u : a.Umsaetze) {
            TImportZeile z;
            z.datum = u.Buchungsdatum;
            z.buchungsart = u.Gutschrift ? 1 : 2;
            z.text = zeileText(u);
            z.betrag = u.BetragCent;
            z.referenz = u.ImportReferenz;
            z.name = u.Name.simplified();
            z.iban = u.Iban.simplified();
            z.zweck = u.Verwendungszweck.simplified();
            z.eigenerText = z.text;

            // The book's rules come first; without one that fits, the
            // newest booking of the same counterparty proposes.
            const QString name = u.Name.simplified().toCaseFolded();
            // The rule looks at the line's name, iban and zweck, so those must be filled above
            // first.
            if (const TImportRegel* regel = regeln.Passende(z)) {
                ImportRegelAnwenden(*regel, z);
            } else if (!name.isEmpty()) {
                auto it = vorschlag.find(name);
                if (it == vorschlag.end()) {
                    // The texts starting with the name lie together in the
                    // sorted list; the smallest index is the newest booking.
                    int found = -1;
                    for (auto t = std::lower_bound(texte.cbegin(), texte.cend(), qMakePair(name, -1));
                         t != texte.cend() && t->first.startsWith(name); ++t)
                        if (found < 0 || t->second < found)
                            found = t->second;
                    // A name without any fitting booking is cached as -1 too, so each name is
                    // searched only once per preview.
                    it = vorschlag.insert(name, found);
                }
                if (*it >= 0) {
                    z.kategorie = buchungen.at(*it).kategorie;
                    z.steuer = buchungen.at(*it).steuer;
                }
            }

            // The book's tax assignment knows the categories outside VAT
            // (private withdrawals and deposits, tax-free sales, input tax,
            // payments to or from the tax office): their bookings carry no
            // rate, whatever the rule or the earlier booking said.
            if (!z.kategorie.isEmpty()) {
                const TKategorieZuordnung* zu = steuerZuordnung.Finde(z.buchungsart, z.kategorie);
                if (zu && zu->behandlung != TUStBehandlung::Offen && zu->behandlung != TUStBehandlung::Steuerpflichtig)
                    z.steuer = 0;
            }

            // Same amount and kind within kTageBereitsGebucht days either way: an entry of 2 March
            // matches a typed booking of 28 February, but not one of 26 February. Only the first
            // such booking is noted.
            for (int i : nachBetrag.value({z.betrag, z.buchungsart})) {
                const QDate d = buchungen.at(i).datum;
                if (d.isValid() && z.datum.isValid() && qAbs(d.daysTo(z.datum)) <= kTageBereitsGebucht) {
                    z.bereitsGebucht = buchungen.at(i).id;
                    break;
                }
            }

            // The checks go in this order and only the first that applies leaves a reason; a
            // duplicate line is unchecked without a hinweis.
            if (schonImportiert.contains(z.referenz)) {
                z.duplikat = true;
                z.ausgewaehlt = false;
            } else if (u.Waehrung.compare(QLatin1String("EUR"), Qt::CaseInsensitive) != 0) {
                z.hinweis = QStringLiteral("Der Umsatz ist in der Währung \"%1\" und nicht in Euro; er wird nicht "
                                           "übernommen.")
                                .arg(u.Waehrung.isEmpty() ? QStringLiteral("?") : u.Waehrung);
                z.ausgewaehlt = false;
            } else if (!z.datum.isValid()) {
                z.hinweis = QStringLiteral("Der Umsatz hat kein gültiges Buchungsdatum.");
                z.ausgewaehlt = false;
            } else {
                // A line the booking checks would refuse is shown with the
                // reason and left unchecked, so the rest can be booked.
                if (const QStringList p = PruefeBuchungsWerte(buchungsWerte(z)); !p.isEmpty()) {
                    z.hinweis = p.join(QLatin1Char(' '));
                    z.ausgewaehlt = false;
                }
            }
            out << z;
        }
    }
    return out;
}

QMap<int, int> BucheImport(const QString& buchId, const QList<TImportZeile>& zeilen)
{
    QMap<int, int> proJahr;
    SqliteDb& db = Store();
    // Checked before any transaction, so a file without bookings fails with a message instead of
    // an SQL error.
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        throw EStoreError(TStoreFault::Other, QStringLiteral("Die Tabelle der Buchungen fehlt; es wurde nichts gebucht."));
    KontoImportTabelleAnlegen(db);
    RunInTransaction(db, [&](SqliteDb& tx) {
        proJahr.clear();
        // Read inside the transaction so a reference stored since the preview is skipped; entries
        // added at the end of the loop keep the same reference twice in zeilen from being booked
        // twice.
        QHash<QString, QString> schon = importierte(tx, buchId);
        // Each year's count is read on its first use and raised for every booking stored, so the
        // year limit also counts this import's own bookings.
        QHash<int, int> belegt;   // bookings per year, counted once inside the transaction
        for (int i = 0; i < zeilen.size(); ++i) {
            const TImportZeile& z = zeilen.at(i);
            if (!z.ausgewaehlt)
                continue;
            // Names the line by its 1-based place in zeilen, as the preview shows it.
            const QString welche = QStringLiteral("Zeile %1 (%2, %3 €, \"%4\")")
                                       .arg(i + 1)
                                       .arg(datumText(z.datum), FormatCents(z.betrag), z.text);
            // The throw leaves the transaction, so the bookings already stored by this call are
            // not kept either.
            auto fehler = [&](const QString& warum) {
                throw EStoreError(TStoreFault::Other,
                                  QStringLiteral("%1 kann nicht gebucht werden: %2\nEs wurde nichts gebucht.")
                                      .arg(welche, warum));
            };
            // The reference is the key of tab_kontoimport, so a line without one cannot be guarded
            // against a second import.
            if (z.referenz.isEmpty())
                fehler(QStringLiteral("Der Umsatz hat keine Importreferenz."));
            if (schon.contains(z.referenz))
                continue;   // imported before: never twice
            if (!z.datum.isValid())
                fehler(QStringLiteral("Das Datum ist ungültig."));
            const TBuchungWerte w = buchungsWerte(z);
            if (const QStringList p = PruefeBuchungsWerte(w); !p.isEmpty())
                fehler(p.join(QLatin1Char(' ')));
            const int jahr = z.datum.year();
            auto imJahr = belegt.find(jahr);
            if (imJahr == belegt.end())
                imJahr = belegt.insert(jahr, ZaehleBuchungenImJahr(buchId, jahr));
            if (*imJahr >= kMaxBuchungenProJahr)
                fehler(JahrVollText());
            const QString id = GetNewID(QStringLiteral("BU"), QStringLiteral("tab_buchungen"), QStringLiteral("Buchung_ID"));
            if (id.isEmpty())
                fehler(QStringLiteral("Fehler beim Erstellen der \"Buchung_ID\"!"));
            // Numbers run per year, so the year is passed as text.
            const QString nummer = GetNewBuchungsNummer(buchId, QString::number(jahr));
            if (nummer.isEmpty())
                fehler(QStringLiteral("Fehler beim Erstellen der \"Buchungsnummer\"!"));
            // The booking and its reference row share the key id and are stored together, so a
            // reference never stays without its booking.
            FuegeBuchungEin(tx, buchId, id, nummer, w);
            tx.Exec(QStringLiteral("INSERT INTO tab_kontoimport (Buch_ID, Referenz, Buchung_ID) "
                                   "VALUES (:Buch_ID, :Referenz, :Buchung_ID)"),
                    {{QStringLiteral("Buch_ID"), buchId},
                     {QStringLiteral("Referenz"), z.referenz},
                     {QStringLiteral("Buchung_ID"), id}});
            schon.insert(z.referenz, id);
            ++*imJahr;
            ++proJahr[jahr];
        }
    });
    return proJahr;
}

} // namespace zb
