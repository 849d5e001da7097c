/*
 * Keeps two things per book in two tables: the VAT treatment and the form line and account numbers
 * of each income or expense category, and the book's tax settings. A lookup takes the book's
 * stored row first. It falls back to a built-in list of defaults only when the book has no row for
 * that (art, word) key, and TZuordnungsCache keeps those answers per art. Creating the tables
 * seeds defaults for the words each existing book already uses. The save functions check their
 * input first, then create the tables if needed and write inside RunInTransaction, replacing any
 * row with the same key.
 */
#include "core/tax/Zuordnung.h"

#include "core/lists/Listen.h"
#include "core/store/RowReader.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace zb {

namespace {

QString schluessel(int art, const QString& kategorie)
{
    // The key joins art and word with a newline, e.g. "2\nMiete", so the art number cannot run
    // into the word.
    return QString::number(art) + QLatin1Char('\n') + kategorie;
}

TKategorieZuordnung z(int art, const char* wort, TUStBehandlung b, const char* kz, const char* skr03,
                      const char* skr04)
{
    // Category words are read as UTF-8 because they hold umlauts; the line and account numbers are
    // plain digits, read as Latin-1.
    return {art, QString::fromUtf8(wort), b, QString::fromLatin1(kz), QString::fromLatin1(skr03),
            QString::fromLatin1(skr04)};
}

const char* const kZuordnungTabelle = "tab_kategoriesteuer";
const char* const kEinstellungTabelle = "tab_steuerbuch";

bool istBehandlung(qint64 v)
{
    // LadeZuordnungen turns stored treatment values outside 0 to kUStBehandlungMax into Offen.
    return v >= 0 && v <= kUStBehandlungMax;
}

[[noreturn]] void abgelehnt(const QString& text)
{
    throw EStoreError(TStoreFault::Invalid, text);
}

} // namespace

QString UStBehandlungName(TUStBehandlung b)
{
    switch (b) {
    case TUStBehandlung::Offen: return QStringLiteral("nicht zugeordnet");
    case TUStBehandlung::Steuerpflichtig: return QStringLiteral("steuerpflichtig zum Steuersatz der Buchung");
    case TUStBehandlung::SteuerfreiIgL: return QStringLiteral("steuerfreie innergemeinschaftliche Lieferung");
    case TUStBehandlung::SteuerfreiMitVSt: return QStringLiteral("steuerfrei mit Vorsteuerabzug");
    case TUStBehandlung::SteuerfreiOhneVSt: return QStringLiteral("steuerfrei ohne Vorsteuerabzug");
    case TUStBehandlung::NichtSteuerbar: return QStringLiteral("nicht steuerbar");
    case TUStBehandlung::Vorsteuer: return QStringLiteral("gezahlte Vorsteuer");
    case TUStBehandlung::UStZahlung: return QStringLiteral("an das Finanzamt gezahlte Umsatzsteuer");
    case TUStBehandlung::UStErstattung: return QStringLiteral("vom Finanzamt erstattete Umsatzsteuer");
    }
    // Reached only for a value outside the named cases, which gets an empty name.
    return QString();
}

QString KategorieAnzeige(int art, const QString& kategorie)
{
    // Every art other than 2 is shown as income.
    return (art == 2 ? QStringLiteral("Ausgaben: ") : QStringLiteral("Einnahmen: ")) + kategorie;
}

QString TSteuerEinstellungen::Geldkonto() const
{
    // A stored account wins. Otherwise the chart's bank account is used: 1800 for SKR04, 1200 for
    // any other chart.
    if (!geldkonto.trimmed().isEmpty())
        return geldkonto.trimmed();
    // Bank account of the chart: SKR03 1200, SKR04 1800 (kivitendo
    // sql/Germany-DATEV-SKR03EU-chart.sql and ...SKR04EU-chart.sql).
    return kontenrahmen == TKontenrahmen::SKR04 ? QStringLiteral("1800") : QStringLiteral("1200");
}

void SteuerEinstellungenPruefen(const TSteuerEinstellungen& e)
{
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]+$"));
    const QString konto = e.geldkonto.trimmed();
    // Empty fields are allowed, but a filled one must be all digits of the right length. "0123"
    // passes as an account; "123" and "12a4" do not.
    if (!konto.isEmpty() && (!ziffern.match(konto).hasMatch() || konto.size() < 4 || konto.size() > 8))
        abgelehnt(QStringLiteral("Das Geldkonto muss aus 4 bis 8 Ziffern bestehen."));
    // DATEV header: Berater 1001-9999999, Mandant up to 5 digits
    // (developer.datev.de dtvf/formate/header; ledermann/datev header.rb).
    const QString berater = e.berater.trimmed();
    // The length check runs before toLongLong, so the value read always fits. Leading zeros count
    // in the length, so "01001" passes as 1001.
    if (!berater.isEmpty()
        && (!ziffern.match(berater).hasMatch() || berater.size() > 7 || berater.toLongLong() < 1001))
        abgelehnt(QStringLiteral("Die Beraternummer muss zwischen 1001 und 9999999 liegen."));
    const QString mandant = e.mandant.trimmed();
    // "0" fails as less than 1, and "123456" fails on its length.
    if (!mandant.isEmpty() && (!ziffern.match(mandant).hasMatch() || mandant.size() > 5 || mandant.toLongLong() < 1))
        abgelehnt(QStringLiteral("Die Mandantennummer muss zwischen 1 und 99999 liegen."));
}

// Defaults. Anlage EÜR Kennzahlen as on the official 2018 form (see
// euer_2025.txt for the source and status); DATEV accounts from
// kivitendo/kivitendo-erp sql/Germany-DATEV-SKR03EU-chart.sql and
// ...SKR04EU-chart.sql. An account left empty was not confirmed there and
// is for the user (or the adviser) to fill in.
const QList<TKategorieZuordnung>& StandardZuordnungen()
{
    using B = TUStBehandlung;
    // The list is built on first use and lives to the end of the program, so pointers into it stay
    // valid. Each entry is art (1 income, 2 expense), word, treatment, EÜR line, then the SKR03
    // and SKR04 accounts.
    static const QList<TKategorieZuordnung> list = {
        // Income: the words a new book's list starts with.
        z(1, "Betriebseinnahmen", B::Steuerpflichtig, "112", "8400", "4400"),
        z(1, "Privateinnahmen von Waren", B::Steuerpflichtig, "108", "", ""),
        z(1, "Sonstige betriebliche Einnahmen", B::Steuerpflichtig, "112", "", ""),
        z(1, "Zuwendung von Dritten/Darlehen", B::NichtSteuerbar, "", "", ""),
        z(1, "Vereinnahmte/zu vereinnahmende Umsatzsteuer", B::NichtSteuerbar, "140", "1776", "3806"),
        z(1, "Umsatzsteuer auf unentgeltliche Wertabgaben", B::NichtSteuerbar, "140", "1776", "3806"),
        z(1, "Vom Finanzamt erstattete/zu erstattende Umsatzsteuer", B::UStErstattung, "141", "1780", ""),
        // Income: common words.
        z(1, "Erlöse 19 %", B::Steuerpflichtig, "112", "8400", "4400"),
        z(1, "Erlöse 7 %", B::Steuerpflichtig, "112", "8300", "4300"),
        z(1, "Steuerfreie Umsätze", B::SteuerfreiOhneVSt, "103", "8100", ""),
        z(1, "Privateinlage", B::NichtSteuerbar, "", "1890", "2180"),
        z(1, "Vom Finanzamt erstattete Umsatzsteuer", B::UStErstattung, "141", "1780", ""),
        // Expenses: the words a new book's list starts with.
        z(2, "Wareneinkauf", B::Steuerpflichtig, "100", "3400", "5400"),
        z(2, "Personalkosten", B::NichtSteuerbar, "120", "4120", ""),
        z(2, "Raumkosten", B::Steuerpflichtig, "150", "4210", "6310"),
        z(2, "Versicherungen/Beiträge", B::NichtSteuerbar, "223", "", ""),
        z(2, "Kraftfahrzeugkosten (betriebl. Kfz) - Steuern", B::NichtSteuerbar, "145", "", ""),
        z(2, "Kraftfahrzeugkosten (betriebl. Kfz) - Versicherung", B::NichtSteuerbar, "145", "", ""),
        z(2, "Kraftfahrzeugkosten (betriebl. Kfz) - lfd. Betriebskosten", B::Steuerpflichtig, "146", "4530", ""),
        z(2, "Kraftfahrzeugkosten (betriebl. Kfz) - Reparaturen", B::Steuerpflichtig, "146", "4540", ""),
        z(2, "Werbung, Repräsentation etc.", B::Steuerpflichtig, "224", "4610", ""),
        z(2, "Reisekosten", B::Steuerpflichtig, "221", "4670", ""),
        // Assets are written off over their life: the line is the user's choice.
        z(2, "Investitionen", B::Steuerpflichtig, "", "", ""),
        z(2, "Büromaterial", B::Steuerpflichtig, "183", "4930", "6815"),
        z(2, "Telefon (abz. private Nutzung)", B::Steuerpflichtig, "280", "4920", "6805"),
        z(2, "Beratungskosten (z.B. Steuerberater, Anwalt)", B::Steuerpflichtig, "194", "4950", "6825"),
        z(2, "Fortbildungskosten", B::Steuerpflichtig, "281", "", ""),
        z(2, "Sonstige Betriebsausgaben", B::Steuerpflichtig, "183", "4900", ""),
        z(2, "Investition aus Zuwendung Dritter/Darlehen", B::Steuerpflichtig, "", "", ""),
        z(2, "Schuldzinsen (AV)", B::NichtSteuerbar, "232", "", ""),
        z(2, "Tilgung bestehender Darlehen", B::NichtSteuerbar, "", "", ""),
        z(2, "Abziehbare Vorsteuer", B::Vorsteuer, "185", "1576", "1406"),
        z(2, "An das Finanzamt zu zahlende/gezahlte Umsatzsteuer", B::UStZahlung, "186", "1780", ""),
        // Expenses: common words.
        z(2, "Wareneinkauf 19 %", B::Steuerpflichtig, "100", "3400", "5400"),
        z(2, "Wareneinkauf 7 %", B::Steuerpflichtig, "100", "3300", "5300"),
        z(2, "Miete", B::Steuerpflichtig, "150", "4210", "6310"),
        z(2, "Telefon", B::Steuerpflichtig, "280", "4920", "6805"),
        z(2, "Bürobedarf", B::Steuerpflichtig, "183", "4930", "6815"),
        z(2, "Fachbücher", B::Steuerpflichtig, "183", "4940", "6820"),
        z(2, "Beratungskosten", B::Steuerpflichtig, "194", "4950", "6825"),
        z(2, "Privatentnahme", B::NichtSteuerbar, "", "1800", "2100"),
        z(2, "An das Finanzamt gezahlte Umsatzsteuer", B::UStZahlung, "186", "1780", ""),
    };
    return list;
}

namespace {
const TKategorieZuordnung* standardZeiger(int art, const QString& kategorie)
{
    // The index is built once from the list. QHash::insert keeps the last position for a key that
    // appears twice.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& list = StandardZuordnungen();
        for (int i = 0; i < list.size(); ++i)
            h.insert(schluessel(list[i].art, list[i].kategorie), i);
        return h;
    }();
    const auto it = index.constFind(schluessel(art, kategorie));
    // Returns a pointer into the static list, or null for a word without a default.
    return it == index.constEnd() ? nullptr : &StandardZuordnungen().at(*it);
}
} // namespace

bool StandardZuordnung(int art, const QString& kategorie, TKategorieZuordnung& out)
{
    const TKategorieZuordnung* d = standardZeiger(art, kategorie);
    if (!d)
        return false;
    // out gets a copy, so the caller may change it freely.
    out = *d;
    return true;
}

const TKategorieZuordnung* TZuordnungen::Finde(int art, const QString& kategorie) const
{
    // A stored row overrides the default. A stored row for which Zugeordnet() is false yields null
    // and hides the default as well.
    const auto it = FGespeichert.constFind(schluessel(art, kategorie));
    if (it != FGespeichert.constEnd())
        return it->Zugeordnet() ? &*it : nullptr;
    return standardZeiger(art, kategorie);
}

const TKategorieZuordnung* TZuordnungsCache::Finde(int art, const QString& kategorie)
{
    // Other arts go straight to the lookup and are not cached.
    if (art != 1 && art != 2)
        return FZ.Finde(art, kategorie);
    // One hash per art, keyed by the word alone: art 1 uses the first, art 2 the second.
    QHash<QString, const TKategorieZuordnung*>& h = FArt[art - 1];
    const auto it = h.constFind(kategorie);
    if (it != h.constEnd())
        return *it;
    const TKategorieZuordnung* z = FZ.Finde(art, kategorie);
    // Null answers are cached too, so an unassigned word costs one lookup however many bookings
    // carry it.
    h.insert(kategorie, z);
    return z;
}

void TZuordnungen::Setze(const TKategorieZuordnung& zu)
{
    // insert replaces an entry with the same key, so the last Setze for an (art, word) pair wins.
    FGespeichert.insert(schluessel(zu.art, zu.kategorie), zu);
}

namespace {

void schreibeZuordnung(SqliteDb& db, const QString& buchId, const TKategorieZuordnung& zu)
{
    // The primary key (Buch_ID, Art, Kategorie) makes INSERT OR REPLACE overwrite the book's
    // earlier row for the pair.
    db.Exec(SqlLines({
                QStringLiteral("INSERT OR REPLACE INTO tab_kategoriesteuer"),
                QStringLiteral("(Buch_ID, Art, Kategorie, Behandlung, EuerKz, SKR03, SKR04)"),
                QStringLiteral("VALUES (:Buch_ID, :Art, :Kategorie, :Behandlung, :EuerKz, :SKR03, :SKR04)"),
            }),
            {{QStringLiteral("Buch_ID"), buchId},
             {QStringLiteral("Art"), zu.art},
             {QStringLiteral("Kategorie"), zu.kategorie},
             {QStringLiteral("Behandlung"), int(zu.behandlung)},
             {QStringLiteral("EuerKz"), zu.euerKz},
             {QStringLiteral("SKR03"), zu.skr03},
             {QStringLiteral("SKR04"), zu.skr04}});
}

// (art, word) pairs of the book's lists and bookings.
QList<QPair<int, QString>> woerterDesBuchs(SqliteDb& db, const QString& buchId, QSet<QString>* ausBuchungen,
                                           QSet<QString>* ausListen)
{
    QList<QPair<int, QString>> out;
    QSet<QString> seen;
    // Each occurrence is marked in the caller's set. Each key is appended to out only once, at its
    // first sighting, and lists are read before bookings.
    auto add = [&](int art, const QString& wort, QSet<QString>* mark) {
        // Words of any other art are dropped.
        if (art != 1 && art != 2)
            return;
        const QString key = schluessel(art, wort);
        if (mark)
            mark->insert(key);
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append({art, wort});
        }
    };
    if (db.TableExists(QStringLiteral("tab_listen"))) {
        TRowReader rows(db,
                        QStringLiteral("SELECT Art, Namen FROM tab_listen WHERE Buch_ID=:Buch_ID AND Art IN (3, 4)"),
                        {{QStringLiteral("Buch_ID"), buchId}});
        // Lists of art 3 and 4 hold the category words. laKategorienEinnahmen marks the income
        // list; any other row counts as expense.
        while (rows.Next())
            for (const QString& w : ListeAusText(rows.Text(1)))
                add(rows.Int64(0) == laKategorienEinnahmen ? 1 : 2, w, ausListen);
    }
    if (db.TableExists(QStringLiteral("tab_buchungen"))) {
        TRowReader rows(db,
                        QStringLiteral("SELECT DISTINCT Buchungsart, Kategorie FROM tab_buchungen "
                                       "WHERE Buch_ID=:Buch_ID"),
                        {{QStringLiteral("Buch_ID"), buchId}});
        while (rows.Next())
            add(int(rows.Int64(0)), rows.IsNull(1) ? QString() : rows.Text(1), ausBuchungen);
    }
    return out;
}

} // namespace

void SteuerTabellenAnlegen(SqliteDb& db)
{
    // Table creation and seeding all run inside one RunInTransaction call.
    RunInTransaction(db, [](SqliteDb& d) {
        // The settings table is created on its own; whether it existed has no bearing on the
        // seeding below.
        if (!d.TableExists(QLatin1String(kEinstellungTabelle)))
            d.Exec(SqlLines({
                QStringLiteral("CREATE TABLE tab_steuerbuch ("),
                QStringLiteral("Buch_ID VARCHAR(10) PRIMARY KEY"),
                QStringLiteral(",Kleinunternehmer TINYINT"),
                QStringLiteral(",Zeitraum TINYINT"),
                QStringLiteral(",Dauerfrist TINYINT"),
                QStringLiteral(",Kontenrahmen TINYINT"),
                QStringLiteral(",Geldkonto VARCHAR(8)"),
                QStringLiteral(",Berater VARCHAR(7)"),
                QStringLiteral(",Mandant VARCHAR(5));"),
            }));
        // Once the assignment table exists the function returns. The defaults are seeded only in
        // the call that creates the table, never again over the user's changes.
        if (d.TableExists(QLatin1String(kZuordnungTabelle)))
            return;
        d.Exec(SqlLines({
            QStringLiteral("CREATE TABLE tab_kategoriesteuer ("),
            QStringLiteral("Buch_ID VARCHAR(10)"),
            QStringLiteral(",Art TINYINT"),
            QStringLiteral(",Kategorie VARCHAR(100)"),
            QStringLiteral(",Behandlung TINYINT"),
            QStringLiteral(",EuerKz VARCHAR(5)"),
            QStringLiteral(",SKR03 VARCHAR(9)"),
            QStringLiteral(",SKR04 VARCHAR(9)"),
            QStringLiteral(",PRIMARY KEY (Buch_ID, Art, Kategorie));"),
        }));
        // A file without a books table gets the empty tables and no seeding.
        if (!d.TableExists(QStringLiteral("tab_buecher")))
            return;
        QStringList buecher;
        {
            TRowReader rows(d, QStringLiteral("SELECT Buch_ID FROM tab_buecher"));
            while (rows.Next())
                buecher << rows.Text(0);
        }
        for (const QString& buchId : buecher) {
            QList<QPair<int, QString>> woerter;
            try {
                woerter = woerterDesBuchs(d, buchId, nullptr, nullptr);
            } catch (const EDatabaseError&) {
                // A very old file without the category columns: the words
                // fall back to the built-in defaults when they are read.
                continue;
            }
            // Only words that have a default get a row; the others stay unassigned.
            for (const auto& [art, wort] : woerter) {
                TKategorieZuordnung zu;
                if (StandardZuordnung(art, wort, zu))
                    schreibeZuordnung(d, buchId, zu);
            }
        }
    });
}

TZuordnungen LadeZuordnungen(SqliteDb& db, const QString& buchId)
{
    TZuordnungen out;
    // Without the table there are no stored rows, so every Finde on the result falls back to the
    // defaults.
    if (!db.TableExists(QLatin1String(kZuordnungTabelle)))
        return out;
    TRowReader rows(db,
                    QStringLiteral("SELECT Art, Kategorie, Behandlung, EuerKz, SKR03, SKR04 "
                                   "FROM tab_kategoriesteuer WHERE Buch_ID=:Buch_ID"),
                    {{QStringLiteral("Buch_ID"), buchId}});
    while (rows.Next()) {
        TKategorieZuordnung zu;
        zu.art = int(rows.Int64(0));
        zu.kategorie = rows.IsNull(1) ? QString() : rows.Text(1);
        const qint64 b = rows.Int64(2);
        // An unknown stored number becomes Offen, so the row is read instead of failing the load.
        zu.behandlung = istBehandlung(b) ? TUStBehandlung(int(b)) : TUStBehandlung::Offen;
        zu.euerKz = rows.Text(3).trimmed();
        zu.skr03 = rows.Text(4).trimmed();
        zu.skr04 = rows.Text(5).trimmed();
        out.Setze(zu);
    }
    return out;
}

void ZuordnungPruefen(const TKategorieZuordnung& zu)
{
    // Example: art 3 is refused. An EÜR line of "140" passes while "1400" and "14a" do not, and an
    // account of "4800" passes while "480" fails.
    if (zu.art != 1 && zu.art != 2)
        abgelehnt(QStringLiteral("Eine Kategorie gehört zu den Einnahmen oder zu den Ausgaben."));
    // Comparing the int value catches a treatment outside the enum's range.
    if (int(zu.behandlung) < 0 || int(zu.behandlung) > kUStBehandlungMax)
        abgelehnt(QStringLiteral("Die Umsatzsteuer-Behandlung ist unbekannt."));
    static const QRegularExpression kz(QStringLiteral("^[0-9]{1,3}$"));
    if (!zu.euerKz.isEmpty() && !kz.match(zu.euerKz).hasMatch())
        abgelehnt(QStringLiteral("Die Kennzahl der Anlage EÜR besteht aus 1 bis 3 Ziffern."));
    // Konto/Gegenkonto up to 9 digits (developer.datev.de .../dtvf/formate/buchungsstapel).
    static const QRegularExpression konto(QStringLiteral("^[0-9]{4,9}$"));
    for (const QString& k : {zu.skr03, zu.skr04})
        if (!k.isEmpty() && !konto.match(k).hasMatch())
            abgelehnt(QStringLiteral("Ein DATEV-Konto besteht aus 4 bis 9 Ziffern."));
}

void SpeichereZuordnung(SqliteDb& db, const QString& buchId, const TKategorieZuordnung& zu)
{
    // Checked before the transaction, so a refused entry writes nothing.
    ZuordnungPruefen(zu);
    RunInTransaction(db, [&](SqliteDb& d) {
        // Creating the tables first lets the save work on a file that had none. A default seeded
        // there for the same word is then replaced by this row.
        SteuerTabellenAnlegen(d);
        schreibeZuordnung(d, buchId, zu);
    });
}

void SpeichereZuordnungen(SqliteDb& db, const QString& buchId, const QList<TKategorieZuordnung>& liste)
{
    // Every entry is checked before any is written. The message of the first refused one is
    // prefixed with its category, e.g. "Ausgaben: Miete: ".
    for (const TKategorieZuordnung& zu : liste) {
        try {
            ZuordnungPruefen(zu);
        } catch (const EStoreError& e) {
            abgelehnt(KategorieAnzeige(zu.art, zu.kategorie) + QStringLiteral(": ") + e.Text());
        }
    }
    RunInTransaction(db, [&](SqliteDb& d) {
        SteuerTabellenAnlegen(d);
        for (const TKategorieZuordnung& zu : liste)
            schreibeZuordnung(d, buchId, zu);
    });
}

TSteuerEinstellungen LadeSteuerEinstellungen(SqliteDb& db, const QString& buchId)
{
    TSteuerEinstellungen e;
    if (!db.TableExists(QLatin1String(kEinstellungTabelle)))
        return e;
    TRowReader rows(db,
                    QStringLiteral("SELECT Kleinunternehmer, Zeitraum, Dauerfrist, Kontenrahmen, Geldkonto, "
                                   "Berater, Mandant FROM tab_steuerbuch WHERE Buch_ID=:Buch_ID"),
                    {{QStringLiteral("Buch_ID"), buchId}});
    // Without a row for the book, the defaults of TSteuerEinstellungen are returned.
    if (!rows.Next())
        return e;
    e.kleinunternehmer = rows.Int64(0) != 0;
    const qint64 zr = rows.Int64(1);
    // A stored 1 means monthly, 0 means none, and any other number means quarterly.
    e.zeitraum = zr == 1 ? TUStZeitraumArt::Monat : zr == 0 ? TUStZeitraumArt::Keiner : TUStZeitraumArt::Quartal;
    e.dauerfrist = rows.Int64(2) != 0;
    // Only 4 selects SKR04; any other value gives SKR03.
    e.kontenrahmen = rows.Int64(3) == 4 ? TKontenrahmen::SKR04 : TKontenrahmen::SKR03;
    e.geldkonto = rows.Text(4).trimmed();
    e.berater = rows.Text(5).trimmed();
    e.mandant = rows.Text(6).trimmed();
    return e;
}

void SpeichereSteuerEinstellungen(SqliteDb& db, const QString& buchId, const TSteuerEinstellungen& e)
{
    // Checked before the transaction, so invalid settings write nothing.
    SteuerEinstellungenPruefen(e);
    RunInTransaction(db, [&](SqliteDb& d) {
        SteuerTabellenAnlegen(d);
        // The whole row is replaced, so every setting is written, not only the changed ones.
        d.Exec(SqlLines({
                   QStringLiteral("INSERT OR REPLACE INTO tab_steuerbuch"),
                   QStringLiteral("(Buch_ID, Kleinunternehmer, Zeitraum, Dauerfrist, Kontenrahmen, Geldkonto, "
                                  "Berater, Mandant)"),
                   QStringLiteral("VALUES (:Buch_ID, :KU, :Zeitraum, :Dauerfrist, :Kontenrahmen, :Geldkonto, "
                                  ":Berater, :Mandant)"),
               }),
               {{QStringLiteral("Buch_ID"), buchId},
                {QStringLiteral("KU"), e.kleinunternehmer ? 1 : 0},
                {QStringLiteral("Zeitraum"), int(e.zeitraum)},
                {QStringLiteral("Dauerfrist"), e.dauerfrist ? 1 : 0},
                {QStringLiteral("Kontenrahmen"), int(e.kontenrahmen)},
                {QStringLiteral("Geldkonto"), e.geldkonto.trimmed()},
                {QStringLiteral("Berater"), e.berater.trimmed()},
                {QStringLiteral("Mandant"), e.mandant.trimmed()}});
    });
}

void SpeichereSteuerDaten(SqliteDb& db, const QString& buchId, const QList<TKategorieZuordnung>& liste,
                          const TSteuerEinstellungen* einstellungen)
{
    // Settings are checked up front. The list is checked inside SpeichereZuordnungen before it
    // writes.
    if (einstellungen)
        SteuerEinstellungenPruefen(*einstellungen);
    // Both saves run inside one RunInTransaction call.
    RunInTransaction(db, [&](SqliteDb& d) {
        // An empty list skips the assignment save and the table creation that comes with it.
        if (!liste.isEmpty())
            SpeichereZuordnungen(d, buchId, liste);
        if (einstellungen)
            SpeichereSteuerEinstellungen(d, buchId, *einstellungen);
    });
}

QList<TKategorieStand> KategorienDesBuchs(SqliteDb& db, const QString& buchId)
{
    QSet<QString> ausBuchungen, ausListen;
    // The two sets record where each key was seen, apart from the order of woerter.
    const auto woerter = woerterDesBuchs(db, buchId, &ausBuchungen, &ausListen);
    const TZuordnungen zuordnungen = LadeZuordnungen(db, buchId);
    QList<TKategorieStand> out;
    for (const auto& [art, wort] : woerter) {
        TKategorieStand s;
        const QString key = schluessel(art, wort);
        // zugeordnet is true when a stored or default assignment applies; otherwise only art and
        // word are filled in.
        if (const TKategorieZuordnung* zu = zuordnungen.Finde(art, wort)) {
            s.zuordnung = *zu;
            s.zugeordnet = true;
        } else {
            s.zuordnung.art = art;
            s.zuordnung.kategorie = wort;
        }
        s.inBuchungen = ausBuchungen.contains(key);
        s.inListe = ausListen.contains(key);
        out.append(s);
    }
    // Sorted by art, income first, then by the locale order of the word. The sort is stable, so
    // words that compare equal keep the order they were gathered in.
    std::stable_sort(out.begin(), out.end(), [](const TKategorieStand& a, const TKategorieStand& b) {
        if (a.zuordnung.art != b.zuordnung.art)
            return a.zuordnung.art < b.zuordnung.art;
        return a.zuordnung.kategorie.localeAwareCompare(b.zuordnung.kategorie) < 0;
    });
    return out;
}

QStringList OffeneKategorien(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis)
{
    QStringList out;
    if (!db.TableExists(QStringLiteral("tab_buchungen")))
        return out;
    const TZuordnungen zuordnungen = LadeZuordnungen(db, buchId);
    // The bounds are passed as ISO text (yyyy-MM-dd), and both ends are included.
    TRowReader rows(db,
                    QStringLiteral("SELECT DISTINCT Buchungsart, Kategorie FROM tab_buchungen "
                                   "WHERE Buch_ID=:Buch_ID AND Datum >= :Von AND Datum <= :Bis"),
                    {{QStringLiteral("Buch_ID"), buchId},
                     {QStringLiteral("Von"), von.toString(Qt::ISODate)},
                     {QStringLiteral("Bis"), bis.toString(Qt::ISODate)}});
    while (rows.Next()) {
        const int art = int(rows.Int64(0));
        const QString wort = rows.IsNull(1) ? QString() : rows.Text(1);
        // Uses the same lookup as the return, so a word with a default counts as assigned here
        // too.
        if ((art == 1 || art == 2) && !zuordnungen.Finde(art, wort))
            out << KategorieAnzeige(art, wort);
    }
    // Display names start with the art, so after sorting all expenses ("Ausgaben: ") come before
    // all income ("Einnahmen: ").
    out.sort();
    return out;
}

} // namespace zb
