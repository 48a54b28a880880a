#include "swf/writer/SwfBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace zanvo {

namespace {

// Room for the byte that the bit writer is filling, and for a tag header that grows.
constexpr int kSlack = 16;

std::atomic<int> g_growthHint = CSwfBuffer::kDefaultCapacity;

struct BlockPool {
    std::mutex mutex;
    std::vector<SwfBlock> blocks;
    int size = 0;
};

BlockPool& Pool()
{
    static BlockPool pool;
    return pool;
}

void RaiseGrowthHint(int capacity)
{
    int hint = g_growthHint.load();
    while (capacity > hint && !g_growthHint.compare_exchange_weak(hint, capacity)) {
    }
}

} // namespace

SwfBlock CSwfBlockPool::Acquire(int size)
{
    {
        BlockPool& pool = Pool();
        const std::scoped_lock lock(pool.mutex);
        if (pool.size != size) {
            pool.blocks.clear();
            pool.size = size;
        } else if (!pool.blocks.empty()) {
            SwfBlock block = std::move(pool.blocks.back());
            pool.blocks.pop_back();
            return block;
        }
    }
    return SwfBlock(static_cast<std::size_t>(size));
}

void CSwfBlockPool::Release(SwfBlock block)
{
    if (block.empty())
        return;
    const int size = static_cast<int>(block.size());
    BlockPool& pool = Pool();
    const std::scoped_lock lock(pool.mutex);
    if (pool.size != size) {
        pool.blocks.clear();
        pool.size = size;
    }
    pool.blocks.push_back(std::move(block));
}

int GetSwfGrowthHint()
{
    return g_growthHint.load();
}

CSwfBuffer::CSwfBuffer(CSwfBuffer&& other) noexcept
    : m_data(std::move(other.m_data)),
      m_position(std::exchange(other.m_position, 0)),
      m_written(std::exchange(other.m_written, 0)),
      m_firstUseCapacity(std::exchange(other.m_firstUseCapacity, kDefaultCapacity)),
      m_definitions(std::move(other.m_definitions)),
      m_cutPosition(std::exchange(other.m_cutPosition, kNoCut)),
      m_cuts(std::move(other.m_cuts)),
      m_saved(std::move(other.m_saved))
{
    other.m_data.clear();
}

CSwfBuffer& CSwfBuffer::operator=(CSwfBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::move(other.m_data);
        other.m_data.clear();
        m_position = std::exchange(other.m_position, 0);
        m_written = std::exchange(other.m_written, 0);
        m_firstUseCapacity = std::exchange(other.m_firstUseCapacity, kDefaultCapacity);
        m_definitions = std::move(other.m_definitions);
        m_cutPosition = std::exchange(other.m_cutPosition, kNoCut);
        m_cuts = std::move(other.m_cuts);
        m_saved = std::move(other.m_saved);
    }
    return *this;
}

void CSwfBuffer::Init(bool fixedStream, bool perFrame)
{
    InitWithCapacity(perFrame ? kPerFrameCapacity : fixedStream ? GetSwfGrowthHint() : kDefaultCapacity);
}

void CSwfBuffer::InitWithCapacity(int capacity)
{
    Release();
    m_data = CSwfBlockPool::Acquire(capacity);
    m_position = 0;
    m_written = 0;
    m_cutPosition = kNoCut;
}

void CSwfBuffer::InitOnFirstUse(bool fixedStream)
{
    Release();
    // The hint as it stands now: a stream that grows later in this movie raises it for the next one only.
    m_firstUseCapacity = fixedStream ? GetSwfGrowthHint() : kDefaultCapacity;
    m_cutPosition = kNoCut;
}

void CSwfBuffer::EnsureBlock()
{
    if (!HasBlock())
        InitWithCapacity(std::exchange(m_firstUseCapacity, kDefaultCapacity));
}

void CSwfBuffer::Release()
{
    ZeroWritten(0);
    CSwfBlockPool::Release(std::move(m_data));
    m_data.clear();
    m_position = 0;
    ClearDefinitionLists();
    m_cuts.clear();
}

QByteArrayView CSwfBuffer::GetBytes() const
{
    return {m_data.data(), std::min<qsizetype>(m_position, static_cast<qsizetype>(m_data.size()))};
}

std::uint8_t* CSwfBuffer::GetData()
{
    Reserve(-1);
    return m_data.data();
}

void CSwfBuffer::Reserve(int end)
{
    EnsureBlock();
    if (end < 0)
        end = m_position;
    NoteWritten(end);
    const int capacity = GetCapacity();
    if (end + kSlack < capacity - kSlack)
        return;
    if (end > std::numeric_limits<int>::max() - kGrowthStep - kSlack)
        throw std::bad_alloc();
    const int grown = ((end + kSlack) / kGrowthStep + 1) * kGrowthStep;
    m_data.resize(static_cast<std::size_t>(grown));
    RaiseGrowthHint(grown);
}

void CSwfBuffer::Write(QByteArrayView bytes)
{
    if (bytes.size() > std::numeric_limits<int>::max() - kGrowthStep - kSlack - m_position)
        throw std::bad_alloc();
    const int start = m_position;
    const int end = start + static_cast<int>(bytes.size());
    Reserve(end);
    std::copy(bytes.begin(), bytes.end(), m_data.begin() + start);
    m_position = end;
}

void CSwfBuffer::ZeroWritten(int from)
{
    const int end = std::min(m_written + kSlack, GetCapacity());
    if (from < end)
        std::fill(m_data.begin() + from, m_data.begin() + end, 0);
    m_written = std::min(m_written, from);
}

void CSwfBuffer::ZeroFrom(int position)
{
    ZeroWritten(std::max(position, 0));
    // A definition that is no longer there must not be found by the search for duplicates.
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
    Reserve(m_position + other.m_position);
    Write(other.GetBytes());
    other.Release();
}

void CSwfBuffer::CutPending()
{
    EnsureBlock();
    if (m_cutPosition == kNoCut) {
        m_cutPosition = m_position;
        m_cuts.emplace_back();
        return;
    }
    const int start = std::min(m_cutPosition, m_position);
    Segment& segment = m_cuts.emplace_back();
    const QByteArrayView bytes = GetBytes().sliced(start);
    segment.bytes.assign(bytes.begin(), bytes.end());
    // The definitions set aside keep their place relative to the bytes that go with them.
    const auto first = std::ranges::lower_bound(m_definitions, start, {}, &Definition::position);
    for (auto definition = first; definition != m_definitions.end(); ++definition)
        segment.definitions.push_back({definition->kind, definition->position - start});
    ZeroFrom(start);
    m_position = start;
}

bool CSwfBuffer::RestorePending()
{
    if (!m_cuts.empty()) {
        m_cutPosition = m_position;
        Segment segment = std::move(m_cuts.back());
        m_cuts.pop_back();
        if (!segment.bytes.empty()) {
            for (const Definition& definition : segment.definitions)
                AddDefinition(definition.kind, definition.position + m_position);
            Write(QByteArrayView(segment.bytes.data(), static_cast<qsizetype>(segment.bytes.size())));
        }
    }
    if (m_cuts.empty())
        m_cutPosition = kNoCut;
    return m_cuts.empty();
}

void CSwfBuffer::PushState()
{
    EnsureBlock();
    const auto capacity = m_data.size();
    m_saved.push_back(
        {std::exchange(m_data, SwfBlock(capacity)), std::exchange(m_position, 0), std::exchange(m_written, 0)});
}

void CSwfBuffer::PopState()
{
    if (m_saved.empty())
        return;
    m_data = std::move(m_saved.back().data);
    m_position = m_saved.back().position;
    m_written = m_saved.back().written;
    m_saved.pop_back();
}

} // namespace zanvo
