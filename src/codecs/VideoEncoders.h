#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zanvo {

// 'DIB ', which stands for pictures stored as they are, as 0 does.
constexpr std::uint32_t kUncompressedFourcc = 'D' | 'I' << 8 | 'B' << 16 | ' ' << 24;

struct VideoEncoder {
    std::uint32_t fourcc = 0;
    QString name;
};

// Uncompressed first, then every installed encoder whose output an AVI file can hold, each code once.
std::vector<VideoEncoder> ListAviEncoders();
// "<Uncompressed>" for 0 and 'DIB ', "<Unknown>" for a code that no installed encoder writes.
QString GetCompressorName(std::uint32_t fourcc);

} // namespace zanvo
