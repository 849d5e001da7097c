// The compiled help file in the program folder and the help window: topic
// numbers open the right pages, text arrives with its umlauts intact, links
// and images inside the help file resolve, and a missing file is reported.

#include "TestMain.h"
#include "RecordingPresenter.h"
#include "gui/ChmFile.h"
#include "gui/HelpViewer.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>

using namespace zb;

// Each test starts with the program globals reset and the help file pointed at the built file
// beside the test executable. Cleanup closes the help window, so every test begins with
// HelpWindow::Instance() null and no help window open.
class TestHelp : public QObject {
    Q_OBJECT

    QString builtHelpFile() const
    {
        // init and helpFileHoldsEveryTopicPage both read this path, so these tests need the help
        // file to be built next to the test binary.
        return QCoreApplication::applicationDirPath() + QStringLiteral("/Konvix.chm");
    }

    // Closes the single help window if there is one. It then flushes DeferredDelete events, so any
    // pending deleteLater runs at once; reusesOneWindow relies on Instance() being null straight
    // after this call.
    static void closeHelpWindow()
    {
        if (HelpWindow* w = HelpWindow::Instance())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Counts top-level widgets of type HelpWindow rather than asking Instance(). A second window
    // would therefore show up as 2 even while Instance() still points at the first one.
    static int helpWindowCount()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<HelpWindow*>(w))
                ++n;
        return n;
    }

private slots:
    void init()
    {
        ResetProgramGlobals();
        // This is set after the reset, so each test begins with the built help file whatever the
        // reset leaves behind.
        SetHelpFile(builtHelpFile());
    }

    void cleanup()
    {
        closeHelpWindow();
    }

    // Maps each topic number to its page name. Topics 1013 and 1017 both map to dateien.htm, so
    // the map is not one-to-one.
    void helpFileHoldsEveryTopicPage_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("page");
        QTest::newRow("general") << 1000 << "allgemein.htm";
        QTest::newRow("first steps") << 1001 << "erste_schritte.htm";
        QTest::newRow("book management") << 1002 << "verwaltung.htm";
        QTest::newRow("master data") << 1005 << "stammdaten.htm";
        QTest::newRow("settings") << 1008 << "einstellungen.htm";
        QTest::newRow("appointments") << 1012 << "termine.htm";
        QTest::newRow("reminders") << 1014 << "erinnerung.htm";
        QTest::newRow("database") << 1006 << "datenbank.htm";
        QTest::newRow("backup") << 1007 << "sicherung.htm";
        QTest::newRow("documents") << 1013 << "dateien.htm";
        QTest::newRow("scanning") << 1015 << "scannen.htm";
        QTest::newRow("tax calculator") << 1016 << "steuerrechner.htm";
        QTest::newRow("attached documents") << 1017 << "dateien.htm";
        QTest::newRow("data directory") << 1018 << "datenverzeichnis.htm";
    }

    // Reads the help file directly through ChmFile, without any window. It checks the topic map,
    // looking up the page by its plain name and by a leading slash with upper case, that the
    // content starts with the HTML doctype, and that the file listing contains the page.
    void helpFileHoldsEveryTopicPage()
    {
        QFETCH(int, topic);
        QFETCH(QString, page);
        ChmFile chm;
        QVERIFY2(chm.Open(builtHelpFile()), qPrintable(builtHelpFile()));
        QCOMPARE(chm.TopicPage(topic), page);
        QVERIFY(chm.Contains(page));
        // For example, "/VERWALTUNG.HTM" must find verwaltung.htm, so a lookup ignores case and
        // accepts a leading slash.
        QVERIFY(chm.Contains(QLatin1Char('/') + page.toUpper()));
        QVERIFY(chm.Read(page).startsWith("<!DOCTYPE html>"));
        QVERIFY(chm.Files().contains(page));
    }

    // Each heading is expected both as the document title and in the text. The phrases carry
    // umlauts, so a broken text encoding makes them fail. The unknown topic 4711 and topic 1003,
    // which has no page, both fall back to allgemein.htm.
    void showsTopicPage_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("phrase");

        QTest::newRow("1000 general") << 1000 << "allgemein.htm"
            << QStringLiteral("Übersicht über Zahlbord 3")
            << QStringLiteral("Einnahme-/Überschuss-Rechnung (EÜR)");
        QTest::newRow("1001 first steps") << 1001 << "erste_schritte.htm"
            << QStringLiteral("Erste Schritte")
            << QStringLiteral("Während das Programm läuft");
        QTest::newRow("1002 book management") << 1002 << "verwaltung.htm"
            << QStringLiteral("Zahlborde verwalten")
            << QStringLiteral("höchstens 10 Zahlborde");
        QTest::newRow("1008 settings") << 1008 << "einstellungen.htm"
            << QStringLiteral("Einstellungen")
            << QStringLiteral("Währungseinheit");
        QTest::newRow("1012 appointments") << 1012 << "termine.htm"
            << QStringLiteral("Termine und Aufgaben")
            << QStringLiteral("Als neuen Termin speichern");
        QTest::newRow("1014 reminders") << 1014 << "erinnerung.htm"
            << QStringLiteral("Erinnerung an Termine")
            << QStringLiteral("Auch kurz nach Mitternacht gilt schon der neue Tag.");
        QTest::newRow("unknown topic") << 4711 << "allgemein.htm"
            << QStringLiteral("Übersicht über Zahlbord 3")
            << QStringLiteral("Tastenkürzel");
        QTest::newRow("topic without page yet") << 1003 << "allgemein.htm"
            << QStringLiteral("Übersicht über Zahlbord 3")
            << QStringLiteral("Tastenkürzel");
    }

    void showsTopicPage()
    {
        QFETCH(int, topic);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        QFETCH(QString, phrase);
        RecordingPresenter presenter;

        // Page and title lookups are checked before ShowHelpTopic, so they must work when no
        // window exists.
        QCOMPARE(HelpTopicPage(topic), page);
        QCOMPARE(HelpTopicTitle(topic), heading);

        ShowHelpTopic(topic);
        // A help file that can be found produces no message at all.
        QVERIFY(presenter.Messages().isEmpty());
        HelpWindow* w = HelpWindow::Instance();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Hilfe - Zahlbord 3"));
        QCOMPARE(w->Browser()->CurrentPage(), page);
        const QString text = w->Browser()->toPlainText();
        // The heading must begin the text or follow a newline or a space, so a match inside
        // another word does not count. On failure, the first 200 characters of the text are
        // printed.
        QVERIFY2(text.startsWith(heading) || text.contains(QLatin1Char('\n') + heading)
                     || text.contains(QStringLiteral(" ") + heading),
                 qPrintable(text.left(200)));
        QVERIFY2(text.contains(phrase), qPrintable(phrase));
        // The document title comes from the page itself and must equal the heading.
        QCOMPARE(w->Browser()->documentTitle(), heading);
    }

    // A second ShowHelpTopic must reuse the same window and navigate inside it, which leaves both
    // pages in the browser history.
    void reusesOneWindow()
    {
        ShowHelpTopic(1002);
        HelpWindow* first = HelpWindow::Instance();
        QVERIFY(first);
        ShowHelpTopic(1008);
        QCOMPARE(HelpWindow::Instance(), first);
        QCOMPARE(helpWindowCount(), 1);
        QCOMPARE(first->Browser()->CurrentPage(), QStringLiteral("einstellungen.htm"));

        // Back goes to the page shown before, forward returns.
        auto* back = first->findChild<QToolButton*>();
        // The first QToolButton found under the window is taken as the back button. It is enabled
        // only because the history already holds the earlier page.
        QVERIFY(back);
        QVERIFY(back->isEnabled());
        back->click();
        QCOMPARE(first->Browser()->CurrentPage(), QStringLiteral("verwaltung.htm"));
        // Forward is called on the browser itself, not through a button.
        first->Browser()->forward();
        QCOMPARE(first->Browser()->CurrentPage(), QStringLiteral("einstellungen.htm"));

        // Closing and asking again opens a fresh window.
        closeHelpWindow();
        // This holds only because closeHelpWindow flushed the deferred deletion.
        QVERIFY(!HelpWindow::Instance());
        ShowHelpTopic(1001);
        QVERIFY(HelpWindow::Instance());
        // topLevelWidgets also lists hidden widgets, so a count of 1 shows that the closed window
        // was deleted rather than only hidden.
        QCOMPARE(helpWindowCount(), 1);
    }

    // Only topics that have a page of their own are listed here; topics that fall back to the
    // general page are left out.
    void linksAndImagesResolveInsideHelpFile_data()
    {
        QTest::addColumn<int>("topic");
        QTest::newRow("1000") << 1000;
        QTest::newRow("1001") << 1001;
        QTest::newRow("1002") << 1002;
        QTest::newRow("1008") << 1008;
        QTest::newRow("1012") << 1012;
        QTest::newRow("1014") << 1014;
    }

    // Walks every block and fragment of the rendered document to collect anchor hrefs and image
    // names. Each image must load through the browser's loadResource as a non-null QImage. Each
    // link is followed and then undone with backward.
    void linksAndImagesResolveInsideHelpFile()
    {
        QFETCH(int, topic);
        ShowHelpTopic(topic);
        HelpWindow* w = HelpWindow::Instance();
        QVERIFY(w);
        HelpBrowser* b = w->Browser();
        const QString start = b->CurrentPage();

        QStringList links;
        QStringList images;
        for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isAnchor() && !f.anchorHref().isEmpty())
                    links << f.anchorHref();
                if (f.isImageFormat())
                    images << f.toImageFormat().name();
            }
        }
        // Every page must contain at least one link.
        QVERIFY2(!links.isEmpty(), "every page links to other pages");

        for (const QString& name : images) {
            const QVariant v = b->loadResource(QTextDocument::ImageResource, QUrl(name));
            QVERIFY2(v.canConvert<QImage>() && !v.value<QImage>().isNull(), qPrintable(name));
        }
        // Only the general page is required to contain an image.
        if (topic == 1000)
            QVERIFY2(!images.isEmpty(), "the general page carries the logo");

        for (const QString& href : links) {
            // Emitting anchorClicked stands in for a user click, and the browser's own handler
            // performs the navigation.
            emit b->anchorClicked(QUrl(href));
            // The first character of the normalized URL path is dropped so the result matches the
            // form CurrentPage returns.
            const QString target = ChmFile::NormalizedPath(QUrl(href).path()).mid(1);
            QCOMPARE(b->CurrentPage(), target);
            QVERIFY2(!b->toPlainText().trimmed().isEmpty(), qPrintable(href));
            // Going back after each link means every link is followed from the start page, not
            // from the page the previous link opened.
            b->backward();
            QCOMPARE(b->CurrentPage(), start);
        }
    }

    // Covers four ways the help file can be unusable: no file, a plain text file, a folder with
    // that name, and an empty path.
    void missingHelpFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no file") << "missing";
        QTest::newRow("not a help file") << "text";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("no path set") << "empty";
    }

    void missingHelpFileIsReported()
    {
        QFETCH(QString, kind);
        // The path lies inside a fresh temporary folder, so it does not exist unless a row creates
        // it.
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Konvix.chm"));
        if (kind == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Dies ist keine Hilfedatei.\n");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("empty")) {
            path.clear();
        }
        SetHelpFile(path);
        // HelpFile returns the path exactly as it was set, even when that path cannot be used.
        QCOMPARE(HelpFile(), path);

        RecordingPresenter presenter;
        // The expected error is registered before the call; VerifyDone then fails if it never
        // appeared.
        presenter.Expect(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        ShowHelpTopic(1002);
        QVERIFY(presenter.VerifyDone());
        // Exactly one message is shown, and it is the error.
        QCOMPARE(presenter.Texts(), QStringList{QStringLiteral("Die Hilfedatei wurde nicht gefunden!")});
        QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtError);
        // A failed open creates no help window.
        QVERIFY(!HelpWindow::Instance());
        // The title lookup also comes back empty when the help file cannot be read.
        QVERIFY(HelpTopicTitle(1002).isEmpty());
    }
};

ZB_GUI_TEST_MAIN(TestHelp)
#include "tst_help.moc"
