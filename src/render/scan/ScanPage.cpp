/*
 * Turns a scanned page into a saved file. The save dialog's filter index and the typed name choose
 * a TScanFormat and the final name. RotateClockwise turns the page, FitRect places it in a box,
 * and RenderToSize draws it onto a white bitmap of the chosen size, whose bounds CheckSize tests.
 * WriteImage encodes raster formats through QImageWriter into a QSaveFile and hands PDF to
 * WritePdf. WritePdf JPEG-encodes the bitmap in memory, builds a one-page libharu document around
 * it and writes the result the same way. No state is shared: each function works only on its
 * arguments.
 */
#include "render/scan/ScanPage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <hpdf.h>

#include <cmath>
#include <memory>
#include <type_traits>

namespace zb {

namespace ScanPage {

QString SaveFilter()
{
    return QStringLiteral("JPG - JPG Image|*.jpg|BMP - Windows Bitmap|*.bmp|"
                          "PNG - Portable Network Graphics|*.png|PDF - Portable Document Format|*.pdf");
}

// Index 0, negatives and anything above 4 give fallback. The cases follow the entry order of
// SaveFilter, so a new entry there needs a case here too.
TScanFormat FormatOfFilter(int index, TScanFormat fallback)
{
    switch (index) {
    case 1: return TScanFormat::sfJpg;
    case 2: return TScanFormat::sfBmp;
    case 3: return TScanFormat::sfPng;
    case 4: return TScanFormat::sfPdf;
    default: return fallback;
    }
}

QString FormatExtension(TScanFormat format)
{
    switch (format) {
    case TScanFormat::sfJpg: return QStringLiteral(".jpg");
    case TScanFormat::sfBmp: return QStringLiteral(".bmp");
    case TScanFormat::sfPng: return QStringLiteral(".png");
    case TScanFormat::sfPdf: return QStringLiteral(".pdf");
    }
    return QString();
}

// Formats are tried in enum order and the first matching suffix wins. For example, "Scan.PDF"
// lowers to "scan.pdf" and gives sfPdf, while "scan.jpeg" matches none and gives fallback.
TScanFormat FormatOfName(const QString& fileName, TScanFormat fallback)
{
    const QString lower = fileName.toLower();
    for (TScanFormat f : {TScanFormat::sfJpg, TScanFormat::sfBmp, TScanFormat::sfPng, TScanFormat::sfPdf}) {
        if (lower.endsWith(FormatExtension(f)))
            return f;
    }
    return fallback;
}

QString SaveName(const QString& fileName, TScanFormat format)
{
    const QString ext = FormatExtension(format);
    // Only the last dot of the file name (not of a folder) starts the extension.
    const QString name = QFileInfo(fileName).fileName();
    // A file name without a dot yields an empty current. That never equals ext, so the extension
    // is appended.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString current = dot < 0 ? QString() : name.mid(dot).toLower();
    // The full path is returned or extended, not the bare file name, so the folder part is kept.
    return current == ext ? fileName : fileName + ext;
}

QImage RotateClockwise(const QImage& page)
{
    // Converting to RGB32 first lets the loop read every pixel as one QRgb word whatever the input
    // format. A null page or a failed conversion gives a null result.
    const QImage source = page.convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return QImage();
    const int w = source.width();
    const int h = source.height();
    // Width and height swap, so a 200x100 page becomes 100x200.
    QImage turned(h, w, QImage::Format_RGB32);
    if (turned.isNull())
        return QImage();
    // Row r of the result is column r of the source read from bottom to top. A 2x2 page with rows
    // AB / CD becomes rows CA / DB.
    for (int r = 0; r < w; ++r) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(r));
        for (int i = 0; i < h; ++i)
            out[i] = reinterpret_cast<const QRgb*>(source.constScanLine(h - 1 - i))[r];
    }
    return turned;
}

QRect FitRect(QSize page, QSize box)
{
    // The sides are widened to 64 bits so the cross products w * bh and h * bw below cannot
    // overflow int.
    const qint64 w = page.width();
    const qint64 h = page.height();
    const qint64 bw = box.width();
    const qint64 bh = box.height();
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0)
        return QRect();
    qint64 dw = w;
    qint64 dh = h;
    // Only a page smaller than the box in both directions keeps its size. A page that equals the
    // box in one side goes through the scaling branch, which then leaves it unchanged.
    if (!(w < bw && h < bh)) {
        // Fill the box in the direction in which the page is relatively
        // longer, so the other side never runs over the box.
        if (w * bh >= h * bw) {
            dw = bw;
            dh = std::llround(double(h) * double(bw) / double(w));
        } else {
            dh = bh;
            dw = std::llround(double(w) * double(bh) / double(h));
        }
    }
    // Each side is halved separately with integer division. A 100x50 result in a 100x100 box
    // starts at (0, 25).
    return QRect(int(bw / 2 - dw / 2), int(bh / 2 - dh / 2), int(dw), int(dh));
}

qint64 ProportionalHeight(QSize page, qint64 width)
{
    // An empty page gives 0 rather than a division by zero. A 200x100 page with width 50 gives a
    // height of 25.
    if (page.width() <= 0 || page.height() <= 0)
        return 0;
    return std::llround(double(width) * page.height() / page.width());
}

qint64 ProportionalWidth(QSize page, qint64 height)
{
    if (page.width() <= 0 || page.height() <= 0)
        return 0;
    return std::llround(double(height) * page.width() / page.height());
}

qint64 MinSide(TScanFormat format)
{
    return format == TScanFormat::sfPdf ? 3 : 1;
}

TSizeCheck CheckSize(qint64 width, qint64 height, TScanFormat format)
{
    // Only PDF raises the lower bound. SizeMessage reads the same function, so its wording follows
    // any change here.
    if (width < MinSide(format) || height < MinSide(format))
        return TSizeCheck::scTooSmall;
    // The sides are tested before the product. The product is only formed when both sides are at
    // most kMaxSide, so it stays small. 14400x14400 gives 207,360,000, which is over kMaxPixels
    // and so too large.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return TSizeCheck::scTooLarge;
    return TSizeCheck::scOk;
}

QString SizeMessage(TSizeCheck check, TScanFormat format)
{
    switch (check) {
    case TSizeCheck::scOk:
        break;
    case TSizeCheck::scTooSmall:
        return MinSide(format) == 1
                   ? QStringLiteral("Die Seitengröße ist zu klein! Breite und Höhe müssen mindestens 1 Bildpunkt betragen.")
                   : QStringLiteral("Die Seitengröße ist zu klein! Breite und Höhe müssen für eine PDF-Datei "
                                    "mindestens %1 Bildpunkte betragen.").arg(MinSide(format));
    case TSizeCheck::scTooLarge:
        return QStringLiteral("Die Seitengröße ist zu groß! Breite und Höhe dürfen höchstens je %1 Bildpunkte "
                              "betragen und zusammen höchstens %2 Millionen Bildpunkte ergeben.")
            .arg(kMaxSide)
            .arg(kMaxPixels / 1'000'000);
    }
    return QString();
}

QString OutOfMemoryMessage()
{
    return QStringLiteral("Für die gewählte Seitengröße steht nicht genügend Arbeitsspeicher zur Verfügung! "
                          "Bitte wählen Sie eine kleinere Seitengröße.");
}

QImage RenderToSize(const QImage& page, QSize size)
{
    if (size.isEmpty())
        return QImage();
    // Allocation can fail for a size that passed CheckSize. The null result then lets the caller
    // show OutOfMemoryMessage instead.
    QImage bitmap(size, QImage::Format_RGB32);
    if (bitmap.isNull())
        return QImage();
    // The white fill is what shows in the margins FitRect leaves around the page.
    bitmap.fill(Qt::white);
    const QRect target = FitRect(page.size(), size);
    // A page with no area gives an empty target, so a plain white bitmap is returned.
    if (!target.isEmpty()) {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, page);
    }
    return bitmap;
}

namespace {

const char* WriterFormat(TScanFormat format)
{
    switch (format) {
    case TScanFormat::sfJpg: return "jpg";
    case TScanFormat::sfBmp: return "bmp";
    case TScanFormat::sfPng: return "png";
    case TScanFormat::sfPdf: break;
    }
    // WriteImage hands sfPdf to WritePdf before it calls this function, so the PDF case never
    // reaches Encode from there.
    return "";
}

bool Encode(const QImage& bitmap, QIODevice* device, const char* format, int quality)
{
    QImageWriter writer(device, format);
    // A negative quality leaves the writer's default. WriteImage passes -1 for BMP and PNG.
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(bitmap);
}

// This deleter lets the unique_ptr in WritePdf free the libharu document on every early return.
struct HpdfFree {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};

} // namespace

bool WriteImage(const QImage& bitmap, const QString& path, TScanFormat format)
{
    if (format == TScanFormat::sfPdf)
        return WritePdf(bitmap, path);
    if (bitmap.isNull())
        return false;
    // QSaveFile writes to a temporary file. cancelWriting on failure and commit on success mean
    // the target path is replaced only by a completely written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int quality = format == TScanFormat::sfJpg ? kJpegQuality : -1;
    if (!Encode(bitmap, &file, WriterFormat(format), quality)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WritePdf(const QImage& bitmap, const QString& path)
{
    // Bounds are rechecked because WritePdf is callable on its own. A bitmap under 3 or over the
    // limits writes nothing.
    if (CheckSize(bitmap.width(), bitmap.height(), TScanFormat::sfPdf) != TSizeCheck::scOk)
        return false;
    QByteArray jpeg;
    {
        // The inner scope ends the buffer before the JPEG bytes are used below.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!Encode(bitmap.convertToFormat(QImage::Format_RGB32), &buffer, "jpg", kPdfJpegQuality))
            return false;
    }

    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, HpdfFree> doc(HPDF_New(nullptr, nullptr));
    if (!doc)
        return false;
    HPDF_Doc pdf = doc.get();
    HPDF_Page page = HPDF_AddPage(pdf);
    if (!page)
        return false;
    // One point per pixel: a 1000x1500 bitmap gives a 1000x1500-point page. The point limit on a
    // PDF page is therefore bounded by kMaxSide too.
    const auto width = HPDF_REAL(bitmap.width());
    const auto height = HPDF_REAL(bitmap.height());
    if (HPDF_Page_SetWidth(page, width) != HPDF_OK || HPDF_Page_SetHeight(page, height) != HPDF_OK)
        return false;
    HPDF_Font font = HPDF_GetFont(pdf, "Times-Roman", nullptr);
    if (!font || HPDF_Page_SetFontAndSize(page, font, 8) != HPDF_OK)
        return false;
    // The JPEG bytes go into the file as they are.
    HPDF_Image image = HPDF_LoadJpegImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(jpeg.constData()),
                                                 HPDF_UINT(jpeg.size()));
    // The image is drawn from the origin at full page size and covers the whole page.
    if (!image || HPDF_Page_DrawImage(page, image, 0, 0, width, height) != HPDF_OK)
        return false;

    // The document is saved to libharu's in-memory stream, sized, and read back into bytes.
    if (HPDF_SaveToStream(pdf) != HPDF_OK)
        return false;
    QByteArray bytes;
    bytes.resize(qsizetype(HPDF_GetStreamSize(pdf)));
    HPDF_UINT32 got = HPDF_UINT32(bytes.size());
    // A read that ends with HPDF_STREAM_EOF still counts as success. got then holds the number of
    // bytes actually read, and truncate drops the rest.
    if (HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &got) != HPDF_OK
        && HPDF_GetError(pdf) != HPDF_STREAM_EOF)
        return false;
    bytes.truncate(qsizetype(got));

    QSaveFile file(path);
    // A short write counts as a failure, so the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ScanPage

} // namespace zb
