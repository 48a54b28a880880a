#pragma once

#include "effects/EffectObj.h"
#include "effects/pages/EffectPage.h"

namespace zanvo {

struct RepeatFramesValues {
    static constexpr EffectPageId kPage = EffectPageId::RepeatFrames;

    // Below 0 it counts back from the effect's own start.
    int firstFrame = -2;
    int frameCount = 2;
    int repeatCount = 1;

    void ListParameters(ParameterTable& table);
    bool operator==(const RepeatFramesValues&) const = default;
};

// Plays other frames of its target again, a number of times.
class CEffectRepeatFrames : public CEffectObj {
public:
    explicit CEffectRepeatFrames(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool RepeatsFrames() const override { return true; }
    bool CanChangeDuration() const override { return false; }
    bool IsInstant() const override { return false; }
    bool HasNoStartState() const override { return true; }
    int GetDuration() const override;
    bool IsVisibleAtEnd() const override;

    void ListParameters(ParameterTable& table) override { m_values.ListParameters(table); }
    void AddPages(EffectPageList& pages) const override { pages.push_back(EffectPageId::RepeatFrames); }
    bool LoadPage(EffectPageData& page) override;
    bool RenderFrame(CSwf& swf, int index, const Placement& placement) override;

protected:
    void OnPageApplied() override { NormalizeRange(); }

private:
    void SetDefaults();
    void ClearTransform();
    RepeatFramesValues GetRepairedValues() const;
    // Widens the range to whole effects, keeps it out of this one, and returns its first frame.
    int NormalizeRange() const;

    // Settled whenever it is used, because it depends on the target's other effects.
    mutable RepeatFramesValues m_values;
    // Two of these effects can repeat each other.
    mutable bool m_replaying = false;
};

} // namespace zanvo
