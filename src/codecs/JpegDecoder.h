#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace zanvo {

// Decodes JPEG data as movies hold it: the tables may be given apart, or stand before the image as a stream of their
// own. Truncated data gives as much of the picture as there is. The result is RGB32, or null when nothing is readable.
QImage DecodeMovieJpeg(std::span<const uint8_t> data, std::span<const uint8_t> tables = {});

} // namespace zanvo
