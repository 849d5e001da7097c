// Master data: bank identifier checks, and the own company and outside
// party records of a book (load, save, link, takeover).

#include "TestMain.h"

#include "core/masterdata/BankCheck.h"
#include "core/masterdata/Firmen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QTemporaryDir>

using namespace zb;

namespace {
// Each test starts with exactly these two books and no company rows, because init calls this twice
// on a fresh file; id and name go in as bound named parameters, not as SQL text.
void insertBuch(const QString& id, const QString& name)
{
    // A new book starts with empty company and tax office links and NULL
    // for the other two, as the book page creates it.
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, '', '', :Name, '2024', '')"),
                 {{"Id", id}, {"Name", name}});
}

// Reads one link column of a book; the column name comes from FirmaLinkColumn and is joined into
// the SQL text, since a column name cannot be a bound parameter, and the alias L gives Field a
// fixed name to read.
QString link(const QString& buchId, TFirmaTyp typ)
{
    return Store()
        .Query(QStringLiteral("SELECT ") + FirmaLinkColumn(typ) + QStringLiteral(" L FROM tab_buecher WHERE Buch_ID=:Id"),
               {{"Id", buchId}})
        .Field(0, QStringLiteral("L"));
}

// Counts every row of tab_firmen, whatever its type or book, so a test can show that a save
// neither doubles a row nor leaves a stray one.
int firmenCount()
{
    return Store().Query(QStringLiteral("SELECT COUNT(*) N FROM tab_firmen")).Field(0, QStringLiteral("N")).toInt();
}

// Every field is filled, with umlauts, quotes and a line break in the remark, and only the name
// differs between calls, so two samples compare equal exactly when their names match; the bank
// fields are set so that tests of outside parties can show them dropped.
TFirmaRecord sample(const QString& name)
{
    TFirmaRecord r;
    r.Name = name;
    r.Bereich = QStringLiteral("Gartenbau");
    r.Inhaber = QStringLiteral("Jürgen Weiß");
    r.Strasse = QStringLiteral("Hauptstraße 5");
    r.Plz = QStringLiteral("79098");
    r.Ort = QStringLiteral("Freiburg im Breisgau");
    r.Region = QStringLiteral("Baden-Württemberg");
    r.Telefon = QStringLiteral("0761 123456");
    r.Fax = QStringLiteral("0761 123457");
    r.Mail = QStringLiteral("info@example.de");
    r.Internet = QStringLiteral("https://example.de");
    r.UStIdNr = QStringLiteral("DE123456789");
    r.Steuernummer = QStringLiteral("06/123/45678");
    r.Bank = QStringLiteral("Sparkasse");
    r.BLZ = QStringLiteral("68050101");
    r.Konto = QStringLiteral("1234567");
    r.Kontoinhaber = QStringLiteral("J. Weiß");
    r.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    r.BIC = QStringLiteral("COBADEFFXXX");
    r.Bemerkung = QStringLiteral("Zeile 1\nZeile \"2\"");
    return r;
}
} // namespace

// One temporary folder serves the whole class, and each test function gets its own database file
// in it, named after the function.
class TestMasterData : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Data-driven rows of one function run init again with the same file name, so the old file is
    // removed before Open to give every row an empty database; CreateTables must succeed before
    // the two books can be inserted.
    void init()
    {
        ResetProgramGlobals();
        const QString path = m_dir.filePath(QStringLiteral("md-%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        insertBuch(QStringLiteral("BU00000001"), QStringLiteral("Erstes Buch"));
        insertBuch(QStringLiteral("BU00000002"), QStringLiteral("Zweites Buch"));
    }
    // Closing here lets the next init remove and reopen the file.
    void cleanup() { Store().Close(); }

    // Declared here and defined below, as private slots, so QtTest runs each one and feeds every
    // _data function's rows to the test of the same name.
    void iban_data();
    void iban();
    void bic_data();
    void bic();

    void firstSaveCreatesAndLinks();
    void savingAgainUpdates();
    void threeKindsThreeRows();
    void adviserLeavesBankColumnsEmpty();
    void updateKeepsBankColumnsOfOutsideParties();
    void textsSurvive();
    void emptyFormCreatesRow();
    void vanishedRecordIsCreatedAgain();
    void takeover_data();
    void takeover();
    void takeoverCopiesAndNeverShares();
    void missingTableDoesNothing();
    void bookChoices();
};

// Valid rows run from the 15-character NO case to the 31-character MT case and include letters
// inside the account part; grouping blanks and small letters are accepted, while a hyphen, an
// umlaut, a letter as check digit, check digits 00, 12 or 37 characters, or a single changed or
// swapped digit are refused.
void TestMasterData::iban_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("DE compact") << "DE89370400440532013000" << true;
    QTest::newRow("DE grouped") << "DE89 3704 0044 0532 0130 00" << true;
    QTest::newRow("small letters") << "de89370400440532013000" << true;
    QTest::newRow("GB letters inside") << "GB82WEST12345698765432" << true;
    QTest::newRow("AT") << "AT611904300234573201" << true;
    QTest::newRow("CH") << "CH9300762011623852957" << true;
    QTest::newRow("NO shortest") << "NO9386011117947" << true;
    QTest::newRow("MT long") << "MT84MALT011000012345MTLCAST001S" << true;
    QTest::newRow("one digit wrong") << "DE89370400440532013001" << false;
    QTest::newRow("digits swapped") << "DE89370400440532031000" << false;
    QTest::newRow("check digits wrong") << "DE88370400440532013000" << false;
    QTest::newRow("check digits 00") << "DE00370400440532013000" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only blanks") << "   " << false;
    QTest::newRow("too short") << "DE8937040044" << false;
    QTest::newRow("too long") << "DE89370400440532013000123456789012345" << false;
    QTest::newRow("no country") << "1289370400440532013000" << false;
    QTest::newRow("letter as check digit") << "DEA9370400440532013000" << false;
    QTest::newRow("hyphen") << "DE89-3704-0044-0532-0130-00" << false;
    QTest::newRow("umlaut") << "DE89370400440532013Ä00" << false;
}

// The row's expected flag is compared directly with IsValidIban's result, so a valid text that is
// refused and a wrong one that passes fail alike.
void TestMasterData::iban()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidIban(text), valid);
}

// Only 8 and 11 characters pass, so 7, 9, 10 and 12 fail; blanks around the text and small letters
// are accepted, a blank inside is not, and a digit fails in the first four characters or in the
// fifth and sixth, while MARKDEF1100 shows digits allowed from the eighth on.
void TestMasterData::bic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("8 characters") << "COBADEFF" << true;
    QTest::newRow("11 characters") << "COBADEFFXXX" << true;
    QTest::newRow("digits in place") << "MARKDEF1100" << true;
    QTest::newRow("small letters, blanks around") << " markdef1100 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("7 characters") << "COBADEF" << false;
    QTest::newRow("9 characters") << "COBADEFFX" << false;
    QTest::newRow("10 characters") << "COBADEFFXX" << false;
    QTest::newRow("12 characters") << "COBADEFFXXXX" << false;
    QTest::newRow("digit in bank code") << "C0BADEFFXXX" << false;
    QTest::newRow("digit in country") << "COBAD3FFXXX" << false;
    QTest::newRow("blank inside") << "COBA DEFF XXX" << false;
    QTest::newRow("umlaut") << "CÖBADEFF" << false;
}

// Same shape as the IBAN test: the expected flag is compared with IsValidBic.
void TestMasterData::bic()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidBic(text), valid);
}

// In a fresh database the first save with an empty id creates FA00000001 with Typ 1 for the own
// company and links it only to the book it was saved for; loading it back must return the same id
// and a record equal to the one saved.
void TestMasterData::firstSaveCreatesAndLinks()
{
    TFirmaRecord record;
    QString id;
    QVERIFY(!LoadFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, record, id));
    QVERIFY(id.isEmpty());

    const QString saved = SaveFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, QString(),
                                             sample(QStringLiteral("Weiß Gartenbau")));
    QCOMPARE(saved, QStringLiteral("FA00000001"));
    QCOMPARE(firmenCount(), 1);
    const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen"));
    QCOMPARE(r.Field(0, QStringLiteral("Typ")), QStringLiteral("1"));
    QCOMPARE(r.Field(0, QStringLiteral("Firma_ID")), saved);
    QCOMPARE(link(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen), saved);
    QCOMPARE(link(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen), QString());

    QVERIFY(LoadFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, record, id));
    QCOMPARE(id, saved);
    QCOMPARE(record, sample(QStringLiteral("Weiß Gartenbau")));
    // The other book still has none.
    QVERIFY(!LoadFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen, record, id));
    // The record still held the first book's data here, so a failed load resets it to a default
    // record rather than leaving the old values.
    QCOMPARE(record, TFirmaRecord());
}

// Passing the id from the first save updates that row in place: the same id comes back, there is
// still one row, and the cleared IBAN loads as empty, so an own-company update writes empty fields
// too.
void TestMasterData::savingAgainUpdates()
{
    const QString buch = QStringLiteral("BU00000001");
    const QString first = SaveFirma(buch, TFirmaTyp::ftUnternehmen, QString(), sample("Alt"));
    TFirmaRecord changed = sample("Neu");
    changed.IBAN.clear();
    const QString second = SaveFirma(buch, TFirmaTyp::ftUnternehmen, first, changed);
    QCOMPARE(second, first);
    QCOMPARE(firmenCount(), 1);
    TFirmaRecord loaded;
    QString id;
    QVERIFY(LoadFirma(buch, TFirmaTyp::ftUnternehmen, loaded, id));
    QCOMPARE(loaded, changed);
}

// Each kind gets its own row and its own book column; the name is set to the link column's name
// and the tax number to the kind's value, so a row that lands in the wrong place shows up by its
// content.
void TestMasterData::threeKindsThreeRows()
{
    const QString buch = QStringLiteral("BU00000001");
    const TFirmaTyp kinds[] = {TFirmaTyp::ftArbeitsamt, TFirmaTyp::ftFinanzamt, TFirmaTyp::ftSteuerberater};
    QStringList ids;
    for (TFirmaTyp typ : kinds) {
        TFirmaRecord r;
        r.Name = FirmaLinkColumn(typ);
        r.Steuernummer = QStringLiteral("Nr ") + QString::number(FirmaTypValue(typ));
        const QString saved = SaveFirma(buch, typ, QString(), r);
        ids << saved;
    }
    QCOMPARE(firmenCount(), 3);
    QCOMPARE(ids.size(), 3);
    QVERIFY(ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(link(buch, kinds[i]), ids[i]);
        const QueryResult r = Store().Query(QStringLiteral("SELECT Typ FROM tab_firmen WHERE Firma_ID=:Id"), {{"Id", ids[i]}});
        // The kinds are listed in the order employment office, tax office, adviser, so i + 2 gives
        // their stored Typ values 2, 3 and 4, matching "Nr 4" for the adviser below.
        QCOMPARE(r.Field(0, QStringLiteral("Typ")).toInt(), i + 2);
    }
    QCOMPARE(link(buch, TFirmaTyp::ftUnternehmen), QString());

    // Saving the tax office does not touch the adviser's row.
    TFirmaRecord fa;
    QString faId;
    QVERIFY(LoadFirma(buch, TFirmaTyp::ftFinanzamt, fa, faId));
    QCOMPARE(fa.Name, QStringLiteral("Finanzamt_ID"));
    fa.Name = QStringLiteral("Finanzamt Freiburg-Stadt");
    QVERIFY(!SaveFirma(buch, TFirmaTyp::ftFinanzamt, faId, fa).isEmpty());
    TFirmaRecord stb;
    QString stbId;
    QVERIFY(LoadFirma(buch, TFirmaTyp::ftSteuerberater, stb, stbId));
    QCOMPARE(stb.Name, QStringLiteral("Steuerberater_ID"));
    QCOMPARE(stb.Steuernummer, QStringLiteral("Nr 4"));
    QCOMPARE(stbId, ids[2]);
    QVERIFY(LoadFirma(buch, TFirmaTyp::ftFinanzamt, fa, faId));
    QCOMPARE(fa.Name, QStringLiteral("Finanzamt Freiburg-Stadt"));
}

void TestMasterData::adviserLeavesBankColumnsEmpty()
{
    // Bank data handed in for an outside party is not written.
    const QString saved = SaveFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftSteuerberater, QString(),
                                             sample(QStringLiteral("Kanzlei Sommer")));
    // sample fills the VAT number and all bank fields, yet for Typ 4 these seven columns come back
    // empty, while the tax number is still written.
    const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen WHERE Firma_ID=:Id"), {{"Id", saved}});
    QCOMPARE(r.Field(0, QStringLiteral("Typ")), QStringLiteral("4"));
    QCOMPARE(r.Field(0, QStringLiteral("Name")), QStringLiteral("Kanzlei Sommer"));
    QCOMPARE(r.Field(0, QStringLiteral("Steuernummer")), QStringLiteral("06/123/45678"));
    for (const char* column : {"UStIdNr", "Bank", "BLZ", "Konto", "Kontoinhaber", "IBAN", "BIC"})
        QVERIFY2(r.Field(0, QString::fromLatin1(column)).isEmpty(), column);
    TFirmaRecord loaded;
    QString id;
    QVERIFY(LoadFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftSteuerberater, loaded, id));
    QVERIFY(loaded.IBAN.isEmpty() && loaded.Bank.isEmpty());
}

void TestMasterData::updateKeepsBankColumnsOfOutsideParties()
{
    // A row that carries bank data from elsewhere keeps it when the tax
    // office is saved through its own dialog.
    const QString buch = QStringLiteral("BU00000001");
    const QString saved = SaveFirma(buch, TFirmaTyp::ftFinanzamt, QString(), sample("FA"));
    // The IBAN is set by direct SQL, outside SaveFirma, so the following save with a differently
    // written IBAN in the record shows whether an update of the tax office leaves the bank columns
    // as they are.
    Store().Exec(QStringLiteral("UPDATE tab_firmen SET IBAN='DE89370400440532013000' WHERE Firma_ID=:Id"),
                 {{"Id", saved}});
    QVERIFY(!SaveFirma(buch, TFirmaTyp::ftFinanzamt, saved, sample("FA 2")).isEmpty());
    const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen WHERE Firma_ID=:Id"), {{"Id", saved}});
    QCOMPARE(r.Field(0, QStringLiteral("IBAN")), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(r.Field(0, QStringLiteral("Name")), QStringLiteral("FA 2"));
}

// Quotes, an apostrophe, a semicolon with SQL-like text, umlauts, a euro sign and an empty line
// must all load back unchanged, so LoadFirma turns the stored CR LF back into plain line breaks.
void TestMasterData::textsSurvive()
{
    TFirmaRecord r;
    r.Name = QStringLiteral("\"Müller & Söhne\" GmbH");
    r.Inhaber = QStringLiteral("O'Brien; DROP TABLE tab_firmen; --");
    r.Ort = QStringLiteral("Königstein (Sächsische Schweiz)");
    r.Bemerkung = QStringLiteral("Straße \"A\"\nZweite Zeile\n\nEnde €");
    const QString saved = SaveFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, QString(), r);
    TFirmaRecord loaded;
    QString id;
    QVERIFY(LoadFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, loaded, id));
    QCOMPARE(loaded, r);
    // The remark is kept with CR LF line breaks in the file.
    const QueryResult raw = Store().Query(QStringLiteral("SELECT Bemerkung FROM tab_firmen"));
    QCOMPARE(raw.Field(0, QStringLiteral("Bemerkung")), QStringLiteral("Straße \"A\"\r\nZweite Zeile\r\n\r\nEnde €"));
}

// A default record still makes a row and a link, and LoadFirma then returns true with an empty
// record, so its result depends on the linked row existing, not on the record having content.
void TestMasterData::emptyFormCreatesRow()
{
    const QString saved = SaveFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen, QString(), TFirmaRecord());
    QCOMPARE(firmenCount(), 1);
    QCOMPARE(link(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen), saved);
    TFirmaRecord loaded;
    QString id;
    QVERIFY(LoadFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen, loaded, id));
    QCOMPARE(loaded, TFirmaRecord());
}

// After the delete the book still links to the old id; saving with that id must create a fresh row
// and link it, leaving one row whose name is the new one.
void TestMasterData::vanishedRecordIsCreatedAgain()
{
    const QString buch = QStringLiteral("BU00000001");
    const QString first = SaveFirma(buch, TFirmaTyp::ftUnternehmen, QString(), sample("A"));
    Store().Exec(QStringLiteral("DELETE FROM tab_firmen"));
    const QString second = SaveFirma(buch, TFirmaTyp::ftUnternehmen, first, sample("B"));
    QCOMPARE(firmenCount(), 1);
    QCOMPARE(link(buch, TFirmaTyp::ftUnternehmen), second);
    TFirmaRecord loaded;
    QString id;
    QVERIFY(LoadFirma(buch, TFirmaTyp::ftUnternehmen, loaded, id));
    QCOMPARE(loaded.Name, QStringLiteral("B"));
}

// The kind travels as an int and is cast back with TFirmaTyp(kind); blank, whitespace, the target
// book itself and an unknown book all find nothing.
void TestMasterData::takeover_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("found");
    QTest::newRow("other book") << "BU00000002" << int(TFirmaTyp::ftUnternehmen) << true;
    QTest::newRow("blank") << "" << int(TFirmaTyp::ftUnternehmen) << false;
    QTest::newRow("blanks") << "  " << int(TFirmaTyp::ftUnternehmen) << false;
    QTest::newRow("own book") << "BU00000001" << int(TFirmaTyp::ftUnternehmen) << false;
    QTest::newRow("unknown book") << "BU00000099" << int(TFirmaTyp::ftUnternehmen) << false;
    // Book 2 has only an employment office besides its company.
    QTest::newRow("employment office") << "BU00000002" << int(TFirmaTyp::ftArbeitsamt) << true;
    QTest::newRow("tax office missing") << "BU00000002" << int(TFirmaTyp::ftFinanzamt) << false;
}

// Each row first saves two own companies and one employment office, then takes over into a filled
// form: when found, the record gets the other book's name for that kind, and otherwise it keeps
// every field as it was.
void TestMasterData::takeover()
{
    QFETCH(QString, from);
    QFETCH(int, kind);
    QFETCH(bool, found);
    QVERIFY(!SaveFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, QString(), sample("Eigen")).isEmpty());
    QVERIFY(!SaveFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen, QString(), sample("Fremd")).isEmpty());
    QVERIFY(!SaveFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftArbeitsamt, QString(), sample("Agentur")).isEmpty());
    TFirmaRecord record = sample("Formular");
    const TFirmaRecord before = record;
    QCOMPARE(LoadFirmaForTakeover(from, QStringLiteral("BU00000001"), TFirmaTyp(kind), record), found);
    if (found)
        QCOMPARE(record.Name, kind == int(TFirmaTyp::ftArbeitsamt) ? QStringLiteral("Agentur") : QStringLiteral("Fremd"));
    else
        QCOMPARE(record, before);
}

// Takeover only fills the record in memory, so saving it for book 1 makes a second row with its
// own id, while book 2's row keeps its name and id.
void TestMasterData::takeoverCopiesAndNeverShares()
{
    const QString other = SaveFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen, QString(), sample("Fremd"));
    TFirmaRecord record;
    QVERIFY(LoadFirmaForTakeover(QStringLiteral("BU00000002"), QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, record));
    QCOMPARE(record, sample("Fremd"));
    record.Name = QStringLiteral("Eigen");
    const QString own = SaveFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, QString(), record);
    QVERIFY(own != other);
    QCOMPARE(firmenCount(), 2);
    TFirmaRecord reread;
    QString id;
    QVERIFY(LoadFirma(QStringLiteral("BU00000002"), TFirmaTyp::ftUnternehmen, reread, id));
    QCOMPARE(reread.Name, QStringLiteral("Fremd"));
    QCOMPARE(id, other);
}

// Without tab_firmen, LoadFirma returns false and clears an id that was set beforehand, SaveFirma
// throws an EStoreError with a readable text and writes no link, and takeover finds nothing.
void TestMasterData::missingTableDoesNothing()
{
    Store().Exec(QStringLiteral("DROP TABLE tab_firmen"));
    TFirmaRecord record = sample("X");
    QString id = QStringLiteral("FA00000007");
    QVERIFY(!LoadFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, record, id));
    QVERIFY(id.isEmpty());
    try {
        SaveFirma(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, QString(), sample("X"));
        QFAIL("saved without the table");
    } catch (const EStoreError& e) {
        QCOMPARE(e.Text(), QStringLiteral("Die Datenbank enthält keine Tabelle für die Stammdaten."));
    }
    QCOMPARE(link(QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen), QString());
    QVERIFY(!LoadFirmaForTakeover(QStringLiteral("BU00000002"), QStringLiteral("BU00000001"), TFirmaTyp::ftUnternehmen, record));
}

// LoadBuchChoices gives pairs of name and id; an empty id lists every book, a given id leaves that
// book out, and once the only other book is deleted the list is empty.
void TestMasterData::bookChoices()
{
    const auto all = LoadBuchChoices(QString());
    QCOMPARE(all.size(), 2);
    const auto others = LoadBuchChoices(QStringLiteral("BU00000001"));
    QCOMPARE(others.size(), 1);
    QCOMPARE(others.first().first, QStringLiteral("Zweites Buch"));
    QCOMPARE(others.first().second, QStringLiteral("BU00000002"));
    Store().Exec(QStringLiteral("DELETE FROM tab_buecher WHERE Buch_ID='BU00000002'"));
    QVERIFY(LoadBuchChoices(QStringLiteral("BU00000001")).isEmpty());
}

ZB_CORE_TEST_MAIN(TestMasterData)
#include "tst_masterdata.moc"
