/*
 * Reads and writes each book's word lists in tab_listen, and edits them in memory for the list
 * dialog. findListe is the single lookup by book and kind. ListeSpeichern and StandardListeAnlegen
 * both call it inside their transaction before choosing between update and insert, so the check
 * and the write see the same rows. New keys come from GetNewID with prefix "LS". When no key can
 * be made, the transaction lambda only sets a flag and returns, and keyFailed throws once
 * RunInTransaction has returned. The edit helpers change only the QStringList they are handed and
 * return the index to select, or -1.
 */
#include "core/lists/Listen.h"

#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"

#include <QRegularExpression>

namespace zb {

namespace {
// Used for the existence checks and for GetNewID; the SQL texts below name tab_listen literally,
// so a rename must touch both.
const QString kTable = QStringLiteral("tab_listen");

// The defaults are UTF-8 literals with umlauts ("Fachbücher"), so they are decoded as UTF-8 rather
// than Latin-1.
QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}

// Key of the book's list of that kind; empty when there is none.
QString findListe(SqliteDb& db, const QString& buchId, int art)
{
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT Liste_ID FROM tab_listen"),
                                       QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                                       QStringLiteral("AND (Art=:Art)"),
                                   }),
                                   {{QStringLiteral("Buch_ID"), buchId}, {QStringLiteral("Art"), art}});
    // IsEmpty is checked first so that Field(0, ...) is never asked for a row that does not exist.
    return r.IsEmpty() ? QString() : r.Field(0, QStringLiteral("Liste_ID"));
}

// Any row counts, even one whose Namen is empty; that is how a list the user emptied is kept as it
// is.
bool hasListe(SqliteDb& db, const QString& buchId, int art)
{
    return !findListe(db, buchId, art).isEmpty();
}

// The entries are joined by ListeText, so the stored text ends with CR LF after every entry.
void insertListe(SqliteDb& db, const QString& key, const QString& buchId, int art, const QStringList& entries)
{
    db.Exec(SqlLines({
                QStringLiteral("INSERT INTO tab_listen ("),
                QStringLiteral("Liste_ID"),
                QStringLiteral(",Buch_ID"),
                QStringLiteral(",Art"),
                QStringLiteral(",Namen"),
                QStringLiteral(")"),
                QStringLiteral("VALUES (:Liste_ID,:Buch_ID,:Art,:Namen);"),
            }),
            {{QStringLiteral("Liste_ID"), key},
             {QStringLiteral("Buch_ID"), buchId},
             {QStringLiteral("Art"), art},
             {QStringLiteral("Namen"), ListeText(entries)}});
}

[[noreturn]] void keyFailed()
{
    throw EStoreError(TStoreFault::NoKey, QStringLiteral("Fehler beim Erstellen der \"Liste_ID\"!"));
}
} // namespace

// Relies on the four kinds being the consecutive values 1 to 4: 0 and 5 are refused, and a new
// kind must extend this range.
bool IsListenArt(int art)
{
    return art >= laTexteEinnahmen && art <= laKategorienAusgaben;
}

QString ListenName(int art)
{
    switch (art) {
    case laTexteEinnahmen: return QStringLiteral("Buchungstexte - Einnahmen");
    case laTexteAusgaben: return QStringLiteral("Buchungstexte - Ausgaben");
    case laKategorienEinnahmen: return QStringLiteral("Kategorien - Einnahmen");
    case laKategorienAusgaben: return QStringLiteral("Kategorien - Ausgaben");
    default: return QString();
    }
}

QStringList StandardListe(int art)
{
    switch (art) {
    case laTexteEinnahmen:
        return texts({"Dienstleistung", "Warenverkauf", "Sonstige Einnahmen"});
    case laTexteAusgaben:
        return texts({"Ausbildungs-, Lehrgangskosten", "Bekleidung (z.B. Berufsbekleidung)",
                      "Fachbücher/Fachzeitschriften", "Gewerbeanmeldung (Gewerbeschein)",
                      "PC-Zubehör (Hard-, Software)", "Reparaturen/Wartung",
                      "Schreibwaren (Briefmarken, Briefumschläge, Ordner etc.)", "Warenankauf/Leihgebühren",
                      "Miete (Unterkunft, Büro)", "Heizung/Strom/Wasser", "Sonstige Ausgaben"});
    case laKategorienEinnahmen:
        return texts({"Betriebseinnahmen", "Privateinnahmen von Waren", "Sonstige betriebliche Einnahmen",
                      "Zuwendung von Dritten/Darlehen", "Vereinnahmte/zu vereinnahmende Umsatzsteuer",
                      "Umsatzsteuer auf unentgeltliche Wertabgaben",
                      "Vom Finanzamt erstattete/zu erstattende Umsatzsteuer"});
    case laKategorienAusgaben:
        return texts({"Wareneinkauf", "Personalkosten", "Raumkosten", "Versicherungen/Beiträge",
                      "Kraftfahrzeugkosten (betriebl. Kfz) - Steuern",
                      "Kraftfahrzeugkosten (betriebl. Kfz) - Versicherung",
                      "Kraftfahrzeugkosten (betriebl. Kfz) - lfd. Betriebskosten",
                      "Kraftfahrzeugkosten (betriebl. Kfz) - Reparaturen", "Werbung, Repräsentation etc.",
                      "Reisekosten", "Investitionen", "Büromaterial", "Telefon (abz. private Nutzung)",
                      "Beratungskosten (z.B. Steuerberater, Anwalt)", "Fortbildungskosten",
                      "Sonstige Betriebsausgaben", "Investition aus Zuwendung Dritter/Darlehen",
                      "Schuldzinsen (AV)", "Tilgung bestehender Darlehen", "Abziehbare Vorsteuer",
                      "An das Finanzamt zu zahlende/gezahlte Umsatzsteuer"});
    default:
        return {};
    }
}

// Example: {"A","B"} gives "A\r\nB\r\n" and an empty list gives "". An entry that itself holds a
// line break comes back as two entries.
QString ListeText(const QStringList& entries)
{
    QString text;
    for (const QString& e : entries)
        text += e + QStringLiteral("\r\n");
    return text;
}

// Example: "A\r\nB\r\n" splits into "A","B","" and the final empty piece is dropped, giving
// {"A","B"}; "A\nB" gives the same. Only one trailing piece is dropped: "A\r\n\r\n" gives
// {"A",""}.
QStringList ListeAusText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // "\r\n" comes first in the alternation so that CR LF counts as one break, not two; static, so
    // the pattern is built once.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList entries = text.split(breaks);
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    return entries;
}

// A missing table, a missing row and a stored empty list all give the caller the same empty list.
QStringList ListeLaden(const QString& buchId, int art)
{
    SqliteDb& db = Store();
    if (!db.TableExists(kTable))
        return {};
    const QueryResult r = db.Query(SqlLines({
                                       QStringLiteral("SELECT Namen FROM tab_listen"),
                                       QStringLiteral("WHERE (Buch_ID=:Buch_ID)"),
                                       QStringLiteral("AND (Art=:Art)"),
                                   }),
                                   {{QStringLiteral("Buch_ID"), buchId}, {QStringLiteral("Art"), art}});
    if (r.IsEmpty())
        return {};
    return ListeAusText(r.Field(0, QStringLiteral("Namen")));
}

void ListeSpeichern(const QString& buchId, int art, const QStringList& entries)
{
    SqliteDb& db = Store();
    if (!db.TableExists(kTable))
        throw EStoreError(TStoreFault::Other, QStringLiteral("Fehler beim Speichern der Liste!"));
    // The lambda returns instead of throwing when no key is made, so the transaction ends with
    // nothing written and the NoKey error is raised afterwards.
    bool keyMissing = false;
    RunInTransaction([&](SqliteDb& tx) {
        // The lookup runs on the transaction's connection, so a row found here is the one the
        // UPDATE below changes.
        const QString existing = findListe(tx, buchId, art);
        if (!existing.isEmpty()) {
            tx.Exec(SqlLines({
                        QStringLiteral("UPDATE tab_listen"),
                        QStringLiteral("SET Namen=:Namen"),
                        QStringLiteral("WHERE (Liste_ID=:Liste_ID)"),
                        QStringLiteral("AND (Buch_ID=:Buch_ID)"),
                    }),
                    {{QStringLiteral("Namen"), ListeText(entries)},
                     {QStringLiteral("Liste_ID"), existing},
                     {QStringLiteral("Buch_ID"), buchId}});
            return;
        }
        // Reached only when the book has no list of this kind; the insert below then creates the
        // single row.
        const QString key = GetNewID(QStringLiteral("LS"), kTable, QStringLiteral("Liste_ID"));
        if (key.isEmpty()) {
            keyMissing = true;
            return;
        }
        insertListe(tx, key, buchId, art, entries);
    });
    if (keyMissing)
        keyFailed();
}

// True also when the list already existed; false only when the table is missing. Key and store
// failures are thrown.
bool StandardListeAnlegen(const QString& buchId, int art)
{
    SqliteDb& db = Store();
    if (!db.TableExists(kTable))
        return false;
    bool keyMissing = false;
    RunInTransaction([&](SqliteDb& tx) {
        // An existing list, even an empty one, is never overwritten with the defaults.
        if (hasListe(tx, buchId, art))
            return;
        const QString key = GetNewID(QStringLiteral("LS"), kTable, QStringLiteral("Liste_ID"));
        if (key.isEmpty()) {
            keyMissing = true;
            return;
        }
        insertListe(tx, key, buchId, art, StandardListe(art));
    });
    if (keyMissing)
        keyFailed();
    return true;
}

// Each kind runs in its own transaction, so an exception at a later kind leaves the earlier kinds
// stored.
bool ListenAnlegen(const QString& buchId)
{
    if (!Store().TableExists(kTable))
        return false;
    for (int art = laTexteEinnahmen; art <= laKategorienAusgaben; ++art) {
        if (!StandardListeAnlegen(buchId, art))
            return false;
    }
    return true;
}

// The duplicate check compares value untrimmed: "miete" is refused next to "Miete", but " Miete"
// is added.
int ListeEintragHinzufuegen(QStringList& entries, const QString& value)
{
    if (value.trimmed().isEmpty())
        return -1;
    for (const QString& e : entries) {
        if (e.compare(value, Qt::CaseInsensitive) == 0)
            return -1;
    }
    entries.append(value);
    return int(entries.size()) - 1;
}

// No duplicate check: renaming an entry to an existing one's text leaves two equal entries.
int ListeEintragAendern(QStringList& entries, int index, const QString& value)
{
    if (index < 0 || index >= entries.size() || value.trimmed().isEmpty())
        return -1;
    entries[index] = value;
    return index;
}

// Example: index 0 with delta -1 gives target -1 and returns -1 unchanged; index 2 of 4 with delta
// +1 swaps 2 and 3 and returns 3.
int ListeEintragVerschieben(QStringList& entries, int index, int delta)
{
    const int target = index + delta;
    if ((delta != -1 && delta != 1) || index < 0 || index >= entries.size() || target < 0
        || target >= entries.size())
        return -1;
    entries.swapItemsAt(index, target);
    return target;
}

// Example: removing index 2 of three entries leaves two and selects min(2,1)=1, the new last
// entry; removing index 0 selects 0, the former second.
int ListeEintragEntfernen(QStringList& entries, int index)
{
    if (index < 0 || index >= entries.size())
        return -1;
    entries.removeAt(index);
    if (entries.isEmpty())
        return -1;
    return std::min(index, int(entries.size()) - 1);
}

} // namespace zb
