// The program's icon on its windows, and the screenshots of the real main
// window that the installation carries (share/zahlbord/screenshots, named
// in the AppStream data): the book page after the start and the booking
// page of an opened book. The pictures go to the build folder's
// "screenshots" folder, from where the install rules take them.

#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/Clock.h"
#include "core/Folders.h"
#include "core/PrinterMessage.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/Form_Konvix.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/books/Frame_Verwaltung.h"

#include <QDialog>
#include <QIcon>
#include <QListWidget>
#include <QSet>

using namespace zb;

namespace {

const QSize kShotSize(1280, 720);

QString shotPath(const QString& name)
{
    return QStringLiteral(ZB_SCREENSHOT_DIR "/") + name;
}

// Two books; the first with a year of bookings, so the list, the tax
// column and the year chart beside the editor have something to show.
void makeDatabase()
{
    QDir().mkpath(DefaultDataDir());
    Store().Open(DefaultDataDir() + QStringLiteral("Konvix.dbs"));
    QVERIFY(CreateTables());
    Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES "
                 "('RB00000001', :A, '2024'), ('RB00000002', :B, '2025')",
                 {{"A", QStringLiteral("Laden am Markt")}, {"B", QStringLiteral("Beratung Schäfer")}});
    struct Row {
        const char* datum;
        const char* text;
        const char* kategorie;
        const char* betrag;
        const char* steuer;
        int art;
    };
    const Row rows[] = {
        {"2026-01-09", "Tageseinnahmen Januar", "Warenverkauf", "4820.50", "19.00", 1},
        {"2026-01-21", "Miete Ladenlokal", "Miete", "1150.00", "0.00", 2},
        {"2026-02-06", "Wareneinkauf Großhandel", "Wareneinkauf", "2310.40", "19.00", 2},
        {"2026-02-27", "Tageseinnahmen Februar", "Warenverkauf", "4375.10", "19.00", 1},
        {"2026-03-12", "Bücher und Zeitschriften", "Warenverkauf", "612.30", "7.00", 1},
        {"2026-03-18", "Strom und Heizung", "Nebenkosten", "286.00", "19.00", 2},
        {"2026-04-02", "Tageseinnahmen März", "Warenverkauf", "5120.80", "19.00", 1},
        {"2026-04-15", "Kassensystem Wartung", "Bürobedarf", "119.00", "19.00", 2},
        {"2026-05-07", "Tageseinnahmen April", "Warenverkauf", "4968.20", "19.00", 1},
        {"2026-05-22", "Wareneinkauf Großhandel", "Wareneinkauf", "2755.60", "19.00", 2},
        {"2026-06-03", "Versicherung Ladenlokal", "Versicherungen", "342.18", "0.00", 2},
        {"2026-06-30", "Tageseinnahmen Juni", "Warenverkauf", "5411.90", "19.00", 1},
    };
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, "
                     "Beleg, Betrag, Buchungsart, Steuer, Storno, Dokument) VALUES (:Id, 'RB00000001', :Nr, "
                     ":Datum, :Text, :Kat, :Beleg, :Betrag, :Art, :Steuer, 0, '')",
                     {{"Id", QStringLiteral("BU%1").arg(n, 8, 10, QLatin1Char('0'))},
                      {"Nr", QStringLiteral("2026%1").arg(n, 4, 10, QLatin1Char('0'))},
                      {"Datum", QString::fromLatin1(r.datum)},
                      {"Text", QString::fromUtf8(r.text)},
                      {"Kat", QString::fromUtf8(r.kategorie)},
                      {"Beleg", QStringLiteral("B-%1").arg(n, 3, 10, QLatin1Char('0'))},
                      {"Betrag", QString::fromLatin1(r.betrag)},
                      {"Art", r.art},
                      {"Steuer", QString::fromLatin1(r.steuer)}});
    }
    Store().Close();
}

// Saves the window's picture and checks that it shows a real window: the
// size asked for and many colours (text, toolbar, chart), not one blank area.
void saveShot(QWidget& w, const QString& name)
{
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    QCOMPARE(image.size(), kShotSize);
    QDir().mkpath(QStringLiteral(ZB_SCREENSHOT_DIR));
    QVERIFY(image.save(shotPath(name), "PNG"));
    const QImage saved(shotPath(name));
    QCOMPARE(saved.size(), kShotSize);
    QSet<QRgb> colours;
    for (int y = 0; y < saved.height(); y += 4)
        for (int x = 0; x < saved.width(); x += 4)
            colours.insert(saved.pixel(x, y));
    QVERIFY2(colours.size() > 50, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;

private slots:
    void initTestCase()
    {
        // Boxes every start may show on a test machine.
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        ConfigureApplication();
        Clock::SetFixedDate(QDate(2026, 7, 1));
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*, const QString&) -> std::optional<QString> {
            return std::nullopt;
        };
        makeDatabase();
    }
    void cleanup() { QVERIFY(m_messages.VerifyDone()); }

    void windowIcon_inEverySize()
    {
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (int s : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
        QVERIFY(!QApplication::windowIcon().pixmap(48).isNull());
    }

    void mainWindow_bookPageAndBookingPage()
    {
        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.resize(kShotSize);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), kShotSize);
        // The main window and its dialogs carry the program's icon.
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QDialog dialog(&w);
        QCOMPARE(dialog.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

        auto* books = qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame());
        QVERIFY(books);
        QCOMPARE(books->ListBox()->count(), 2);
        books->ListBox()->setCurrentRow(0);
        books->ListBox()->setFocus();
        QTest::qWait(400); // the page enables its buttons on its timer
        saveShot(w, QStringLiteral("hauptfenster.png"));

        books->TB_Buch_OpenClick();
        QVERIFY(QTest::qWaitFor([&w] { return qobject_cast<TFrame_Buchen*>(w.ActiveFrame()) != nullptr; }));
        auto* page = qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2026"));
        QCOMPARE(page->Model()->BookingCount(), 12);
        QTest::qWait(400);
        saveShot(w, QStringLiteral("buchen.png"));
    }
};

ZB_GUI_TEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
