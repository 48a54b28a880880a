/*
 * Remembers measured bounds per object while a thread keeps a scope open. Opening or closing the
 * outermost scope draws a new generation number, and a cache holding another number counts as
 * empty, so no cache has to be visited to clear it. Find then asks for an exact match of the
 * request.
 */
#include "model/symbol/BoundsCache.h"

#include <atomic>

namespace zanvo {
namespace {

// No two scopes share a generation, even on different threads, because a movie may be handed from one to another.
std::atomic<quint64> lastGeneration = 0;
thread_local quint64 currentGeneration = 0;
thread_local int scopeDepth = 0;

// All frames other than 0 share slots 0 and 1, so an entry must still be compared with the full
// request.
size_t SlotOf(const BoundsCache::Request& request)
{
    if (request.frame != 0)
        return request.withOffset ? 0 : 1;
    if (!request.withOffset)
        return 2;
    return request.useBaseMatrices ? 3 : 4;
}

} // namespace

void SetBoundsCacheScope(bool enter)
{
    if (enter && scopeDepth++ == 0)
        currentGeneration = ++lastGeneration;
    else if (!enter && scopeDepth > 0 && --scopeDepth == 0)
        currentGeneration = ++lastGeneration;
}

CBoundsCacheLock::CBoundsCacheLock(const void* object) : m_opened(object != nullptr)
{
    if (m_opened)
        SetBoundsCacheScope(true);
}

CBoundsCacheLock::~CBoundsCacheLock()
{
    if (m_opened)
        SetBoundsCacheScope(false);
}

quint64 GetBoundsGeneration()
{
    return currentGeneration;
}

bool BoundsCache::IsScopeOpen()
{
    return scopeDepth > 0;
}

std::optional<CDoubleRect> BoundsCache::Find(const Request& request) const
{
    const std::optional<Entry>& entry = m_entries[SlotOf(request)];
    if (m_generation == currentGeneration && entry && entry->request == request)
        return entry->bounds;
    return std::nullopt;
}

quint64 BoundsCache::Invalidate()
{
    // One less than the current number never equals it, even when 0 wraps around.
    m_generation = currentGeneration - 1;
    return m_generation;
}

void BoundsCache::Store(const Request& request, const CDoubleRect& bounds)
{
    if (m_generation != currentGeneration) {
        m_entries = {};
        m_generation = currentGeneration;
    }
    std::optional<Entry>& entry = m_entries[SlotOf(request)];
    // Once frame 5 holds a slot, bounds for frame 7 are dropped, not swapped in, until the entries
    // are cleared.
    if (!entry || entry->request.frame == request.frame)
        entry = Entry{request, bounds};
}

} // namespace zanvo
