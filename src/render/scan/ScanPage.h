#pragma once
// What happens to a scanned page after it arrived: turning it, fitting it
// into a box (preview and save size), the size bounds of the save bitmap,
// the save name rule and writing it as JPG, BMP, PNG or a one-page PDF.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace zb {

enum class TScanFormat { sfJpg, sfBmp, sfPng, sfPdf };

namespace ScanPage {

// The filter of the save dialog, entries in TScanFormat order.
QString SaveFilter();
// The format of filter entry index (counted from 1); fallback for any
// other number (0: the dialog could not tell).
TScanFormat FormatOfFilter(int index, TScanFormat fallback);
// ".jpg", ".bmp", ".png" or ".pdf".
QString FormatExtension(TScanFormat format);
// The entry whose extension the name carries (compared in lower case);
// fallback when it carries none of them.
TScanFormat FormatOfName(const QString& fileName, TScanFormat fallback);
// The name the page is written under: the entry's extension is appended
// unless the name already ends in it (compared in lower case), so under JPG
// "beleg" becomes "beleg.jpg", "beleg.JPG" stays and "beleg.jpeg" becomes
// "beleg.jpeg.jpg".
QString SaveName(const QString& fileName, TScanFormat format);

// The page turned 90 degrees clockwise as a 32-bit image: the new pixel in
// column i of row r is the old pixel in column r of row (old height - 1 - i).
// A null image when memory for it cannot be had.
QImage RotateClockwise(const QImage& page);

// Where a page of size page is drawn inside a box of size box: at its own
// size when it is smaller than the box in both directions, otherwise scaled
// to fill the box in one direction keeping its proportions; centred.
QRect FitRect(QSize page, QSize box);

// The other side of the page when one side is set to value, keeping the
// page's proportions (rounded); 0 for an empty page.
qint64 ProportionalHeight(QSize page, qint64 width);
qint64 ProportionalWidth(QSize page, qint64 height);

// Bounds of the bitmap that is written: each side at most kMaxSide pixels
// (also the largest PDF page in points), at most kMaxPixels in all, at
// least one pixel (three for a PDF page).
inline constexpr qint64 kMaxSide = 14400;
inline constexpr qint64 kMaxPixels = 150'000'000;
qint64 MinSide(TScanFormat format);
enum class TSizeCheck { scOk, scTooSmall, scTooLarge };
TSizeCheck CheckSize(qint64 width, qint64 height, TScanFormat format);
// The German message for a failed check (empty for scOk).
QString SizeMessage(TSizeCheck check, TScanFormat format);
// Shown when the save bitmap cannot be allocated although it is in bounds.
QString OutOfMemoryMessage();

// A white bitmap of the given size with the page drawn into it by FitRect
// (smooth scaling). Null when memory for it cannot be had.
QImage RenderToSize(const QImage& page, QSize size);

// Writes the bitmap; false when the file cannot be written. A PDF has one
// page whose width and height in points are the bitmap's width and height
// in pixels, covered by the bitmap embedded as a JPEG of quality 80.
bool WriteImage(const QImage& bitmap, const QString& path, TScanFormat format);
bool WritePdf(const QImage& bitmap, const QString& path);

inline constexpr int kJpegQuality = 90;
inline constexpr int kPdfJpegQuality = 80;

} // namespace ScanPage

} // namespace zb
