/*
 * Cuts the stored bytes into consecutive chunks by moving a position through them; SetData puts it
 * back to zero but keeps the rate, the limit and the active state.
 */
#include "swf/SwfStreamer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zanvo {

namespace {

constexpr double kRateUnit = 128;
constexpr int kMaxChunkSize = 2147483631;
constexpr double kLargestProduct = 2147483648.0;

} // namespace

void SWFStreamer::SetData(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    m_position = 0;
}

int SWFStreamer::GetChunkSize() const
{
    // The default rate of 128 gives 128 * 128 = 16384 bytes.
    const double product = m_rate * kRateUnit;
    // A product that no 32-bit size holds is cut, so that the conversion is defined.
    if (std::isnan(product))
        return 0;
    if (product >= kLargestProduct)
        return kMaxChunkSize;
    return static_cast<int>(std::max(product, static_cast<double>(std::numeric_limits<int>::min())));
}

SWFStreamer::Chunk SWFStreamer::NextChunk(int requested)
{
    qsizetype size = GetSize() - m_position;
    // Stopped with bytes left is a wait, not an end: the chunk is empty but not finished.
    if (size > 0 && !m_active)
        return {};
    if (m_limited)
        size = std::min<qsizetype>(size, requested == kByRate ? GetChunkSize() : requested);
    if (size <= 0)
        return {{}, true};
    m_position += size;
    return {m_bytes.sliced(m_position - size, size), false};
}

} // namespace zanvo
