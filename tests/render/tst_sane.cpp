// The scanner layer against the scanner library's simulated device: device
// search, options, pages in every frame layout, progress and stopping.

#include "SaneTestConfig.h"
#include "TestMain.h"
#include "render/scan/SaneScanner.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <algorithm>


namespace {

// Geometry of the simulated page: 10 x 5 mm at 254 dpi is 100 x 50 pixels.
const QStringList kSmallPage{QStringLiteral("resolution 254.0"), QStringLiteral("br_x 10.0"),
                             QStringLiteral("br_y 5.0")};
// 1000 x 1000 pixels read in small pieces with a pause after each buffer:
// about a second.
const QStringList kSlowPage{QStringLiteral("resolution 254.0"),   QStringLiteral("br_x 100.0"),
                            QStringLiteral("br_y 100.0"),         QStringLiteral("read-limit true"),
                            QStringLiteral("read-limit-size 10000"), QStringLiteral("read-delay true"),
                            QStringLiteral("read-delay-duration 50000")};

// Scans once and waits for the answer; the page, null when it failed.
QImage ScanOnce(TSaneScanner& scanner, const TScanRequest& request, TScanFailure* failure = nullptr)
{
    // Both spies are attached before Scan is called, so a signal emitted early, even before Scan
    // returns, is still recorded.
    QSignalSpy scanned(&scanner, &TSaneScanner::Scanned);
    QSignalSpy failed(&scanner, &TSaneScanner::Failed);
    scanner.Scan(request);
    // qWaitFor keeps the event loop running for up to 60 seconds until either signal has arrived.
    // On timeout the helper returns a null image and leaves *failure as the caller set it.
    if (!QTest::qWaitFor([&] { return scanned.size() + failed.size() > 0; }, 60000))
        return QImage();
    // The reason is written only when the caller passed a pointer. The page is still read from
    // Scanned on its own, so a failure does not by itself decide the return value.
    if (!failed.isEmpty() && failure)
        *failure = failed.first().first().value<TScanFailure>();
    return scanned.isEmpty() ? QImage() : scanned.first().first().value<QImage>();
}

// Every pixel of the page has this grey value.
bool AllGrey(const QImage& page, int value)
{
    // Each pixel() is compared with the exact opaque grey triple, so 1-bit, 16-bit and colour
    // pages pass only when every pixel converts to the same grey. An empty image counts as all
    // grey.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(value, value, value))
                return false;
    return true;
}

} // namespace

class TestSane : public QObject {
    Q_OBJECT

private slots:
    // Every test reconfigures the simulated device through FConfig, so an unusable configuration
    // stops the run here, before any scanner is built.
    void initTestCase() { QVERIFY(FConfig.IsValid()); }

    void listDevices_data()
    {
        QTest::addColumn<int>("devices");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void listDevices()
    {
        QFETCH(int, devices);
        // Zero devices is expressed by a separate configuration, not by asking for a test device
        // count of zero.
        if (devices)
            FConfig.UseTestDevice({}, devices);
        else
            FConfig.UseNoDevice();
        TSaneScanner scanner;
        QSignalSpy listed(&scanner, &TSaneScanner::DevicesListed);
        scanner.ListDevices();
        // ListDevices returns at once with the scanner marked busy; the device list arrives later
        // through DevicesListed.
        QVERIFY(scanner.IsBusy());
        QTRY_COMPARE(listed.size(), 1);
        // The busy flag may clear after the signal is emitted, so this is polled rather than
        // checked once.
        QTRY_VERIFY(!scanner.IsBusy());
        // Argument 0 of DevicesListed is a success flag and argument 1 is the list of TScanDevice.
        QCOMPARE(listed.first().at(0).toBool(), true);
        const auto found = listed.first().at(1).value<QList<TScanDevice>>();
        QCOMPARE(found.size(), devices);
        for (int i = 0; i < devices; ++i) {
            // The simulated devices are expected in order as test:0, test:1, and so on.
            QCOMPARE(found.at(i).Name, QStringLiteral("test:%1").arg(i));
            QCOMPARE(found.at(i).ProductName(), QStringLiteral("Noname frontend-tester"));
        }
    }

    void readOptions()
    {
        // Configuring 50 dpi lets the read resolution be told apart from any value the device
        // would report otherwise.
        FConfig.UseTestDevice({QStringLiteral("resolution 50.0")});
        TSaneScanner scanner;
        QSignalSpy read(&scanner, &TSaneScanner::OptionsRead);
        scanner.ReadOptions(QStringLiteral("test:0"));
        QTRY_COMPARE(read.size(), 1);
        const auto options = read.first().first().value<TScanOptions>();
        QCOMPARE(options.Mode, QStringLiteral("Gray"));
        QVERIFY(options.Modes.contains(QStringLiteral("Gray")));
        QVERIFY(options.Modes.contains(QStringLiteral("Color")));
        QCOMPARE(options.Resolution, 50);
        // The usual steps within the device's range, its own value among them.
        QVERIFY(options.Resolutions.contains(50));
        QVERIFY(options.Resolutions.contains(300));
        QVERIFY(options.Resolutions.contains(1200));
        // Besides containing the configured value and the usual steps, the offered list must be in
        // ascending order.
        QVERIFY(std::is_sorted(options.Resolutions.begin(), options.Resolutions.end()));
    }

    void openFailure()
    {
        FConfig.UseTestDevice();
        TSaneScanner scanner;
        QSignalSpy read(&scanner, &TSaneScanner::OptionsRead);
        QSignalSpy failed(&scanner, &TSaneScanner::Failed);
        // test:7 cannot be opened, so reading options must end in Failed rather than OptionsRead.
        scanner.ReadOptions(QStringLiteral("test:7"));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().value<TScanFailure>(), TScanFailure::sfOpenFailed);
        // The variable starts at a different reason, so the comparison below proves ScanOnce
        // overwrote it.
        TScanFailure why = TScanFailure::sfCancelled;
        // The request holds device name, resolution and mode. Zero and an empty mode keep the
        // device's configured values, which the 100 x 50 checks in later tests rely on.
        QVERIFY(ScanOnce(scanner, {QStringLiteral("test:7"), 0, QString()}, &why).isNull());
        QCOMPARE(why, TScanFailure::sfOpenFailed);
        // An open failure is reported only through Failed; OptionsRead stays silent for both
        // calls.
        QCOMPARE(read.size(), 0);
    }

    void solidPages_data()
    {
        // Each row sets a frame layout: 8-bit grey, 1-bit, 16-bit grey, 16-bit colour in one
        // frame, and colour sent as three separate frames. The expected value is the 8-bit grey,
        // so 16-bit and 1-bit white must both come out as 255.
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("grey");
        QTest::newRow("grey 8 bit black") << QStringList{QStringLiteral("test-picture \"Solid black\"")} << 0;
        QTest::newRow("grey 8 bit white") << QStringList{QStringLiteral("test-picture \"Solid white\"")} << 255;
        QTest::newRow("1 bit black") << QStringList{QStringLiteral("depth 1"), QStringLiteral("test-picture \"Solid black\"")}
                                     << 0;
        QTest::newRow("1 bit white") << QStringList{QStringLiteral("depth 1"), QStringLiteral("test-picture \"Solid white\"")}
                                     << 255;
        QTest::newRow("grey 16 bit white") << QStringList{QStringLiteral("depth 16"),
                                                          QStringLiteral("test-picture \"Solid white\"")}
                                           << 255;
        QTest::newRow("colour 16 bit white")
            << QStringList{QStringLiteral("mode Color"), QStringLiteral("depth 16"),
                           QStringLiteral("test-picture \"Solid white\"")}
            << 255;
        QTest::newRow("colour three pass white")
            << QStringList{QStringLiteral("mode Color"), QStringLiteral("three-pass true"),
                           QStringLiteral("test-picture \"Solid white\"")}
            << 255;
    }
    void solidPages()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, grey);
        // Row settings come after kSmallPage in the list.
        FConfig.UseTestDevice(kSmallPage + settings);
        TSaneScanner scanner;
        const QImage page = ScanOnce(scanner, {QStringLiteral("test:0"), 0, QString()});
        // 10 mm / 25.4 × 254 dpi = 100 pixels wide; 5 mm gives 50 pixels high.
        QCOMPARE(page.size(), QSize(100, 50));
        QVERIFY(AllGrey(page, grey));
    }

    void colourLayoutsAgree()
    {
        // The same colour picture in one frame and in three frames (in
        // either order) gives the same page.
        auto scan = [this](const QStringList& settings) {
            // Each call reconfigures the device and builds a fresh scanner, so the three scans
            // share no state.
            FConfig.UseTestDevice(kSmallPage + QStringList{QStringLiteral("mode Color"),
                                                           QStringLiteral("test-picture \"Color pattern\"")}
                                  + settings);
            TSaneScanner scanner;
            return ScanOnce(scanner, {QStringLiteral("test:0"), 0, QString()});
        };
        const QImage single = scan({});
        QCOMPARE(single.size(), QSize(100, 50));
        // The pattern must really be coloured, otherwise equal pages below would prove nothing
        // about combining channels.
        QVERIFY(!single.allGray());
        QCOMPARE(scan({QStringLiteral("three-pass true")}), single);
        // With BGR order the frames arrive in a different sequence, and each one must still land
        // in its own channel.
        QCOMPARE(scan({QStringLiteral("three-pass true"), QStringLiteral("three-pass-order BGR")}), single);
    }

    void requestSetsOptions()
    {
        // The device starts in grey at 50 dpi; the request asks for colour
        // at 127 dpi, half the size of the small page.
        FConfig.UseTestDevice({QStringLiteral("resolution 50.0"), QStringLiteral("br_x 20.0"),
                               QStringLiteral("br_y 10.0"), QStringLiteral("test-picture \"Color pattern\"")});
        TSaneScanner scanner;
        // 20 mm / 25.4 × 127 dpi = 100 pixels and 10 mm gives 50. At the configured 50 dpi the
        // page would be about 39 pixels wide, so the size proves the requested resolution was
        // applied.
        const QImage page = ScanOnce(scanner, {QStringLiteral("test:0"), 127, QStringLiteral("Color")});
        QCOMPARE(page.size(), QSize(100, 50));
        QVERIFY(!page.allGray());
    }

    void progressAndCancel()
    {
        // A slow device: a page of 1000 x 1000 pixels in small reads with a
        // pause after each buffer.
        FConfig.UseTestDevice(kSlowPage);
        TSaneScanner scanner;
        QSignalSpy progress(&scanner, &TSaneScanner::Progress);
        QSignalSpy scanned(&scanner, &TSaneScanner::Scanned);
        QSignalSpy failed(&scanner, &TSaneScanner::Failed);
        scanner.Scan({QStringLiteral("test:0"), 0, QString()});
        // The caller's thread is free while the page is read.
        QTRY_VERIFY(progress.size() >= 3);
        // At least three progress signals have arrived, yet the scan is still running and no page
        // has been delivered.
        QVERIFY(scanner.IsBusy());
        QVERIFY(scanned.isEmpty());
        // Percentages must never decrease. The last one must lie strictly between 0 and 100, so
        // the page is only partly read when Cancel is called.
        int last = -1;
        for (const QList<QVariant>& p : progress) {
            QVERIFY(p.first().toInt() >= last);
            last = p.first().toInt();
        }
        QVERIFY(last > 0 && last < 100);

        // Stopping a running scan ends it with Failed carrying sfCancelled, never with Scanned.
        scanner.Cancel();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().value<TScanFailure>(), TScanFailure::sfCancelled);
        QTRY_VERIFY(!scanner.IsBusy());
        QVERIFY(scanned.isEmpty());

        // The next scan after a stop reads the whole page.
        FConfig.UseTestDevice(kSmallPage);
        // Old progress values are cleared so last() below belongs to the new scan.
        progress.clear();
        // The same scanner object is reused after the stop and must deliver the full 100 x 50
        // page.
        QCOMPARE(ScanOnce(scanner, {QStringLiteral("test:0"), 0, QString()}).size(), QSize(100, 50));
        QCOMPARE(progress.last().first().toInt(), 100);
    }

private:
    // Shared by all tests; each test configures it before constructing its own TSaneScanner.
    SaneTestConfig FConfig;
};

int main(int argc, char** argv)
{
    PrivateHome home;
    // The QTRY macros and qWaitFor run this application's event loop while waiting for the
    // scanner's signals.
    QGuiApplication app(argc, argv);
    TestSane tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sane.moc"

using namespace zb;
