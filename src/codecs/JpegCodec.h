#pragma once

#include "codecs/Pixels.h"

#include <QByteArray>

namespace zanvo {

struct JpegTableSet;

// JPEG bytes are one stream, or a stream of tables followed by an image stream that has none of its own, as SWF
// bitmaps hold them. Tables that the bytes lack come from the standard tables of quality 50.

// On failure every output is cleared. A stream cut short decodes as far as it goes.
bool DecodeJpeg(PixelArray& pixels, int& width, int& height, const QByteArray& bytes, bool* usableAsIs, int* bits);
// A tables stream followed by the image stream, made with the program's own tables for the quality; empty on
// failure. Alpha is dropped.
QByteArray EncodeJpeg(const PixelArray& pixels, int width, int height, int quality);
// 0 × 0 on failure.
bool ReadJpegSize(const QByteArray& bytes, int& width, int& height);

} // namespace zanvo
