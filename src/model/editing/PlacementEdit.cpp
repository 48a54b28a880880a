/*
 * Shows an object's placement as field values and carries edited fields back to the selected
 * objects. An edit is compared with freshly read values, and a field that has not changed counts
 * as not asked for. ChangeSelection then walks the selection with two supplied functions, one to
 * work out an object's target matrix and one to put it into effect. A transform changes the
 * placement matrix, while a reshape changes the content where it can. Undo is recorded before the
 * first object changes, and redraws are asked for around each change.
 */
#include "model/editing/PlacementEdit.h"

#include "geometry/Numbers.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/SelectionEdit.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_TRANSFORM_FOR, 0, "Change transform for ");
ZANVO_TEXT(IDS_UNDO_TRANSFORM_WITHIN, 0, "Change transform within ");
ZANVO_TEXT(IDS_UNDO_RESHAPE_ONE, 0, "Reshape ");
ZANVO_TEXT(IDS_UNDO_RESHAPE_WITHIN, 0, "Reshape within ");
ZANVO_TEXT(IDS_UNDO_TINT_FOR, 0, "Change tint for ");
ZANVO_TEXT(IDS_UNDO_TINT_WITHIN, 0, "Change tint within ");
ZANVO_TEXT(IDS_UNDO_HANDLE_FOR, 0, "Change Handle for ");

// Scale fields are percentages, matrix scales are factors: 150 in a field is 1.5 in a matrix.
constexpr double kPercent = 100;
constexpr double kRightAngle = 90;
constexpr int kThousandths = 1000;

// Rounds to a fraction of one: 12.3456 with 1000 steps becomes 12346 / 1000, or 12.346.
double Rounded(double value, int steps)
{
    return static_cast<double>(RoundToInt(value * steps)) / steps;
}

bool IsDragged(const CSymbolObj& object)
{
    return object.GetDocObj() && object.GetDocObj()->GetEditState().dragging;
}

// The drag changes the object's own size and leaves its matrix.
bool IsDraggedToSize(const CSymbolObj& object)
{
    return IsDragged(object) && object.HasBoxFlag() && object.GetDocObj()->CanUseCurrentInMode();
}

// In twips. While a drag changes the size, the stage's selection box stands in for the stored
// bounds, so the fields follow the mouse.
CDoubleRect ShownBounds(const CSymbolObj& object)
{
    return IsDraggedToSize(object) ? object.GetSelectionStageBounds(false) : object.GetBounds();
}

PlacementValues PositionAndSize(const CSymbolObj& object, const CDoubleRect& bounds)
{
    const CDoublePoint position = object.GetRefPointOfTypeInEditedClip(object.GetRefPointType(), IsDragged(object));
    // The position comes in pixels and is brought to whole twips, while the bounds come in twips
    // and are divided. At 20 twips to the pixel, a position of 10.03 shows as 10.05 and a width of
    // 2005 twips as 100.25.
    return {.x = Rounded(position.x, kTwipsPerPixel),
            .y = Rounded(position.y, kTwipsPerPixel),
            .width = static_cast<double>(RoundToInt(bounds.Width())) / kTwipsPerPixel,
            .height = static_cast<double>(RoundToInt(bounds.Height())) / kTwipsPerPixel,
            .lockAspect = object.GetTransformLockFlag() != 0};
}

// What the user has asked for, against what the current object showed.
struct Request {
    PlacementValues wanted;
    PlacementValues shown;

    // The comparison has a tolerance, so rounding noise in a field does not count as a wish of the
    // user.
    bool Changes(double PlacementValues::*field) const { return !IsAlmostEqual(wanted.*field, shown.*field); }
    // Falls back on the object's own value, so that a field left alone does not level out the
    // differences within a selection.
    double Or(double PlacementValues::*field, double own) const { return Changes(field) ? wanted.*field : own; }
    double Ratio(double PlacementValues::*field) const
    {
        // A width taken from 50 to 75 gives 1.5. A shown size of zero gives 1, since no factor
        // could make it grow.
        return Changes(field) && !IsAlmostZero(shown.*field) ? wanted.*field / shown.*field : 1;
    }
    bool Moves() const { return Changes(&PlacementValues::x) || Changes(&PlacementValues::y); }
    bool Turns() const { return Changes(&PlacementValues::rotation) || Changes(&PlacementValues::skew); }
    bool Scales() const { return Changes(&PlacementValues::scaleX) || Changes(&PlacementValues::scaleY); }
    bool Resizes() const { return Changes(&PlacementValues::width) || Changes(&PlacementValues::height); }
    bool Locks() const { return wanted.lockAspect != shown.lockAspect; }
    bool IsEmpty() const { return !Moves() && !Turns() && !Scales() && !Resizes() && !Locks(); }
};

// Changes the matrix so that the local point keeps its place.
void ChangeAbout(CMatrix3& matrix, const CDoublePoint& point, const std::function<void()>& change)
{
    // The place is noted in the outer coordinates before the change, and the drift is taken back
    // afterwards. The change has to work on this same matrix, which the callers capture by
    // reference.
    const CDoublePoint place = matrix.TransformPoint(point);
    change();
    matrix.Translate(place - matrix.TransformPoint(point));
}

// Answers how far the object has moved in its parent.
CDoublePoint MoveAsRequested(CSymbolObj& object, const Request& request)
{
    if (!request.Moves())
        return {};
    // Measured in the parent's coordinates, because the answer is added to a matrix that maps into
    // the parent; the fields use those of the edited clip.
    const auto placeInParent = [&object] { return object.TransformPointByCurrentMatrix(object.GetRefPoint()); };
    const CDoublePoint from = placeInParent();
    const CDoublePoint own = object.GetRefPointOfTypeInEditedClip(object.GetRefPointType());
    // The coordinate that was not edited is the object's own. Typing 50 for x lines up separately
    // changed objects at 50 and leaves each at its height.
    object.MoveRefPointToInEditedClip({request.Or(&PlacementValues::x, own.x), request.Or(&PlacementValues::y, own.y)});
    return placeInParent() - from;
}

CMatrix3 TransformedMatrix(const CSymbolObj& object, const Request& request)
{
    CMatrix3 matrix = object.GetMatrixAtCurrentFrame();
    if (request.Turns()) {
        // The angles are those of the two matrix axes, and an unskewed object has them 90 degrees
        // apart. Axes at 10 and 100 give a skew of 100 - 10 - 90 = 0; a requested rotation of 30
        // then sets them to 30 and 120.
        const CDoublePoint own = matrix.GetAxisAngles();
        const double rotation = request.Or(&PlacementValues::rotation, own.x);
        const double skew = request.Or(&PlacementValues::skew, own.y - own.x - kRightAngle);
        ChangeAbout(matrix, object.GetReshapeRefPoint(),
                    [&] { matrix.SetAxisAngles(rotation, rotation + skew + kRightAngle); });
    }
    ChangeAbout(matrix, object.GetRefPoint(), [&] {
        // Read before the resize below, so a scale field left alone falls back on the scale from
        // before it. Width and height act along the parent's axes, as the scaling is applied after
        // the matrix, while the scale fields set the lengths of the object's own axes and keep
        // their angles.
        const CDoublePoint own = matrix.GetScale().Scaled(kPercent);
        if (request.Resizes())
            matrix.Concatenate(
                CMatrix3::Scaling(request.Ratio(&PlacementValues::width), request.Ratio(&PlacementValues::height)));
        if (request.Scales())
            matrix.SetScaleKeepAngles(request.Or(&PlacementValues::scaleX, own.x) / kPercent,
                                      request.Or(&PlacementValues::scaleY, own.y) / kPercent);
    });
    return matrix;
}

// Null stands both for an object that is no graphic and for one whose properties are locked;
// either way its shape is not to be touched.
CGraphicObj* AsOpenShape(CSymbolObj& object)
{
    return object.ArePropertiesLocked() ? nullptr : dynamic_cast<CGraphicObj*>(&object);
}

// The factors along the object's own axes that give it the requested size.
CDoublePoint ReshapeFactors(CSymbolObj& current, const Request& request)
{
    // Lines keep their width, so the rest of a shape has to make up the difference.
    CDoublePoint fixed;
    if (const CGraphicObj* shape = AsOpenShape(current)) {
        const CShapeCore& core = shape->GetShapeCore();
        // The bounds with lines less those without give the share of the size that scaling does
        // not alter, here in pixels like the fields.
        fixed = (core.GetBounds().GetSize() - core.GetBounds(LineWidths::Excluded).GetSize()) / kTwipsPerPixel;
    }
    const auto factor = [&request](double PlacementValues::*size, double PlacementValues::*scale, double lines) {
        // An edited percentage takes precedence over an edited size on the same axis.
        if (request.Changes(scale))
            return request.wanted.*scale / kPercent;
        // With lines taking 10 of a width of 110, a wish for 210 gives (210 - 10) / (110 - 10) =
        // 2, and 200 plus the 10 makes 210. Both sizes have to exceed the lines, or the division
        // would give a zero, negative or unbounded factor; the plain ratio is used then.
        const bool exceedsLines = std::min(request.wanted.*size, request.shown.*size) > lines + kEpsilon;
        return exceedsLines ? (request.wanted.*size - lines) / (request.shown.*size - lines) : request.Ratio(size);
    };
    return {factor(&PlacementValues::width, &PlacementValues::scaleX, fixed.x),
            factor(&PlacementValues::height, &PlacementValues::scaleY, fixed.y)};
}

CMatrix3 ReshapedMatrix(const CSymbolObj& object, const Request& request, const CDoublePoint& factors)
{
    CMatrix3 matrix = object.GetMatrixAtCurrentFrame();
    if (request.Turns()) {
        // Here the rotation is an amount to add, not a final angle: it goes to both axes, and the
        // skew to the second alone.
        const CDoublePoint turned = matrix.GetAxisAngles() + CDoublePoint(1, 1).Scaled(request.wanted.rotation);
        ChangeAbout(matrix, object.GetReshapeRefPoint(),
                    [&] { matrix.SetAxisAngles(turned.x, turned.y + request.wanted.skew); });
    }
    // The scaling is applied before the matrix, so it works along the object's own axes even when
    // the object is turned.
    ChangeAbout(matrix, object.GetRefPoint(),
                [&] { matrix = CMatrix3::Scaling(factors.x, factors.y).Concatenate(matrix); });
    return matrix;
}

// The points of an auto-shape are its handles; its size lies in the matrix that follows them.
void ResizeAutoShape(CGraphicObj& shape, const CMatrix3& change)
{
    CShapeCore& core = shape.GetShapeCore();
    // The change is in the shape's own coordinates, so it follows the shape's present matrix.
    // Fills and both reference points have to take the same change to stay in step with the
    // outline.
    core.SetPendingMatrix(core.GetMatrix().Concatenated(change));
    core.ApplyMatrixToFills(change);
    // The custom points are offsets, so they are transformed as vectors, without the translation.
    shape.SetCustomRefPointRaw(change.TransformVector(shape.GetCustomRefPoint()));
    shape.SetCustomReshapeRefPoint(change.TransformVector(shape.GetCustomReshapeRefPoint()));
    shape.InvalidateBounds();
}

// Makes the object look as it would with the matrix, by changing its content where it has one that can be changed.
void ReshapeTo(CSymbolObj& object, const CMatrix3& target, const Request& request)
{
    const CMatrix3 own = object.GetMatrixAtCurrentFrame();
    CGraphicObj* shape = AsOpenShape(object);
    const bool isAutoShape = shape && shape->GetShapeCore().IsAutoShape();
    const bool resizes = request.Resizes() || request.Scales();
    // Content changes need an unlocked object with a box and a matrix that can be inverted,
    // because the change is expressed in the object's own coordinates. A resize qualifies; a turn
    // alone does so for a graphic that is no auto-shape. In the remaining cases the placement
    // matrix takes the target.
    const bool changesContent = object.HasBoxFlag() && !object.ArePropertiesLocked() && !own.IsSingular() &&
                                (resizes || (request.Turns() && shape && !isAutoShape));
    if (!changesContent)
        object.SetMatrixAtCurrentFrame(target);
    else if (isAutoShape)
        ResizeAutoShape(*shape, target.Concatenated(own.GetInverse()));
    else
        object.ApplyMatrixToShape(own, target, true, false, true);
}

using MatrixFor = std::function<CMatrix3(const CSymbolObj&)>;
using SetMatrixOf = std::function<void(CSymbolObj&, const CMatrix3&)>;

// As a group, the others follow the change of the current object; otherwise each is changed by itself.
void ChangeSelection(CSymbolObj& current, const Request& request, const MatrixFor& matrixFor, const SetMatrixOf& set)
{
    // As a group, the other objects need the change worked out from the current one, so this
    // relies on SelectedWith giving the current object first. One that came before it would find
    // no change to follow and stay as it was.
    const bool asGroup = CTransformGroup::Instance().GetTransformAsGroup();
    std::optional<CMatrix3> groupChange;
    for (CSymbolObj* object : SelectedWith(current)) {
        const CMatrix3 own = object->GetMatrixAtCurrentFrame();
        // Called before and after the change, so that both the old and the new area are redrawn.
        object->Invalidate();
        if (object == &current || !asGroup) {
            if (request.Locks())
                object->SetTransformLockFlagSlot(request.wanted.lockAspect);
            CMatrix3 target = matrixFor(*object);
            if (target != own)
                set(*object, target);
            // MoveAsRequested moves the object itself; the same distance is added to the target
            // for the sake of the group change. The target is used instead of the object's matrix
            // because a reshape may have altered the content and left the matrix alone.
            target.Translate(MoveAsRequested(*object, request));
            // Undoing the old placement and applying the new one gives the change in the parent's
            // coordinates. If the current object went 10 pixels to the right, this is that shift
            // alone, and the others take it after their own matrices. A singular matrix has no
            // inverse, so the group then stays put.
            if (!own.IsSingular())
                groupChange = own.GetInverse().Concatenated(target);
        } else if (groupChange && groupChange->IsNotIdentity()) {
            set(*object, own.Concatenated(*groupChange));
        }
        object->Invalidate();
    }
    CTransformGroup::Instance().Clear(false);
    const CSymbolObj* timeline = current.FindOpenTimelineAncestor();
    // The clips between the object and the open timeline may have a new extent now, so their
    // origins get a chance to follow their reference points. The timeline itself is left out.
    for (CSymbolObj* outer = current.GetParentSymbol(); outer && outer != timeline; outer = outer->GetParentSymbol()) {
        if (outer->MoveOriginToRefPointIfEditable())
            outer->Invalidate();
    }
}

// The common frame of the handle commands: undo is recorded before the first object changes, and
// the transform group is cleared after the last.
void ChangeHandles(CSymbolObj& current, const std::function<void(CSymbolObj&)>& change)
{
    const CDocUpdateBatch batch(&current);
    RecordSelectionUndo(current, IDS_UNDO_HANDLE_FOR, IDS_UNDO_HANDLE_FOR, UndoKind::Transform);
    for (CSymbolObj* object : SelectedWith(current)) {
        object->Invalidate();
        change(*object);
        object->Invalidate();
    }
    CTransformGroup::Instance().Clear(true);
}

void MoveRefPointToHandle(CSymbolObj& object, int handle)
{
    // Converts the point to a custom one at its present place first, stored as an offset from the
    // centre of the bounds.
    if (object.GetRefPointType() != kRefCustom) {
        object.SetCustomRefPoint(object.GetRefPoint() - object.GetBounds().GetCenter(), true);
        object.SetRefPointType(kRefCustom, true);
    }
    // Read after the conversion, so that the offset fits the bounds as they are now. In a box of
    // 200 by 100, the bottom right handle is (100, 50) from the centre.
    const CDoubleRect bounds = object.GetBounds();
    object.SetCustomRefPoint(PointOfRect(handle, bounds) - bounds.GetCenter(), true);
    if (object.IsSpriteObj())
        object.SetRefPointType(kRefOrigin, true);
}

// Takes points within one unit of each other as the same, so that rounding does not set them
// apart.
bool Coincide(const CDoublePoint& a, const CDoublePoint& b)
{
    return IsAlmostEqual(a.x, b.x, 1) && IsAlmostEqual(a.y, b.y, 1);
}

} // namespace

// The frame rules matter for a child of a timeline while the movie is editing inside a symbol;
// elsewhere the answer is Off. BetweenKeyframes is the answer that makes HasEditablePlacement
// refuse a change.
FrameEditing GetFrameEditing(const CSymbolObj& object)
{
    const auto* timeline = dynamic_cast<const CSceneObj*>(object.GetParent());
    const CDocObj* movie = object.GetDocObj();
    if (!timeline || !movie || !movie->IsEditingInsideSymbol())
        return FrameEditing::Off;
    if (!timeline->CheckCurrentFrameEffects())
        return FrameEditing::BetweenKeyframes;
    return timeline->IsCurrentFrameBeforeEffects() ? FrameEditing::Off : FrameEditing::AtKeyframe;
}

bool HasEditablePlacement(const CSymbolObj& object)
{
    const CSymbolObj* parent = object.GetParentSymbol();
    // A clip open in the layout is seen from inside, where its own placement shows nothing.
    return object.IsVisual() && !object.IsTimelineShown() && !object.IsSymbolEditor() && parent &&
           parent->FindTimelineAncestor() && GetFrameEditing(object) != FrameEditing::BetweenKeyframes;
}

PlacementValues GetTransformFieldValues(const CSymbolObj& object)
{
    // A drag that changes the size leaves the matrix as it is, so the stored one is right for it;
    // other drags are shown through the drag matrix.
    const bool followsDrag = IsDragged(object) && object.HasDragMatrix() && !IsDraggedToSize(object);
    const CMatrix3 matrix = followsDrag ? object.GetDragMatrix() : object.GetMatrixAtCurrentFrame();
    // The size is that of the upright box around the placed object: 100 by 50 turned by a right
    // angle shows as 50 by 100.
    PlacementValues values = PositionAndSize(object, matrix.TransformRect(ShownBounds(object)));
    values.scaleX = Rounded(matrix.GetScale().x * kPercent, kThousandths);
    values.scaleY = Rounded(matrix.GetScale().y * kPercent, kThousandths);
    const CDoublePoint angles = matrix.GetAxisAngles();
    values.rotation = Rounded(angles.x, kThousandths);
    // Brought back into one turn, as the axis angles can wrap: axes at 170 and -100 give -360,
    // which is a skew of 0.
    values.skew = Rounded(NormalizeAngleDegrees(angles.y - angles.x - kRightAngle), kThousandths);
    return values;
}

// Gives the size before the object's matrix is applied. Scale, rotation and skew keep their
// defaults, which is why a reshape treats an entered rotation as an amount to add.
PlacementValues GetReshapeFieldValues(const CSymbolObj& object)
{
    return PositionAndSize(object, ShownBounds(object));
}

void ApplyTransform(CSymbolObj& current, const PlacementValues& values)
{
    // Both sides have been through the same rounding, so sending back untouched fields gives an
    // empty request and no undo step.
    const Request request{values, GetTransformFieldValues(current)};
    if (request.IsEmpty() || !HasEditablePlacement(current))
        return;
    const CDocUpdateBatch batch(&current);
    RecordSelectionUndo(current, IDS_UNDO_TRANSFORM_FOR, IDS_UNDO_TRANSFORM_WITHIN, UndoKind::Transform);
    ChangeSelection(
        current, request, [&request](const CSymbolObj& object) { return TransformedMatrix(object, request); },
        &CSymbolObj::SetMatrixAtCurrentFrame);
}

void ApplyReshape(CSymbolObj& current, const PlacementValues& values)
{
    const Request request{values, GetReshapeFieldValues(current)};
    if (request.IsEmpty() || !HasEditablePlacement(current))
        return;
    // Worked out from the current object before anything changes, then used for each object that
    // is changed by itself.
    const CDoublePoint factors = ReshapeFactors(current, request);
    const CDocUpdateBatch batch(&current);
    RecordSelectionUndo(current, IDS_UNDO_RESHAPE_ONE, IDS_UNDO_RESHAPE_WITHIN, UndoKind::Transform);
    ChangeSelection(
        current, request, [&](const CSymbolObj& object) { return ReshapedMatrix(object, request, factors); },
        [&request](CSymbolObj& object, const CMatrix3& target) { ReshapeTo(object, target, request); });
}

void ApplyTint(CSymbolObj& current, const CColorTransform& tint, bool recordUndo)
{
    // A copy, because the current object is among those written below and the comparison needs its
    // former tint throughout.
    const CColorTransform before = current.GetColorTransformAtCurrentFrame();
    if (tint == before || !HasEditablePlacement(current))
        return;
    const CDocUpdateBatch batch(&current);
    if (recordUndo)
        RecordSelectionUndo(current, IDS_UNDO_TINT_FOR, IDS_UNDO_TINT_WITHIN);
    for (CSymbolObj* object : SelectedWith(current)) {
        CColorTransform own = object->GetColorTransformAtCurrentFrame();
        // Works term by term: if one multiplier was edited, the other selected objects take that
        // multiplier and keep their remaining terms.
        for (const ColorChannelTerms& channel : kColorChannels) {
            for (const auto term : {channel.mul, channel.add}) {
                if (tint.*term != before.*term)
                    own.*term = tint.*term;
            }
        }
        object->SetColorTransformAtCurrentFrame(own);
        object->Invalidate();
    }
}

void SetTransformationHandle(CSymbolObj& current, int handle, bool withRefPoint)
{
    if (!IsGridRefPoint(handle) || current.IsSceneObj() || !current.GetParentSymbol())
        return;
    ChangeHandles(current, [=](CSymbolObj& object) {
        // The reference point goes first and the bounds are read after it, since moving the point
        // may shift them. Instances keep their reference point, as it belongs to what they link
        // to.
        if (withRefPoint && !object.HasLinkName())
            MoveRefPointToHandle(object, handle);
        const CDoubleRect bounds = object.GetBounds();
        // Sprites store the handle from their origin, other objects from the centre of their
        // bounds. For bounds from -50 to 150, the right edge is stored as 150 in a sprite and as
        // 100 in another object.
        object.SetReshapeRefPointType(object.IsSpriteObj() ? kRefOrigin : kRefCustom);
        object.SetCustomReshapeRefPoint(PointOfRect(handle, bounds) -
                                        (object.IsSpriteObj() ? CDoublePoint() : bounds.GetCenter()));
    });
}

void JoinRefPoints(CSymbolObj& current)
{
    const auto isApart = [](const CSymbolObj* object) { return AreRefPointsApart(*object); };
    // One object with its points apart is enough for the command to go over the whole selection.
    if (current.IsSceneObj() || std::ranges::none_of(SelectedWith(current), isApart))
        return;
    ChangeHandles(current, [](CSymbolObj& object) {
        const int code = object.GetRefPointType();
        object.SetReshapeRefPointType(code);
        // An origin type needs no offset; otherwise the custom offset is copied so that both
        // points are described alike.
        object.SetCustomReshapeRefPoint(code == kRefOrigin ? CDoublePoint() : object.GetCustomRefPoint());
    });
}

int FindTransformationHandle(const CSymbolObj& object)
{
    // Points stored to half twips count as on a handle when they come to the same whole twip.
    const auto whole = [](const CDoublePoint& point) { return RoundToHalfTwips(point).ToPoint(); };
    const CDoubleRect bounds = object.GetBounds();
    const QPoint point = whole(object.GetReshapeRefPoint());
    int handle = kRefBottomRight;
    // Counts down from the bottom right handle, and the grid test comes first so that no place is
    // asked for a code outside the grid. Without a match, the answer is the first code that is no
    // grid handle. Where handles coincide, as in a box without width, the highest code wins.
    while (IsGridRefPoint(handle) && whole(PointOfRect(handle, bounds)) != point)
        --handle;
    return handle;
}

bool AreRefPointsApart(const CSymbolObj& object)
{
    return !Coincide(object.GetRefPoint(), object.GetReshapeRefPoint());
}

} // namespace zanvo
