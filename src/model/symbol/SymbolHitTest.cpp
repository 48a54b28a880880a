/*
 * Works out what a stage point or rectangle meets: a handle, a selected object or a child. HitTest
 * goes through the selection, asking HitTestHandle about handles and HitTestPoint about the object
 * itself, which goes from outline quadrilaterals to exact content unless objects are selected by
 * bounding box. FindObjectAtPoint and SelectChildrenInRect look at the children instead and share
 * CanPickChild as their filter. HitTestHandle also leaves its verdict on rotation in the movie's
 * edit state, so a handle index is complete only together with that flag.
 */
#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"
#include "model/symbol/SymbolOptions.h"
#include "model/symbol/TransformGroup.h"

#include <algorithm>
#include <ranges>

namespace zanvo {
namespace {

// In pixels, along each axis: offsets from -4 to 4 count, which makes a square of 9 by 9 pixels.
constexpr int kReshapePointRadius = 4;

enum class HandleZone { Outside, Handle, RotateRing };

struct HandleHit {
    int index;
    HandleZone zone;
};

// The list must not be empty, since the nearest entry is dereferenced. On a tie the lower index
// wins.
HandleHit TestNearestHandle(const CDoublePointArray& handles, bool spread, const CDoublePoint& point)
{
    CDoublePointArray shown = handles;
    // The shifts are worked out from the unshifted handles, so moving one does not affect the
    // next.
    for (int index = 0; spread && index < std::ssize(handles); ++index)
        shown[index] += GetHandlePushOut(handles, index, kCrowdedHandleShift);
    const auto nearest = std::ranges::min_element(shown, {}, [&](auto& handle) { return handle.DistanceTo(point); });
    const int index = static_cast<int>(nearest - shown.begin());

    const CDoublePoint inner = GetHandlePushOut(handles, index, kHandleRadius);
    // The circle is centred one push outside the handle with twice that radius. With a push of 3
    // it reaches 3 inwards and 9 outwards.
    if (point.DistanceTo(*nearest + inner) <= 2 * inner.Length())
        return {index, HandleZone::Handle};
    // This circle passes through the shown handle itself; the part nearer the handle has already
    // been answered above.
    const CDoublePoint outer = GetHandlePushOut(handles, index, kCrowdedHandleShift) + inner;
    return {index, point.DistanceTo(*nearest + outer) <= outer.Length() ? HandleZone::RotateRing : HandleZone::Outside};
}

} // namespace

int CSymbolObj::HitTestHandle(const CDoublePoint& point, bool testReshapePoint) const
{
    const CDoublePointArray handles = GetHitHandles();
    HandleHit hit = TestNearestHandle(handles, SpreadsCrowdedHandles() && IsSmallHandleBox(handles), point);
    if (CDocObj* movie = GetDocObj()) {
        if (hit.zone == HandleZone::RotateRing && movie->IsSubselecting())
            hit.zone = HandleZone::Outside;
        // Written on each call, hit or miss, because the returned index is the same for the handle
        // and for its ring.
        movie->GetEditState().inRotateZone = hit.zone == HandleZone::RotateRing;
    }
    if (hit.zone != HandleZone::Outside)
        return hit.index;
    if (!testReshapePoint)
        return kNoHandle;
    const CDoublePoint away = (point / kTwipsPerPixel).Round() - GetReshapeRefPointOnStage(true).Round();
    return std::max(std::abs(away.x), std::abs(away.y)) <= kReshapePointRadius ? kReshapePointHandle : kNoHandle;
}

HitResult CSymbolObj::HitTest(const CDoublePoint& point, bool testReshapePoint) const
{
    CDocObj* movie = GetDocObj();
    CTransformGroup& transformGroup = CTransformGroup::Instance();
    CSymbolObj* group = movie && transformGroup.IsActive(movie) ? transformGroup.Build(*movie) : nullptr;
    if (const int handle = group ? group->HitTestHandle(point, testReshapePoint) : kNoHandle; handle != kNoHandle)
        return {group, handle};

    // Drawn shapes hold no placed children, so every object asked here tests its children's handles first and
    // lets the hit nearest the start of the selection win.
    HitResult result;
    for (const CZanvoObj* selected : GetSelection() | std::views::reverse) {
        CSymbolObj* child = selected->AsSymbol();
        if (child->IsLocked() || !child->IsLibraryInstanceValid())
            continue;
        // With an active transform group, its handles stand for those of all the selected objects,
        // which are then tested by their bodies alone.
        if (!group) {
            // A handle ends the search at once, even if the body of a later selected object was
            // already hit.
            if (const int handle = child->HitTestHandle(point, testReshapePoint); handle != kNoHandle)
                return {child, handle};
        }
        if (child->HitTestPoint(0, point, true))
            result.object = child;
    }
    return result;
}

bool CSymbolObj::HitTestPoint(int frame, const CDoublePoint& point, bool precise) const
{
    const bool byBox = kOptionSelectByBoundingBox.Get();
    if (IsTextObj()) {
        const CDocObj* movie = GetDocObj();
        // While the text tool is current, the whole box takes the click.
        const bool byLetters = !movie || movie->GetEditState().tool != EditState::Tool::Text;
        if (!byBox && byLetters && !HasAnyOverride())
            return HitTestContent(point);
    }
    if (IsTextObj() || IsExpanded())
        return GetStageHandles(kCornerHandleCount, true).QuadsContainPoint(point);
    if (HitTestOutline(point, frame) && (byBox || HitTestContent(point)))
        return true;
    // A fill's handles can lie beyond the outline, so a point that missed the shape may still fall
    // in the fill's box.
    return precise && IsTransformingFills() && !GetFillStageBounds().IsNull() &&
           GetStageHandles(kCornerHandleCount, false).QuadsContainPoint(point);
}

bool CSymbolObj::HitTestOutline(const CDoublePoint& point, int frame) const
{
    const CBoundsCacheLock lock;
    if (HasNoVisualContent() || IsTextObj()) {
        CDoublePointArray corners = GetBounds(frame).GetHandlePoints(kCornerHandleCount);
        GetStageMatrix().MapPoints(corners);
        return corners.QuadsContainPoint(point);
    }
    const auto children = ChildrenOf();
    return HitTestListOutlines(SelectionList(children.begin(), children.end()), point, frame);
}

bool HitTestListOutlines(std::span<CZanvoObj* const> objects, const CDoublePoint& point, int frame)
{
    const bool byBox = kOptionSelectByBoundingBox.Get();
    return std::ranges::any_of(objects, [&](const CZanvoObj* object) {
        const CSymbolObj* symbol = object->AsSymbol();
        if (!symbol || !symbol->IsVisual())
            return false;
        CDoublePointArray outline;
        symbol->GetHandlePoints(outline, frame);
        return outline.QuadsContainPoint(point) && (byBox || !symbol->IsGraphicObj() || symbol->HitTestContent(point));
    });
}

bool CSymbolObj::CanPickChild(const CSymbolObj& child, bool throughExposed) const
{
    // Inside a concealing parent a child must be exposed itself; a point search also accepts one
    // that merely holds something exposed.
    return child.IsVisual() && !child.IsLocked() && !child.IsOffStageAtEditingFrame() &&
           (!AreChildrenConcealed() || child.IsExposedAsChild() || (throughExposed && child.HasExposedDescendant()));
}

CSymbolObj* CSymbolObj::FindObjectAtPoint(int frame, const CDoublePoint& point) const
{
    const CBoundsCacheLock lock;
    for (CSymbolObj* child : Symbols()) {
        // The answer is the direct child, even when the hit came from deeper down.
        if (CanPickChild(*child, true) && (child->HitTestPoint(frame, point, true) ||
                                           (!child->IsTextObj() && child->FindObjectAtPoint(frame, point))))
            return child;
    }
    return nullptr;
}

int CSymbolObj::SelectChildrenInRect(const CDoubleRect& rect, bool whollyInside, bool extend)
{
    SelectionList wanted = extend ? GetSelection() : SelectionList();
    int taken = 0;
    for (CSymbolObj* child : Symbols()) {
        if (!CanPickChild(*child, false))
            continue;
        const CDoubleRect bounds = child->GetStageBounds(0, false, true);
        CDoubleRect common = bounds;
        common &= rect;
        // A box from 0 to 100 and a rectangle from 50 to 200 share 50 to 100: enough for a touch,
        // but not equal to the box, so not wholly inside.
        if (whollyInside ? common != bounds : common.IsNull())
            continue;
        ++taken;
        // An already selected child is counted but not added twice.
        if (!extend || !IsChildSelected(child))
            wanted.push_back(child);
    }
    if (taken > 0)
        SelectObjects(wanted);
    else if (!extend)
        DeselectAll();
    return taken;
}

} // namespace zanvo
