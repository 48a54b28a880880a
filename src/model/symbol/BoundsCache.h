#pragma once

#include "geometry/DoubleRect.h"

#include <array>
#include <optional>

namespace zanvo {

// Opens or closes one level of the scope within which objects remember their bounds. Each thread has its own.
void SetBoundsCacheScope(bool enter);

// The generation for which bounds remembered now are valid; it changes whenever the outermost scope opens or closes.
quint64 GetBoundsGeneration();

// Holds the scope open while many bounds are asked for. Given a null object it does nothing.
class CBoundsCacheLock {
public:
    CBoundsCacheLock() : CBoundsCacheLock(this) {}
    explicit CBoundsCacheLock(const void* object);
    CBoundsCacheLock(const CBoundsCacheLock&) = delete;
    CBoundsCacheLock& operator=(const CBoundsCacheLock&) = delete;
    ~CBoundsCacheLock();

private:
    bool m_opened;
};

// The bounds that one object has answered within the current scope.
class BoundsCache {
public:
    struct Request {
        int frame = 0;
        bool withOffset = true;
        bool useBaseMatrices = false;
        // A shape that gains a second layer is measured differently.
        bool layered = false;

        bool operator==(const Request&) const = default;
    };

    static bool IsScopeOpen();

    std::optional<CDoubleRect> Find(const Request& request) const;
    void Store(const Request& request, const CDoubleRect& bounds);
    // Marks every entry stale and answers the generation stored for that.
    quint64 Invalidate();

private:
    struct Entry {
        Request request;
        CDoubleRect bounds;
    };

    std::array<std::optional<Entry>, 5> m_entries;
    quint64 m_generation = 0;
};

} // namespace zanvo
