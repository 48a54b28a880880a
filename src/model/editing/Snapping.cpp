/*
 * Works out the small steps that pull points onto guides, grid lines, object handles or whole
 * pixels, and keeps objects attached to a guide while it is dragged. FindSnapCorrection maps its
 * points into the scene, gathers the lines that may attract them, settles x and y separately, and
 * maps the step back. GuideFollowers measures its offsets once, when it is built, and MoveTo then
 * places the objects from those offsets. Both take their reach from the same screen tolerance.
 */
#include "model/editing/Snapping.h"

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"

namespace zanvo {

namespace {

using Axis = double CDoublePoint::*;

// Keeps the shortest of the steps that it is offered, if any is within reach.
class NearestStep {
public:
    explicit NearestStep(double reach) : m_reach(reach) {}

    void Offer(double step)
    {
        // The first step must lie within the reach, limit included; a later one must be strictly
        // shorter, so the earlier of two equal steps stays. With a reach of 100, the offers 120,
        // -80, 80 and 30 leave nothing, -80, -80 and 30 in turn.
        if (m_step ? std::abs(step) < std::abs(*m_step) : std::abs(step) <= m_reach)
            m_step = step;
    }
    const std::optional<double>& Get() const { return m_step; }

private:
    double m_reach;
    std::optional<double> m_step;
};

// A horizontal guide fixes y and a vertical one fixes x; the guide's position is a coordinate on
// that axis.
Axis AxisOf(const CGuideLine& guide)
{
    return guide.horizontal ? &CDoublePoint::y : &CDoublePoint::x;
}

// The tolerance is a distance on the screen.
double SnapReach(const CDocObj& movie)
{
    const double zoom = movie.GetEditViewMatrix().GetScale().x;
    // At a zoom of 2, a tolerance of 10 screen pixels covers only 5 pixels of the scene. A scale
    // of zero or less counts as 1.
    return movie.GetGridSettings().snapTolerance * kTwipsPerPixel / (zoom > 0 ? zoom : 1);
}

// The spacing must not be zero. With a spacing of 100, the value 130 gives -30 and 170 gives 30.
double StepToMultiple(double value, double spacing)
{
    return std::round(value / spacing) * spacing - value;
}

std::vector<CDoublePoint> CollectHandles(const CDocObj& movie)
{
    std::vector<CDoublePoint> handles;
    const CBoundsCacheLock lock;
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    // Climbs from the innermost current symbol through its parents and ends after the edited
    // timeline itself.
    for (const CSymbolObj* owner = timeline ? timeline->FindDeepestCurrentSymbol(false) : nullptr; owner;
         owner = owner == timeline ? nullptr : owner->GetParentSymbol()) {
        for (const CSymbolObj* child : owner->Symbols()) {
            // Selected objects are left out, since whatever is being dragged would otherwise snap
            // to its own handles.
            if (owner->IsChildSelected(child) || !child->IsVisual() || child->IsHiddenInEditor() ||
                child->IsOffStageAtEditingFrame())
                continue;
            CDoublePointArray points = child->GetHandles(kHandleCount, true);
            points.push_back(child->GetRefPoint());
            child->GetSceneMatrix(true).MapPoints(points);
            handles.insert(handles.end(), points.begin(), points.end());
        }
    }
    return handles;
}

std::vector<double> CollectLines(const CDocObj& movie, Axis axis, std::span<const CDoublePoint> handles,
                                 SnapTargets targets)
{
    std::vector<double> lines;
    const GridSettings& grid = movie.GetGridSettings();
    if (grid.snapToGuides && grid.showGuides && targets == SnapTargets::All) {
        for (const bool documentLevel : {true, false}) {
            for (int index = 0; index < movie.GetGuideCount(documentLevel); ++index) {
                if (const CGuideLine& guide = *movie.GetGuide(index, documentLevel); AxisOf(guide) == axis)
                    lines.push_back(guide.position);
            }
        }
    }
    // A handle counts as a line on each axis, so a point can line up with its x while far from it
    // in y.
    for (const CDoublePoint& handle : handles)
        lines.push_back(handle.*axis);
    return lines;
}

double FindStep(const CDocObj& movie, Axis axis, std::span<const CDoublePoint> points, std::span<const double> lines)
{
    const GridSettings& grid = movie.GetGridSettings();
    const double spacing = grid.spacing.*axis * kTwipsPerPixel;
    NearestStep toLine(SnapReach(movie));
    NearestStep toPixel(kTwipsPerPixel);
    for (const CDoublePoint& point : points) {
        for (const double line : lines)
            toLine.Offer(line - point.*axis);
        if (grid.snapToGrid && spacing > 0)
            toLine.Offer(StepToMultiple(point.*axis, spacing));
        if (grid.snapToPixels)
            toPixel.Offer(StepToMultiple(point.*axis, kTwipsPerPixel));
    }
    // Guides, handles and grid compete within one reach, and a hit among them beats the pixel step
    // even when that is shorter. The pixel step needs no wider reach, as a whole pixel is at most
    // half a pixel away.
    return toLine.Get().value_or(toPixel.Get().value_or(0));
}

} // namespace

CDoublePoint FindSnapCorrection(const CSymbolObj& space, std::span<const CDoublePoint> points, SnapTargets targets)
{
    const CDocObj* movie = space.GetDocObj();
    if (!movie)
        return {};
    const CMatrix3 toScene = space.GetSceneMatrix(true);
    std::vector<CDoublePoint> inScene(points.begin(), points.end());
    toScene.MapPoints(inScene);
    const auto handles = movie->GetGridSettings().snapToHandles ? CollectHandles(*movie) : std::vector<CDoublePoint>();
    CDoublePoint step;
    for (const Axis axis : {&CDoublePoint::x, &CDoublePoint::y})
        step.*axis = FindStep(*movie, axis, inScene, CollectLines(*movie, axis, handles, targets));
    // The step is a difference between two places, so it goes back as a vector, not as a point.
    return toScene.GetInverse().TransformVector(step);
}

CDoublePoint SnapPoint(const CSymbolObj& space, const CDoublePoint& point, SnapTargets targets)
{
    return point + FindSnapCorrection(space, {&point, 1}, targets);
}

GuideFollowers::GuideFollowers(const CDocObj& movie, const CGuideLine& guide)
{
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    if (!timeline)
        return;
    const Axis axis = AxisOf(guide);
    for (CSymbolObj* child : timeline->Symbols()) {
        if (!child->IsVisual() || child->IsLocked() || child->IsOffStageAtEditingFrame() ||
            child->IsInSingleSymbolEditor())
            continue;
        const CDoubleRect bounds = child->GetBoundsInParent();
        NearestStep toEdge(SnapReach(movie));
        for (const CDoublePoint& edge : {bounds.GetTopLeft(), bounds.GetCenter(), bounds.GetBottomRight(),
                                         child->TransformPointByCurrentMatrix(child->GetRefPoint())})
            toEdge.Offer(edge.*axis - guide.position);
        if (toEdge.Get()) {
            const double origin = child->GetMatrixAtCurrentFrame().GetTranslation().*axis;
            // The guide position cancels out, which leaves the origin minus the edge. With the
            // guide at 100, an edge at 103 and the origin at 150, the offset is 47; moving the
            // guide to 200 puts the origin at 247 and the edge exactly on the guide.
            m_followers.push_back({child, origin - guide.position - *toEdge.Get()});
        }
    }
}

// The guide must have the same orientation as the one given to the constructor, because the
// offsets were measured along that axis. The other coordinate stays as it is.
void GuideFollowers::MoveTo(const CGuideLine& guide) const
{
    for (const auto& [object, offset] : m_followers) {
        if (!object)
            continue;
        CMatrix3 matrix = object->GetMatrixAtCurrentFrame();
        CDoublePoint position = matrix.GetTranslation();
        position.*AxisOf(guide) = guide.position + offset;
        matrix.SetTranslation(position);
        object->SetMatrixAtCurrentFrame(matrix);
        object->UpdateAllViews();
    }
}

} // namespace zanvo
