/*
 * Keeps per-book import rules in tab_importregeln and matches them against import lines. A rule
 * names one field of a line and a text; it matches when that field, brought into a compared form
 * (case folded, blanks squeezed, none at all for an IBAN), contains the rule's text in the same
 * form. Rules are read back in the order they were added and the first match wins, both in
 * PassendeImportRegel and in TImportRegelSuche, which prepares the compared texts once for many
 * lines. Adding validates the rule, then checks the per-book limit and duplicates inside the
 * insert's transaction; applying a rule copies its category, tax, optional text and id into the
 * line.
 */
#include "core/bank/ImportRegeln.h"

#include "core/NumberText.h"
#include "core/bank/KontoImport.h"
#include "core/bookings/BookingRow.h"
#include "core/bookings/BookingStore.h"
#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/store/StoreOps.h"

namespace zb {

namespace {

const QString kTabelle = QStringLiteral("tab_importregeln");
// More rules than anyone keeps by hand; the limit keeps the preview quick.
constexpr int kMaxRegelnProBuch = 500;

// Only these three values are used; a field number read from the table that is none of them is
// rejected.
bool gueltigesFeld(TRegelFeld f)
{
    return f == TRegelFeld::Name || f == TRegelFeld::Iban || f == TRegelFeld::Verwendungszweck;
}

// The form both sides are compared in: case folded, blanks squeezed, and
// for an IBAN without any blanks ("DE12 3456 ..." as printed on invoices).
QString vergleichsform(TRegelFeld feld, const QString& text)
{
    // Example: " DE12  3456 " becomes "de12 3456", and for an IBAN "de123456".
    QString s = text.simplified().toCaseFolded();
    if (feld == TRegelFeld::Iban)
        s.remove(QLatin1Char(' '));
    return s;
}

// A value outside the three fields yields an empty string, which a non-empty search text never
// matches.
QString feldWert(TRegelFeld feld, const TImportZeile& z)
{
    switch (feld) {
    case TRegelFeld::Name: return z.name;
    case TRegelFeld::Iban: return z.iban;
    case TRegelFeld::Verwendungszweck: return z.zweck;
    }
    return QString();
}

// A missing table means no rules yet and gives an empty list, not an error. db may be the store or
// an open transaction.
QList<TImportRegel> regelnLesen(SqliteDb& db, const QString& buchId)
{
    QList<TImportRegel> out;
    if (!db.TableExists(kTabelle))
        return out;
    // Keys grow by one per rule; the length first keeps the order beyond
    // eight digits.
    TRowReader rows(db,
                    SqlLines({QStringLiteral("SELECT Regel_ID, Feld, Enthaelt, Kategorie, Steuer, Buchungstext"),
                              QStringLiteral("FROM tab_importregeln WHERE Buch_ID=:Buch_ID"),
                              QStringLiteral("ORDER BY length(Regel_ID), Regel_ID")}),
                    {{QStringLiteral("Buch_ID"), buchId}});
    while (rows.Next()) {
        TImportRegel r;
        r.id = rows.Text(0);
        // The cast is not checked here; gueltigesFeld below filters unknown values.
        r.feld = TRegelFeld(int(rows.Int64(1)));
        r.enthaelt = rows.Text(2);
        r.kategorie = rows.Text(3);
        // A tax text that cannot be read counts as 0.
        if (!LeseGespeichertenBetrag(rows.Text(4), r.steuer))
            r.steuer = 0;
        r.buchungstext = rows.Text(5);
        // A row another program version wrote with a field this one does
        // not know is left out rather than matched wrongly.
        if (gueltigesFeld(r.feld) && !r.enthaelt.trimmed().isEmpty())
            out << r;
    }
    return out;
}

} // namespace

// Display name of a field; empty for a value outside the three.
QString RegelFeldName(TRegelFeld feld)
{
    switch (feld) {
    case TRegelFeld::Name: return QStringLiteral("Name");
    case TRegelFeld::Iban: return QStringLiteral("IBAN");
    case TRegelFeld::Verwendungszweck: return QStringLiteral("Verwendungszweck");
    }
    return QString();
}

// The existence check inside the transaction makes repeated calls do nothing, so it can run before
// every insert.
void ImportRegelTabelleAnlegen(SqliteDb& db)
{
    RunInTransaction(db, [](SqliteDb& d) {
        if (d.TableExists(kTabelle))
            return;
        d.Exec(SqlLines({
            QStringLiteral("CREATE TABLE tab_importregeln ("),
            QStringLiteral("Regel_ID VARCHAR(10) PRIMARY KEY"),
            QStringLiteral(",Buch_ID VARCHAR(10) NOT NULL"),
            QStringLiteral(",Feld TINYINT NOT NULL"),
            QStringLiteral(",Enthaelt VARCHAR(100) NOT NULL"),
            QStringLiteral(",Kategorie VARCHAR(100) NOT NULL"),
            QStringLiteral(",Steuer VARCHAR(5) NOT NULL"),
            QStringLiteral(",Buchungstext VARCHAR(100) NOT NULL DEFAULT '');"),
        }));
        // No index of its own: a book holds at most a few hundred rules.
    });
}

// Only the rules of the given book, in the order they were added.
QList<TImportRegel> ImportRegelnLaden(const QString& buchId)
{
    return regelnLesen(Store(), buchId);
}

// Collects every problem instead of stopping at the first; an empty list means the rule can be
// saved. Lengths are measured after trimming, as the text is stored trimmed.
QStringList PruefeImportRegel(const TImportRegel& r)
{
    QStringList problems;
    if (!gueltigesFeld(r.feld))
        problems << QStringLiteral("Bitte wählen Sie das Feld, in dem gesucht wird!");
    if (r.enthaelt.trimmed().isEmpty())
        problems << QStringLiteral("Der Suchtext fehlt!");
    if (r.kategorie.trimmed().isEmpty())
        problems << QStringLiteral("Die Kategorie fehlt!");
    // Holds a reference to the rule's own strings, which outlive the loop below.
    struct Feld {
        const QString& text;
        QString name;
    };
    const Feld felder[] = {{r.enthaelt, QStringLiteral("Der Suchtext")},
                           {r.kategorie, QStringLiteral("Die Kategorie")},
                           {r.buchungstext, QStringLiteral("Der Buchungstext")}};
    for (const Feld& f : felder) {
        if (f.text.trimmed().size() > kMaxBuchungstext)
            problems << QStringLiteral("%1 ist zu lang (höchstens %2 Zeichen)!").arg(f.name).arg(kMaxBuchungstext);
        if (const QString bad = FirstUnencodableCp1252(f.text); !bad.isEmpty())
            problems << QStringLiteral("%1 enthält das Zeichen \"%2\", das nicht gespeichert werden kann!")
                            .arg(f.name, bad);
    }
    // The tax is checked against the range 0 to kMaxSteuer and shown with FormatCents, so both are
    // held in hundredths.
    if (r.steuer < 0 || r.steuer > kMaxSteuer)
        problems << QStringLiteral("Die MwSt ist zu hoch (höchstens %1 %)!").arg(FormatCents(kMaxSteuer));
    return problems;
}

// Order: open book, content checks, table creation, then limit, duplicate check and insert in one
// transaction. Returns the new rule's id.
QString ImportRegelHinzufuegen(const QString& buchId, const TImportRegel& regel)
{
    if (buchId.trimmed().isEmpty())
        throw EStoreError(TStoreFault::Invalid, QStringLiteral("Es ist kein Buch geöffnet; die Regel wurde nicht gespeichert."));
    if (const QStringList p = PruefeImportRegel(regel); !p.isEmpty())
        throw EStoreError(TStoreFault::Invalid,
                          QStringLiteral("Die Regel wurde nicht gespeichert:\n") + p.join(QLatin1Char('\n')));
    SqliteDb& db = Store();
    ImportRegelTabelleAnlegen(db);
    QString id;
    // Limit and duplicate checks read inside the same transaction as the insert.
    RunInTransaction(db, [&](SqliteDb& tx) {
        const QList<TImportRegel> vorhanden = regelnLesen(tx, buchId);
        if (vorhanden.size() >= kMaxRegelnProBuch)
            throw EStoreError(TStoreFault::LimitReached,
                              QStringLiteral("Ein Buch kann höchstens %1 Regeln haben; die Regel wurde nicht "
                                             "gespeichert.")
                                  .arg(kMaxRegelnProBuch));
        const QString suche = vergleichsform(regel.feld, regel.enthaelt);
        // A duplicate is the same field with an equal compared form: " stadtwerke " duplicates
        // "Stadtwerke". A text merely contained in another one is allowed.
        for (const TImportRegel& r : vorhanden)
            if (r.feld == regel.feld && vergleichsform(r.feld, r.enthaelt) == suche)
                throw EStoreError(TStoreFault::Invalid,
                                  QStringLiteral("Für das Feld \"%1\" mit dem Text \"%2\" gibt es schon eine Regel; "
                                                 "die Regel wurde nicht gespeichert.")
                                      .arg(RegelFeldName(regel.feld), r.enthaelt));
        id = NewID(tx, QStringLiteral("IR"), kTabelle, QStringLiteral("Regel_ID"));
        // Texts are stored trimmed and the tax in BetragSpeicherform; regelnLesen reads the tax
        // back with LeseGespeichertenBetrag.
        tx.Exec(SqlLines({QStringLiteral("INSERT INTO tab_importregeln (Regel_ID, Buch_ID, Feld, Enthaelt, Kategorie, "
                                         "Steuer, Buchungstext)"),
                          QStringLiteral("VALUES (:Regel_ID, :Buch_ID, :Feld, :Enthaelt, :Kategorie, :Steuer, "
                                         ":Buchungstext)")}),
                {{QStringLiteral("Regel_ID"), id},
                 {QStringLiteral("Buch_ID"), buchId},
                 {QStringLiteral("Feld"), int(regel.feld)},
                 {QStringLiteral("Enthaelt"), regel.enthaelt.trimmed()},
                 {QStringLiteral("Kategorie"), regel.kategorie.trimmed()},
                 {QStringLiteral("Steuer"), BetragSpeicherform(regel.steuer)},
                 {QStringLiteral("Buchungstext"), regel.buchungstext.trimmed()}});
    });
    return id;
}

// Deletes only a rule of the given book; an id from another book, or no table yet, throws Invalid
// and deletes nothing.
void ImportRegelLoeschen(const QString& buchId, const QString& regelId)
{
    if (regelId.trimmed().isEmpty())
        throw EStoreError(TStoreFault::Invalid, QStringLiteral("Keine Regel zum Löschen gewählt!"));
    SqliteDb& db = Store();
    RunInTransaction(db, [&](SqliteDb& tx) {
        const bool da = tx.TableExists(kTabelle)
                        && tx.Query(QStringLiteral("SELECT COUNT(*) AS N FROM tab_importregeln "
                                                   "WHERE Regel_ID=:Regel_ID AND Buch_ID=:Buch_ID"),
                                    {{QStringLiteral("Regel_ID"), regelId}, {QStringLiteral("Buch_ID"), buchId}})
                                   .Field(0, QStringLiteral("N"))
                                   .toInt()
                               > 0;
        if (!da)
            throw EStoreError(TStoreFault::Invalid,
                              QStringLiteral("Die Regel \"%1\" gibt es in diesem Buch nicht; es wurde nichts gelöscht.")
                                  .arg(regelId));
        tx.Exec(QStringLiteral("DELETE FROM tab_importregeln WHERE Regel_ID=:Regel_ID AND Buch_ID=:Buch_ID"),
                {{QStringLiteral("Regel_ID"), regelId}, {QStringLiteral("Buch_ID"), buchId}});
    });
}

// Proposes a rule from a line: the first non-empty of name, IBAN and purpose becomes the search
// text. The id is left unset.
TImportRegel ImportRegelAusZeile(const TImportZeile& z)
{
    TImportRegel r;
    if (!z.name.trimmed().isEmpty()) {
        r.feld = TRegelFeld::Name;
        r.enthaelt = z.name.simplified();
    } else if (!z.iban.trimmed().isEmpty()) {
        r.feld = TRegelFeld::Iban;
        r.enthaelt = z.iban.simplified();
    } else {
        r.feld = TRegelFeld::Verwendungszweck;
        r.enthaelt = z.zweck.simplified();
    }
    // Cut to kMaxBuchungstext before trimming, so the text passes the length check in
    // PruefeImportRegel.
    r.enthaelt = r.enthaelt.left(kMaxBuchungstext).trimmed();
    r.kategorie = z.kategorie;
    r.steuer = z.steuer;
    // A text is kept only when the line's text differs from its own text (eigenerText).
    if (z.text != z.eigenerText)
        r.buchungstext = z.text;
    return r;
}

// An empty search text never matches, since an empty string is contained in every text.
bool ImportRegelPasst(const TImportRegel& regel, const TImportZeile& zeile)
{
    const QString suche = vergleichsform(regel.feld, regel.enthaelt);
    return !suche.isEmpty() && vergleichsform(regel.feld, feldWert(regel.feld, zeile)).contains(suche);
}

// Drops rules with an unknown field or an empty search text and keeps the order; FRegeln and
// FSuche stay parallel, one index per rule.
TImportRegelSuche::TImportRegelSuche(const QList<TImportRegel>& regeln)
{
    for (const TImportRegel& r : regeln) {
        const QString suche = vergleichsform(r.feld, r.enthaelt);
        if (!gueltigesFeld(r.feld) || suche.isEmpty())
            continue;
        FRegeln << r;
        FSuche << suche;
    }
}

// The returned pointer points into FRegeln and is valid as long as this object lives.
const TImportRegel* TImportRegelSuche::Passende(const TImportZeile& zeile) const
{
    if (FRegeln.isEmpty())
        return nullptr;
    // The line's three fields are brought into their compared form once.
    const QString werte[] = {vergleichsform(TRegelFeld::Name, zeile.name),
                             vergleichsform(TRegelFeld::Iban, zeile.iban),
                             vergleichsform(TRegelFeld::Verwendungszweck, zeile.zweck)};
    // Indexes werte by the field's value minus one, so the order of werte has to follow
    // TRegelFeld's values.
    for (int i = 0; i < FRegeln.size(); ++i)
        if (werte[int(FRegeln.at(i).feld) - 1].contains(FSuche.at(i)))
            return &FRegeln.at(i);
    return nullptr;
}

// The same result as the first rule ImportRegelPasst accepts; the pointer points into the given
// list.
const TImportRegel* PassendeImportRegel(const QList<TImportRegel>& regeln, const TImportZeile& zeile)
{
    for (const TImportRegel& r : regeln)
        if (ImportRegelPasst(r, zeile))
            return &r;
    return nullptr;
}

// An empty rule text leaves the line's text as it is; zeile.regel records which rule set the line.
void ImportRegelAnwenden(const TImportRegel& regel, TImportZeile& zeile)
{
    zeile.kategorie = regel.kategorie;
    zeile.steuer = regel.steuer;
    if (!regel.buchungstext.trimmed().isEmpty())
        zeile.text = regel.buchungstext.trimmed();
    zeile.regel = regel.id;
}

} // namespace zb
