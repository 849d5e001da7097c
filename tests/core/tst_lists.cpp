// Word lists of a book: defaults on first use, storing and reading back,
// lists of other books, texts the store cannot hold, and the in-memory edits
// of the list dialog.

#include "TestMain.h"

#include "core/lists/Listen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QTemporaryDir>

using namespace zb;

namespace {
// Two book keys, so that the tests can show that lists of one book never touch the other.
const QString B = QStringLiteral("RB00000001");
const QString X = QStringLiteral("RB00000002");

int countListen(const QString& buch)
{
    // Counts the list rows of one book, using the named parameter :B. The single result row holds
    // the count in column N.
    return Store()
        .Query(QStringLiteral("SELECT COUNT(*) N FROM tab_listen WHERE Buch_ID=:B"), {{"B", buch}})
        .Field(0, "N")
        .toInt();
}
} // namespace

class TestLists : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Each test function gets its own database file, named after the function. The file is
        // removed first, so every test starts from empty tables.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
    }
    void cleanup()
    {
        Store().Close();
    }

    void defaults_createdOncePerBook()
    {
        // The first call creates the four default lists of a book, with 3, 11, 7 and 21 entries.
        QVERIFY(ListenAnlegen(B));
        QCOMPARE(countListen(B), 4);
        QCOMPARE(ListeLaden(B, laTexteEinnahmen),
                 QStringList({"Dienstleistung", "Warenverkauf", "Sonstige Einnahmen"}));
        QCOMPARE(ListeLaden(B, laTexteAusgaben).size(), 11);
        QCOMPARE(ListeLaden(B, laKategorienEinnahmen).size(), 7);
        QCOMPARE(ListeLaden(B, laKategorienAusgaben).size(), 21);
        QCOMPARE(ListeLaden(B, laKategorienAusgaben).first(), QStringLiteral("Wareneinkauf"));
        QCOMPARE(ListeLaden(B, laKategorienAusgaben).last(),
                 QStringLiteral("An das Finanzamt zu zahlende/gezahlte Umsatzsteuer"));
        // Stored in the form every reader expects: each entry followed by CR LF.
        QCOMPARE(Store()
                     .Query(QStringLiteral("SELECT Namen FROM tab_listen WHERE Buch_ID=:B AND Art=1"), {{"B", B}})
                     .Field(0, "Namen"),
                 QStringLiteral("Dienstleistung\r\nWarenverkauf\r\nSonstige Einnahmen\r\n"));
        // A second opening changes nothing; another book gets its own lists.
        QVERIFY(ListenAnlegen(B));
        QCOMPARE(countListen(B), 4);
        QVERIFY(ListeLaden(X, laTexteEinnahmen).isEmpty());
        QVERIFY(ListenAnlegen(X));
        QCOMPARE(countListen(X), 4);
    }

    void emptiedList_staysEmpty()
    {
        QVERIFY(ListenAnlegen(B));
        // Emptying a list keeps its row: the later ListenAnlegen neither refills it nor adds a
        // fifth row.
        ListeSpeichern(B, laTexteEinnahmen, {});
        QVERIFY(ListenAnlegen(B));
        QVERIFY(ListeLaden(B, laTexteEinnahmen).isEmpty());
        QCOMPARE(countListen(B), 4);
    }

    void save_roundTripsAndTouchesOnlyItsList()
    {
        QVERIFY(ListenAnlegen(B));
        QVERIFY(ListenAnlegen(X));
        // The entries hold quotes, surrounding blanks, % and _ and non-ASCII letters, and all of
        // them must come back unchanged and in order.
        const QStringList entries = {"Müller \"Bau\" GmbH", "  mit Blanks  ", "100% _x_", "€ und ß"};
        ListeSpeichern(B, laKategorienAusgaben, entries);
        QCOMPARE(ListeLaden(B, laKategorienAusgaben), entries);
        QCOMPARE(ListeLaden(X, laKategorienAusgaben), StandardListe(laKategorienAusgaben));
        QCOMPARE(ListeLaden(B, laKategorienEinnahmen), StandardListe(laKategorienEinnahmen));
        QCOMPARE(countListen(B), 4);
    }

    void save_withoutRow_insertsNewKey()
    {
        // Saving with no existing row inserts one. Keys count up as LS00000001, LS00000002, and
        // the list kind is stored in Art ("2" for laTexteAusgaben).
        ListeSpeichern(B, laTexteAusgaben, {"a"});
        ListeSpeichern(X, laTexteAusgaben, {"b"});
        const QueryResult r = Store().Query(QStringLiteral("SELECT Liste_ID, Buch_ID, Art FROM tab_listen ORDER BY Liste_ID"));
        QCOMPARE(r.RecordCount(), 2);
        QCOMPARE(r.Field(0, "Liste_ID"), QStringLiteral("LS00000001"));
        QCOMPARE(r.Field(1, "Liste_ID"), QStringLiteral("LS00000002"));
        QCOMPARE(r.Field(1, "Buch_ID"), X);
        QCOMPARE(r.Field(1, "Art"), QStringLiteral("2"));
    }

    void unstorableCharacter_storesNothing()
    {
        QVERIFY(ListenAnlegen(B));
        bool thrown = false;
        try {
            // Ł is outside what the store can encode. The save throws an EEncodingError that
            // quotes the character, and the check after it shows that the transaction is closed
            // and the old list is still there.
            ListeSpeichern(B, laTexteEinnahmen, {"Dienstleistung", QStringLiteral("Łódź")});
        } catch (const EDatabaseError& e) {
            thrown = true;
            QCOMPARE(e.className(), QStringLiteral("EEncodingError"));
            QVERIFY(e.message().contains(QStringLiteral("\"Ł\"")));
        }
        QVERIFY(thrown);
        QVERIFY(!Store().InTransaction());
        QCOMPARE(ListeLaden(B, laTexteEinnahmen), StandardListe(laTexteEinnahmen));
    }

    void missingTable()
    {
        Store().Exec(QStringLiteral("DROP TABLE tab_listen"));
        // With the table gone, creating lists reports false, and saving throws EStoreError with
        // the user-facing message. Loading gives an empty list rather than failing.
        QVERIFY(!ListenAnlegen(B));
        try {
            ListeSpeichern(B, 1, {"x"});
            QFAIL("stored without the table");
        } catch (const EStoreError& e) {
            QCOMPARE(e.Text(), QStringLiteral("Fehler beim Speichern der Liste!"));
        }
        QVERIFY(ListeLaden(B, 1).isEmpty());
    }

    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList {"a", "b"};
        // CR LF, LF and CR each end an entry. A final break adds no empty entry, but an empty line
        // inside the text is kept.
        QTest::newRow("no final break") << "a\r\nb" << QStringList {"a", "b"};
        QTest::newRow("lf and cr") << "a\nb\rc\n" << QStringList {"a", "b", "c"};
        QTest::newRow("empty line inside") << "a\r\n\r\nb\r\n" << QStringList {"a", "", "b"};
    }
    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QCOMPARE(ListeAusText(text), entries);
    }

    void add_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");
        const QStringList base = StandardListe(laTexteEinnahmen);
        // Adding returns the index of the new entry, which is appended at the end (3 after three
        // defaults), or -1 when nothing is added.
        QTest::newRow("new") << "Beratung" << 3 << (base + QStringList {"Beratung"});
        // Duplicates are found without regard to case, umlauts included. Entries that are empty or
        // blank are rejected, while surrounding blanks of a valid entry are kept as given.
        QTest::newRow("same name other case") << "dienstleistung" << -1 << base;
        QTest::newRow("umlaut case") << "WARENVERKAUF" << -1 << base;
        QTest::newRow("blanks only") << "   " << -1 << base;
        QTest::newRow("empty") << "" << -1 << base;
        QTest::newRow("kept with blanks") << " Miete " << 3 << (base + QStringList {" Miete "});
    }
    void add()
    {
        QFETCH(QString, value);
        QFETCH(int, result);
        QFETCH(QStringList, after);
        QStringList entries = StandardListe(laTexteEinnahmen);
        QCOMPARE(ListeEintragHinzufuegen(entries, value), result);
        QCOMPARE(entries, after);
    }

    void addUmlautCase()
    {
        QStringList entries = {QStringLiteral("Überweisung")};
        QCOMPARE(ListeEintragHinzufuegen(entries, QStringLiteral("ÜBERWEISUNG")), -1);
        QCOMPARE(ListeEintragHinzufuegen(entries, QStringLiteral("überweisung")), -1);
        QCOMPARE(entries.size(), 1);
    }

    void editMoveDelete()
    {
        QStringList e = {"a", "b", "c"};
        // Changing an entry rejects a blank value and an index outside the list, and returns the
        // index of the changed entry. Unlike adding, it does not look for duplicates.
        QCOMPARE(ListeEintragAendern(e, 1, "  "), -1);
        QCOMPARE(ListeEintragAendern(e, 1, "A"), 1);   // equal entries are not checked here
        QCOMPARE(e, QStringList({"a", "A", "c"}));
        QCOMPARE(ListeEintragAendern(e, 3, "x"), -1);

        // A move returns the new index, or -1 when the entry would leave the list or the index is
        // invalid.
        QCOMPARE(ListeEintragVerschieben(e, 0, -1), -1);
        QCOMPARE(ListeEintragVerschieben(e, 2, +1), -1);
        QCOMPARE(ListeEintragVerschieben(e, 2, -1), 1);
        QCOMPARE(e, QStringList({"a", "c", "A"}));
        QCOMPARE(ListeEintragVerschieben(e, 0, +1), 1);
        QCOMPARE(e, QStringList({"c", "a", "A"}));
        QCOMPARE(ListeEintragVerschieben(e, -1, +1), -1);

        // Removing returns the index to select next: the same index, or the one above it when the
        // last entry went, and -1 once the list is empty or the index is invalid.
        QCOMPARE(ListeEintragEntfernen(e, 2), 1);      // last: selection moves up
        QCOMPARE(e, QStringList({"c", "a"}));
        QCOMPARE(ListeEintragEntfernen(e, 0), 0);
        QCOMPARE(e, QStringList({"a"}));
        QCOMPARE(ListeEintragEntfernen(e, 0), -1);
        QVERIFY(e.isEmpty());
        QCOMPARE(ListeEintragEntfernen(e, 0), -1);
    }
};

ZB_CORE_TEST_MAIN(TestLists)
#include "tst_lists.moc"
