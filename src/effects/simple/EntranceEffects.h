#pragma once

#include "effects/EffectObj.h"
#include "effects/pages/EffectPage.h"

namespace zanvo {

struct InOrOut {
    bool out = true;

    void ListParameters(ParameterTable& table) { table.AddUnpublished(u"out", out); }
    bool operator==(const InOrOut&) const = default;
};

struct FadeValues : InOrOut {
    static constexpr EffectPageId kPage = EffectPageId::Fade;
};

struct ZoomValues : InOrOut {
    static constexpr EffectPageId kPage = EffectPageId::Zoom;
};

enum SlideDirection : int {
    kSlideLeft,
    kSlideRight,
    kSlideTop,
    kSlideBottom,
    kSlideTopLeft,
    kSlideTopRight,
    kSlideBottomLeft,
    kSlideBottomRight,
};
constexpr int kSlideDirectionCount = 8;

int GetSlideCommand(bool out, int direction);
// Empty for an unknown direction.
QString GetSlideDirectionName(int direction);
// How far a box has to go in the direction to be just outside the area.
CDoublePoint GetOffStageOffset(int direction, const CDoubleRect& box, const CDoubleRect& area);

struct SlideValues : InOrOut {
    static constexpr EffectPageId kPage = EffectPageId::Slide;

    int direction = kSlideLeft;

    void ListParameters(ParameterTable& table);
    bool operator==(const SlideValues&) const = default;
};

// These three bring their target in or take it out. Each fills in the start and end sets whenever it begins.
class CEffectFade : public CEffectObj {
public:
    explicit CEffectFade(CZanvoObj* parent = nullptr, bool out = true);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return !m_values.out && CEffectObj::IsVisibleAtEnd(); }
    void ListParameters(ParameterTable& table) override { m_values.ListParameters(table); }
    void AddPages(EffectPageList& pages) const override;
    void BeginEffect(CSwf* swf, bool continuing) override;

protected:
    // For the two classes of old files, whose name gave the direction.
    void SerializeFixedFade(CArchive& ar, bool out);

private:
    FadeValues m_values;
};

class CEffectFadeIn : public CEffectFade {
public:
    explicit CEffectFadeIn(CZanvoObj* parent = nullptr) : CEffectFade(parent, false) {}
    void Serialize(CArchive& ar) override { SerializeFixedFade(ar, false); }
};

class CEffectFadeOut : public CEffectFade {
public:
    explicit CEffectFadeOut(CZanvoObj* parent = nullptr) : CEffectFade(parent, true) {}
    void Serialize(CArchive& ar) override { SerializeFixedFade(ar, true); }
};

class CEffectZoom : public CEffectObj {
public:
    explicit CEffectZoom(CZanvoObj* parent = nullptr, bool out = true);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return !m_values.out && CEffectObj::IsVisibleAtEnd(); }
    void ListParameters(ParameterTable& table) override { m_values.ListParameters(table); }
    void AddPages(EffectPageList& pages) const override;
    void BeginEffect(CSwf* swf, bool continuing) override;

private:
    ZoomValues m_values;
};

class CEffectSlide : public CEffectObj {
public:
    explicit CEffectSlide(CZanvoObj* parent = nullptr, bool out = false, int direction = kSlideLeft);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    QString GetDescriptiveName() const override;
    bool IsVisibleAtEnd() const override { return !m_values.out && CEffectObj::IsVisibleAtEnd(); }
    int GetSettledFrame() const override { return m_values.out ? kNeverSettles : GetLastFrame(); }
    bool ApplyLastingMatrix(const CMatrix3& matrix, CEffectObj* previous) override;
    void ListParameters(ParameterTable& table) override { m_values.ListParameters(table); }
    void AddPages(EffectPageList& pages) const override;
    void BeginEffect(CSwf* swf, bool continuing) override;

private:
    SlideValues m_values;
};

} // namespace zanvo
