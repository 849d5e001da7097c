// Store: encoding, result reading, schema creation and upgrade, keys,
// booking numbers, cascaded deletes, damaged files.

#include "core/Clock.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/store/Buecher.h"
#include "core/store/Cp1252.h"
#include "core/store/RowReader.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "core/store/StoreValues.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <functional>
#include <limits>

using namespace zb;

namespace {
// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened; the
// damaged-file test compares this before and after a failed open to show the file was not written.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every value is bound as a named parameter, so texts reach the file through the store's own
// encoding; Beschreibung is always written as an empty literal.
void insertBuch(const QString& id, const QString& name, const QString& year,
                const QString& unternehmen = QString(), const QString& finanzamt = QString())
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, Startjahr, "
                                "Beschreibung) VALUES (:Id, :U, :F, :Name, :Jahr, '')"),
                 {{"Id", id}, {"U", unternehmen}, {"F", finanzamt}, {"Name", name}, {"Jahr", year}});
}

// Betrag is always '1.00'; datum is a QVariant so a caller can pass an empty QVariant for a
// booking without a date.
void insertBuchung(const QString& id, const QString& buch, const QString& nummer, const QVariant& datum)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Betrag) "
                                "VALUES (:Id, :Buch, :Nr, :Datum, '1.00')"),
                 {{"Id", id}, {"Buch", buch}, {"Nr", nummer}, {"Datum", datum}});
}
} // namespace

// Each test works on the global Store() connection: init gives it a new file with all tables, and
// cleanup closes it and resets the program clock, so no test sees another's rows or fixed date.
class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the current test's database, set in init; tests that need a second connection or
    // must damage the file use it to reach the same file.
    QString m_path;

private slots:
    void init()
    {
        // The file is named after the test function, and it is removed first because every row of
        // a data-driven test shares that name and would otherwise reopen the previous row's file.
        m_path = m_dir.filePath(QStringLiteral("Konvix-%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
        Store().Open(m_path);
        // Runs before every test, so each test starts with the six tables listed in
        // createTables_addsOnlyMissingTables.
        QVERIFY(CreateTables());
    }
    void cleanup()
    {
        Store().Close();
        // Undoes SetFixedDate from lookups, so later tests see the real date.
        zb::Clock::Reset();
    }

    // Every byte from 1 to 255 must decode and encode back to itself; byte 0 is left out of the
    // round trip.
    void cp1252_roundTripsEveryByte()
    {
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            all.append(char(b));
        QByteArray back;
        QVERIFY(EncodeCp1252(DecodeCp1252(all), back));
        QCOMPARE(back, all);
        QByteArray euro;
        QVERIFY(EncodeCp1252(QStringLiteral("€ äöüß"), euro));
        QCOMPARE(euro, QByteArray("\x80 \xE4\xF6\xFC\xDF"));
        // Characters that have no single byte in the code page make EncodeCp1252 report failure
        // instead of writing a substitute.
        QVERIFY(!EncodeCp1252(QStringLiteral("Łódź"), euro));
    }

    // Quotes, SQL-like text, LIKE wildcards, a backslash, typographic characters and CR LF must
    // all come back exactly as written.
    void texts_storedAndReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("double quote") << QStringLiteral("Müller \"Bau\" GmbH");
        QTest::newRow("single quote") << QStringLiteral("O'Brien's Café");
        QTest::newRow("semicolon and keywords") << QStringLiteral("x'); DROP TABLE tab_buecher; --");
        QTest::newRow("like wildcards") << QStringLiteral("100% _alles_ \\ ok");
        QTest::newRow("euro and umlauts") << QStringLiteral("Größe €, „Zitat“ – ok");
        QTest::newRow("line breaks") << QStringLiteral("Zeile 1\r\nZeile 2");
    }
    void texts_storedAndReadBackUnchanged()
    {
        QFETCH(QString, text);
        insertBuch(QStringLiteral("RB00000001"), text, QStringLiteral("2024"));
        QCOMPARE(GetBuchBezeichnung(QStringLiteral("RB00000001")), text);
        QCOMPARE(CountRows(QStringLiteral("tab_buecher")), 1);
        // The file holds Windows-1252, not UTF-8.
        const QueryResult raw = Store().Query(QStringLiteral("SELECT hex(Bezeichnung) H FROM tab_buecher"));
        QByteArray expected;
        QVERIFY(EncodeCp1252(text, expected));
        QCOMPARE(raw.Field(0, "H").toLatin1(), expected.toHex().toUpper());
    }

    // The expected name is the offending character in quotes; a lone surrogate cannot be shown, so
    // the message names it by its code point instead.
    void unencodableText_isRefusedAndNamesField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("check mark") << QStringLiteral("Kraków ✓") << QStringLiteral("\"✓\"");
        QTest::newRow("emoji") << QStringLiteral("Café \U0001F600 ok") << QStringLiteral("\"\U0001F600\"");
        QTest::newRow("emoji first") << QStringLiteral("\U0001F4B6 Euro") << QStringLiteral("\"\U0001F4B6\"");
        QTest::newRow("lone surrogate") << (QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c"))
                                        << QStringLiteral("\"U+D83D\"");
    }
    void unencodableText_isRefusedAndNamesField()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        // The insert runs inside RunInTransaction, so the refusal must also leave no row and no
        // open transaction; both are checked after the catch.
        try {
            RunInTransaction([&](SqliteDb& db) {
                db.Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Bezeichnung) VALUES ('RB00000001', :Bezeichnung)"),
                        {{"Bezeichnung", text}});
            });
            QFAIL("write with an unencodable character was accepted");
        } catch (const EDatabaseError& e) {
            QVERIFY(e.message().contains(QStringLiteral("\"Bezeichnung\"")));
            // The whole character, both halves of a surrogate pair.
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
            QCOMPARE(e.Fault(), zb::TStoreFault::Unencodable);
            // The refusal carries no engine detail line, unlike the engine failures in
            // storeErrors_haveGermanText.
            QVERIFY(e.Detail().isEmpty());
        }
        QCOMPARE(CountRows(QStringLiteral("tab_buecher")), 0);
        QVERIFY(!Store().InTransaction());
    }

    // FieldByName returns display text: REAL values get a decimal comma, NULL and unknown columns
    // give an empty string, and column names match in any case.
    void fields_readByDeclaredType()
    {
        Store().Exec(QStringLiteral("CREATE TABLE t (a INTEGER, b REAL, c VARCHAR(10), d TINYINT, e NUMERIC)"));
        Store().Exec(QStringLiteral("INSERT INTO t VALUES (42, 1.5, NULL, 7, 2)"));
        Store().Exec(QStringLiteral("INSERT INTO t VALUES (NULL, 3.25, 'x', NULL, NULL)"));
        // The window sum has no declared column type, yet 1.5 + 3.25 still reads as "4,75", just
        // like the REAL column b.
        QueryResult r = Store().Query(QStringLiteral("SELECT a, B, c, d, e, SUM(b) OVER () s, NULL n FROM t ORDER BY rowid"));
        QCOMPARE(r.RecordCount(), 2);
        QCOMPARE(r.FieldByName("A"), QStringLiteral("42"));
        QCOMPARE(r.FieldByName("b"), QStringLiteral("1,5"));
        QCOMPARE(r.FieldByName("c"), QString());
        QCOMPARE(r.FieldByName("d"), QStringLiteral("7"));
        QCOMPARE(r.FieldByName("e"), QStringLiteral("2"));
        QCOMPARE(r.FieldByName("s"), QStringLiteral("4,75"));
        QCOMPARE(r.FieldByName("n"), QString());
        // An unknown column reads as an empty string instead of throwing.
        QCOMPARE(r.FieldByName("no such column"), QString());
        // Next moves to the second row; a second Next passes the end and sets Eof.
        r.Next();
        QCOMPARE(r.FieldByName("a"), QString());
        QCOMPARE(r.FieldByName("b"), QStringLiteral("3,25"));
        QCOMPARE(r.FieldByName("c"), QStringLiteral("x"));
        r.Next();
        QVERIFY(r.Eof());
    }

    // TRowReader reads by column position from a live statement: Text gives the stored form with a
    // decimal point ("1.5", where FieldByName gives "1,5"), and Bytes gives the raw single-byte
    // text.
    void rowReader_readsValuesByPosition()
    {
        Store().Exec(QStringLiteral("CREATE TABLE t (a INTEGER, b REAL, c VARCHAR(10), d TINYINT)"));
        Store().Exec(QStringLiteral("INSERT INTO t VALUES (42, 1.5, :C, '7')"), {{"C", QStringLiteral("Größe €")}});
        Store().Exec(QStringLiteral("INSERT INTO t VALUES (NULL, NULL, '', NULL)"));
        const QString sql = QStringLiteral("SELECT a, b, c, d FROM t WHERE a IS NULL OR a>:Min ORDER BY rowid");
        // With Min = 0 the WHERE keeps both rows, the one with a = 42 and the one with a NULL, in
        // rowid order.
        zb::TRowReader rows(Store(), sql, {{"Min", 0}});
        QCOMPARE(rows.ColumnCount(), 4);
        // Names match in any case, and -1 marks an unknown column.
        QCOMPARE(rows.ColumnIndex(QStringLiteral("C")), 2);
        QCOMPARE(rows.ColumnIndex(QStringLiteral("none")), -1);
        // Before the first Next() there is no current row.
        QVERIFY(rows.IsNull(0));

        QVERIFY(rows.Next());
        QVERIFY(!rows.IsNull(0));
        QCOMPARE(rows.Int64(0), 42);
        QCOMPARE(rows.Text(1), QStringLiteral("1.5"));
        QCOMPARE(rows.Text(2), QStringLiteral("Größe €"));
        // Bytes returns the single-byte stored form, not UTF-8, so it differs from the UTF-8 of
        // the same text.
        QCOMPARE(rows.Bytes(2), QByteArrayView("Gr\xF6\xDF" "e \x80"));
        QCOMPARE(rows.Int64(3), 7);
        QCOMPARE(rows.Text(3), QStringLiteral("7"));
        // Positions outside the result read as NULL.
        QVERIFY(rows.IsNull(4));
        QVERIFY(rows.IsNull(-1));
        QCOMPARE(rows.Text(9), QString());

        // In the second row, Int64 of NULL gives 0, so only IsNull tells NULL from zero; NULL text
        // is a null QString, while '' is empty but not null.
        QVERIFY(rows.Next());
        QVERIFY(rows.IsNull(0));
        QCOMPARE(rows.Int64(0), 0);
        QVERIFY(rows.Text(1).isNull());
        QVERIFY(rows.Bytes(1).isNull());
        QVERIFY(!rows.IsNull(2));
        QVERIFY(rows.Text(2).isEmpty());
        QVERIFY(!rows.Text(2).isNull());
        QVERIFY(!rows.Bytes(2).isNull());
        // Past the end, Next keeps answering false and every position reads as NULL.
        QVERIFY(!rows.Next());
        QVERIFY(!rows.Next());
        QVERIFY(rows.IsNull(0));
    }

    // Other work on the connection while a reader is open, with the same
    // statement text and enough other texts to push it out of the cache,
    // must neither restart nor free the reader's statement.
    void rowReader_survivesOtherWorkOnTheConnection()
    {
        // The recursive query fills t with the numbers 1 to 5.
        Store().Exec(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        Store().Exec(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM s WHERE n<5) "
                                    "INSERT INTO t SELECT n FROM s"));
        const QString sql = QStringLiteral("SELECT n FROM t WHERE n>=:Von ORDER BY n");
        QList<qint64> seen;
        {
            // Inside each step: the same text runs as a Query (Von = 4 gives the two rows 4 and
            // 5), then as an inner reader, and then enough other texts run to push it out of the
            // statement cache.
            zb::TRowReader rows(Store(), sql, {{"Von", 1}});
            while (rows.Next()) {
                seen << rows.Int64(0);
                QCOMPARE(Store().Query(sql, {{"Von", 4}}).RecordCount(), 2);
                zb::TRowReader inner(Store(), sql, {{"Von", 5}});
                QVERIFY(inner.Next());
                QCOMPARE(inner.Int64(0), 5);
                // One more distinct text than the cache holds; n*1000+k keeps every text distinct
                // across iterations, so none is served from the cache.
                for (int k = 0; k < SqliteDb::kStatementCacheSize + 1; ++k)
                    Store().Query(QStringLiteral("SELECT %1").arg(rows.Int64(0) * 1000 + k));
            }
        }
        // The outer reader still saw each row once and in order.
        QCOMPARE(seen, (QList<qint64> {1, 2, 3, 4, 5}));
        // The text works again afterwards, from a fresh start.
        zb::TRowReader again(Store(), sql, {{"Von", 3}});
        QVERIFY(again.Next());
        QCOMPARE(again.Int64(0), 3);
    }

    // rowsBefore -1 means the reader's constructor throws before any row is read; 1 means one row
    // is read before Next throws.
    void rowReader_errorsAreThrown_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rowsBefore");
        // The reader binds only N, so :Other is left without a value.
        QTest::newRow("unknown parameter") << QStringLiteral("SELECT n FROM t WHERE n=:Other") << -1;
        QTest::newRow("no such table") << QStringLiteral("SELECT n FROM missing WHERE n=:N") << -1;
        // abs() of the lowest integer overflows on the second row.
        QTest::newRow("fails midway") << QStringLiteral("SELECT abs(n) FROM t WHERE n<>:N ORDER BY rowid") << 1;
    }
    void rowReader_errorsAreThrown()
    {
        QFETCH(QString, sql);
        QFETCH(int, rowsBefore);
        Store().Exec(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        // Stored order is -3 and then the lowest 64-bit value, so abs() gives 3 for the first row
        // and fails on the second.
        Store().Exec(QStringLiteral("INSERT INTO t VALUES (-3), (-9223372036854775808)"));
        // read becomes 0 only once construction has succeeded, so -1 shows the constructor threw.
        int read = -1;
        try {
            zb::TRowReader rows(Store(), sql, {{"N", 0}});
            read = 0;
            while (rows.Next())
                ++read;
            QFAIL("no error");
        } catch (const EDatabaseError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(read, rowsBefore);
        // The connection and its statements stay usable.
        QCOMPARE(Store().Query(QStringLiteral("SELECT n FROM t")).RecordCount(), 2);
        // After the overflowing row is deleted, the same text runs again and gives 3 and then the
        // end, so the failed statement did not stay broken.
        if (rowsBefore >= 0) {
            Store().Exec(QStringLiteral("DELETE FROM t WHERE n<-5"));
            zb::TRowReader rows(Store(), sql, {{"N", 0}});
            QVERIFY(rows.Next());
            QCOMPARE(rows.Int64(0), 3);
            QVERIFY(!rows.Next());
        }
    }

    // insertBuch writes through Store(), not through db, and the count of 0 shows that this write
    // is rolled back with the failing statement.
    void failingStatement_rollsBackWholeTransaction()
    {
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, RunInTransaction([](SqliteDb& db) {
            insertBuch(QStringLiteral("RB00000001"), QStringLiteral("A"), QStringLiteral("2024"));
            db.Exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        }));
        QCOMPARE(CountRows(QStringLiteral("tab_buecher")), 0);
        // StartTransaction does not nest when called directly; the Rollback ends the open one so
        // cleanup closes a connection with no transaction.
        Store().StartTransaction();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Store().StartTransaction());
        Store().Rollback();
    }

    // Rowid order of sqlite_master is creation order, so this checks both which tables
    // CreateTables makes and the order it makes them in.
    void createTables_addsOnlyMissingTables()
    {
        const QStringList tables = {"tab_firmen", "tab_buecher", "tab_buchungen", "tab_ablage", "tab_listen", "tab_termine"};
        const QueryResult order = Store().Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
        QStringList created;
        for (int i = 0; i < order.RecordCount(); ++i)
            created << order.Field(i, "name");
        QCOMPARE(created, tables);
        // The generated statement separates its column lines with CR LF.
        QVERIFY(CreateTableStatement("tab_listen").startsWith("CREATE TABLE tab_listen (\r\nListe_ID VARCHAR(10) PRIMARY KEY\r\n,Buch_ID"));
        QVERIFY(CreateTableStatement("tab_listen").endsWith(",Namen TEXT);"));

        insertBuch(QStringLiteral("RB00000001"), QStringLiteral("A"), QStringLiteral("2024"));
        // One table is dropped and CreateTables runs again: the missing table comes back, and the
        // book already in tab_buecher is kept.
        Store().Exec(QStringLiteral("DROP TABLE tab_termine"));
        QVERIFY(CreateTables());
        QVERIFY(Store().TableExists(QStringLiteral("TAB_TERMINE")));
        QCOMPARE(CountRows(QStringLiteral("tab_buecher")), 1);
    }

    // UpgradeColumns adds missing columns at the end of a table and leaves an existing column
    // alone even when its case differs; running it twice adds nothing more.
    void addColumn_upgradesOldFile()
    {
        // An older file: tab_buchungen without Dokument, tab_firmen with "iban" in other case.
        Store().Exec(QStringLiteral("DROP TABLE tab_buchungen"));
        Store().Exec(QStringLiteral("CREATE TABLE tab_buchungen (Buchung_ID VARCHAR(10) PRIMARY KEY, Buch_ID VARCHAR(10), "
                                    "Nummer VARCHAR(8), Datum DATE, Betrag VARCHAR(10))"));
        // This row exists before the upgrade; it must survive, with the new Dokument column
        // reading NULL.
        insertBuchung(QStringLiteral("BU00000001"), QStringLiteral("RB00000001"), QStringLiteral("20240001"), "2024-03-01");
        Store().Exec(QStringLiteral("DROP TABLE tab_firmen"));
        Store().Exec(QStringLiteral("CREATE TABLE tab_firmen (Firma_ID VARCHAR(10) PRIMARY KEY, iban VARCHAR(30))"));

        UpgradeColumns();
        UpgradeColumns(); // a second start changes nothing

        const QueryResult info = Store().Query(QStringLiteral("PRAGMA table_info(tab_buchungen)"));
        QCOMPARE(info.Field(info.RecordCount() - 1, "name"), QStringLiteral("Dokument"));
        const QueryResult firmen = Store().Query(QStringLiteral("PRAGMA table_info(tab_firmen)"));
        // Three columns: the key, the old lower-case iban (not added again), and the added BIC.
        QCOMPARE(firmen.RecordCount(), 3); // key, iban (left alone), BIC
        const QueryResult rows = Store().Query(QStringLiteral("SELECT * FROM tab_buchungen"));
        QCOMPARE(rows.RecordCount(), 1);
        QVERIFY(rows.IsNull(0, "Dokument"));
        QCOMPARE(rows.FieldByName("dokument"), QString());
        // A missing table gives false; a table name with SQL in it throws instead of being run.
        QVERIFY(!AddColumn(QStringLiteral("tab_fehlt"), QStringLiteral("X"), QStringLiteral("TEXT")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, AddColumn(QStringLiteral("tab_firmen; DROP TABLE x"), "X", "TEXT"));
    }

    // The new key is the prefix plus the highest number in use plus one, padded to eight digits:
    // after 1 and 7 it is 8, because gaps are not filled.
    void getNewID()
    {
        QCOMPARE(GetNewID("RB", "tab_buecher", "Buch_ID"), QStringLiteral("RB00000001"));
        insertBuch("RB00000001", "A", "2024");
        insertBuch("RB00000007", "B", "2024");
        QCOMPARE(GetNewID("RB", "tab_buecher", "Buch_ID"), QStringLiteral("RB00000008"));
        insertBuch("RB00000008", "C", "2024");
        // After the highest key is deleted, its number is given out again, because only the
        // current maximum counts.
        Store().Exec("DELETE FROM tab_buecher WHERE Buch_ID='RB00000008'");
        QCOMPARE(GetNewID("RB", "tab_buecher", "Buch_ID"), QStringLiteral("RB00000008"));
        insertBuch("RB99999999", "D", "2024");
        // After RB99999999 the next number has nine digits; padding only ever adds digits, it
        // never cuts them.
        QCOMPARE(GetNewID("RB", "tab_buecher", "Buch_ID"), QStringLiteral("RB100000000"));
        // A missing table gives an empty string, not an error.
        QCOMPARE(GetNewID("TM", "tab_fehlt", "Termin_ID"), QString());
    }

    // The key index gives exactly the key the full scan gives, also for keys
    // of other lengths, leading zeros, other prefixes and odd characters,
    // and the engine reads the maximum from it instead of scanning.
    void newID_keyIndex_sameAsScan_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << QStringList{} << "BU00000001";
        QTest::newRow("eight digits") << QStringList{"BU00000001", "BU00000042", "BU00000007"} << "BU00000043";
        QTest::newRow("longer key is higher") << QStringList{"BU99999999", "BU100000000", "BU00000005"}
                                              << "BU100000001";
        // Keys compare by number, not by length: "BU0000000009" is 9, which is below 20, so the
        // next key is BU00000021.
        QTest::newRow("longer key with zeros is lower") << QStringList{"BU0000000009", "BU00000020"} << "BU00000021";
        // With the form CAST(LTRIM(key,'BU') AS INTEGER), "BU12x" counts as 12, while "BUabc" and
        // "XY99999999" count as 0, so the highest number is 12 and the next key is BU00000013.
        QTest::newRow("foreign prefix and letters") << QStringList{"XY99999999", "BU00000003", "BUabc", "BU12x"}
                                                    << "BU00000013";
    }
    void newID_keyIndex_sameAsScan()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, next);
        for (const QString& k : keys)
            insertBuchung(k, "RB00000001", "20100001", QStringLiteral("2010-01-01"));
        // The first call runs before CreateIndexes and scans the table; the second runs after it,
        // and both must give the same key.
        const QString scanned = GetNewID("BU", "tab_buchungen", "Buchung_ID");
        QCOMPARE(scanned, next);
        CreateIndexes();
        QCOMPARE(GetNewID("BU", "tab_buchungen", "Buchung_ID"), next);
        // The plan is asked for with the exact expression KeyNumberSql builds, and it must name
        // the key index.
        const QueryResult plan = Store().Query(QStringLiteral("EXPLAIN QUERY PLAN SELECT MAX(%1) ID FROM tab_buchungen")
                                                   .arg(zb::KeyNumberSql("BU", "Buchung_ID")));
        QString detail;
        for (int i = 0; i < plan.RecordCount(); ++i)
            detail += plan.Field(i, "detail") + "\n";
        QVERIFY2(detail.contains(QStringLiteral("USING INDEX idx_tab_buchungen_key")), qPrintable(detail));
        // A key added after the index exists is found through it.
        insertBuchung(next, "RB00000001", "20100002", QStringLiteral("2010-01-02"));
        // A key inserted after the index exists raises the maximum, so the next key moves past it.
        QVERIFY(GetNewID("BU", "tab_buchungen", "Buchung_ID") != next);
    }

    void keyNumberSql_refusesOddPrefix()
    {
        QCOMPARE(zb::KeyNumberSql("AL", "Ablage_ID"), QStringLiteral("CAST(LTRIM(Ablage_ID,'AL') AS INTEGER)"));
        // A prefix with a quote is refused before any SQL is built; a prefix containing a digit is
        // refused through GetNewID as well.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, zb::KeyNumberSql("B'U", "Buchung_ID"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, GetNewID("BU1", "tab_buchungen", "Buchung_ID"));
    }

    // Keys are counted in 64-bit integers; a key that cannot be followed is
    // refused with a German message instead of a floating-point text.
    void getNewID_largeNumbers_data()
    {
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QString>("next");   // empty: refused
        // 2^53 is 9007199254740992; the highest key here is one more and has no exact double, so
        // the expected result shows the +1 is done in 64-bit integers.
        QTest::newRow("beyond 2^53") << "RB9007199254740993" << "RB9007199254740994";
        QTest::newRow("one below the limit") << "RB9223372036854775806" << "RB9223372036854775807";
        // 9223372036854775807 is the largest qint64, so no next key exists.
        QTest::newRow("at the limit") << "RB9223372036854775807" << "";
        // This number has more digits than a 64-bit integer can hold, so it is refused too.
        QTest::newRow("more digits than fit") << "RB123456789012345678901" << "";
    }
    void getNewID_largeNumbers()
    {
        QFETCH(QString, highest);
        QFETCH(QString, next);
        insertBuch("RB00000001", "A", "2024");
        insertBuch(highest, "B", "2024");
        QCOMPARE(GetNewID("RB", "tab_buecher", "Buch_ID"), next);
        // GetNewID answers with an empty string when it refuses; NewID below must throw the reason
        // instead.
        if (!next.isEmpty())
            return;
        try {
            zb::NewID(Store(), "RB", "tab_buecher", "Buch_ID");
            QFAIL("a key beyond the largest number was made");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(e.Fault(), zb::TStoreFault::NoKey);
            QCOMPARE(e.Text(), QStringLiteral("Fehler beim Erstellen der \"Buch_ID\"!\r\n\r\n"
                                              "Der höchste mögliche Schlüssel ist bereits vergeben."));
        }
        // A new book is refused the same way and nothing is written.
        QVERIFY_THROWS_EXCEPTION(zb::EStoreError, zb::CreateBuch(Store(), TBuchRecord {"C", "2024", ""}));
        QCOMPARE(CountRows("tab_buecher"), 2);
    }

    // Failures of the engine carry a German sentence, the engine's text as
    // the detail line, and are shown through one helper.
    void storeErrors_haveGermanText_data()
    {
        // cause selects how the failure is brought about; fault is an int because the data column
        // holds the enum as a number.
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("disk full") << "full" << int(zb::TStoreFault::DiskFull)
            << "Die Daten konnten nicht gespeichert werden, weil der Datenträger voll ist."
            << "database or disk is full";
        QTest::newRow("read-only") << "readonly" << int(zb::TStoreFault::ReadOnly)
            << "Die Daten konnten nicht gespeichert werden, weil die Datenbank schreibgeschützt ist."
            << "attempt to write a readonly database";
        QTest::newRow("locked") << "locked" << int(zb::TStoreFault::Locked)
            << "Die Datenbank wird gerade von einem anderen Programm verwendet und ist gesperrt. "
               "Bitte versuchen Sie es später noch einmal."
            << "database is locked";
        QTest::newRow("not a database") << "junk" << int(zb::TStoreFault::NotADatabase)
            << "Die Datei ist keine Datenbank oder sie ist beschädigt."
            << "file is not a database";
    }
    void storeErrors_haveGermanText()
    {
        QFETCH(QString, cause);
        QFETCH(int, fault);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        SqliteDb other;
        // 200 rows of 500 characters, about 100000 characters in all, need new pages, so capping
        // the page count makes the write fail.
        auto write = [] {
            RunInTransaction([](SqliteDb& db) {
                for (int i = 0; i < 200; ++i)
                    db.Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Beschreibung) VALUES (:Id, :B)"),
                            {{"Id", QStringLiteral("RB%1").arg(i, 8, 10, QLatin1Char('0'))},
                             {"B", QString(500, QLatin1Char('x'))}});
            });
        };
        std::function<void()> fail = write;
        if (cause == "full") {
            // max_page_count is set to the current page count, so any growth of the file fails as
            // disk full.
            const qint64 pages = Store().Query("PRAGMA page_count").Int64(0, "page_count");
            Store().Exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
        } else if (cause == "readonly") {
            // query_only makes every write fail as read-only; the end of the test resets it for
            // every row.
            Store().Exec("PRAGMA query_only=1");
        } else if (cause == "locked") {
            // A second connection to the same file holds the write lock inside an open
            // transaction, so the insert on Store() fails as locked.
            other.Open(m_path);
            other.StartTransaction();   // holds the write lock
        } else {
            // 4096 bytes of 'j' are not a database, so for this row the failing step is opening
            // the file rather than writing.
            const QString junk = m_dir.filePath("junk.dbs");
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'j'));
            f.close();
            fail = [junk] {
                SqliteDb db;
                db.Open(junk);
            };
        }
        try {
            fail();
            QFAIL("the store did not fail");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(int(e.Fault()), fault);
            QCOMPARE(e.Text(), text);
            QCOMPARE(e.Detail(), detail);
            // message(), what() and FullText() all give the same text: the German sentence, a
            // blank line in CR LF, then the engine's text after "Meldung der Datenbank: ".
            const QString shown = text + QStringLiteral("\r\n\r\nMeldung der Datenbank: ") + detail;
            QCOMPARE(e.message(), shown);
            QCOMPARE(QString::fromStdString(e.what()), shown);
            QCOMPARE(e.FullText(), shown);
        }
        // Whatever the cause, the transaction is gone and none of the 200 rows was written.
        QVERIFY(!Store().InTransaction());
        QCOMPARE(CountRows("tab_buecher"), 0);
        // The second connection's transaction is rolled back so its lock does not outlast the
        // test.
        if (other.IsOpen())
            other.Rollback();
        Store().Exec("PRAGMA query_only=0");
    }

    // Errors of the program's own checks keep their text and get no detail
    // line (how they are shown: tst_dialogpresenter).
    void ownErrors_keepTheirText()
    {
        // Built from text alone, the error has fault Other and no detail; a LimitReached error
        // counts as a notice.
        const zb::EStoreError e(QStringLiteral("Ungültiger Name \"x y\"."));
        QCOMPARE(e.Fault(), zb::TStoreFault::Other);
        QCOMPARE(e.message(), QStringLiteral("Ungültiger Name \"x y\"."));
        QVERIFY(e.Detail().isEmpty());
        const zb::EStoreError limit(zb::TStoreFault::LimitReached, QStringLiteral("Grenze"));
        QVERIFY(limit.IsNotice());
    }

    // Inner levels are savepoints: a caught inner failure undoes only the
    // inner work, the outer commit writes the rest; an outer failure undoes
    // everything, committed inner levels included.
    void transactions_nest()
    {
        // Depths 1, 2 and 3 show the levels: the failed inner level loses only RB00000002, the
        // nested levels that succeed keep RB00000003 and RB00000004, and the outer commit writes
        // all of them.
        RunInTransaction([](SqliteDb& db) {
            QCOMPARE(db.TransactionDepth(), 1);
            insertBuch("RB00000001", "aussen", "2024");
            try {
                RunInTransaction(db, [](SqliteDb& inner) {
                    QCOMPARE(inner.TransactionDepth(), 2);
                    insertBuch("RB00000002", "innen verworfen", "2024");
                    inner.Exec("INSERT INTO no_such_table VALUES (1)");
                });
                QFAIL("inner failure was not passed on");
            } catch (const EDatabaseError&) {
            }
            QCOMPARE(db.TransactionDepth(), 1);
            RunInTransaction(db, [](SqliteDb& inner) {
                insertBuch("RB00000003", "innen", "2024");
                RunInTransaction(inner, [](SqliteDb& deepest) {
                    QCOMPARE(deepest.TransactionDepth(), 3);
                    insertBuch("RB00000004", "ganz innen", "2024");
                });
            });
            QCOMPARE(db.TransactionDepth(), 1);
        });
        QVERIFY(!Store().InTransaction());
        const QueryResult r = Store().Query("SELECT Buch_ID FROM tab_buecher ORDER BY Buch_ID");
        QStringList ids;
        for (int i = 0; i < r.RecordCount(); ++i)
            ids << r.Field(i, "Buch_ID");
        QCOMPARE(ids, (QStringList {"RB00000001", "RB00000003", "RB00000004"}));

        // Here the inner level succeeds but the outer one fails afterwards, so RB00000005 is
        // undone as well and the count stays 3.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, RunInTransaction([](SqliteDb& db) {
            RunInTransaction(db, [](SqliteDb&) { insertBuch("RB00000005", "innen", "2024"); });
            db.Exec("INSERT INTO no_such_table VALUES (1)");
        }));
        QCOMPARE(CountRows("tab_buecher"), 3);
        QVERIFY(!Store().InTransaction());

        // A raw transaction takes nested levels too.
        Store().StartTransaction();
        RunInTransaction([](SqliteDb&) { insertBuch("RB00000006", "x", "2024"); });
        QVERIFY(Store().InTransaction());
        Store().Rollback();
        QCOMPARE(CountRows("tab_buecher"), 3);
    }

    // The book operations run in one transaction each and nest into the
    // transaction of a caller (an import or restore).
    void bookOperations()
    {
        // The first book gets RB00000001, and the line break in its description is stored as CR
        // LF; Unternehmen_ID is filled, while Arbeitsamt_ID stays NULL.
        const QString first = zb::CreateBuch(Store(), TBuchRecord {"Handel", "2023", "Zeile 1\nZeile 2"});
        QCOMPARE(first, QStringLiteral("RB00000001"));
        QueryResult r = Store().Query("SELECT * FROM tab_buecher");
        QCOMPARE(r.Field(0, "Beschreibung"), QStringLiteral("Zeile 1\r\nZeile 2"));
        QVERIFY(!r.IsNull(0, "Unternehmen_ID"));
        QVERIFY(r.IsNull(0, "Arbeitsamt_ID"));

        // Inside a caller's transaction that is then rolled back nothing stays.
        Store().StartTransaction();
        QCOMPARE(zb::CreateBuch(Store(), TBuchRecord {"B", "2023", ""}), QStringLiteral("RB00000002"));
        zb::RemoveBuch(Store(), first);
        QCOMPARE(CountRows("tab_buecher"), 1);
        Store().Rollback();
        QCOMPARE(CountRows("tab_buecher"), 1);
        QCOMPARE(GetBuchBezeichnung(first), QStringLiteral("Handel"));

        // The rolled-back key RB00000002 is free again, so books 2 to 10 get the keys RB00000002
        // to RB00000010; ten books reach the limit.
        for (int i = 2; i <= 10; ++i)
            QCOMPARE(zb::CreateBuch(Store(), TBuchRecord {QString::number(i), "2023", ""}),
                     QStringLiteral("RB%1").arg(i, 8, 10, QLatin1Char('0')));
        QVERIFY(zb::BuchLimitReached(Store()));
        try {
            zb::CreateBuch(Store(), TBuchRecord {"Elf", "2023", ""});
            QFAIL("an eleventh book was created");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(e.Fault(), zb::TStoreFault::LimitReached);
            QVERIFY(e.IsNotice());
            QCOMPARE(e.Text(), QStringLiteral("Mit diesem Programm können Sie max. 10 Zahlborde anlegen!"));
        }
        QCOMPARE(CountRows("tab_buecher"), 10);
        zb::RemoveBuch(Store(), QStringLiteral("RB00000004"));
        QVERIFY(!zb::BuchLimitReached(Store()));
        // After RB00000004 is removed there is room again, and the new key is RB00000011, because
        // the gap left by 4 is not reused.
        QCOMPARE(zb::CreateBuch(Store(), TBuchRecord {"Neu", "2024", ""}), QStringLiteral("RB00000011"));

        try {
            // A key of only blanks counts as empty.
            zb::RemoveBuch(Store(), QStringLiteral(" "));
            QFAIL("a blank key was accepted");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(e.Fault(), zb::TStoreFault::EmptyKey);
            QCOMPARE(e.Text(), QStringLiteral("Keine \"Buch_ID\" zum Löschen vorhanden!"));
        }
        // No call in this test left a transaction open, including the ones that threw.
        QVERIFY(!Store().InTransaction());
    }

    // Typed reads: cents from the stored decimal-point text, dates from
    // "yyyy-mm-dd", integers; never through a display text.
    void typedValues_data()
    {
        // betrag is the stored value; centsOk and cents are what CentsByName must report for it.
        QTest::addColumn<QVariant>("betrag");
        QTest::addColumn<bool>("centsOk");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("two decimals") << QVariant("119.00") << true << qint64(11900);
        QTest::newRow("one decimal") << QVariant("1234.5") << true << qint64(123450);
        QTest::newRow("negative") << QVariant("-0.5") << true << qint64(-50);
        QTest::newRow("no decimals") << QVariant("7") << true << qint64(700);
        QTest::newRow("blanks around") << QVariant(" 3.10 ") << true << qint64(310);
        // -0.005 has a third decimal; it rounds away from zero to -1 cent.
        QTest::newRow("third decimal rounds away from zero") << QVariant("-0.005") << true << qint64(-1);
        // 922337203685477.58 becomes 92233720368547758 cents, which still fits in a qint64.
        QTest::newRow("large") << QVariant("922337203685477.58") << true << qint64(92233720368547758);
        // Only the stored form with a decimal point is read, so "12,50" fails.
        QTest::newRow("comma is no stored form") << QVariant("12,50") << false << qint64(0);
        QTest::newRow("empty") << QVariant("") << false << qint64(0);
        QTest::newRow("text") << QVariant("abc") << false << qint64(0);
        QTest::newRow("NULL") << QVariant() << false << qint64(0);
    }
    void typedValues()
    {
        QFETCH(QVariant, betrag);
        QFETCH(bool, centsOk);
        QFETCH(qint64, cents);
        // 2024-02-29 is a leap day, so the date read only succeeds when the date is checked
        // against the calendar.
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Betrag, Datum, Buchungsart) "
                     "VALUES ('BU1', :Betrag, '2024-02-29', 2)",
                     {{"Betrag", betrag}});
        // The computed columns: 5000000000 * 2 needs 64 bits, 2.5 is a REAL, and Datum||'x' is
        // text that is no longer a date.
        QueryResult r = Store().Query("SELECT Betrag, Datum, Buchungsart, 5000000000 * 2 Gross, "
                                      "2.5 Flt, Datum || 'x' Falsch FROM tab_buchungen");
        // ok starts as the opposite of the expected result, so the call must set it.
        bool ok = !centsOk;
        QCOMPARE(r.CentsByName("Betrag", &ok), cents);
        QCOMPARE(ok, centsOk);
        QCOMPARE(r.DateByName("Datum"), QDate(2024, 2, 29));
        QCOMPARE(r.Date(0, "Falsch"), QDate());
        QCOMPARE(r.Date(0, "Betrag"), QDate());
        // TINYINT columns are text to FieldByName but read as integers here.
        QCOMPARE(r.Int64ByName("Buchungsart", &ok), qint64(2));
        QVERIFY(ok);
        QCOMPARE(r.Int64(0, "Gross", &ok), qint64(10000000000));
        QVERIFY(ok);
        // The REAL 2.5 reads as 250 cents but not as an integer, so Int64 reports failure for the
        // same column.
        QCOMPARE(r.Cents(0, "Flt", &ok), qint64(250));
        QVERIFY(ok);
        r.Int64(0, "Flt", &ok);
        QVERIFY(!ok);
        r.Int64(0, "no such column", &ok);
        QVERIFY(!ok);
        // Value still returns the TINYINT column as the text "2".
        QCOMPARE(r.Value(0, "Buchungsart"), QVariant(QStringLiteral("2")));
    }

    // Typed values written in the stored form read back unchanged.
    void typedValues_roundTrip_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date");
        QTest::newRow("plain") << qint64(11900) << "119.00" << QDate(2024, 2, 29);
        QTest::newRow("below one") << qint64(-50) << "-0.50" << QDate(1, 1, 1);
        // An invalid QDate is written as NULL, which the IsNull check against !date.isValid()
        // confirms.
        QTest::newRow("zero, no date") << qint64(0) << "0.00" << QDate();
        QTest::newRow("large") << qint64(92233720368547758) << "922337203685477.58" << QDate(9999, 12, 31);
    }
    void typedValues_roundTrip()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, stored);
        QFETCH(QDate, date);
        QCOMPARE(zb::CentsToStoreText(cents), stored);
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Betrag, Datum) VALUES ('BU1', :Betrag, :Datum)",
                     {{"Betrag", zb::CentsToStoreText(cents)}, {"Datum", zb::DateToStoreValue(date)}});
        const QueryResult r = Store().Query("SELECT Betrag, Datum FROM tab_buchungen");
        bool ok = false;
        QCOMPARE(r.Cents(0, "Betrag", &ok), cents);
        QVERIFY(ok);
        QCOMPARE(r.Field(0, "Betrag"), stored);
        QCOMPARE(r.Date(0, "Datum"), date);
        QCOMPARE(r.IsNull(0, "Datum"), !date.isValid());
        // The most negative qint64 number of cents comes out with all of its digits.
        QCOMPARE(zb::CentsToStoreText(std::numeric_limits<qint64>::min()), QStringLiteral("-92233720368547758.08"));
    }

    // Only "yyyy-mm-dd" with two-digit parts and a real calendar day reads as a date; every other
    // value gives an invalid QDate.
    void dates_onlyTheStoredForm_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("date");
        QTest::newRow("stored form") << QVariant("2023-03-31") << QDate(2023, 3, 31);
        QTest::newRow("no such day") << QVariant("2023-02-29") << QDate();
        QTest::newRow("display form") << QVariant("31.03.2023") << QDate();
        QTest::newRow("short parts") << QVariant("2023-3-1") << QDate();
        QTest::newRow("NULL") << QVariant() << QDate();
    }
    void dates_onlyTheStoredForm()
    {
        QFETCH(QVariant, stored);
        QFETCH(QDate, date);
        Store().Exec("INSERT INTO tab_termine (Termin_ID, Datum) VALUES ('TM1', :D)", {{"D", stored}});
        const QueryResult r = Store().Query("SELECT Datum FROM tab_termine");
        QCOMPARE(r.Date(0, "Datum"), date);
    }

    // A number is the year and a four-digit counter. The next one is the highest in that book and
    // year plus one: 20240041 gives 20240042. Another book's 20240099 and the undated 20249999 are
    // ignored, and 20230120 (dated 2023) counts for 2023, so the year comes from the date.
    void getNewBuchungsNummer()
    {
        QCOMPARE(GetNewBuchungsNummer("RB00000001", "2024"), QStringLiteral("20240001"));
        insertBuchung("BU00000001", "RB00000001", "20240041", "2024-05-02");
        insertBuchung("BU00000002", "RB00000001", "20240007", "2024-01-02");
        insertBuchung("BU00000003", "RB00000002", "20240099", "2024-01-02");  // other book
        insertBuchung("BU00000004", "RB00000001", "20230120", "2023-12-31");  // other year
        insertBuchung("BU00000005", "RB00000001", "20249999", QVariant());    // no date: not counted
        QCOMPARE(GetNewBuchungsNummer("RB00000001", "2024"), QStringLiteral("20240042"));
        QCOMPARE(GetNewBuchungsNummer("RB00000001", "2023"), QStringLiteral("20230121"));
        QCOMPARE(GetNewBuchungsNummer("RB00000001", "2025"), QStringLiteral("20250001"));
        // Two bookings of RB00000001 are dated 2024, BU00000001 and BU00000002.
        QCOMPARE(CountBuchungen("RB00000001", "2024"), 2);
        QCOMPARE(CountBuchungen("RB00000003", "2024"), 0);
    }

    // Deleting RB00000001 removes its bookings, filed documents and lists, plus FA00000001 (its
    // company) and FA00000002 (its tax office). It keeps the appointment, FA00000003 (its
    // Arbeitsamt), FA00000004 (another book's company) and the other book's booking.
    void deleteBuch_cascades()
    {
        Store().Exec("INSERT INTO tab_firmen (Firma_ID, Typ, Name) VALUES ('FA00000001', 1, 'Eigen'), "
                     "('FA00000002', 3, 'FA'), ('FA00000003', 2, 'AA'), ('FA00000004', 1, 'Andere')");
        insertBuch("RB00000001", "Handel", "2023", "FA00000001", "FA00000002");
        Store().Exec("UPDATE tab_buecher SET Arbeitsamt_ID='FA00000003' WHERE Buch_ID='RB00000001'");
        insertBuch("RB00000002", "Andere", "2023", "FA00000004", "");
        insertBuchung("BU00000001", "RB00000001", "20230001", "2023-02-01");
        insertBuchung("BU00000002", "RB00000002", "20230001", "2023-02-01");
        Store().Exec("INSERT INTO tab_ablage (Ablage_ID, Buch_ID) VALUES ('AL00000001', 'RB00000001')");
        Store().Exec("INSERT INTO tab_listen (Liste_ID, Buch_ID, Art) VALUES ('LS00000001', 'RB00000001', 1)");
        Store().Exec("INSERT INTO tab_termine (Termin_ID, Buch_ID) VALUES ('TM00000001', 'RB00000001')");

        DeleteBuch("RB00000001");
        QCOMPARE(CountRows("tab_buecher"), 1);
        QCOMPARE(CountRows("tab_buchungen"), 1);
        QCOMPARE(CountRows("tab_ablage"), 0);
        QCOMPARE(CountRows("tab_listen"), 0);
        QCOMPARE(CountRows("tab_termine"), 1); // appointments stay
        const QueryResult f = Store().Query("SELECT Firma_ID FROM tab_firmen ORDER BY Firma_ID");
        QCOMPARE(f.RecordCount(), 2);
        QCOMPARE(f.Field(0, "Firma_ID"), QStringLiteral("FA00000003"));
        QCOMPARE(f.Field(1, "Firma_ID"), QStringLiteral("FA00000004"));
    }

    // which indexes the array of delete functions below; message is the text each must throw.
    void deletes_withEmptyKeyThrow_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("Buch") << 0 << QStringLiteral("Keine \"Buch_ID\" zum Löschen vorhanden!");
        QTest::newRow("Buchung") << 1 << QStringLiteral("Keine \"Buchung_ID\" zum Löschen vorhanden!");
        QTest::newRow("Ablage") << 2 << QStringLiteral("Keine \"Ablage_ID\" zum Löschen vorhanden!");
        QTest::newRow("Termin") << 3 << QStringLiteral("Keine \"Termin_ID\" zum Löschen vorhanden!");
    }
    void deletes_withEmptyKeyThrow()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        // A table of function pointers lets one test run all four deletes with the same blank key.
        void (*ops[])(const QString&) = {DeleteBuch, DeleteBuchung, DeleteAblage, DeleteTermin};
        try {
            ops[which](QStringLiteral("  "));
            QFAIL("an empty key was accepted");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Fault(), TStoreFault::EmptyKey);
            QCOMPARE(e.Text(), message);
        }
    }

    // A store fault reaches the caller of a delete (it used to answer
    // false and the reason was lost); the row stays.
    void deletes_storeFaultIsThrown()
    {
        insertBuchung("BU00000001", "RB00000001", "20230001", "2023-02-01");
        // Every statement containing this text now fails; the failure is switched off again before
        // the checks, so a failed check cannot leave it on for later tests.
        Store().FailStatementsContaining(QStringLiteral("DELETE FROM tab_buchungen"));
        bool thrown = false;
        try {
            DeleteBuchung("BU00000001");
        } catch (const EStoreError& e) {
            thrown = true;
            QCOMPARE(e.Fault(), TStoreFault::IoError);
            QVERIFY(!e.Detail().isEmpty());
        }
        Store().FailStatementsContaining(QString());
        QVERIFY(thrown);
        QCOMPARE(CountRows("tab_buchungen"), 1);
    }

    // DeleteBuchung removes only the named row, and deleting from a dropped table does not throw.
    void deleteSingleRows()
    {
        insertBuchung("BU00000001", "RB00000001", "20230001", "2023-02-01");
        insertBuchung("BU00000002", "RB00000001", "20230002", "2023-02-01");
        DeleteBuchung("BU00000001");
        QCOMPARE(CountRows("tab_buchungen"), 1);
        Store().Exec("DROP TABLE tab_termine");
        DeleteTermin("TM00000001"); // missing table: nothing to delete
    }

    // The lookups take the book key; no book open means an empty key.
    void lookups()
    {
        // The year before today's, by the program's clock.
        zb::Clock::SetFixedDate(QDate(2031, 3, 4));
        // With no book, the start year is the year before the clock's: 2031 gives 2030. An unknown
        // book gives the same year.
        QCOMPARE(GetStartjahr(QString()), 2030);
        insertBuch("RB00000001", "Handel", "2019", "FA00000001");
        Store().Exec("INSERT INTO tab_firmen (Firma_ID, Typ, Name, Bereich, Inhaber) VALUES ('FA00000001', 1, 'Müller', ' ', 'Hans')");
        QCOMPARE(GetStartjahr(QStringLiteral("RB00000001")), 2019);
        QCOMPARE(GetStartjahr(QStringLiteral("RB00000009")), 2030);
        // lines starts with a stale entry to show that Fill replaces the contents; the blank
        // Bereich adds no line, and Inhaber gets a label.
        QStringList lines {"stale"};
        FillUnternehmenLines(QStringLiteral("RB00000001"), lines);
        QCOMPARE(lines, (QStringList{"Müller", "Inhaber: Hans"}));
        FillUnternehmenLines(QString(), lines);
        QCOMPARE(lines, QStringList());
        QCOMPARE(GetBuchBezeichnung("RB00000009"), QString());
    }

    // Both the stored form and a display form with one-digit parts are accepted, and both come out
    // as dd.mm.yyyy; empty text and impossible days give false.
    void sqlDateToStr_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("display");
        QTest::newRow("stored") << "2023-03-31" << true << "31.03.2023";
        QTest::newRow("display") << "1.2.2024" << true << "01.02.2024";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("invalid") << "2023-02-30" << false << "";
    }
    void sqlDateToStr()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, display);
        QString out;
        QCOMPARE(SQLDateToStr(input, out), ok);
        if (ok)
            QCOMPARE(out, display);
    }

    // damage 0 replaces the whole file with 40000 generated bytes; damage 1 cuts the file to half
    // its size.
    void damagedFiles_failToOpenAndStayUntouched_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("random bytes") << 0;
        QTest::newRow("truncated") << 1;
    }
    void damagedFiles_failToOpenAndStayUntouched()
    {
        QFETCH(int, damage);
        // 300 bookings make the file span many pages, so cutting it in half leaves a file that is
        // only partly there.
        RunInTransaction([](SqliteDb&) {
            for (int i = 0; i < 300; ++i)
                insertBuchung(QStringLiteral("BU%1").arg(i, 8, 10, QLatin1Char('0')), "RB00000001",
                              QStringLiteral("2024%1").arg(i, 4, 10, QLatin1Char('0')), "2024-01-01");
        });
        Store().Close();
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == 0) {
            QByteArray junk(40000, '\0');
            // The bytes come from a fixed formula, so every run damages the file the same way.
            for (int i = 0; i < junk.size(); ++i)
                junk[i] = char((i * 7919 + 13) % 251);
            f.resize(0);
            f.write(junk);
        } else {
            f.resize(f.size() / 2);
        }
        f.close();
        // The hash before the open must equal the hash after it, which shows the failed Open wrote
        // nothing to the file.
        const QByteArray before = fileHash(m_path);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Store().Open(m_path));
        QVERIFY(!Store().IsOpen());
        QCOMPARE(fileHash(m_path), before);
        // cleanup closes Store(), so a working file is opened for it.
        Store().Open(m_dir.filePath("fresh.dbs")); // for cleanup()
    }
};

ZB_CORE_TEST_MAIN(TestStore)
#include "tst_store.moc"
