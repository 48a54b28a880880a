/*
 * Gives shapes and boxes a new size in a scale drag and makes it final at the end, leaving the
 * object's own scale to the axes it is handed. Resize stretches a shape through a preview matrix,
 * shows a box by its outline where it can, and otherwise sets the box's size at once. The matrix
 * is then rebuilt so that the anchor, carried to its place in the new box, lands on the goal.
 * Sizes are computed from the state saved at the press, so ResizeBox can run at every step and
 * again from Commit without compounding the ratio.
 */
#include "model/DocObj.h"
#include "stage/select/SizedBoxes.h"
#include "stage/select/TransformDrag.h"

namespace zanvo {

namespace {

// A shape that is squeezed flat keeps a twip, from which it can be stretched again.
constexpr double kSmallestExtent = 1;

// Where a point of one box lies in another, to the half twip, as a reshape point that the change carries is kept.
CDoublePoint Carried(const CDoublePoint& point, const CDoubleRect& from, const CDoubleRect& to)
{
    // A side without extent has no ratio, so it counts as unchanged instead of dividing by zero.
    const auto growth = [](double before, double after) { return IsAlmostZero(before) ? 1 : after / before; };
    return RoundToHalfTwips(to.GetCenter() +
                            (point - from.GetCenter()) *
                                CDoublePoint(growth(from.Width(), to.Width()), growth(from.Height(), to.Height())));
}

CMatrix3 Anchored(CMatrix3 axes, const CDoublePoint& anchor, const CDoublePoint& goal)
{
    // Whatever translation the axes had is replaced. At scale 2, an anchor at 10 and a goal at 50
    // give a translation of 30, as 10 * 2 + 30 is 50.
    axes.SetTranslation(goal - axes.TransformVector(anchor));
    return axes;
}

// The handles of a shape go round its lines, which keep their width.
double PathRatio(double ratio, double withLines, double path)
{
    // With lines the side is 110, the path alone 100: a ratio of 2 asks for 220, less 10 for the
    // lines is 210, so the path grows by 2.1. At a ratio of 0 the path keeps an extent of 1.
    return IsAlmostZero(path) ? 1 : std::max(withLines * ratio - (withLines - path), kSmallestExtent) / path;
}

CDoublePoint AtLeastZero(const CDoublePoint& ratio)
{
    return {std::max(ratio.x, 0.0), std::max(ratio.y, 0.0)};
}

// A reference point that a place of the bounds gave is kept, from now on, from the centre, where the new size has
// carried it.
void KeepRefPointsFromCentre(CSymbolObj& object)
{
    const CDoublePoint centre = object.GetBounds().GetCenter();
    if (object.GetReshapeRefPointType() != kRefCustom) {
        // Read before the type changes, as the type decides where the point lies.
        const CDoublePoint point = object.GetReshapeRefPoint();
        object.SetReshapeRefPointType(kRefCustom);
        object.SetCustomReshapeRefPoint(point - centre);
    }
    if (object.GetRefPointType() != kRefCustom) {
        object.SetCustomRefPointRaw(object.GetRefPoint() - centre);
        object.SetRefPointType(kRefCustom, false);
    }
}

} // namespace

void TransformDrag::Resize(Item& item, const Resizing& resizing) const
{
    // Kept in the item because ResizeShape and ResizeBox read it, and because Commit resizes a box
    // again if it is set.
    item.resizing = resizing;
    if (item.Shape()) {
        ResizeShape(item);
    } else if (!IsLive(*item.object) && PreviewBoxSize(*item.object, *item.size, AtLeastZero(resizing.ratio))) {
        const CDoublePoint anchor =
            Carried(resizing.anchor, item.frame.box, item.object->GetSelectionStageBounds(false));
        Place(item, Anchored(resizing.axes, anchor, resizing.goal));
    } else {
        ResizeBox(item);
        item.object->UpdateAllViews();
    }
}

void TransformDrag::ResizeShape(const Item& item) const
{
    const Resizing& resizing = *item.resizing;
    CShapeCore& core = item.Shape()->GetShapeCore();
    // A matrix that CommitShape left to be baked after a perspective drag is worked in before the
    // path is measured.
    if (core.IsToBeBaked())
        core.BakeTransform();
    const CDoubleRect& box = item.frame.box;
    const CDoubleRect path = core.GetBounds(LineWidths::Excluded);
    const CMatrix3 stretch = CMatrix3::Scaling(PathRatio(resizing.ratio.x, box.Width(), path.Width()),
                                               PathRatio(resizing.ratio.y, box.Height(), path.Height()));
    core.SetPreviewMatrix(core.GetMatrix().Concatenated(stretch));
    // The margins between path and box are added back unstretched. A box from 0 to 110 round a
    // path from 5 to 105, stretched by 2.1, becomes 5.5 to 225.5, which is 220 wide.
    const CDoubleRect newBox(stretch.TransformPoint(path.GetTopLeft()) + box.GetTopLeft() - path.GetTopLeft(),
                             stretch.TransformPoint(path.GetBottomRight()) + box.GetBottomRight() -
                                 path.GetBottomRight());
    Place(item, Anchored(resizing.axes, Carried(resizing.anchor, box, newBox), resizing.goal));
}

void TransformDrag::CommitShape(const Item& item)
{
    CGraphicObj& shape = *item.Shape();
    CShapeCore& core = shape.GetShapeCore();
    const CMatrix3 preview = core.GetPreviewMatrix();
    if (preview.IsWZero())
        return;
    const bool perspective = core.IsPerspectivePreview();
    // Read before the preview is cleared on the next line.
    const CMatrix3 change = core.GetPreviewChange();
    core.ClearPreviewMatrix();
    if (!perspective) {
        core.SetPendingMatrix(preview);
        core.ApplyMatrixToFills(change);
        ScaleRefPoints(item, change.GetScale());
        // The bounds must be measured anew first, as the next call takes their centre.
        shape.InvalidateBounds();
        KeepRefPointsFromCentre(shape);
    } else if (HasSelectedPoints(shape)) {
        TransformSelectedPoints(shape, change);
    } else {
        core.SetMatrix(preview);
        core.SetToBeBaked(true);
    }
    shape.InvalidateBounds();
}

void TransformDrag::ScaleRefPoints(const Item& item, const CDoublePoint& ratio)
{
    // Multiplies the offsets saved at the press, so a repeated call gives the same result.
    item.object->SetCustomReshapeRefPoint(item.customReshapePoint * ratio);
    item.object->SetCustomRefPointRaw(item.customRefPoint * ratio);
}

void TransformDrag::ResizeBox(const Item& item)
{
    CSymbolObj& object = *item.object;
    const Resizing& resizing = *item.resizing;
    EndBoxPreview(object);
    SetBoxSize(object, *item.size, AtLeastZero(resizing.ratio));
    object.InvalidateBounds();
    // Uses the size that the box really took, which can differ from the one asked for. If 100 was
    // to become 150 but came to 140, the points are scaled by 1.4.
    ScaleRefPoints(item, object.GetBounds().GetSize().DivideByPoint(item.frame.box.GetSize()));
    const CDoublePoint anchor = Carried(resizing.anchor, item.frame.box, object.GetBounds());
    object.SetMatrixAtCurrentFrame(Anchored(resizing.axes, anchor, resizing.goal));
}

} // namespace zanvo
