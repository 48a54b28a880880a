#pragma once

#include "platform/Object.h"

namespace zanvo {

class CSymbolObj;

// Brings an object's script up to date, then holds further edits back until the outermost batch ends. While it lives,
// the object's events and their positions stay as they are. The object may be null.
class CScriptEditBatch {
public:
    explicit CScriptEditBatch(const CSymbolObj* object);
    CScriptEditBatch(const CScriptEditBatch&) = delete;
    CScriptEditBatch& operator=(const CScriptEditBatch&) = delete;
    ~CScriptEditBatch();

private:
    WeakPtr<CSymbolObj> m_object;
};

} // namespace zanvo
