#pragma once

#include "model/symbol/SpriteObj.h"

namespace zanvo {

// The timeline under which one library symbol is edited. It takes neither effects nor events.
class CSymbolEditor : public CSpriteObj {
public:
    using CSpriteObj::CSpriteObj;

    void Serialize(CArchive& ar) override;

    bool IsSymbolEditor() const override { return true; }
    bool HasFrameTimeline() const override { return false; }
    bool CanHaveEffects() const override { return false; }
    bool GetShowCheckerboard() const override { return false; }
    QString GetDisplayName() const override;
    CColor GetBackgroundColor(bool blend) const override;
    CMatrix3& GetOwnMatrix() override;

protected:
    bool TakesHandlers() const override { return false; }
};

} // namespace zanvo
