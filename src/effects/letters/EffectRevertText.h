#pragma once

#include "effects/text/TextEffectWithCascadeObj.h"

namespace zanvo {

// Brings every letter from where the earlier text effects have left it back to its own place and colour.
class CEffectRevertText : public CTextEffectWithCascadeObj {
public:
    explicit CEffectRevertText(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return true; }

protected:
    void RenderLetter(Placement& placement, const LetterFrame& letter) override;
};

} // namespace zanvo
