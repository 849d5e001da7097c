#pragma once
// Turns the bytes a scanner delivered into an image. A page comes as one
// frame (grey or RGB) or as three frames (red, green, blue); samples have 1,
// 8 or 16 bits (16-bit samples in host byte order, 1-bit grey: set = black).

#include <QByteArray>
#include <QImage>

namespace zb {

struct TSaneFrame {
    enum Kind { Gray, Rgb, Red, Green, Blue };
    Kind Format = Gray;
    int Depth = 8;
    int BytesPerLine = 0;
    int PixelsPerLine = 0;
    QByteArray Data;  // whole lines; a trailing partial line is ignored
};

namespace SaneFrames {
// A page from one grey or RGB frame; null when the frame is not usable.
QImage FromFrame(const TSaneFrame& frame);
// A colour page from the red, green and blue frames (any order); null when
// they do not fit together.
QImage FromThreeFrames(const TSaneFrame& a, const TSaneFrame& b, const TSaneFrame& c);
} // namespace SaneFrames

} // namespace zb
