/*
 * Builds small test objects on a stage: filled boxes, effects placed at a given frame, and effects
 * and sounds with fixed answers. The helpers hand a new object to its parent or effect list and
 * return a plain pointer that owns nothing, so it is good while the parent keeps the object. The
 * PrintTo overloads let GoogleTest show points and rectangles when a comparison fails.
 */
#pragma once

#include "media/MediaStreamObj.h"
#include "model/DocumentFixture.h"
#include "model/symbol/GraphicObj.h"

namespace zanvo {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// point type.
inline void PrintTo(const CDoublePoint& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}

inline void PrintTo(const CDoubleRect& rect, std::ostream* out)
{
    *out << '[' << rect.Left() << ", " << rect.Top() << ", " << rect.Right() << ", " << rect.Bottom() << ']';
}

// A filled rectangle without a line, at the bottom of its parent.
inline CGraphicObj* AddBox(CZanvoObj& parent, const IntRect& rect, const QString& name = {})
{
    auto box = std::make_unique<CGraphicObj>(&parent);
    box->SetName(name);
    CShapeWithStyle& layer = box->GetShapeCore().AddShape();
    layer.AddRectangle(rect, {.fill0 = layer.Fills().AddSolidFill({255, 0, 0})});
    return parent.AppendChild(std::move(box));
}

template <class Effect = CEffectObj>
Effect* AddEffectAt(CSymbolObj& target, int start, int duration)
{
    auto effect = std::make_unique<Effect>(&target.GetEffectList());
    effect->SetStartFrame(start);
    effect->SetDurationRaw(duration);
    // AppendEffect sorts by start frame, so the new effect may land before older ones; the
    // returned index finds it again.
    return static_cast<Effect*>(target.GetEffectAt(target.AppendEffect(std::move(effect))));
}

inline CEffectObj* AddMoveTo(CSymbolObj& target, int start, int duration, const CDoublePoint& goal)
{
    CEffectObj* effect = AddEffectAt(target, start, duration);
    effect->SetEndPosition(goal, false);
    // Tests work out the frames between by plain proportion: from 100 to 1100 over 10 frames, the
    // first frame shows 200.
    effect->EditSettings().smoothMotionPathAtKeyframe = false;
    return effect;
}

// An effect of one frame that places its target, or removes it.
template <bool places>
class InstantEffect : public CEffectObj {
public:
    using CEffectObj::CEffectObj;
    bool PlacesTarget() const override { return places; }
    bool RemovesTarget() const override { return !places; }
    bool IsVisibleAtEnd() const override { return places; }
    bool CanChangeDuration() const override { return false; }
    int GetDuration() const override { return 1; }
    int GetSettledFrame() const override { return places ? GetStartFrame() : kNeverSettles; }
};
using PlacingEffect = InstantEffect<true>;
using RemovingEffect = InstantEffect<false>;

// Two seconds of sound.
class TestSound : public CAudioObj {
public:
    using CAudioObj::CAudioObj;
    bool HasUsableMedia() const override { return true; }
    // The tests see these two seconds as 50 frames.
    double GetSoundDuration() const override { return 2; }
    std::optional<SoundFormat> GetSoundFormat(const CMediaCore*) const override { return format; }

    SoundFormat format{22050, 2, 2};
};

} // namespace zanvo
