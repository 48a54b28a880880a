#include "swf/writer/SwfBuffer.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zanvo {

namespace {

// Room for the byte that the bit writer is filling, and for a tag header that grows.
constexpr int kSlack = 16;

} // namespace

void CSwfBuffer::SetPosition(int position)
{
    Reserve(position);
    m_position = position;
}

std::uint8_t* CSwfBuffer::GetData()
{
    Reserve(m_position);
    return m_data.data();
}

void CSwfBuffer::Reserve(int end)
{
    const std::size_t needed = static_cast<std::size_t>(std::max(end, 0)) + kSlack;
    if (needed > m_data.size())
        m_data.resize(needed);
}

void CSwfBuffer::Write(QByteArrayView bytes)
{
    if (bytes.size() > std::numeric_limits<int>::max() - kSlack - m_position)
        throw std::bad_alloc();
    const int start = m_position;
    SetPosition(start + static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), m_data.begin() + start);
}

void CSwfBuffer::ZeroFrom(int position)
{
    m_data.resize(position);
    m_position = position;
    while (!m_definitions.empty() && m_definitions.back().position >= position)
        m_definitions.pop_back();
}

void CSwfBuffer::MoveTailTo(int from, int to)
{
    std::uint8_t* data = GetData();
    std::rotate(data + to, data + from, data + m_position);
}

void CSwfBuffer::Append(CSwfBuffer& other)
{
    for (const Definition& definition : other.m_definitions)
        AddDefinition(definition.kind, definition.position + m_position);
    Write(other.GetBytes());
    other.Release();
}

void CSwfBuffer::MoveContentTo(CSwfBuffer& other)
{
    std::vector<CSwfBuffer> cuts = std::move(m_cuts);
    other.Append(*this);
    m_cuts = std::move(cuts);
}

void CSwfBuffer::Release()
{
    *this = CSwfBuffer();
}

void CSwfBuffer::CutPending()
{
    if (m_cutPosition == kNoCut)
        m_cutPosition = m_position;
    const int start = std::min(m_cutPosition, m_position);

    CSwfBuffer& segment = m_cuts.emplace_back();
    segment.Write(GetBytes().sliced(start));
    const auto first = std::ranges::lower_bound(m_definitions, start, {}, &Definition::position);
    for (auto definition = first; definition != m_definitions.end(); ++definition)
        segment.AddDefinition(definition->kind, definition->position - start);
    ZeroFrom(start);
}

bool CSwfBuffer::RestorePending()
{
    if (!m_cuts.empty()) {
        m_cutPosition = m_position;
        Append(m_cuts.back());
        m_cuts.pop_back();
    }
    if (m_cuts.empty())
        m_cutPosition = kNoCut;
    return m_cuts.empty();
}

} // namespace zanvo
