/*
 * Provides fades, zooms and slides as plain transforms between a start set and an end set. Each
 * BeginEffect first runs the base class and then overwrites the alpha, scale or position of both
 * sets, so those values follow the target's present state and not what was stored. When a fade or
 * zoom continues from an earlier effect, its start comes from the target's accumulated placement,
 * which avoids a jump. Kinds are registered twice, by type name and by the command that adds them.
 */
#include "effects/simple/EntranceEffects.h"

#include "effects/EffectKinds.h"
#include "effects/pages/CommonPages.h"
#include "effects/simple/SimpleEffects.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SpriteObj.h"

namespace zanvo {

constexpr int kFadeVersion = 2;
constexpr int kZoomVersion = 1;
constexpr int kSlideVersion = 1;
ZANVO_SERIAL_CLASS(CEffectFade, kFadeVersion);
ZANVO_SERIAL_CLASS(CEffectFadeIn, kFadeVersion);
ZANVO_SERIAL_CLASS(CEffectFadeOut, kFadeVersion);
ZANVO_SERIAL_CLASS(CEffectZoom, kZoomVersion);
ZANVO_SERIAL_CLASS(CEffectSlide, kSlideVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_FADE, 8017, "Fade");
ZANVO_TEXT(IDS_EFFECT_TYPE_SLIDE, 8023, "Slide");
ZANVO_TEXT(IDS_EFFECT_TYPE_ZOOM, 8029, "Zoom");
ZANVO_TEXT(IDS_EFFECT_FADE_IN, 7176, "Fade In");
ZANVO_TEXT(IDS_EFFECT_FADE_OUT, 7177, "Fade Out");
ZANVO_TEXT(IDS_EFFECT_ZOOM_IN, 7189, "Zoom In");
ZANVO_TEXT(IDS_EFFECT_ZOOM_OUT, 7190, "Zoom Out");
ZANVO_TEXT(IDS_EFFECT_SLIDE, 6173, "Slide %1 %2");
ZANVO_TEXT(IDS_SLIDE_OUT_TO, 7336, "Out To");
ZANVO_TEXT(IDS_SLIDE_IN_FROM, 7272, "In From");
ZANVO_TEXT(IDS_SLIDE_LEFT, 7287, "Left");
ZANVO_TEXT(IDS_SLIDE_RIGHT, 7389, "Right");
ZANVO_TEXT(IDS_SLIDE_TOP, 7438, "Top");
ZANVO_TEXT(IDS_SLIDE_BOTTOM, 7049, "Bottom");
ZANVO_TEXT(IDS_SLIDE_TOP_LEFT, 7439, "Top Left");
ZANVO_TEXT(IDS_SLIDE_TOP_RIGHT, 7440, "Top Right");
ZANVO_TEXT(IDS_SLIDE_BOTTOM_LEFT, 7050, "Bottom Left");
ZANVO_TEXT(IDS_SLIDE_BOTTOM_RIGHT, 7051, "Bottom Right");

constexpr double kPercentPerAlphaStep = 100.0 / CColorTransform::kOne;

struct Side {
    ResString name;
    int x;
    int y;
};

// Indexed directly by the direction, so the entries have to stand in the order of the kSlide
// constants' values. A negative y is towards the top.
constexpr Side kSides[kSlideDirectionCount] = {
    {IDS_SLIDE_LEFT, -1, 0},        {IDS_SLIDE_RIGHT, 1, 0},        {IDS_SLIDE_TOP, 0, -1},
    {IDS_SLIDE_BOTTOM, 0, 1},       {IDS_SLIDE_TOP_LEFT, -1, -1},   {IDS_SLIDE_TOP_RIGHT, 1, -1},
    {IDS_SLIDE_BOTTOM_LEFT, -1, 1}, {IDS_SLIDE_BOTTOM_RIGHT, 1, 1},
};

// An unknown direction gives a side with x and y of 0, for which GetOffStageOffset returns no
// movement at all.
Side GetSide(int direction)
{
    return direction >= 0 && direction < kSlideDirectionCount ? kSides[direction] : Side();
}

bool RegisterKinds()
{
    RegisterEffectType(IDS_EFFECT_TYPE_FADE, EffectFactoryOf<CEffectFade>(false));
    RegisterEffectType(IDS_EFFECT_TYPE_ZOOM, EffectFactoryOf<CEffectZoom>(false));
    RegisterEffectType(IDS_EFFECT_TYPE_SLIDE, EffectFactoryOf<CEffectSlide>());
    // A fade or zoom has one command for in and one for out, while a slide has one for each
    // pairing of in or out with a direction.
    for (const bool out : {false, true}) {
        RegisterEffectCommand(out ? kAddFadeOut : kAddFadeIn, EffectFactoryOf<CEffectFade>(out));
        RegisterEffectCommand(out ? kAddZoomOut : kAddZoomIn, EffectFactoryOf<CEffectZoom>(out));
        for (int direction = 0; direction < kSlideDirectionCount; ++direction)
            RegisterEffectCommand(GetSlideCommand(out, direction), EffectFactoryOf<CEffectSlide>(out, direction));
    }
    return true;
}

[[maybe_unused]] const bool kRegistered = RegisterKinds();

void MakeOpaque(EffectTransformSet& set)
{
    set.alphaMode = kModeSetBoth;
    set.alphaPercent = 100;
}

// In the space in which the target is placed.
CDoubleRect GetStageArea(const CSymbolObj& target, const CDocObj& movie)
{
    CDoubleRect area({}, movie.GetMovieSize().Scaled(kTwipsPerPixel));
    if (const CSpriteObj* clip = target.GetParent() ? target.GetParent()->FindSpriteAncestor() : nullptr)
        area.Offset(clip->GetSceneMatrix(false).GetTranslation());
    return area;
}

} // namespace

int GetSlideCommand(bool out, int direction)
{
    constexpr int kInCommandOrder[] = {kSlideBottom, kSlideBottomLeft, kSlideBottomRight, kSlideLeft,
                                       kSlideRight,  kSlideTop,        kSlideTopLeft,     kSlideTopRight};
    // The commands are numbered in another order than the direction constants, so the position in
    // the table is what counts: kSlideLeft is fourth and gives the first command plus 3. The
    // direction has to be in the table, as a failed search would give a number past the last
    // command.
    const auto offset = std::ranges::find(kInCommandOrder, direction) - kInCommandOrder;
    return (out ? kAddSlideOutFirst : kAddSlideInFirst) + static_cast<int>(offset);
}

QString GetSlideDirectionName(int direction)
{
    return GetSide(direction).name;
}

// The smallest move that brings the box just outside the area on the chosen side. A box from 100
// to 300 in an area from 0 to 1000 moves by 0 - 300 = -300 to the left or by 1000 - 100 = 900 to
// the right. A diagonal moves along both axes, so it clears both edges.
CDoublePoint GetOffStageOffset(int direction, const CDoubleRect& box, const CDoubleRect& area)
{
    const auto choose = [](int side, double before, double after) { return side < 0 ? before : side > 0 ? after : 0; };
    const Side side = GetSide(direction);
    return {choose(side.x, area.Left() - box.Right(), area.Right() - box.Left()),
            choose(side.y, area.Top() - box.Bottom(), area.Bottom() - box.Top())};
}

void SlideValues::ListParameters(ParameterTable& table)
{
    InOrOut::ListParameters(table);
    table.AddUnpublished(u"direction", direction);
}

CEffectFade::CEffectFade(CZanvoObj* parent, bool out) : CEffectObj(parent), m_values{{out}}
{
    SetDurationRaw(kSimpleEffectDuration);
    // BeginEffect sets the alpha of both ends itself, so a value entered on a page would not last.
    EditSettings().pageOptionMask = kDisableAlpha;
}

void CEffectFade::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kFadeVersion);
    ar.Int(m_values.out);
}

void CEffectFade::SerializeFixedFade(CArchive& ar, bool out)
{
    CEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    // A version 1 record has no field for the direction of the fade, so the caller's value stands
    // in. From version 2 on the record decides.
    if (ar.Version(kFadeVersion) > 1)
        ar.Int(m_values.out);
    else
        m_values.out = out;
}

int CEffectFade::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_FADE.id;
}

int CEffectFade::GetDisplayNameId() const
{
    return m_values.out ? IDS_EFFECT_FADE_OUT.id : IDS_EFFECT_FADE_IN.id;
}

void CEffectFade::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Fade);
    CEffectObj::AddPages(pages);
}

void CEffectFade::BeginEffect(CSwf* swf, bool continuing)
{
    CEffectObj::BeginEffect(swf, continuing);
    const CSymbolObj* target = GetTarget();
    // A bitmap shape counts as fully visible at kFullBitmapAlpha, not at 100 per cent. Without
    // continuing, the start is whatever the end is not: a fade in runs from 0 to full and a fade
    // out from full to 0. A fade out that continues at half alpha runs from 50 to 0 instead.
    const double full = target && IsBitmapShape(*target) ? kFullBitmapAlpha * kPercentPerAlphaStep : 100;
    EffectSettings& settings = EditSettings();
    settings.start.alphaMode = settings.end.alphaMode = kModeSetBoth;
    settings.end.alphaPercent = m_values.out ? 0 : full;
    settings.start.alphaPercent = continuing && target
                                      ? target->GetPlaceInfo().accumulated.color.alphaMul * kPercentPerAlphaStep
                                      : full - settings.end.alphaPercent;
}

CEffectZoom::CEffectZoom(CZanvoObj* parent, bool out) : CEffectObj(parent), m_values{{out}}
{
    SetDurationRaw(kSimpleEffectDuration);
    EditSettings().pageOptionMask = kDisableScaleX | kDisableScaleY;
}

void CEffectZoom::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kZoomVersion);
    ar.Int(m_values.out);
}

int CEffectZoom::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_ZOOM.id;
}

int CEffectZoom::GetDisplayNameId() const
{
    return m_values.out ? IDS_EFFECT_ZOOM_OUT.id : IDS_EFFECT_ZOOM_IN.id;
}

void CEffectZoom::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Zoom);
    CEffectObj::AddPages(pages);
}

void CEffectZoom::BeginEffect(CSwf* swf, bool continuing)
{
    CEffectObj::BeginEffect(swf, continuing);
    constexpr CDoublePoint kFullSize(100, 100);
    const CSymbolObj* target = GetTarget();
    EffectSettings& settings = EditSettings();
    settings.start.scaleMode = settings.end.scaleMode = kModeSetBoth;
    // The end depends on whether the target is still visible after the effect, and the start is
    // its opposite: 0 to 100 if it is, 100 to 0 if not. A continuing zoom starts from the
    // accumulated scale, so a factor of 0.5 becomes 50 per cent.
    settings.end.scale = IsVisibleAtEnd() ? kFullSize : CDoublePoint();
    settings.start.scale = continuing && target ? target->GetPlaceInfo().accumulated.matrix.GetScale().Scaled(100)
                                                : kFullSize - settings.end.scale;
}

CEffectSlide::CEffectSlide(CZanvoObj* parent, bool out, int direction) : CEffectObj(parent), m_values{{out}, direction}
{
    SetDurationRaw(kSimpleEffectDuration);
    EffectSettings& settings = EditSettings();
    settings.pageOptionMask = kDisableX | kDisableY;
    settings.smoothMotionPathAtKeyframe = false;
    if (!out)
        MakeOpaque(settings.start);
}

void CEffectSlide::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    // A version 0 record holds neither field, so the values from the constructor stay.
    if (ar.Version(kSlideVersion) > 0)
        SerializeFields(ar, m_values.out, m_values.direction);
}

int CEffectSlide::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_SLIDE.id;
}

QString CEffectSlide::GetDescriptiveName() const
{
    return IDS_EFFECT_SLIDE(m_values.out ? IDS_SLIDE_OUT_TO : IDS_SLIDE_IN_FROM,
                            GetSlideDirectionName(m_values.direction));
}

// A slide in ends where the object was before it, so an edit has to move that place.
bool CEffectSlide::ApplyLastingMatrix(const CMatrix3& matrix, CEffectObj* previous)
{
    if (m_values.out)
        return false;
    SetEndFromMatrix(matrix, false);
    // The previous effect ends at the same place and has to move along, or the object would jump
    // between the two. The nullptr keeps a slide there from passing the edit further back.
    if (previous)
        previous->ApplyLastingMatrix(matrix, nullptr);
    return true;
}

void CEffectSlide::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Slide);
    CEffectObj::AddPages(pages);
}

void CEffectSlide::BeginEffect(CSwf* swf, bool continuing)
{
    CEffectObj::BeginEffect(swf, continuing);
    const CSymbolObj* target = GetTarget();
    const CDocObj* movie = GetDocObj();
    if (!target || !movie)
        return;
    // The accumulated placement is the resting place for a slide out, and for a slide in whose
    // target is within the stage. Otherwise a slide in heads for the target's own position.
    const CDoublePoint onStage = m_values.out || target->IsWithinStage()
                                     ? target->GetPlaceInfo().accumulated.matrix.GetTranslation()
                                     : target->GetPosition();
    // The box is measured with the scale and rotation of the end that lies off the stage, because
    // a target that grows on its way out needs a longer way. The inverse takes out the target's
    // own matrix first: a target scaled by 2 whose far end is scaled by 4 gets a factor of 2.
    TransformParts away = m_values.out ? GetEndParts() : GetStartParts();
    away.position = onStage;
    const CMatrix3 fromBase = target->GetMatrix().GetInverse().Concatenated(away.ToMatrix());
    const CDoubleRect box = target->GetBoundsWithMatrix(0, fromBase, true);
    CDoubleRect area = GetStageArea(*target, *movie);
    // One pixel more on each side keeps the target's edge from touching the stage at the far end.
    area.Inflate(kTwipsPerPixel);
    const CDoublePoint offStage = onStage + GetOffStageOffset(m_values.direction, box, area);

    EffectSettings& settings = EditSettings();
    settings.start.positionMode = settings.end.positionMode = kModeSetBoth;
    // The places are worked out in twips but the sets hold pixels, so at 20 twips to a pixel 900
    // is stored as 45.
    settings.start.position = (m_values.out ? onStage : offStage) / kTwipsPerPixel;
    settings.end.position = (m_values.out ? offStage : onStage) / kTwipsPerPixel;
    // An unused start set does not outlast loading, and after a fade out there would be nothing to see.
    if (!m_values.out && !UsesStartSet() && target->GetPlaceInfo().accumulated.color.alphaMul <= 0)
        MakeOpaque(settings.start);
}

} // namespace zanvo
