// The scanned page after it arrived: save names, turning, fitting, size
// bounds and the files written.

#include "TestMain.h"
#include "render/scan/ScanPage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Registering both enums lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(TScanFormat)
Q_DECLARE_METATYPE(ScanPage::TSizeCheck)

namespace {

// A page whose every pixel differs, so a wrong mapping shows.
QImage NumberedPage(int w, int h)
{
    // Red follows x and green follows y. For pages up to 256 pixels per side this alone makes each
    // position unique, and blue mixes both so swapped axes also show.
    QImage page(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            page.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 13) % 256));
    return page;
}

// Runs a poppler tool; its standard output, empty when it failed.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A timeout, crash or non-zero exit all give an empty string, so callers test for emptiness
    // only.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestScanPage : public QObject {
    Q_OBJECT

private slots:
    void saveName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TScanFormat>("entry");
        QTest::addColumn<QString>("written");
        // The extension is appended unless the name already ends in that format's own extension,
        // compared without case. .jpeg does not count as .jpg, and another format's suffix stays
        // as part of the name.
        QTest::newRow("jpg appended") << "/d/beleg" << TScanFormat::sfJpg << "/d/beleg.jpg";
        QTest::newRow("jpg in capitals kept") << "/d/beleg.JPG" << TScanFormat::sfJpg << "/d/beleg.JPG";
        QTest::newRow("jpeg is not jpg") << "/d/beleg.jpeg" << TScanFormat::sfJpg << "/d/beleg.jpeg.jpg";
        QTest::newRow("png under jpg") << "/d/beleg.png" << TScanFormat::sfJpg << "/d/beleg.png.jpg";
        QTest::newRow("bmp appended") << "/d/beleg" << TScanFormat::sfBmp << "/d/beleg.bmp";
        QTest::newRow("png kept") << "/d/beleg.Png" << TScanFormat::sfPng << "/d/beleg.Png";
        // Only the text after the last dot counts as the suffix; "2024" is not pdf, so ".pdf" is
        // appended.
        QTest::newRow("pdf after inner dot") << "/d/beleg.2024" << TScanFormat::sfPdf << "/d/beleg.2024.pdf";
        // A dot in the folder part is ignored; only the file name's own suffix is examined.
        QTest::newRow("dot only in folder") << "/d.pdf/beleg" << TScanFormat::sfPdf << "/d.pdf/beleg.pdf";
    }
    void saveName()
    {
        QFETCH(QString, typed);
        QFETCH(TScanFormat, entry);
        QFETCH(QString, written);
        QCOMPARE(ScanPage::SaveName(typed, entry), written);
    }

    void formatOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TScanFormat>("format");
        // The format comes from the last suffix, compared without case; no suffix or an unknown
        // one gives the fallback argument.
        QTest::newRow("none") << "beleg" << TScanFormat::sfJpg;
        QTest::newRow("bmp") << "beleg.BMP" << TScanFormat::sfBmp;
        QTest::newRow("png") << "beleg.png" << TScanFormat::sfPng;
        QTest::newRow("pdf") << "a.jpg.pdf" << TScanFormat::sfPdf;
        QTest::newRow("jpeg falls back") << "beleg.jpeg" << TScanFormat::sfJpg;
    }
    void formatOfName()
    {
        QFETCH(QString, name);
        QFETCH(TScanFormat, format);
        // sfJpg is passed as the fallback, which the "none" and "jpeg" rows expect back.
        QCOMPARE(ScanPage::FormatOfName(name, TScanFormat::sfJpg), format);
    }

    void rotateClockwise()
    {
        const QImage page = NumberedPage(100, 50);
        const QImage turned = ScanPage::RotateClockwise(page);
        QCOMPARE(turned.size(), QSize(50, 100));
        QCOMPARE(turned.depth(), 32);
        // turned(i, r) takes page(r, h − 1 − i). For example, turned(0, 0) comes from page(0, 49),
        // the bottom-left corner of the 100 x 50 page.
        for (int r = 0; r < turned.height(); ++r)
            for (int i = 0; i < turned.width(); ++i)
                QCOMPARE(turned.pixel(i, r), page.pixel(r, page.height() - 1 - i));
        // The old top-left corner is now top right.
        QCOMPARE(turned.pixel(49, 0), page.pixel(0, 0));
        // Four turns give the page back.
        QImage back = turned;
        for (int k = 0; k < 3; ++k)
            back = ScanPage::RotateClockwise(back);
        // The rotation returns 32-bit pixels, so the original is compared in the same format.
        QCOMPARE(back, page.convertToFormat(QImage::Format_RGB32));
    }

    void fitRect_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QRect>("drawn");
        // Pages are only scaled down, never up, keeping their aspect ratio and centring in the
        // box. For the smaller page the offsets are (200 − 100) / 2 = 50 and (100 − 50) / 2 = 25.
        QTest::newRow("smaller stays, centred") << QSize(100, 50) << QSize(200, 100) << QRect(50, 25, 100, 50);
        QTest::newRow("same size") << QSize(100, 50) << QSize(100, 50) << QRect(0, 0, 100, 50);
        QTest::newRow("wide page to width") << QSize(1000, 500) << QSize(300, 400) << QRect(0, 125, 300, 150);
        // Scale is min(300/1240, 400/1754) ≈ 0.228, so the width is 1240 × 0.228 ≈ 283. The offset
        // (300 − 283) / 2 = 8.5 is expected as 9.
        QTest::newRow("tall page to height") << QSize(1240, 1754) << QSize(300, 400) << QRect(9, 0, 283, 400);
        QTest::newRow("square in tall box") << QSize(500, 500) << QSize(300, 400) << QRect(0, 50, 300, 300);
        QTest::newRow("square in wide box stays inside") << QSize(500, 500) << QSize(400, 300)
                                                         << QRect(50, 0, 300, 300);
        QTest::newRow("wide page in wider box stays inside") << QSize(1000, 900) << QSize(400, 300)
                                                             << QRect(34, 0, 333, 300);
        // Only the height limits the scale here: 400/500 = 0.8 turns 50 x 500 into 40 x 400, at
        // (300 − 40) / 2 = 130.
        QTest::newRow("only one side smaller") << QSize(50, 500) << QSize(300, 400) << QRect(130, 0, 40, 400);
        QTest::newRow("empty page") << QSize(0, 0) << QSize(300, 400) << QRect();
    }
    void fitRect()
    {
        QFETCH(QSize, page);
        QFETCH(QSize, box);
        QFETCH(QRect, drawn);
        const QRect got = ScanPage::FitRect(page, box);
        QCOMPARE(got, drawn);
        // A null rect, as for the empty page, is exempt from the containment check.
        if (!got.isNull())
            QVERIFY(QRect(QPoint(0, 0), box).contains(got));
    }

    void proportionalSides_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::newRow("doubled") << QSize(100, 50) << qint64(200) << qint64(100);
        // The other side is width × h / w, rounded: 4 × 2 / 3 = 2.67 becomes 3.
        QTest::newRow("rounded") << QSize(3, 2) << qint64(4) << qint64(3);
        QTest::newRow("a4 page") << QSize(1240, 1754) << qint64(620) << qint64(877);
        // 99999 × 3 must not overflow or lose precision, hence the qint64 values.
        QTest::newRow("large value") << QSize(1, 3) << qint64(99999) << qint64(299997);
    }
    void proportionalSides()
    {
        QFETCH(QSize, page);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QCOMPARE(ScanPage::ProportionalHeight(page, width), height);
        // ProportionalWidth on the transposed size must give the same number, so both are one rule
        // with the sides swapped.
        QCOMPARE(ScanPage::ProportionalWidth(page.transposed(), width), height);
        // An empty size yields 0 rather than a division by zero.
        QCOMPARE(ScanPage::ProportionalHeight(QSize(), width), qint64(0));
    }

    void sizeBounds_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<TScanFormat>("format");
        QTest::addColumn<ScanPage::TSizeCheck>("check");
        using C = ScanPage::TSizeCheck;
        // Each side must lie between 1 (3 for PDF) and 14400, and their product must not exceed
        // 150 million. Here 9921 × 14031 ≈ 139.2 million passes.
        QTest::newRow("a4 at 1200 dpi") << qint64(9921) << qint64(14031) << TScanFormat::sfJpg << C::scOk;
        QTest::newRow("zero width") << qint64(0) << qint64(100) << TScanFormat::sfPng << C::scTooSmall;
        QTest::newRow("one pixel image") << qint64(1) << qint64(1) << TScanFormat::sfBmp << C::scOk;
        QTest::newRow("pdf needs three") << qint64(2) << qint64(100) << TScanFormat::sfPdf << C::scTooSmall;
        QTest::newRow("pdf three") << qint64(3) << qint64(3) << TScanFormat::sfPdf << C::scOk;
        QTest::newRow("side at bound") << qint64(14400) << qint64(10) << TScanFormat::sfPdf << C::scOk;
        QTest::newRow("side over bound") << qint64(14401) << qint64(10) << TScanFormat::sfJpg << C::scTooLarge;
        // Each side is at the bound, but 14400 × 14400 = 207.36 million pixels is over the total.
        QTest::newRow("too many pixels") << qint64(14400) << qint64(14400) << TScanFormat::sfPng << C::scTooLarge;
        QTest::newRow("typed maximum") << qint64(99999) << qint64(99999) << TScanFormat::sfJpg << C::scTooLarge;
    }
    void sizeBounds()
    {
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(TScanFormat, format);
        QFETCH(ScanPage::TSizeCheck, check);
        QCOMPARE(ScanPage::CheckSize(width, height, format), check);
        // SizeMessage is empty exactly when the check passed, so callers can use it to decide
        // whether to warn.
        QCOMPARE(ScanPage::SizeMessage(check, format).isEmpty(), check == ScanPage::TSizeCheck::scOk);
    }

    void sizeMessagesAreGerman()
    {
        // The limits quoted in the messages must agree with the bounds tested in sizeBounds.
        QCOMPARE(ScanPage::SizeMessage(ScanPage::TSizeCheck::scTooLarge, TScanFormat::sfJpg),
                 QStringLiteral("Die Seitengröße ist zu groß! Breite und Höhe dürfen höchstens je 14400 Bildpunkte "
                                "betragen und zusammen höchstens 150 Millionen Bildpunkte ergeben."));
        QCOMPARE(ScanPage::SizeMessage(ScanPage::TSizeCheck::scTooSmall, TScanFormat::sfPdf),
                 QStringLiteral("Die Seitengröße ist zu klein! Breite und Höhe müssen für eine PDF-Datei "
                                "mindestens 3 Bildpunkte betragen."));
    }

    void renderToSize()
    {
        QImage page(100, 50, QImage::Format_RGB32);
        page.fill(Qt::black);
        // Larger in both directions: the page keeps its size, centred on white.
        const QImage padded = ScanPage::RenderToSize(page, QSize(200, 100));
        QCOMPARE(padded.size(), QSize(200, 100));
        QCOMPARE(QColor(padded.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(padded.pixel(49, 24)), QColor(Qt::white));
        QCOMPARE(QColor(padded.pixel(50, 25)), QColor(Qt::black));
        QCOMPARE(QColor(padded.pixel(149, 74)), QColor(Qt::black));
        QCOMPARE(QColor(padded.pixel(150, 75)), QColor(Qt::white));
        // Smaller: scaled down to cover the whole bitmap.
        const QImage smaller = ScanPage::RenderToSize(page, QSize(50, 25));
        QCOMPARE(smaller.size(), QSize(50, 25));
        for (QPoint p : {QPoint(0, 0), QPoint(49, 24), QPoint(25, 12)})
            QCOMPARE(QColor(smaller.pixel(p)), QColor(Qt::black));
        // A target with a zero side gives a null image instead of a bitmap.
        QVERIFY(ScanPage::RenderToSize(page, QSize(0, 10)).isNull());
    }

    void writeImage_data()
    {
        QTest::addColumn<TScanFormat>("format");
        // readAs is the format name that QImageReader reports for the written file.
        QTest::addColumn<QByteArray>("readAs");
        QTest::newRow("jpg") << TScanFormat::sfJpg << QByteArray("jpeg");
        QTest::newRow("bmp") << TScanFormat::sfBmp << QByteArray("bmp");
        QTest::newRow("png") << TScanFormat::sfPng << QByteArray("png");
    }
    void writeImage()
    {
        QFETCH(TScanFormat, format);
        QFETCH(QByteArray, readAs);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seite") + ScanPage::FormatExtension(format));
        const QImage page = NumberedPage(120, 80);
        QVERIFY(ScanPage::WriteImage(page, path, format));
        QImageReader reader(path);
        QCOMPARE(reader.format(), readAs);
        const QImage back = reader.read();
        QCOMPARE(back.size(), page.size());
        // JPEG is lossy, so only its size is compared; BMP and PNG must give back every pixel
        // exactly.
        if (format != TScanFormat::sfJpg)
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), page);
    }

    void jpegQuality()
    {
        // The file is the JPEG encoding of quality 90.
        QTemporaryDir dir;
        const QImage page = NumberedPage(400, 300);
        const QString path = dir.filePath(QStringLiteral("q.jpg"));
        // The file written by WriteImage is compared byte for byte with Qt's own JPEG encoding of
        // the same page.
        QVERIFY(ScanPage::WriteImage(page, path, TScanFormat::sfJpg));
        auto encoded = [&](int quality) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            page.save(&buffer, "jpg", quality);
            return bytes;
        };
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QCOMPARE(written, encoded(90));
        // Quality 80 must give different bytes, so the equality above really fixes the quality and
        // is not true for any setting.
        QVERIFY(written != encoded(80));
    }

    void writeUnwritable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fehlt/seite.png"));
        // The subfolder "fehlt" does not exist and is not created, so both writers must report
        // failure.
        QVERIFY(!ScanPage::WriteImage(NumberedPage(10, 10), path, TScanFormat::sfPng));
        QVERIFY(!ScanPage::WritePdf(NumberedPage(10, 10), dir.filePath(QStringLiteral("fehlt/seite.pdf"))));
        // No partial file may be left behind at the image path.
        QVERIFY(!QFile::exists(path));
    }

    void pdfPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("a4 at 150 dpi") << QSize(1240, 1754);
        QTest::newRow("landscape") << QSize(300, 100);
        // 3 x 3 is the smallest page CheckSize accepts for PDF.
        QTest::newRow("smallest") << QSize(3, 3);
    }
    void pdfPage()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seite.pdf"));
        QImage bitmap(size, QImage::Format_RGB32);
        bitmap.fill(QColor(200, 30, 30));
        QVERIFY(ScanPage::WritePdf(bitmap, path));

        const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(!info.isEmpty(), "pdfinfo failed");
        // The PDF must have exactly one page, whose size in points equals the bitmap's size in
        // pixels.
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page size:\\s+%1 x %2 pts").arg(size.width()).arg(size.height()))),
                 qPrintable(info));

        // One JPEG image of the bitmap's size, drawn over the whole page.
        const QString list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        // The first two lines of the -list output are the header and its rule, so only image rows
        // remain.
        const QStringList rows = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(rows.size(), 1);
        // simplified() collapses the column padding so a single-space split gives one entry per
        // column.
        const QStringList cols = rows.first().simplified().split(QLatin1Char(' '));
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        QCOMPARE(cols.at(2), QStringLiteral("image"));
        QCOMPARE(cols.at(3).toInt(), size.width());
        QCOMPARE(cols.at(4).toInt(), size.height());
        // The encoding column shows the image is stored as JPEG data, not re-encoded in another
        // form.
        QCOMPARE(cols.at(8), QStringLiteral("jpeg"));
        // 72 pixels per inch both ways: one pixel per point, the page covered.
        QCOMPARE(cols.at(12).toInt(), 72);
        QCOMPARE(cols.at(13).toInt(), 72);

        // The embedded bytes are the JPEG as written, quality 80.
        QCOMPARE(QProcess::execute(QStringLiteral("pdfimages"), {QStringLiteral("-j"), path, dir.filePath(QStringLiteral("x"))}),
                 0);
        // pdfimages -j writes JPEG streams out as they are stored, naming the first one with the
        // given prefix plus -000.jpg.
        QFile jpeg(dir.filePath(QStringLiteral("x-000.jpg")));
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        bitmap.save(&buffer, "jpg", 80);
        // The PDF writer encodes at quality 80, unlike the quality 90 that WriteImage uses for
        // JPEG files.
        QCOMPARE(jpeg.readAll(), expected);
    }
};

int main(int argc, char** argv)
{
    // The PrivateHome object is created before the application object and lives for the whole test
    // run.
    PrivateHome home;
    QGuiApplication app(argc, argv);
    TestScanPage tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_scanpage.moc"

using namespace zb;
