#pragma once

#include "effects/EffectObj.h"

namespace zanvo {

constexpr int kSimpleEffectDuration = 10;

// Players draw a bitmap slightly differently once it is translucent. Staying one step short of opaque avoids a jump
// where an animation begins or ends.
constexpr int kFullBitmapAlpha = CColorTransform::kOne - 1;
bool IsBitmapShape(const CSymbolObj& object);

// An effect of exactly one frame.
class CInstantEffectObj : public CEffectObj {
public:
    explicit CInstantEffectObj(CZanvoObj* parent);

    void Serialize(CArchive& ar) override;
    bool CanChangeDuration() const override { return false; }
    int GetDuration() const override { return 1; }
    bool HidesTransformPages() const override { return false; }
};

// "Remove": takes its target off the stage.
class CEffectHide : public CInstantEffectObj {
public:
    explicit CEffectHide(CZanvoObj* parent = nullptr) : CInstantEffectObj(parent) {}

    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    int GetTreeIconId() const override;
    bool RemovesTarget() const override { return true; }
    bool IsVisibleAtEnd() const override { return false; }
    bool AlwaysRemoveAtEnd() const override { return true; }
    bool HasSettingsPages() const override { return false; }
    int GetSettledFrame() const override { return kNeverSettles; }
    bool RenderFrame(CSwf& swf, int index, const Placement& placement) override;
};

// "Place": puts its target on the stage.
class CEffectShow : public CInstantEffectObj {
public:
    explicit CEffectShow(CZanvoObj* parent = nullptr);

    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    int GetTreeIconId() const override;
    bool PlacesTarget() const override { return true; }
    bool IsVisibleAtEnd() const override { return true; }
    bool RenderFrame(CSwf& swf, int index, const Placement& placement) override;
};

// "Move": nothing but the start and end sets. On a sound it plays it.
class CEffectTransform : public CEffectObj {
public:
    explicit CEffectTransform(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool HidesTransformPages() const override { return false; }
};

// These two come only from old files.
class CSoundEffectObj : public CEffectObj {
public:
    void Serialize(CArchive& ar) override;
    bool IsVisibleAtEnd() const override { return false; }
    int GetSettledFrame() const override { return kNeverSettles; }
};

class CEffectSoundPlay : public CSoundEffectObj {
public:
    void Serialize(CArchive& ar) override;
    int GetDisplayNameId() const override;
    QColor GetBarColor() const override;
    bool CanChangeDuration() const override { return false; }
    int GetDuration() const override;
    bool HasSettingsPages() const override { return false; }
    bool HidesTransformPages() const override { return false; }
    void BeginEffect(CSwf*, bool) override {}
    bool RenderFrame(CSwf&, int, const Placement&) override { return false; }
    void EndEffect(CSwf&) override {}
};

// Gives a sound whose first effect is a CEffectSoundPlay a Move of the same frames instead.
void ConvertPlayEffectsToMove(CSymbolObj& object);

} // namespace zanvo
