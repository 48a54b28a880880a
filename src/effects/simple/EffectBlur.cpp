/*
 * Draws a blur as a stack of translucent images of the target that close onto it or open out of
 * it. RenderFrame asks GetImages for one frame's list, which a function for the mode builds; the
 * first image becomes the target's own state and the rest go to the depths just below.
 * RemoveCopies clears those depths by GetExtraDepthCount, which therefore has to agree with the
 * length of the list. The copiesPlaced flag in the target's place info links the two: RenderFrame
 * sets it and RemoveCopies clears it.
 */
#include "effects/simple/EffectBlur.h"

#include "effects/EffectKinds.h"
#include "effects/Interpolation.h"
#include "effects/simple/EntranceEffects.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"
#include "swf/Swf.h"

#include <algorithm>

namespace zanvo {

constexpr int kBlurVersion = 3;
ZANVO_SERIAL_CLASS(CEffectBlur, kBlurVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_BLUR, 8014, "Blur");
ZANVO_TEXT(IDS_EFFECT_BLUR, 7173, "Blur");
ZANVO_TEXT(IDS_BLUR_HORIZONTAL, 7251, "Horizontal");
ZANVO_TEXT(IDS_BLUR_VERTICAL, 7456, "Vertical");
ZANVO_TEXT(IDS_BLUR_BOTH, 7048, "Both");
ZANVO_TEXT(IDS_BLUR_FORWARD_DIAGONAL, 7228, "FDiagonal");
ZANVO_TEXT(IDS_BLUR_BACKWARD_DIAGONAL, 7046, "BDiagonal");

constexpr int kBlurDuration = 20;
constexpr double kOpaque = CColorTransform::kOne;
// How much of what the target alone would cover all the images cover together.
constexpr double kCoverage = 0.9;

// The zoom scales along an axis whose factor is not 0. The mirror multiplies the target's size by
// the factors, so {1, -1} on a size of 100 by 50 points along (100, -50).
struct BlurAxes {
    ResString name;
    CDoublePoint axes;
};

constexpr BlurAxes kZoomDirections[] = {
    {IDS_BLUR_HORIZONTAL, {1, 0}}, {IDS_BLUR_VERTICAL, {0, 1}}, {IDS_BLUR_BOTH, {1, 1}}};
constexpr BlurAxes kMirrorDirections[] = {{IDS_BLUR_HORIZONTAL, {1, 0}},
                                          {IDS_BLUR_VERTICAL, {0, 1}},
                                          {IDS_BLUR_FORWARD_DIAGONAL, {1, -1}},
                                          {IDS_BLUR_BACKWARD_DIAGONAL, {1, 1}}};
// In slide mode BlurValues::direction is a position in this table, not a kSlide constant, so
// another order would change the meaning of stored values. kSlideSides runs parallel to it and
// judges the diagonals by their vertical side alone.
constexpr int kSlideDirections[] = {kSlideLeft,     kSlideRight,      kSlideTopLeft, kSlideTop,
                                    kSlideTopRight, kSlideBottomLeft, kSlideBottom,  kSlideBottomRight};

// The side of the target from which the images of each slide direction come, and on which they stop.
struct SlideSide {
    bool vertical;
    int sign;
};

constexpr SlideSide kSlideSides[] = {{false, -1}, {false, 1}, {true, -1}, {true, -1},
                                     {true, -1},  {true, 1},  {true, 1},  {true, 1}};
static_assert(std::size(kSlideSides) == std::size(kSlideDirections));

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectBlur>(IDS_EFFECT_TYPE_BLUR, kAddBlur);

CDoublePoint GetAxes(std::span<const BlurAxes> directions, int direction)
{
    return direction >= 0 && direction < std::ssize(directions) ? directions[direction].axes : CDoublePoint();
}

} // namespace

QStringList GetBlurDirectionNames(int mode)
{
    QStringList names;
    if (mode == kBlurSlide) {
        for (const int direction : kSlideDirections)
            names.append(GetSlideDirectionName(direction));
        return names;
    }
    using Directions = std::span<const BlurAxes>;
    for (const BlurAxes& direction : mode == kBlurMirror ? Directions(kMirrorDirections) : Directions(kZoomDirections))
        names.append(direction.name);
    return names;
}

void BlurValues::ListParameters(ParameterTable& table)
{
    table.AddUnpublished(u"mode", mode);
    table.AddUnpublished(u"direction", direction);
    table.AddUnpublished(u"startClear", startClear);
    table.AddUnpublished(u"copies", copies);
    table.AddUnpublished(u"spread", spread);
    table.AddUnpublished(u"easingAmount", easing.amount);
    table.AddUnpublished(u"easeAtStart", easing.atStart);
    table.AddUnpublished(u"easeAtEnd", easing.atEnd);
    table.AddUnpublished(u"fade", fade);
}

// Searches by halving, since the product of what the images leave uncovered falls as the alpha
// rises. Two images that are to cover half need (1 - a / 2) * (1 - a) = 0.5, so a is about 0.38 of
// kOpaque. The first try of 0.5 leaves only 0.75 * 0.5 = 0.375 uncovered and becomes the upper
// bound.
double SolveTrailAlpha(int count, double total)
{
    double low = 0;
    double high = kOpaque;
    while (high - low >= 0.5) {
        const double alpha = (low + high) / 2;
        double uncovered = 1;
        for (int image = 1; image <= count; ++image)
            uncovered *= 1 - alpha * image / (kOpaque * count);
        (uncovered <= 1 - total / kOpaque ? high : low) = alpha;
    }
    return (low + high) / 2;
}

CEffectBlur::CEffectBlur(CZanvoObj* parent) : CEffectObj(parent)
{
    SetDurationRaw(kBlurDuration);
}

// Loading starts from the defaults, so a record of an earlier version keeps them for the fields
// that it lacks.
void CEffectBlur::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    if (ar.IsLoading())
        m_values = {};
    const int version = ar.Version(kBlurVersion);
    // The direction stands in the record twice.
    if (version >= 1) {
        SerializeFields(ar, m_values.direction, m_values.copies, m_values.startClear, m_values.direction,
                        m_values.spread, m_values.mode);
    }
    if (version >= 2)
        SerializeFields(ar, m_values.easing.amount, m_values.easing.atStart, m_values.easing.atEnd);
    if (version >= 3)
        ar.Int(m_values.fade);
    LimitCopies();
}

// Runs after loading and after a page edit. GetThinnedPlacement divides by copies + 1, which a
// count of -1 would turn into 0.
void CEffectBlur::LimitCopies()
{
    m_values.copies = std::clamp(m_values.copies, 0, BlurValues::kMaxCopies);
}

int CEffectBlur::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_BLUR.id;
}

int CEffectBlur::GetDisplayNameId() const
{
    return IDS_EFFECT_BLUR.id;
}

// One less than the number of images, as the first uses the target's own depth. Five copies make
// 10 mirror images and 9 extra depths, but 6 images and 5 extra depths in the other modes.
int CEffectBlur::GetExtraDepthCount(const CSwf*) const
{
    return m_values.mode == kBlurMirror ? std::max(2 * m_values.copies - 1, 0) : m_values.copies;
}

void CEffectBlur::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Blur);
    CEffectObj::AddPages(pages);
}

// The overload with one argument passes startClear as reverse, so its callers name the blurred end
// first and the sharp end second, whichever way the effect runs. RenderSlide passes false because
// it swaps its ends itself.
SpanPosition CEffectBlur::GetSpan(int index, bool reverse) const
{
    return {.frame = static_cast<double>(index),
            .length = static_cast<double>(GetDuration()),
            .reverse = reverse,
            .inclusive = true,
            .easing = m_values.easing};
}

Placement CEffectBlur::GetThinnedPlacement(int index, Placement placement) const
{
    const double alpha =
        m_values.fade ? InterpolateStartEnd(0, placement.color.alphaMul, GetSpan(index)) : placement.color.alphaMul;
    // Images of alpha a leave (1 - a)^n uncovered, so each gets 1 minus the nth root of what may
    // stay uncovered. For an opaque target with 5 copies that is 1 - 0.1^(1/6), about 0.32 of
    // kOpaque for each of the zoom's 6 images. The lower bound keeps std::pow from a negative
    // base.
    const double uncovered = std::max(1 - alpha * kCoverage / kOpaque, 0.0);
    placement.color.alphaMul = RoundToInt((1 - std::pow(uncovered, 1.0 / (m_values.copies + 1))) * kOpaque);
    return placement;
}

std::vector<Placement> CEffectBlur::RenderZoom(int index, const Placement& placement) const
{
    const Placement thinned = GetThinnedPlacement(index, placement);
    const CDoublePoint axes = GetAxes(kZoomDirections, m_values.direction);
    std::vector<Placement> images{thinned};
    for (int copy = 1; copy <= m_values.copies; ++copy) {
        // With a spread of 20, copy 5 has 1 + 5 * 0.2 = 2 times the target's size at the blurred
        // end and its plain size at the sharp end.
        const double scale = InterpolateStartEnd(1 + copy * m_values.spread * 0.01, 1, GetSpan(index));
        const CMatrix3 scaling = CMatrix3::Scaling(axes.x ? scale : 1, axes.y ? scale : 1);
        images.push_back(Placement{scaling, {}}.Within(thinned));
    }
    return images;
}

std::vector<Placement> CEffectBlur::RenderMirror(int index, const Placement& placement) const
{
    const Placement thinned = GetThinnedPlacement(index, placement);
    const CDoublePoint place = placement.matrix.GetTranslation();
    const CDoublePoint size = placement.matrix.TransformRect(GetTarget()->GetBounds()).GetSize();
    const CDoublePoint axes = GetAxes(kMirrorDirections, m_values.direction);
    std::vector<Placement> images;
    for (int pair = 1; pair <= m_values.copies; ++pair) {
        // The half step keeps the images evenly apart across the middle: at a width of 100 and a
        // spread of 20 the pairs stand 10, 30 and 50 to either side, so the inner two are also 20
        // apart.
        const CDoublePoint offset = (size * axes).Scaled((pair - 0.5) * m_values.spread * 0.01);
        for (const int side : {-1, 1}) {
            // Each pair closes onto the target, or opens out of it.
            images.push_back(thinned);
            images.back().matrix.SetTranslation(
                Interpolate2DPointStartEnd(place + offset.Scaled(side), place, GetSpan(index)));
        }
    }
    return images;
}

// Each image travels the same distance, so the gaps stay constant except where images are held at
// the target's place. With 5 copies and a gap of 0.02, sliding in takes image 0 from 1 to -0.1 and
// image 5 from 1.1 to 0, so image 0 arrives first and image 5 as the movement ends.
std::vector<Placement> CEffectBlur::RenderSlide(int index, const Placement& placement) const
{
    const CDocObj* movie = GetDocObj();
    if (!movie)
        return {};
    const bool known = m_values.direction >= 0 && m_values.direction < kSlideDirectionCount;
    const CDoublePoint away = known ? GetOffStageOffset(kSlideDirections[m_values.direction],
                                                        placement.matrix.TransformRect(GetTarget()->GetBounds()),
                                                        {{}, movie->GetMovieSize().Scaled(kTwipsPerPixel)})
                                    : CDoublePoint();
    const CDoublePoint place = placement.matrix.GetTranslation();
    const int copies = m_values.copies;
    const double gap = m_values.spread * 0.001;
    const double alpha = SolveTrailAlpha(copies + 1, kCoverage * placement.color.alphaMul);

    std::vector<Placement> images;
    for (int image = 0; image <= copies; ++image) {
        // In parts of the way off the stage; the images trail one gap apart.
        const double from = m_values.startClear ? -gap * image : 1 + gap * image;
        const double to = m_values.startClear ? 1 + gap * (copies - image) : -gap * (copies - image);
        CDoublePoint at =
            Interpolate2DPointStartEnd(place + away.Scaled(from), place + away.Scaled(to), GetSpan(index, false));
        // No image passes the target's place on the stage.
        if (known) {
            const SlideSide side = kSlideSides[m_values.direction];
            // Coming from the left has the sign -1: an image 30 to the left of the place gives 30
            // and stays, one 10 to the right gives -10 and is put back.
            const double reached = side.vertical ? at.y - place.y : at.x - place.x;
            if (side.sign * reached <= 0)
                at = place;
        }
        images.push_back(placement);
        images.back().matrix.SetTranslation(at);
        const bool fades = m_values.fade && copies > 0;
        // Image 0 is the strongest and the last has an alpha of 0: with 5 copies the factors are
        // 1, 0.8, 0.6, 0.4, 0.2 and 0. Without copies this would divide by 0, so fades is then
        // false.
        images.back().color.alphaMul = RoundToInt(fades ? alpha * (copies - image) / copies : alpha);
    }
    return images;
}

// The mirror and the slide read the target's bounds, so a target has to be set, which RenderFrame
// checks first. An unknown mode gives an empty list, and the frame is then skipped.
std::vector<Placement> CEffectBlur::GetImages(int index, const Placement& placement) const
{
    switch (m_values.mode) {
    case kBlurZoom: return RenderZoom(index, placement);
    case kBlurMirror: return RenderMirror(index, placement);
    case kBlurSlide: return RenderSlide(index, placement);
    default: return {};
    }
}

bool CEffectBlur::RenderFrame(CSwf& swf, int index, const Placement& placement)
{
    CSymbolObj* target = GetTarget();
    if (!target)
        return true;
    const int last = GetDuration() - 1;
    const bool isExport = swf.GetPreviewMode() == PreviewMode::Off;
    // The copies need a character of their own; a picture of a single frame has none from an earlier one.
    if ((index == 0 || (!isExport && index != last)) && !target->IsPlaced())
        target->RedefineAsSprite(swf);
    if (index == last) {
        FinishLastFrame(swf, placement);
        return true;
    }
    if (index < 0 || index > last)
        return true;
    const std::vector<Placement> images = GetImages(index, placement);
    if (images.empty())
        return true;
    // Only the scaled copies of the zoom leave the target standing as the frame has it.
    target->WriteFrameState(swf, images.front(), m_values.mode == kBlurZoom);

    CPlaceInfo& info = target->GetPlaceInfo();
    if (info.placementId <= 0)
        return true;
    // The first frame places the copies anew and later frames move them. The flag also tells
    // RemoveCopies that there is something to take away.
    const bool isMove = index > 0 && info.copiesPlaced;
    info.copiesPlaced = true;
    int depth = info.assignedDepth;
    for (const Placement& copy : std::span(images).subspan(1))
        target->WritePlacement2(swf, info.placementId, &copy.matrix, &copy.color, --depth, isMove);
    return true;
}

// The order matters: the removals come before the target is written again, which happens only if
// it ends sharp. With startClear an export leaves neither copies nor target standing.
void CEffectBlur::FinishLastFrame(CSwf& swf, const Placement& placement)
{
    CSymbolObj& target = *GetTarget();
    RemoveCopies(swf);
    // Letter effects that follow need the elements on their own again.
    if (swf.GetPreviewMode() == PreviewMode::Off &&
        (m_values.startClear || (target.IsExportable(&swf) && !target.HasOwnMouseEvents())))
        target.RemoveFromFrame(swf);
    if (!m_values.startClear)
        target.WriteFrameState(swf, placement);
}

void CEffectBlur::RemoveTarget(CSwf& swf)
{
    RemoveCopies(swf);
    CEffectObj::RemoveTarget(swf);
}

// The copies stand below the target's assigned depth whether or not the target itself stands in the frame.
void CEffectBlur::RemoveCopies(CSwf& swf)
{
    // std::exchange clears the flag while testing it, so a RemoveTarget after FinishLastFrame does
    // not write the removals twice. In a preview the test stops before that and the flag stays as
    // it is.
    const CSymbolObj* target = GetTarget();
    if (!target || swf.GetPreviewMode() != PreviewMode::Off ||
        !std::exchange(target->GetPlaceInfo().copiesPlaced, false))
        return;
    for (int copy = 1; copy <= GetExtraDepthCount(&swf); ++copy)
        swf.WriteRemoveObject2(target->GetPlaceInfo().assignedDepth - copy);
}

} // namespace zanvo
