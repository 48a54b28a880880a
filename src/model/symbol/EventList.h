#pragma once

#include "model/ZanvoObj.h"

namespace zanvo {

// The event handlers that a placed object's script defines: those without a frame first, the others by frame.
// TODO(statements): derive from CZanvoObjWithChildren<CEventObj>.
class CEventList : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;

    void Serialize(CArchive& ar) override;
    bool AcceptsEvents() const override { return true; }

protected:
    bool AcceptsChild(const CZanvoObj& child) const override { return child.IsEventObj(); }
};

} // namespace zanvo
