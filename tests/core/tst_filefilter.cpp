// Conversion of the program's "description|pattern" filters into the form
// Qt's file dialogs understand.

#include "TestMain.h"
#include "core/FileFilter.h"

using namespace zb;

class TestFileFilter : public QObject {
    Q_OBJECT
private slots:
    // Each input is the program's "description|pattern|description|pattern" form; each output
    // joins the pairs with ";;" as Qt expects.
    void convert_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");

        // The pattern "*.*" becomes "*" in the output.
        QTest::newRow("csv and all files")
            << QStringLiteral("CSV-Datei (*.csv)|*.csv|Alle Dateien (*.*)|*.*")
            << QStringLiteral("CSV-Datei (*.csv);;Alle Dateien (*)");
        QTest::newRow("single pair")
            << QStringLiteral("CSV-Datei (*.csv)|*.csv")
            << QStringLiteral("CSV-Datei (*.csv)");
        QTest::newRow("description without pattern text")
            << QStringLiteral("PDF-Dokument|*.pdf")
            << QStringLiteral("PDF-Dokument (*.pdf)");
        // Patterns split by ";" with or without spaces are joined by single spaces inside the
        // parentheses.
        QTest::newRow("several patterns in one pair")
            << QStringLiteral("Bilder (*.jpg;*.png)|*.jpg; *.jpeg;*.png|Alle Dateien|*.*")
            << QStringLiteral("Bilder (*.jpg *.jpeg *.png);;Alle Dateien (*)");
        // Any parenthesised patterns in the description are replaced by those from the pattern
        // field.
        QTest::newRow("pattern field wins over description")
            << QStringLiteral("Textdatei (*.doc)|*.txt")
            << QStringLiteral("Textdatei (*.txt)");
        QTest::newRow("umlauts in description")
            << QStringLiteral("Übersicht für Prüfer (*.pdf)|*.pdf")
            << QStringLiteral("Übersicht für Prüfer (*.pdf)");
        // An empty description leaves only the pattern, with no parentheses.
        QTest::newRow("empty description")
            << QStringLiteral("|*.csv")
            << QStringLiteral("*.csv");
        QTest::newRow("trailing separator ignored")
            << QStringLiteral("CSV-Datei (*.csv)|*.csv|")
            << QStringLiteral("CSV-Datei (*.csv)");
        // A pattern field of only spaces drops its whole pair, and the next pair is kept.
        QTest::newRow("pair without pattern dropped")
            << QStringLiteral("Leer|  |CSV-Datei|*.csv")
            << QStringLiteral("CSV-Datei (*.csv)");
        // A description with no pattern after it yields an empty filter.
        QTest::newRow("lone description dropped")
            << QStringLiteral("Alle Dateien")
            << QString();
        QTest::newRow("empty filter")
            << QString()
            << QString();
    }

    void convert()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(ToQtFileFilter(filter), expected);
    }
};

ZB_CORE_TEST_MAIN(TestFileFilter)
#include "tst_filefilter.moc"
