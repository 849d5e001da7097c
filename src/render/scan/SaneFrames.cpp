/*
 * Converts the raw frames of one scanned page into a QImage: FromFrame takes a single grey or RGB
 * frame, and FromThreeFrames takes separate red, green and blue frames. Both first check each
 * frame with Usable, which derives the line count from the data size and requires a line to hold
 * all of its samples. Both then read every sample through Sample, which scales 1-, 8- and 16-bit
 * values to 8 bits. A frame that fails a check yields a null image rather than being read past its
 * data.
 */
#include "render/scan/SaneFrames.h"

#include <cstring>

namespace zb {

namespace {

// Counts whole lines only: 1000 bytes at 300 per line gives 3, and the last 100 bytes are ignored.
// A non-positive BytesPerLine gives 0 instead of a division by zero.
int Lines(const TSaneFrame& frame)
{
    if (frame.BytesPerLine <= 0)
        return 0;
    return int(frame.Data.size() / frame.BytesPerLine);
}

bool Usable(const TSaneFrame& frame, int samplesPerPixel)
{
    if (frame.PixelsPerLine <= 0 || Lines(frame) <= 0)
        return false;
    if (frame.Depth != 1 && frame.Depth != 8 && frame.Depth != 16)
        return false;
    // Computed in 64 bits so wide 16-bit lines cannot overflow. For example, 2550 pixels with 3
    // samples at 16 bits is 122400 bits, so a line needs at least 15300 bytes.
    const qint64 bits = qint64(frame.PixelsPerLine) * samplesPerPixel * frame.Depth;
    return qint64(frame.BytesPerLine) * 8 >= bits;
}

// Sample n of a line, scaled to 0..255 (1-bit: set = full).
uchar Sample(const uchar* line, int n, int depth)
{
    switch (depth) {
    // Bits are taken most significant first: sample 10 is bit 5 of byte 1.
    case 1: return (line[n / 8] >> (7 - n % 8)) & 1 ? 255 : 0;
    case 16: {
        quint16 v;
        std::memcpy(&v, line + 2 * n, 2);
        // Keeps only the high byte of the 16-bit sample; memcpy reads it without relying on
        // alignment.
        return uchar(v >> 8);
    }
    default: return line[n];
    }
}

} // namespace

namespace SaneFrames {

QImage FromFrame(const TSaneFrame& frame)
{
    const bool rgb = frame.Format == TSaneFrame::Rgb;
    if (!rgb && frame.Format != TSaneFrame::Gray)
        return QImage();
    if (!Usable(frame, rgb ? 3 : 1))
        return QImage();
    const int w = frame.PixelsPerLine;
    const int h = Lines(frame);
    QImage image(w, h, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull())
        return QImage();
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uchar*>(frame.Data.constData()) + qint64(y) * frame.BytesPerLine;
        uchar* out = image.scanLine(y);
        if (frame.Depth == 8) {
            // 8-bit samples already have the image's byte layout, so the line is copied whole.
            std::memcpy(out, in, size_t(w) * (rgb ? 3 : 1));
        } else if (rgb) {
            for (int n = 0; n < 3 * w; ++n)
                out[n] = Sample(in, n, frame.Depth);
        } else {
            for (int x = 0; x < w; ++x) {
                const uchar s = Sample(in, x, frame.Depth);
                // In a 1-bit grey frame a set bit is black.
                out[x] = frame.Depth == 1 ? uchar(255 - s) : s;
            }
        }
    }
    return image;
}

QImage FromThreeFrames(const TSaneFrame& a, const TSaneFrame& b, const TSaneFrame& c)
{
    const TSaneFrame* channel[3] = {nullptr, nullptr, nullptr};
    for (const TSaneFrame* f : {&a, &b, &c}) {
        int index = -1;
        switch (f->Format) {
        case TSaneFrame::Red: index = 0; break;
        case TSaneFrame::Green: index = 1; break;
        case TSaneFrame::Blue: index = 2; break;
        default: return QImage();
        }
        // A colour that appears twice, or a frame that fails Usable, gives a null image.
        if (channel[index] || !Usable(*f, 1))
            return QImage();
        channel[index] = f;
    }
    const int w = a.PixelsPerLine;
    const int h = Lines(a);
    // All three frames must share width and line count. Their depths may differ, because Sample is
    // given each frame's own depth.
    for (const TSaneFrame* f : channel) {
        if (f->PixelsPerLine != w || Lines(*f) != h)
            return QImage();
    }
    QImage image(w, h, QImage::Format_RGB888);
    if (image.isNull())
        return QImage();
    for (int y = 0; y < h; ++y) {
        uchar* out = image.scanLine(y);
        for (int k = 0; k < 3; ++k) {
            const TSaneFrame& f = *channel[k];
            const auto* in = reinterpret_cast<const uchar*>(f.Data.constData()) + qint64(y) * f.BytesPerLine;
            for (int x = 0; x < w; ++x)
                out[3 * x + k] = Sample(in, x, f.Depth);
        }
    }
    return image;
}

} // namespace SaneFrames

} // namespace zb
