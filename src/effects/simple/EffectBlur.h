#pragma once

#include "effects/EffectObj.h"
#include "effects/Interpolation.h"
#include "effects/pages/EffectPage.h"

#include <QStringList>

namespace zanvo {

enum BlurMode : int { kBlurZoom, kBlurMirror, kBlurSlide };

// The choices for BlurValues::direction, which differ from mode to mode.
QStringList GetBlurDirectionNames(int mode);

struct BlurValues {
    static constexpr EffectPageId kPage = EffectPageId::Blur;
    // Every copy takes a depth or two of the few thousand that a timeline has.
    static constexpr int kMaxCopies = 1000;

    int mode = kBlurZoom;
    int direction = 0;
    // Starts sharp, ends blurred and is then removed; otherwise the other way round.
    bool startClear = false;
    int copies = 5;
    // How far apart the copies are, in per cent.
    int spread = 20;
    Easing easing;
    bool fade = true;

    void ListParameters(ParameterTable& table);
    bool operator==(const BlurValues&) const = default;
};

// The alpha of the strongest of so many images whose alphas grow evenly, such that together they cover `total`.
double SolveTrailAlpha(int count, double total);

// Blurs its target with translucent copies of it, which stand at the depths just below its own.
class CEffectBlur : public CEffectObj {
public:
    explicit CEffectBlur(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return !m_values.startClear && CEffectObj::IsVisibleAtEnd(); }
    int GetExtraDepthCount(const CSwf* swf) const override;
    void ListParameters(ParameterTable& table) override { m_values.ListParameters(table); }
    void AddPages(EffectPageList& pages) const override;

    // The target itself, then its copies from the top down.
    std::vector<Placement> GetImages(int index, const Placement& placement) const;
    bool RenderFrame(CSwf& swf, int index, const Placement& placement) override;
    void RemoveTarget(CSwf& swf) override;

protected:
    void OnPageApplied() override { LimitCopies(); }

private:
    void LimitCopies();
    SpanPosition GetSpan(int index) const { return GetSpan(index, m_values.startClear); }
    SpanPosition GetSpan(int index, bool reverse) const;
    Placement GetThinnedPlacement(int index, Placement placement) const;
    std::vector<Placement> RenderZoom(int index, const Placement& placement) const;
    std::vector<Placement> RenderMirror(int index, const Placement& placement) const;
    std::vector<Placement> RenderSlide(int index, const Placement& placement) const;
    void FinishLastFrame(CSwf& swf, const Placement& placement);
    void RemoveCopies(CSwf& swf);

    BlurValues m_values;
};

} // namespace zanvo
