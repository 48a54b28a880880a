#pragma once

#include "effects/EffectObj.h"

namespace zanvo {

// The effects of a placed object, in order of their start and without overlaps.
class CEffectList : public CZanvoObjWithChildren<CEffectObj> {
public:
    using CZanvoObjWithChildren::CZanvoObjWithChildren;

    void Serialize(CArchive& ar) override;
    void UpgradeFromMovieVersion(int version) override;

protected:
    void OnChildInserted(CZanvoObj& effect) override;
    void OnChildRemoved(CZanvoObj& effect) override;
    void OnChildrenChanged() override;
};

} // namespace zanvo
