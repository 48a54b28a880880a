#include "swf/SwfStreamer.h"

#include <algorithm>

namespace zanvo {

namespace {

constexpr double kRateUnit = 128;
constexpr double kMaxChunkSize = 2147483631;

} // namespace

void SWFStreamer::SetData(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    m_position = 0;
}

int SWFStreamer::GetChunkSize() const
{
    return m_rate > 0 ? static_cast<int>(std::min(m_rate * kRateUnit, kMaxChunkSize)) : 0;
}

SWFStreamer::Chunk SWFStreamer::NextChunk(int requested)
{
    qsizetype size = GetSize() - m_position;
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
