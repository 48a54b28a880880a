/*
 * Draws each letter as a flat shape that stands in space and is seen by a camera. RenderLetter
 * folds the letter's time, moves a camera that follows letters, scales and turns the letter's
 * corners about its pivot and projects them; the resulting matrix takes the element's own corners
 * to the projected ones. BeginLetterFrame has to run before the letters of a frame, since it
 * resets the view, turn and flip state they share. m_directions lasts from frame to frame and is
 * emptied at frame 0.
 */
#include "effects/text/TextEffectWithCameraObj.h"

#include "effects/pages/PageExchange.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>

namespace zanvo {
namespace {

constexpr CDoubleRect kReachableArea(-32768, -32768, 32767, 32767);
constexpr double kFlatBoxMargin = 0.05;

// A box without height or width gives no matrix.
CDoubleRect Thicken(const CDoubleRect& box)
{
    // Only a missing extent is widened, on each side by a twentieth of the other one: a box of 200
    // by 0 becomes 200 by 20. A box without either becomes 2 by 2.
    const auto margin = [](double extent, double otherExtent) {
        if (!IsAlmostZero(extent))
            return 0.0;
        return IsAlmostZero(otherExtent * kFlatBoxMargin) ? 1 : std::abs(otherExtent) * kFlatBoxMargin;
    };
    const double x = margin(box.Width(), box.Height());
    const double y = margin(box.Height(), box.Width());
    return {box.Left() - x, box.Top() - y, box.Right() + x, box.Bottom() + y};
}

// Corners behind the camera land absurdly far out; this draws them in until they lie evenly around their mean.
void DrawTowardsMean(LetterCorners& points)
{
    const CDoubleRect box = CDoubleRect::BoundsOfPoints(points);
    CDoublePoint mean;
    for (const CDoublePoint& point : points)
        mean += point / static_cast<double>(points.size());
    // The factor is twice the distance from the mean to the nearer side, divided by the size, so
    // it is at most 1. On one axis, points at 0, 0, 10 and 90 have their mean at 25 and shrink by
    // 50/90 to an extent of 50.
    const CDoublePoint reach(std::min(mean.x - box.Left(), box.Right() - mean.x),
                             std::min(mean.y - box.Top(), box.Bottom() - mean.y));
    const CDoublePoint factor = reach.Scaled(2).DivideByPoint(box.GetSize());
    for (CDoublePoint& point : points)
        point = mean + (point - mean) * factor;
}

} // namespace

bool CTextEffectWithCameraObj::IsEqual(const CZanvoObj& other) const
{
    const auto* effect = dynamic_cast<const CTextEffectWithCameraObj*>(&other);
    return effect && CTextEffectWithCascadeObj::IsEqual(other) && m_appearance == effect->m_appearance;
}

void CTextEffectWithCameraObj::ListParameters(ParameterTable& table)
{
    // The cascade's settings have to come first, as ListParametersWith counts them off to place
    // the timings.
    CTextEffectWithCascadeObj::ListParameters(table);
    m_camera.ListParameters(table);
}

void CTextEffectWithCameraObj::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Camera);
    CTextEffectWithCascadeObj::AddPages(pages);
}

bool CTextEffectWithCameraObj::ApplyPage(EffectPageData& page)
{
    const ParameterTable fields = ParameterTable::Of(page);
    // m_appearance still holds the old direction, so the comparison comes before the base class
    // gets the page. A page that lacks the field, or that this effect does not have, leaves the
    // edges alone.
    const EffectParameter* direction = HasPage(*this, page.GetId()) ? fields.Find(u"_playdirection") : nullptr;
    if (direction && direction->Get() != m_appearance.playDirection)
        std::swap(m_cascade.atStart, m_cascade.atEnd);
    return CTextEffectWithCascadeObj::ApplyPage(page);
}

bool CTextEffectWithCameraObj::AreLettersVisibleAtEnd() const
{
    if (!CTextEffectWithCascadeObj::IsVisibleAtEnd())
        return false;
    if (IsCascading() && m_cascade.atEnd != kCascadeFrozen)
        return true;
    if (m_appearance.playDirection != kPlayForwards && !m_appearance.IsReversed())
        return true;
    // Played in reverse, the letters finish on the start values, so those decide whether anything
    // is left to see.
    const auto last = m_appearance.IsReversed() ? &AnimatedValue::start : &AnimatedValue::end;
    return m_appearance.alpha.*last > 0 && !IsAlmostZero(m_appearance.scale.*last);
}

void CTextEffectWithCameraObj::BeginLetterFrame(int frame)
{
    m_view.roll = 0;
    m_view.zoom = 0;
    m_flipped = false;
    if (frame == 0)
        m_directions.clear();
    if (!m_camera.perLetter)
        ComputeCameraPath(0, frame, GetDuration());
    m_turn = {};
}

void CTextEffectWithCameraObj::ComputeCameraPath(int index, double frame, double span)
{
    constexpr double kHalfTurn = 180;
    // Read before this letter changes the flag, so the half turn comes from the letters drawn
    // before it.
    const bool flipped = m_flipped;
    m_view = m_camera.At(frame, span);
    if (flipped)
        m_view.roll += kHalfTurn;
    const CDouble3DPoint direction = CDouble3DPoint::FlipDirection(m_view.target, m_view.position);
    const size_t at = std::max(index, 0);
    // A negative dot product means that the direction has swung by more than a quarter turn since
    // this letter was last drawn. A letter without a stored direction clears the flag instead.
    if (at < m_directions.size())
        m_flipped = m_flipped != (direction.Dot(m_directions[at]) < 0);
    else
        m_flipped = false;
    if (at >= m_directions.size())
        m_directions.resize(at + 1);
    m_directions[at] = direction;
}

void CTextEffectWithCameraObj::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    const LetterFrame folded = letter.Folded();
    FollowLetter(folded);
    // The matrix is replaced rather than multiplied, because the corners already carry the
    // letter's accumulated placement. The tint goes on top of the colour that is there.
    placement.matrix = TurnAndProjectLetter(folded, m_appearance.turnOrder);
    placement.color = placement.color.Concatenate(GetLetterTint(folded));
}

CDouble3DPoint CTextEffectWithCameraObj::GetLetterCentre(const LetterFrame&, const CDoublePoint& pivot) const
{
    return {pivot.x, pivot.y, 0};
}

void CTextEffectWithCameraObj::FollowLetter(const LetterFrame& letter)
{
    if (m_camera.perLetter)
        ComputeCameraPath(letter.index, letter.progress, letter.span);
}

CMatrix3 CTextEffectWithCameraObj::TurnAndProjectLetter(const LetterFrame& letter, int turnOrder) const
{
    const bool reverse = m_appearance.IsReversed();
    const double scale = m_appearance.scale.At(letter.progress, letter.span, reverse) / 100;
    const CDouble3DPoint angles = m_turn.At(letter.progress, letter.span, reverse);
    const CDoublePoint pivot = GetLetterPivot(letter.element);
    LetterCorners3d corners = GetLetterCornersAroundPivot(letter.element, pivot);
    for (CDouble3DPoint& corner : corners) {
        // Scaling and turning work about zero, so the corners stay relative to the pivot until
        // ProjectLetterMatrix adds the centre.
        corner.Scale(scale);
        corner = TurnPoint(corner, angles, turnOrder);
    }
    return ProjectLetterMatrix(letter.element, GetLetterCentre(letter, pivot), corners);
}

CColorTransform CTextEffectWithCameraObj::GetLetterTint(const LetterFrame& letter) const
{
    const auto at = [&](const auto& course) {
        return course.At(letter.progress, letter.span, m_appearance.IsReversed());
    };
    // The appearance holds per cent: an alpha of 50 becomes half of kOne, and a tint amount of 50
    // becomes 0.5.
    return MakeTintTransform(at(m_appearance.alpha) / 100 * CColorTransform::kOne, at(m_appearance.tintAmount) / 100,
                             at(m_appearance.GetTintColor()));
}

CDoublePoint CTextEffectWithCameraObj::GetLetterPivot(const CSymbolObj& element) const
{
    return m_appearance.commonAxis ? CDoublePoint() : GetLetterPosition(element);
}

LetterCorners CTextEffectWithCameraObj::GetLetterCorners(const CSymbolObj& element)
{
    if (const auto triangle = element.GetTriangle())
        return {triangle->begin(), triangle->end()};
    const auto corners = Thicken(element.GetBounds()).GetCorners();
    return {corners.begin(), corners.end()};
}

LetterCorners3d CTextEffectWithCameraObj::GetLetterCornersAroundPivot(const CSymbolObj& element,
                                                                      const CDoublePoint& pivot)
{
    LetterCorners3d corners;
    for (const CDoublePoint& corner : GetLetterCorners(element)) {
        const CDoublePoint placed = element.GetPlaceInfo().accumulated.matrix.TransformPoint(corner) - pivot;
        corners.append({placed.x, placed.y, 0});
    }
    return corners;
}

CMatrix3 CTextEffectWithCameraObj::ProjectLetterMatrix(const CSymbolObj& element, const CDouble3DPoint& centre,
                                                       const LetterCorners3d& corners) const
{
    LetterCorners seen;
    for (const CDouble3DPoint& corner : corners)
        seen.append(m_view.Project(corner + centre));
    // A single corner within the area is enough to leave the points as projected.
    if (std::ranges::none_of(seen, [](const CDoublePoint& point) { return kReachableArea.PtInRect(point); }))
        DrawTowardsMean(seen);

    LetterCorners own = GetLetterCorners(element);
    // PoseLetter later shifts the matrix by the negated origin, so the element's own corners are
    // measured from that origin here.
    const CDoublePoint origin = GetLetterOrigin(element);
    for (CDoublePoint& corner : own)
        corner -= origin;
    CMatrix3 matrix;
    // The points are paired one by one, so the corners passed in must match GetLetterCorners in
    // number and order.
    if (own.size() == 3)
        matrix.SetFromThreePoints(own, seen);
    else
        matrix.SetFromFourPoints(own, seen);
    return matrix;
}

} // namespace zanvo
