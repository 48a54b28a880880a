/*
 * Turns pointer movement into new matrices for the selected objects or their fills. A step is
 * solved on the object that was hit, against the state saved at the press, and then carried to the
 * others: as an offset for a move, a ratio of scales for a scale, angles for a turn, or one shared
 * matrix change when the transform group was hit. Perspective and the scaling or turning of a fill
 * stay with the hit object. Items that can take a new size go to Resize, the rest to Place, which
 * writes either the object's matrix or its drag matrix. Commit must end the drag, since it turns
 * drag matrices and shape previews into lasting state.
 */
#include "stage/select/TransformDrag.h"

#include "model/DocObj.h"
#include "model/editing/Snapping.h"
#include "model/symbol/SymbolOptions.h"
#include "model/symbol/TransformGroup.h"
#include "stage/select/SizedBoxes.h"

namespace zanvo {

namespace {

// The matrix comes by value, so the saved start matrix that a caller passes in is still the start
// of the next step.
CMatrix3 Moved(CMatrix3 matrix, const CDoublePoint& step)
{
    matrix.Translate(step);
    return matrix;
}

constexpr double kUprightYAngle = 90;
// Angles come from atan2, so a half turn of an upright axis may be a hair either side of it.
constexpr double kAngleTolerance = 1e-9;

// True when the axis stood upright at the start and now points the opposite way. With `upright` at
// 90, a start of 90 and a new angle of -90 leave 0 and -360, both whole turns, so the answer is
// true. A start of 30 leaves -60, and the answer is false whatever the new angle.
bool IsTurnedOver(double startAngle, double newAngle, double upright)
{
    return IsAlmostZero(NormalizeAngleDegrees(startAngle - upright), kAngleTolerance) &&
           IsAlmostZero(NormalizeAngleDegrees(newAngle - upright - 180), kAngleTolerance);
}

} // namespace

void SetFillMatrices(CGraphicObj& shape, const CMatrix3& matrix)
{
    for (CFillStyle* fill : shape.GetShapeCore().GetFillStyles()) {
        // A fill that has no matrix is passed over and does not gain one.
        if (fill->GetMatrix())
            fill->SetMatrix(matrix);
    }
    shape.Invalidate();
}

// The order of the tests decides. The reshape point is looked for before the sign of the handle
// number, so it is never taken for the body. The rotate zone goes before perspective, so a press
// there turns even a shape that could be distorted, and perspective goes before the scaling of a
// fill.
TransformDrag::Kind TransformDrag::KindFor(const PressHit& hit)
{
    if (hit.handle == kReshapePointHandle)
        return Kind::RefPoint;
    const bool fill = CSelectTool::CanFillTransform(*hit.object);
    if (hit.handle < 0)
        return fill ? Kind::MoveFill : Kind::Move;
    if (hit.inRotateZone)
        return fill ? Kind::TurnFill : Kind::Turn;
    if (CSelectTool::CanPerspective(*hit.object))
        return Kind::Perspective;
    return fill ? Kind::ScaleFill : Kind::Scale;
}

bool TransformDrag::IsAllowed(Kind kind, const CSymbolObj& container)
{
    if (!container.IsEditedSymbolCollapsed())
        return true;
    if (kind == Kind::Scale || kind == Kind::Turn)
        return container.GetDocObj()->CanUseCurrentInMode();
    // Perspective, the reference point and the three fill kinds pass here, as they leave the
    // symbol's own placement alone.
    return kind != Kind::Move;
}

// Members are set up in the order of their declaration, and SaveStartState reads m_kind, so m_kind
// has to stay declared before m_hit. The hit object must have a parent and a document, as both are
// dereferenced here.
TransformDrag::TransformDrag(Kind kind, CSymbolObj& hitObject, int handle, const CDoublePoint& startPoint)
    : m_kind(kind),
      m_handle(handle),
      m_startPoint(startPoint),
      m_lastPoint(startPoint),
      m_onGroup(CTransformGroup::IsGroupObject(&hitObject)),
      m_resizes(kind == Kind::Scale && hitObject.GetDocObj()->CanUseCurrentInMode()),
      m_previewsShapes(kind != Kind::Move && !CSelectTool::IsTransformMode()),
      m_hit(SaveStartState(hitObject))
{
    // The hit object is left out because it has its own item; listed here as well, it would be
    // handled twice in a step.
    for (CSymbolObj* object : GetSelectedSymbols(*hitObject.GetParent())) {
        if (object != &hitObject && !object->IsLocked() && object->IsVisual())
            m_others.push_back(SaveStartState(*object));
    }
    // Built so that a move can take the group along with the objects. When the group itself was
    // hit it is already m_hit, and nothing is built.
    if (CSymbolObj* group = m_onGroup ? nullptr : CTransformGroup::Instance().Build(*hitObject.GetDocObj()))
        m_group = SaveStartState(*group);
}

TransformDrag::Item TransformDrag::SaveStartState(CSymbolObj& object) const
{
    Item item;
    item.object = &object;
    const CGraphicObj* shape = item.Shape();
    const CDoublePointArray corners = object.GetHandles(kCornerHandleCount, true);
    // Corners 0 and 2 lie across from each other, so the two of them span the whole box.
    item.frame = {object.GetMatrixAtCurrentFrame(), {corners[0], corners[2]}, object.GetReshapeRefPoint()};
    // Having a size is what makes an item resizable for Resizes. Where the object tells none, 1 by
    // 1 stands in, so that the item is still resized by its ratio; a shape never reads the number
    // itself.
    if (!object.ArePropertiesLocked() && (shape || IsSizedBox(object)))
        item.size = object.GetResizableSize().value_or(CDoublePoint(1, 1));
    if (shape && CSelectTool::CanPerspective(object)) {
        // The box is taken without the shape's matrix and its corners are mapped through it
        // afterwards. A slanted or distorted shape therefore yields its real corners, not those of
        // the upright box around them.
        const CShapeCore& core = shape->GetShapeCore();
        Quad quad = core.GetBoundsWithoutMatrix().GetCorners();
        core.GetMatrix().MapPoints(quad);
        item.handles.assign(quad.begin(), quad.end());
    } else {
        item.handles = item.frame.box.GetHandlePoints(kHandleCount);
    }
    if (shape && CSelectTool::CanFillTransform(object)) {
        // Relies on CanFillTransform holding just for shapes with a first fill style that has a
        // matrix, as both are dereferenced.
        const CFillStyle& fill = *shape->GetShapeCore().GetFirstFillStyle();
        item.fill = {*fill.GetMatrix(), fill.GetNaturalBox(), {}};
    }
    if (shape && m_kind == Kind::MoveFill && !object.ArePropertiesLocked()) {
        // Fills without a matrix leave no entry. MoveFills walks the fills in the same order with
        // the same test, which is how it finds the start matrix that belongs to a fill.
        for (const CFillStyle* fill : shape->GetShapeCore().GetFillStyles()) {
            if (fill->GetMatrix())
                item.fillMatrices.push_back(*fill->GetMatrix());
        }
    }
    item.refPoint = object.GetRefPoint();
    item.refPointType = object.GetRefPointType();
    item.customRefPoint = object.GetCustomRefPoint();
    item.customReshapePoint = object.GetCustomReshapeRefPoint();
    return item;
}

bool TransformDrag::IsIntact() const
{
    // An object that still exists but has been taken out of its parent counts as gone too.
    const auto exists = [](const Item& item) { return item.object && item.object->GetParent(); };
    return exists(m_hit) && std::ranges::all_of(m_others, exists);
}

// Outside Transform mode the shapes that a move carries along are previewed, as they are in a scale or a turn.
bool TransformDrag::IsLive(const CSymbolObj& object, bool follower) const
{
    // In a move outside Transform mode, m_previewsShapes is false, so the shape that was hit
    // changes at once while the shapes that follow it are previewed. With the original position
    // shown, nothing is live.
    const bool previewed = m_previewsShapes || (follower && !CSelectTool::IsTransformMode());
    return !kOptionShowOriginalPosition.Get() && !(object.IsGraphicObj() && previewed);
}

void TransformDrag::Place(const Item& item, const CMatrix3& matrix, bool follower) const
{
    CSymbolObj& object = *item.object;
    // The group takes its matrix at once in either mode, because ApplyHandleFrame and
    // RotateSkewStep read it straight back to pass it to FollowGroup.
    if (CTransformGroup::IsGroupObject(&object)) {
        object.SetMatrix(matrix);
        return;
    }
    if (IsLive(object, follower))
        object.SetMatrixAtCurrentFrame(matrix);
    else
        object.SetDragMatrix(matrix);
    // While the old position is shown, the picture stays and only outlines move over it.
    if (!kOptionShowOriginalPosition.Get())
        object.GetDocObj()->InvalidateStageView();
}

CDoublePoint TransformDrag::SnapMove(const CDoublePoint& step, const MouseInput& mouse) const
{
    const bool fill = m_kind == Kind::MoveFill;
    const HandleFrame& frame = fill ? *m_hit.fill : m_hit.frame;
    std::vector<CDoublePoint> points = fill ? frame.box.GetHandlePoints(kHandleCount) : m_hit.handles;
    points.insert(points.begin(), fill ? frame.pivot : m_hit.object->GetRefPoint());
    // The points are put where the uncorrected step would take them, and the snap is sought from
    // there. A fill's points go through the fill's matrix and then the shape's, since the step is
    // measured in the container.
    Moved(fill ? frame.matrix.Concatenated(m_hit.frame.matrix) : frame.matrix, step).MapPoints(points);
    CDoublePoint snapped = step + FindSnapCorrection(*m_hit.object->GetParentSymbol(), points);
    // Applied after the snap, so that with Shift held the direction has the last word and a snap
    // cannot pull the step off it.
    if (mouse.Shift())
        snapped.ConstrainDirection();
    return snapped;
}

CDoublePoint TransformDrag::BodyMoveStep(const CDoublePoint& point, const MouseInput& mouse)
{
    // Measured from the press, not from the step before, so the corrections of earlier steps do
    // not add up.
    const CDoublePoint step = SnapMove(point - m_startPoint, mouse);
    // The fills of the shape that was hit all take its first fill's matrix.
    const auto move = [&](const Item& item) {
        if (m_kind == Kind::Move)
            Place(item, Moved(item.frame.matrix, step));
        else if (item.fill)
            SetFillMatrices(*item.Shape(),
                            Moved(item.fill->matrix, item.frame.matrix.GetInverse().TransformVector(step)));
    };
    move(m_hit);
    // The scale factor of 1 is a filler, as neither kind of move reads it.
    ApplyFrameChangeToSelection(step, {1, 1}, false);
    // Asked again at each step, because the object saved at the press need not be the group any
    // longer.
    if (m_group && CTransformGroup::IsGroupObject(m_group->object))
        move(*m_group);
    return m_startPoint + step;
}

void TransformDrag::ApplyFrameChangeToSelection(const CDoublePoint& offset, const CDoublePoint& scaleFactor,
                                                bool aboutPivot)
{
    for (Item& item : m_others) {
        if (m_kind == Kind::Move)
            Place(item, Moved(item.frame.matrix, offset), true);
        else if (m_kind == Kind::MoveFill)
            MoveFills(item, offset);
        else {
            // Each item is scaled about a fixed point of its own box, starting from its own scale.
            // A factor of 1.5 takes an item at scale 2 to 3 and one at scale 1 to 1.5.
            const CDoublePoint fixed = FixedPointOfScale(item.frame, m_handle, aboutPivot);
            ScaleItem(item, WithScale(item.frame.matrix, item.frame.matrix.GetScale() * scaleFactor, fixed), fixed);
        }
    }
}

void TransformDrag::MoveFills(const Item& item, const CDoublePoint& step)
{
    CGraphicObj* shape = item.Shape();
    if (!shape || item.fillMatrices.empty())
        return;
    // A step is a direction with a length, so the shape's translation must not enter into it. In a
    // shape at scale 2, a step of 10 in the container is 5 for the fill.
    const CDoublePoint inShape = item.frame.matrix.GetInverse().TransformVector(step);
    auto start = item.fillMatrices.begin();
    // Unlike the hit shape, a follower keeps its fills apart: each moves on from its own start
    // matrix. If there are now more fills with a matrix than were saved, the extra ones stay as
    // they are.
    for (CFillStyle* fill : shape->GetShapeCore().GetFillStyles()) {
        if (fill->GetMatrix() && start != item.fillMatrices.end())
            fill->SetMatrix(Moved(*start++, inShape));
    }
    shape->Invalidate();
}

void TransformDrag::DragHandle(const CDoublePoint& point, const MouseInput& mouse)
{
    // Turn and TurnFill take the default branch. The remaining kinds must not come here: a press
    // on the body has a negative handle, which cannot index the table of RotateSkewStep.
    switch (m_kind) {
    case Kind::Scale:
    case Kind::ScaleFill: ScaleStep(point, mouse); break;
    case Kind::Perspective: PerspectiveStep(point, mouse); break;
    default: RotateSkewStep(point, mouse); break;
    }
}

void TransformDrag::ScaleStep(const CDoublePoint& point, const MouseInput& mouse)
{
    // A fill's frame is solved in the shape's own space, where the fill's matrix lives, and then put on the stage.
    const bool fill = m_kind == Kind::ScaleFill;
    const HandleFrame& frame = fill ? *m_hit.fill : m_hit.frame;
    const CDoublePoint goal = fill ? m_hit.frame.matrix.InverseTransformPoint(point) : point;
    // Without a usable scale the step is dropped, and the objects stay as the step before left
    // them.
    const std::optional<CDoublePoint> scale = ScaleForHandle(frame, m_handle, goal, mouse.Shift(), mouse.Alt());
    if (!scale)
        return;
    Quad newFrame = FrameForScale(frame, *scale, FixedPointOfScale(frame, m_handle, mouse.Alt()));
    if (fill)
        m_hit.frame.matrix.MapPoints(newFrame);
    ApplyHandleFrameToObject(FixedCornerOfScale(m_handle), newFrame, mouse.Alt());
}

void TransformDrag::ApplyHandleFrameToObject(int fixedCorner, const Quad& newFrame, bool aboutPivot)
{
    // The object may have gone, or left its document, since the press.
    if (!m_hit.object || !m_hit.object->GetDocObj())
        return;
    // The frame of a fill drag is the fill's; it means nothing to the object once the fill can no longer be edited.
    if (m_kind != Kind::ScaleFill)
        ApplyHandleFrame(fixedCorner, newFrame, aboutPivot);
    else if (CSelectTool::IsFillTransformAvailable(*m_hit.object))
        FillScaleStep(fixedCorner, newFrame);
}

void TransformDrag::ApplyHandleFrame(int fixedCorner, const Quad& newFrame, bool aboutPivot)
{
    const CMatrix3& start = m_hit.frame.matrix;
    CMatrix3 scaled;
    if (!FitMatrixToFrame(fixedCorner, start, scaled, newFrame, StageCorners(m_hit.frame)))
        return;
    // The hit object goes first, as FollowGroup needs the group's new matrix.
    ScaleItem(m_hit, scaled, FixedPointOfScale(m_hit.frame, m_handle, aboutPivot));
    if (m_onGroup) {
        FollowGroup(m_hit.object->GetMatrix());
        return;
    }
    // The ratio is signed. From a start scale of 2, a new scale of 3 gives 1.5, and one of 3 on a
    // mirrored axis gives -1.5, so the others are mirrored as well.
    ApplyFrameChangeToSelection({}, MirroredScale(start, scaled).DivideByPoint(start.GetScale()), aboutPivot);
}

void TransformDrag::ScaleItem(Item& item, const CMatrix3& scaled, const CDoublePoint& fixed) const
{
    if (!Resizes(item)) {
        Place(item, scaled);
        return;
    }
    const CMatrix3& start = item.frame.matrix;
    CDoublePoint ratio = MirroredScale(start, scaled).DivideByPoint(start.GetScale());
    CMatrix3 axes = start;
    // A shape that is dragged through itself is mirrored; a box only shrinks to nothing.
    if (item.Shape()) {
        // The sign goes into the matrix and the size into the ratio. A ratio of (-1.5, 2) becomes
        // axes mirrored in x and a ratio of (1.5, 2), so the stretch of the shape stays positive.
        const CDoublePoint signs(std::copysign(1, ratio.x), std::copysign(1, ratio.y));
        axes = WithScale(start, start.GetScale() * signs, fixed);
        ratio = ratio * signs;
    }
    Resize(item, {ratio, axes, fixed, start.TransformPoint(fixed)});
}

void TransformDrag::FollowGroup(const CMatrix3& groupMatrix)
{
    // Undoes the group's start matrix and applies its new one, which leaves what happened to the
    // group in the container's space. If the group is back where it started, this is the identity
    // and the members are back too.
    const CMatrix3 change = m_hit.frame.matrix.GetInverse().Concatenated(groupMatrix);
    for (Item& item : m_others) {
        const CMatrix3& start = item.frame.matrix;
        const CMatrix3 changed = start.Concatenated(change);
        if (!Resizes(item)) {
            Place(item, changed);
            continue;
        }
        // Measured against the member's own scale, not the group's, so that it keeps the width of its lines and
        // letters and only its size takes the change.
        Resizing resizing{changed.GetScale().DivideByPoint(start.GetScale()), changed, item.frame.box.GetTopLeft(), {}};
        // For a member at scale 2 that the group would take to 3, the ratio is 1.5 and the axes go
        // back to scale 2, with the new angles kept.
        resizing.axes.SetScaleKeepAngles(start.GetScale());
        // A box whose size is rounded stays where the group takes its reference point: a text its own, external
        // media their reshape point. An upright box that the group turns over takes no width, or no height; one
        // that stood turned keeps its size and is mirrored with the rest.
        if (!item.Shape()) {
            resizing.anchor = item.object->IsTextObj() ? item.refPoint : item.frame.pivot;
            const CDoublePoint before = start.GetAxisAngles();
            const CDoublePoint after = changed.GetAxisAngles();
            // The negated tests count as 1 or 0, so an axis that was turned over brings its side
            // of the ratio to 0 and leaves the other side alone.
            resizing.ratio = resizing.ratio * CDoublePoint(!IsTurnedOver(before.x, after.x, 0),
                                                           !IsTurnedOver(before.y, after.y, kUprightYAngle));
        }
        // Has to follow the choice of the anchor above, or a box would be brought to the goal of
        // its top left corner.
        resizing.goal = changed.TransformPoint(resizing.anchor);
        Resize(item, resizing);
    }
}

void TransformDrag::RotateSkewStep(const CDoublePoint& point, const MouseInput& mouse)
{
    if (m_kind == Kind::TurnFill) {
        TurnFills(point, mouse);
        return;
    }
    // With Alt, the side or corner across from the handle stays where it is.
    constexpr int kOppositeRefPoint[kHandleCount] = {kRefBottomRight, kRefBottomLeft, kRefTopLeft, kRefTopRight,
                                                     kRefBottom,      kRefLeft,       kRefTop,     kRefRight};
    // Asked for item by item: all turn by the same angles, but each about a point of its own.
    const auto pivotOf = [&](const Item& item) {
        return mouse.Alt() ? item.object->GetReshapeRefPointOfType(kOppositeRefPoint[m_handle]) : item.frame.pivot;
    };
    const CMatrix3& start = m_hit.frame.matrix;
    const CDoublePoint pivot = pivotOf(m_hit);
    const TurnTrack track{start.TransformPoint(pivot), m_startPoint, m_lastPoint, point};
    const CDoublePoint turn = TurnForHandle(start.GetAxisAngles(), m_handle, track, mouse.Shift());
    // Moved on after the turn has been worked out, which needs the pointer's place at the step
    // before.
    m_lastPoint = point;
    Place(m_hit, WithTurn(start, turn, pivot));
    if (m_onGroup) {
        FollowGroup(m_hit.object->GetMatrix());
        return;
    }
    for (const Item& item : m_others)
        Place(item, WithTurn(item.frame.matrix, turn, pivotOf(item)));
}

void TransformDrag::FillScaleStep(int fixedCorner, const Quad& newFrame)
{
    const HandleFrame& fill = *m_hit.fill;
    const CMatrix3& shapeMatrix = m_hit.frame.matrix;
    // The fill as it appears in the container, where newFrame lies too; the fit compares the two.
    const HandleFrame onStage{fill.matrix.Concatenated(shapeMatrix), fill.box, fill.pivot};
    CMatrix3 fitted;
    if (!FitMatrixToFrame(fixedCorner, onStage.matrix, fitted, newFrame, StageCorners(onStage)))
        return;
    // The fitted matrix is the fill's followed by the shape's. Taking the shape's off the end
    // leaves the one that the fill stores.
    const CMatrix3 scaled = fitted.Concatenated(shapeMatrix.GetInverse());
    // Only a change is worth a repaint.
    if (const CMatrix3* current = m_hit.Shape()->GetShapeCore().GetFirstFillMatrix(); !current || *current != scaled)
        SetFillMatrices(*m_hit.Shape(), scaled);
}

void TransformDrag::TurnFills(const CDoublePoint& point, const MouseInput& mouse)
{
    const HandleFrame& fill = *m_hit.fill;
    const CMatrix3 toShape = m_hit.frame.matrix.GetInverse();
    // A fill does not lie under the shape's pending matrix, so its angles are those of the shape's own space.
    const auto inFillSpace = [&](const CDoublePoint& at) { return toShape.TransformPoint(at); };
    const CDoublePoint pivot = FillPivotOfTurn(fill.box.GetHandlePoints(kHandleCount), m_handle, mouse.Alt());
    const TurnTrack track{fill.matrix.TransformPoint(pivot), inFillSpace(m_startPoint), inFillSpace(m_lastPoint),
                          inFillSpace(point)};
    // The track already holds the last point in the shape's space, so it is not touched by this.
    m_lastPoint = point;
    const CDoublePoint turn = TurnForHandle(fill.matrix.GetAxisAngles(), m_handle, track, mouse.Shift());
    SetFillMatrices(*m_hit.Shape(), WithTurn(fill.matrix, turn, pivot));
}

void TransformDrag::PerspectiveStep(const CDoublePoint& point, const MouseInput& mouse)
{
    CShapeCore& core = m_hit.Shape()->GetShapeCore();
    const Quad plain = core.GetBoundsWithoutMatrix().GetCorners();
    Quad corners = plain;
    // Starts from the shape's own matrix, not from the preview of the step before. The corners are
    // distorted in the container, where the pointer is, and then brought back into the object's
    // space.
    core.GetMatrix().Concatenated(m_hit.frame.matrix).MapPoints(corners);
    corners = DistortQuad(corners, m_handle, point, mouse.Shift(), mouse.Alt());
    m_hit.frame.matrix.GetInverse().MapPoints(corners);
    // The preview is a whole new matrix from the plain bounds, not a change on top of the old one.
    // Corners that no matrix fits leave the last preview in place.
    if (CMatrix3 perspective; perspective.FitQuad(plain, corners))
        core.SetPreviewMatrix(perspective, true);
    if (!kOptionShowOriginalPosition.Get())
        m_hit.object->UpdateAllViews();
}

void TransformDrag::MoveRefPoint(const CDoublePoint& point, bool both)
{
    CSymbolObj& object = *m_hit.object;
    // Measured anew each time: a reference point that follows moves the object's origin.
    const CDoublePoint offset =
        object.GetMatrixAtCurrentFrame().InverseTransformPoint(point) - object.GetBounds().GetCenter();
    ReshapeRefPointDragStep(offset);
    // The exchange empties m_draggedRefPoint, so the old type is put back once and not at every
    // later step, and CommitRefPoint then has no point to store. The type is enough, as the drag
    // has not yet written the custom point.
    if (both) {
        RefPointDragStep(offset);
    } else if (std::exchange(m_draggedRefPoint, std::nullopt)) {
        // Let go in mid-drag, the reference point goes back to where it was.
        object.SetRefPointType(m_hit.refPointType, true);
    }
}

void TransformDrag::ReshapeRefPointDragStep(const CDoublePoint& offset)
{
    CSymbolObj& object = *m_hit.object;
    object.SetReshapeRefPointType(kRefCustom);
    object.SetCustomReshapeRefPoint(offset);
}

// The end of the drag stores the point; until then its marker is drawn at the reshape point.
void TransformDrag::RefPointDragStep(const CDoublePoint& offset)
{
    m_hit.object->SetRefPointType(kRefCustom, true);
    m_draggedRefPoint = offset;
}

void TransformDrag::CommitRefPoint() const
{
    CSymbolObj& object = *m_hit.object;
    if (m_draggedRefPoint)
        object.SetCustomRefPoint(*m_draggedRefPoint, true);
    // A sprite ends with both points of the origin type, even if just the reshape point was
    // dragged.
    if (object.IsSpriteObj()) {
        object.SetRefPointType(kRefOrigin, true);
        object.SetReshapeRefPointType(kRefOrigin);
    }
}

void TransformDrag::Commit()
{
    if (m_kind == Kind::RefPoint) {
        if (IsIntact())
            CommitRefPoint();
        return;
    }
    const auto commit = [](const Item& item) {
        if (!item.object)
            return;
        // The drag matrix is cleared before it is applied. A zero W marks that there was none, as
        // for an object that changed live, which keeps the matrix it has.
        const CMatrix3 dragged = item.object->GetDragMatrix();
        item.object->SetDragMatrix(CMatrix3::Invalid());
        if (!dragged.IsWZero())
            item.object->SetMatrixAtCurrentFrame(dragged);
        // A shape turns its preview into real geometry. A box has so far perhaps changed just its
        // outline, so it is resized once more, which also replaces the matrix set above.
        if (item.Shape())
            CommitShape(item);
        else if (item.resizing)
            ResizeBox(item);
    };
    commit(m_hit);
    std::ranges::for_each(m_others, commit);
    if (!m_hit.object || !m_hit.object->GetDocObj())
        return;

    // The group is measured anew; a reshape point that has been put somewhere stays there.
    CDocObj& movie = *m_hit.object->GetDocObj();
    const bool placed = m_onGroup && !m_hit.customReshapePoint.IsZero();
    // Taken while the old group still stands, since Clear comes next. The new group keeps the
    // point relative to its own position, hence the subtraction.
    const CDoublePoint pivot = m_hit.object->TransformPointByBaseMatrix(m_hit.frame.pivot);
    CTransformGroup::Instance().Clear(false);
    if (CSymbolObj* group = placed ? CTransformGroup::Instance().Build(movie) : nullptr)
        group->SetCustomReshapeRefPoint(pivot - group->GetPosition());
}

} // namespace zanvo
