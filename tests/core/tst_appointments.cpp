// Appointments: the reminder rule with a fixed "today", reading and writing
// rows, the description limit and counter, the input checks.

#include "TestMain.h"

#include "core/appointments/Termine.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"

#include <QTemporaryDir>
#include <QTimeZone>

using namespace zb;

using zb::TTermin;

namespace {
// Two book keys. kOtherBuch checks that rows of another book never show up in kBuch's results.
const QString kBuch = QStringLiteral("RB00000001");
const QString kOtherBuch = QStringLiteral("RB00000002");

// Builds a plain entry: no reminder, days "0", not done and no done date unless given. Buch_ID is
// not set here, because InsertTermin takes the book as its own argument.
TTermin termin(const QDate& datum, const QString& text, bool erinnerung = false, const QString& tage = "0",
               bool erledigt = false, const QDate& endDatum = QDate())
{
    TTermin t;
    t.Datum = datum;
    t.Beschreibung = text;
    t.Erinnerung = erinnerung;
    t.Tage = tage;
    t.Erledigt = erledigt;
    t.EndDatum = endDatum;
    return t;
}

// Counts the rows of every book straight from the table, independent of the loader functions under
// test.
int countRows()
{
    return int(Store().Query(QStringLiteral("SELECT COUNT(*) N FROM tab_termine")).Int64(0, "N"));
}

// Keeps the returned order, so one comparison checks both order and contents.
QStringList descriptions(const QList<TTermin>& rows)
{
    QStringList out;
    for (const TTermin& t : rows)
        out << t.Beschreibung;
    return out;
}
} // namespace

class TestAppointments : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // init runs before each data row, so all rows of a data-driven function share this file name.
    // Removing the file gives each row an empty table, which makes the generated keys start again
    // at TM00000001.
    void init()
    {
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
    }
    void cleanup()
    {
        // Closing after each test releases the file so the next init can remove and reopen it.
        Store().Close();
    }

    // ------------------------------------------------------------ due rule

    void dueRule_data()
    {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<bool>("erinnerung");
        QTest::addColumn<QString>("tage");
        QTest::addColumn<bool>("erledigt");
        QTest::addColumn<QString>("buch");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("due");

        // A fixed "today" makes every row independent of the date the tests run on.
        const QDate today(2026, 3, 10);
        QTest::newRow("days 0 on its own date") << today << true << "0" << false << kBuch << today << true;
        QTest::newRow("days 0 the day before") << today.addDays(1) << true << "0" << false << kBuch << today << false;
        // With days 3 an appointment is due from three days before its date. At 5 or 4 days ahead
        // it is not due yet; at 3 or 1 day ahead it is.
        QTest::newRow("3 days, date in five days") << today.addDays(5) << true << "3" << false << kBuch << today << false;
        QTest::newRow("3 days, date in four days") << today.addDays(4) << true << "3" << false << kBuch << today << false;
        QTest::newRow("3 days, date in three days") << today.addDays(3) << true << "3" << false << kBuch << today << true;
        QTest::newRow("3 days, date in one day") << today.addDays(1) << true << "3" << false << kBuch << today << true;
        // A two-digit value must be read as a number: 10 days covers a date ten days ahead but not
        // eleven.
        QTest::newRow("two digits: 10 days, in ten days") << today.addDays(10) << true << "10" << false << kBuch << today << true;
        QTest::newRow("two digits: 10 days, in eleven") << today.addDays(11) << true << "10" << false << kBuch << today << false;
        // 26 February 2026 plus three days is 1 March, since 2026 has no 29 February. The rule
        // must count calendar days across the month end.
        QTest::newRow("across the month end") << QDate(2026, 3, 1) << true << "3" << false << kBuch
                                              << QDate(2026, 2, 26) << true;
        // A date long past stays due as long as the entry is not done.
        QTest::newRow("date has passed") << today.addDays(-40) << true << "0" << false << kBuch << today << true;
        QTest::newRow("done") << today << true << "0" << true << kBuch << today << false;
        QTest::newRow("done, date passed") << today.addDays(-3) << true << "5" << true << kBuch << today << false;
        QTest::newRow("no reminder") << today << false << "0" << false << kBuch << today << false;
        QTest::newRow("other book") << today << true << "0" << false << kOtherBuch << today << false;
        // An empty days value is never due, even five days after the date. A "0" would be due
        // there.
        QTest::newRow("empty days value") << today.addDays(-5) << true << "" << false << kBuch << today << false;
        QTest::newRow("no date") << QDate() << true << "0" << false << kBuch << today << false;

        // 00:30 on 10 March in Germany (UTC+1) is still 9 March in UTC. The
        // user's date is the 10th, and an appointment of the 10th is due.
        const QDateTime halfPastMidnight(QDate(2026, 3, 10), QTime(0, 30), QTimeZone(3600));
        QTest::newRow("00:30 local: the local date counts")
            << QDate(2026, 3, 10) << true << "0" << false << kBuch << halfPastMidnight.date() << true;
        // This row shows the rule depends on the caller passing the local date. The UTC date of
        // the same moment is 9 March and misses the entry.
        QTest::newRow("00:30 local: the UTC date would miss it")
            << QDate(2026, 3, 10) << true << "0" << false << kBuch << halfPastMidnight.toUTC().date() << false;
    }
    void dueRule()
    {
        QFETCH(QDate, datum);
        QFETCH(bool, erinnerung);
        QFETCH(QString, tage);
        QFETCH(bool, erledigt);
        QFETCH(QString, buch);
        QFETCH(QDate, today);
        QFETCH(bool, due);

        // Done rows get a done date, as they would from the dialog. Undone rows get none.
        const QDate endDatum = erledigt ? today : QDate();
        // Inserted first into the fresh table, so this row gets TM00000001 and the neighbour
        // TM00000002. The contains check below relies on that.
        const QString id = zb::InsertTermin(Store(), buch, termin(datum, "Umsatzsteuer", erinnerung, tage, erledigt, endDatum));
        // A neighbour that is always due makes sure the query itself works.
        zb::InsertTermin(Store(), kBuch, termin(today.addDays(-1), "immer fällig", true, "0"));

        const QList<TTermin> rows = zb::LoadDueTermine(Store(), kBuch, today);
        QStringList ids;
        for (const TTermin& t : rows)
            ids << t.Termin_ID;
        QVERIFY(ids.contains(QStringLiteral("TM00000002")));
        QCOMPARE(ids.contains(id), due);
        // Exactly one more row when due proves no other row leaks into the result.
        QCOMPARE(rows.size(), due ? 2 : 1);
    }

    void dueRule_ordersByDateAndReadsRows()
    {
        const QDate today(2026, 5, 20);
        // The rows are inserted out of date order. "später" is two days ahead, and its days value
        // of 5 makes it due already.
        zb::InsertTermin(Store(), kBuch, termin(today.addDays(2), "später", true, "5"));
        zb::InsertTermin(Store(), kBuch, termin(today.addDays(-9), "früher", true, "0"));
        zb::InsertTermin(Store(), kBuch, termin(today, "heute", true, "0"));
        const QList<TTermin> rows = zb::LoadDueTermine(Store(), kBuch, today);
        // The result is sorted by date, oldest first, whatever the insert order.
        QCOMPARE(descriptions(rows), (QStringList {"früher", "heute", "später"}));
        QCOMPARE(rows[2].Tage, QStringLiteral("5"));
        QCOMPARE(rows[2].Buch_ID, kBuch);
        QCOMPARE(rows[2].Datum, today.addDays(2));
        QVERIFY(rows[2].Erinnerung);
    }

    // ------------------------------------------------------------ writing

    void insert_roundTripsEveryField()
    {
        // Quotes, ampersand, umlauts, ß and the euro sign must all survive the round trip. Each of
        // them exists in Windows-1252, unlike the ruble sign refused further down.
        const QString text = QStringLiteral("Steuer \"Vorauszahlung\" für Müller & Söhne ß €");
        const QString id = zb::InsertTermin(Store(), kBuch,
                                            termin(QDate(2025, 12, 31), text, true, "14", true, QDate(2026, 1, 2)));
        // Keys are "TM" plus an eight-digit counter that starts at 1 in an empty table and grows
        // by one per insert.
        QCOMPARE(id, QStringLiteral("TM00000001"));
        QCOMPARE(zb::InsertTermin(Store(), kBuch, termin(QDate(2025, 1, 1), "zweiter")), QStringLiteral("TM00000002"));

        TTermin t;
        QVERIFY(zb::LoadTermin(Store(), id, t));
        QCOMPARE(t.Termin_ID, id);
        QCOMPARE(t.Buch_ID, kBuch);
        QCOMPARE(t.Datum, QDate(2025, 12, 31));
        QCOMPARE(t.Beschreibung, text);
        QVERIFY(t.Erinnerung);
        QCOMPARE(t.Tage, QStringLiteral("14"));
        QVERIFY(t.Erledigt);
        QCOMPARE(t.EndDatum, QDate(2026, 1, 2));

        // The stored forms: dates as yyyy-mm-dd text, flags as 1/0.
        const QueryResult raw = Store().Query(
            QStringLiteral("SELECT Datum, EndDatum, Erinnerung, Erledigt, typeof(Tage) T FROM tab_termine WHERE Termin_ID=:Id"),
            {{"Id", id}});
        QCOMPARE(raw.Field(0, "Datum"), QStringLiteral("2025-12-31"));
        QCOMPARE(raw.Field(0, "EndDatum"), QStringLiteral("2026-01-02"));
        QCOMPARE(raw.Field(0, "Erinnerung"), QStringLiteral("1"));
        QCOMPARE(raw.Field(0, "Erledigt"), QStringLiteral("1"));
        QCOMPARE(raw.Field(0, "T"), QStringLiteral("integer"));

        // An unknown key returns false rather than throwing.
        QVERIFY(!zb::LoadTermin(Store(), QStringLiteral("TM00000099"), t));
    }

    void write_notDoneKeepsNoDoneDate()
    {
        // A done date typed in and then "Erledigt am" unchecked is not kept.
        const QString id = zb::InsertTermin(Store(), kBuch,
                                            termin(QDate(2026, 1, 5), "a", false, "0", false, QDate(2026, 1, 6)));
        // With Erledigt false, a done date passed in is dropped and the column stays NULL.
        QVERIFY(Store().Query("SELECT EndDatum FROM tab_termine").IsNull(0, "EndDatum"));

        zb::UpdateTermin(Store(), id, termin(QDate(2026, 1, 5), "a", false, "0", true, QDate(2026, 1, 7)));
        QCOMPARE(Store().Query("SELECT EndDatum FROM tab_termine").Field(0, "EndDatum"), QStringLiteral("2026-01-07"));
        // Unchecking done again clears a done date that was stored before.
        zb::UpdateTermin(Store(), id, termin(QDate(2026, 1, 5), "a", false, "0", false, QDate(2026, 1, 7)));
        const QueryResult r = Store().Query("SELECT Erledigt, EndDatum FROM tab_termine");
        QCOMPARE(r.Field(0, "Erledigt"), QStringLiteral("0"));
        QVERIFY(r.IsNull(0, "EndDatum"));
    }

    void write_emptyDaysStayEmpty()
    {
        // Read back as it is, so the dialog does not show a 0 the reminder
        // rule would treat differently.
        const QString id = zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 5), "a", true, ""));
        TTermin t;
        QVERIFY(zb::LoadTermin(Store(), id, t));
        QCOMPARE(t.Tage, QString());
        // Both the single loader and the list loader return the empty value, not "0".
        QCOMPARE(zb::LoadTermine(Store(), kBuch).first().Tage, QString());
    }

    void update_changesOnlyThatRecord()
    {
        const QString a = zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 2, 1), "alt", true, "3"));
        const QString b = zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 2, 2), "bleibt"));
        // An invalid date is written as NULL and comes back invalid. The Buch_ID set on the
        // changed entry is ignored by the update.
        TTermin changed = termin(QDate(), "neu \"x\"", false, "7", true, QDate(2026, 2, 3));
        changed.Buch_ID = kOtherBuch; // the book of a record never changes
        zb::UpdateTermin(Store(), a, changed);

        TTermin t;
        QVERIFY(zb::LoadTermin(Store(), a, t));
        QCOMPARE(t.Buch_ID, kBuch);
        QVERIFY(!t.Datum.isValid());
        QVERIFY(Store().Query("SELECT Datum FROM tab_termine WHERE Termin_ID=:Id", {{"Id", a}}).IsNull(0, "Datum"));
        QCOMPARE(t.Beschreibung, QStringLiteral("neu \"x\""));
        QVERIFY(!t.Erinnerung);
        QCOMPARE(t.Tage, QStringLiteral("7"));
        QVERIFY(t.Erledigt);
        QCOMPARE(t.EndDatum, QDate(2026, 2, 3));
        // The second record must be untouched by the update of the first.
        QVERIFY(zb::LoadTermin(Store(), b, t));
        QCOMPARE(t.Beschreibung, QStringLiteral("bleibt"));
        QCOMPARE(t.Datum, QDate(2026, 2, 2));
    }

    void write_refusesWhatTheFileCannotKeep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fault");
        // The ruble sign has no Windows-1252 code and gives Unencodable. 256 characters are one
        // over the limit and give Other.
        QTest::newRow("character outside Windows-1252")
            << QStringLiteral("Termin \u20BD") << int(zb::TStoreFault::Unencodable);
        QTest::newRow("256 characters") << QString(256, QLatin1Char('x')) << int(zb::TStoreFault::Other);
    }
    void write_refusesWhatTheFileCannotKeep()
    {
        QFETCH(QString, text);
        QFETCH(int, fault);
        // One stored row lets the test see that neither the refused insert nor the refused update
        // touched it.
        const QString kept = zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 1), "bleibt"));

        try {
            zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 1), text));
            QFAIL("insert accepted the text");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(int(e.Fault()), fault);
        }
        try {
            zb::UpdateTermin(Store(), kept, termin(QDate(2026, 1, 1), text));
            QFAIL("update accepted the text");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(int(e.Fault()), fault);
        }
        // After both refusals the table still holds only the first row with its old text, and no
        // transaction is left open.
        QCOMPARE(countRows(), 1);
        QCOMPARE(zb::LoadTermine(Store(), kBuch).first().Beschreibung, QStringLiteral("bleibt"));
        QVERIFY(!Store().InTransaction());
        // The key of the refused insert was not used up.
        QCOMPARE(zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 1), "b")), QStringLiteral("TM00000002"));
    }

    void write_limitIsExactly255()
    {
        // Since ü is one byte in the file, 255 of them sit exactly at the limit. This shows the
        // limit is counted in characters of that encoding.
        const QString text(255, QChar(0xFC)); // "ü" is one byte in the file
        const QString id = zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 1), text));
        TTermin t;
        QVERIFY(zb::LoadTermin(Store(), id, t));
        QCOMPARE(t.Beschreibung, text);
    }

    void insert_nestedInAnOuterTransaction()
    {
        // Part of a larger action: undone with it.
        try {
            // The insert runs inside an outer transaction that then throws. The whole transaction
            // is undone, including the inserted row. The catch block only swallows this expected
            // error.
            RunInTransaction(Store(), [](SqliteDb& db) {
                zb::InsertTermin(db, kBuch, termin(QDate(2026, 1, 1), "a"));
                throw zb::EStoreError(zb::TStoreFault::Other, QStringLiteral("abgebrochen"));
            });
        } catch (const zb::EStoreError&) {
        }
        QCOMPARE(countRows(), 0);
    }

    void remove_deletesOneRecord()
    {
        const QString a = zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 1), "a"));
        zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 2), "b"));
        zb::RemoveTermin(Store(), a);
        QCOMPARE(descriptions(zb::LoadTermine(Store(), kBuch)), QStringList {"b"});
        try {
            // A key of only spaces counts as empty. It raises EmptyKey with the German message and
            // deletes nothing.
            zb::RemoveTermin(Store(), QStringLiteral("  "));
            QFAIL("removed without a key");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(e.Fault(), zb::TStoreFault::EmptyKey);
            QCOMPARE(e.Text(), QStringLiteral("Keine \"Termin_ID\" zum Löschen vorhanden!"));
        }
        QCOMPARE(countRows(), 1);
    }

    void list_ofOneBookOrderedByDate()
    {
        zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 4, 1), "April"));
        zb::InsertTermin(Store(), kOtherBuch, termin(QDate(2026, 1, 1), "fremd"));
        zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 2, 1), "Februar 1"));
        // An entry without a date sorts before all dated ones. The two February entries with the
        // same date come back in insert order.
        zb::InsertTermin(Store(), kBuch, termin(QDate(), "ohne Datum"));
        zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 2, 1), "Februar 2"));
        const QList<TTermin> rows = zb::LoadTermine(Store(), kBuch);
        QCOMPARE(descriptions(rows), (QStringList {"ohne Datum", "Februar 1", "Februar 2", "April"}));
        // An unknown book gives an empty list, not an error.
        QCOMPARE(zb::LoadTermine(Store(), QStringLiteral("RB00000009")).size(), 0);
    }

    void missingTable()
    {
        // Without the table the readers give empty results or false. Insert throws NoKey because
        // no key can be generated.
        Store().Exec(QStringLiteral("DROP TABLE tab_termine"));
        QVERIFY(zb::LoadTermine(Store(), kBuch).isEmpty());
        QVERIFY(zb::LoadDueTermine(Store(), kBuch, QDate(2026, 1, 1)).isEmpty());
        TTermin t;
        QVERIFY(!zb::LoadTermin(Store(), QStringLiteral("TM00000001"), t));
        try {
            zb::InsertTermin(Store(), kBuch, termin(QDate(2026, 1, 1), "a"));
            QFAIL("insert without table");
        } catch (const zb::EStoreError& e) {
            QCOMPARE(e.Fault(), zb::TStoreFault::NoKey);
            QCOMPARE(e.Text(), QStringLiteral("Fehler beim Erstellen der \"Termin_ID\"!"));
        }
    }

    // ------------------------------------------------------------ input

    void counter_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        // The counter shows 255 minus the length. It turns red at 15 characters left (length 240).
        // At 255 it switches to the "no more input" text.
        QTest::newRow("empty") << 0 << "Noch 255 Zeichen..." << false;
        QTest::newRow("239: 16 left, grey") << 239 << "Noch 16 Zeichen..." << false;
        QTest::newRow("240: 15 left, red") << 240 << "Noch 15 Zeichen..." << true;
        QTest::newRow("254: 1 left") << 254 << "Noch 1 Zeichen..." << true;
        QTest::newRow("255: full") << 255 << "Keine Eingabe mehr möglich!" << true;
    }
    void counter()
    {
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(bool, red);
        const zb::TTerminCounter c = zb::TerminCounter(length);
        QCOMPARE(c.Text, text);
        QCOMPARE(c.Red, red);
    }

    void problems_data()
    {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("erledigt");
        QTest::addColumn<QDate>("endDatum");
        QTest::addColumn<QStringList>("problems");
        const QString noDate = QStringLiteral("Es wurde kein gültiges Datum angegeben!");
        const QString noText = QStringLiteral("Es ist keine Beschreibung zum Termin vorhanden!");
        const QString noEnd = QStringLiteral("Es wurde kein gültiges Erledigungsdatum angegeben!");
        // One valid date serves every row that needs one. Only date, text and the done fields
        // vary.
        const QDate d(2026, 6, 1);
        QTest::newRow("complete") << d << "x" << false << QDate() << QStringList();
        QTest::newRow("done with date") << d << "x" << true << d << QStringList();
        QTest::newRow("no date") << QDate() << "x" << false << QDate() << QStringList {noDate};
        QTest::newRow("blank text") << d << "   " << false << QDate() << QStringList {noText};
        QTest::newRow("done without date") << d << "x" << true << QDate() << QStringList {noEnd};
        // With all three faults the messages come in a fixed order: date, description, done date.
        // An empty or blank description counts as missing.
        QTest::newRow("all three, in order") << QDate() << "" << true << QDate() << QStringList {noDate, noText, noEnd};
    }
    void problems()
    {
        QFETCH(QDate, datum);
        QFETCH(QString, text);
        QFETCH(bool, erledigt);
        QFETCH(QDate, endDatum);
        QFETCH(QStringList, problems);
        // Reminder and days are left at their defaults, so only the fields from the data row
        // decide the result.
        QCOMPARE(zb::TerminProblems(termin(datum, text, false, "0", erledigt, endDatum)), problems);
    }
};

ZB_CORE_TEST_MAIN(TestAppointments)
#include "tst_appointments.moc"
