#pragma once

#include "platform/Object.h"

#include <vector>

namespace zanvo {

class CSymbolObj;

// Keeps the origin of a group or movie clip, and of everything around it, in place while its children change.
class CSymbolEditScope {
public:
    // Does nothing for null, for other kinds, and for an object that an outer scope covers.
    explicit CSymbolEditScope(CSymbolObj* object);
    CSymbolEditScope(const CSymbolEditScope&) = delete;
    CSymbolEditScope& operator=(const CSymbolEditScope&) = delete;
    ~CSymbolEditScope();

private:
    struct Saved {
        WeakPtr<CSymbolObj> object;
        int refPointType;
        int reshapeRefPointType;
    };

    std::vector<Saved> m_saved;
};

} // namespace zanvo
