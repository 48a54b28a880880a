#pragma once

#include "stage/select/HandleGeometry.h"
#include "stage/select/SelectTool.h"

namespace zanvo {

// Gives every gradient and image fill of the shape this matrix.
void SetFillMatrices(CGraphicObj& shape, const CMatrix3& matrix);

// One drag of the selection's body, of one of its handles or of its reference point. Every step starts from how the
// objects stood at the press, and changes them either at once or in a preview that Commit applies.
// Points are in the space of the container.
class TransformDrag {
public:
    enum class Kind { Move, Scale, Turn, Perspective, RefPoint, MoveFill, ScaleFill, TurnFill };

    static Kind KindFor(const PressHit& hit);
    // A symbol in the symbol editor has a shape and a size, but no placement.
    static bool IsAllowed(Kind kind, const CSymbolObj& container);

    TransformDrag(Kind kind, CSymbolObj& hitObject, int handle, const CDoublePoint& startPoint);

    Kind GetKind() const { return m_kind; }
    const CDoublePoint& GetStartPoint() const { return m_startPoint; }
    // False once one of the objects has gone.
    bool IsIntact() const;

    // One move of the body, or of the fill, with the pointer. Answers the point as snapping and Shift have corrected
    // it.
    CDoublePoint BodyMoveStep(const CDoublePoint& point, const MouseInput& mouse);
    void DragHandle(const CDoublePoint& point, const MouseInput& mouse);
    void MoveRefPoint(const CDoublePoint& point, bool both);
    void Commit();

    // Whether the object's reference point will land on its reshape point.
    bool CarriesRefPointOf(const CSymbolObj& object) const { return m_draggedRefPoint && m_hit.object == &object; }

private:
    // A new size for an object that keeps its scale.
    struct Resizing {
        CDoublePoint ratio;
        // Its matrix, but for the translation.
        CMatrix3 axes;
        // The point of its box that lands on the goal.
        CDoublePoint anchor;
        CDoublePoint goal;
    };

    struct Item {
        WeakPtr<CSymbolObj> object;
        HandleFrame frame;
        std::optional<CDoublePoint> size;
        std::optional<HandleFrame> fill;
        // In a fill move, the matrices of its gradient and image fills, each carried along by the step.
        std::vector<CMatrix3> fillMatrices;
        // By these a move snaps, in its own space: its handles, or the corners that Perspective distorts.
        std::vector<CDoublePoint> handles;
        CDoublePoint refPoint;
        int refPointType = kRefCustom;
        CDoublePoint customRefPoint;
        CDoublePoint customReshapePoint;
        std::optional<Resizing> resizing;

        CGraphicObj* Shape() const { return dynamic_cast<CGraphicObj*>(object.Get()); }
    };

    Item SaveStartState(CSymbolObj& object) const;
    // `follower`: one of the others that a move of the hit object carries along.
    bool IsLive(const CSymbolObj& object, bool follower = false) const;
    void Place(const Item& item, const CMatrix3& matrix, bool follower = false) const;
    CDoublePoint SnapMove(const CDoublePoint& step, const MouseInput& mouse) const;
    static void MoveFills(const Item& item, const CDoublePoint& step);
    // Carries the hit object's change over to the rest of the selection: a step for a move, the ratio of the new
    // scales to the start ones for a scale.
    void ApplyFrameChangeToSelection(const CDoublePoint& offset, const CDoublePoint& scaleFactor, bool aboutPivot);

    // A scale of the object, or in a fill drag of its fills, by a handle: the new frame of the corners goes to
    // ApplyHandleFrameToObject with the corner that stays.
    void ScaleStep(const CDoublePoint& point, const MouseInput& mouse);
    void ApplyHandleFrameToObject(int fixedCorner, const Quad& newFrame, bool aboutPivot);
    void ApplyHandleFrame(int fixedCorner, const Quad& newFrame, bool aboutPivot);
    // `scaled`: the start matrix scaled about `fixed`, a point of the item's own space.
    void ScaleItem(Item& item, const CMatrix3& scaled, const CDoublePoint& fixed) const;
    void FollowGroup(const CMatrix3& groupMatrix);
    // A corner turns, a side skews: the object and the rest of the selection, or in a fill drag the shape's fills.
    void RotateSkewStep(const CDoublePoint& point, const MouseInput& mouse);
    void TurnFills(const CDoublePoint& point, const MouseInput& mouse);
    void FillScaleStep(int fixedCorner, const Quad& newFrame);
    void PerspectiveStep(const CDoublePoint& point, const MouseInput& mouse);

    bool Resizes(const Item& item) const { return m_resizes && item.size; }
    void Resize(Item& item, const Resizing& resizing) const;
    void ResizeShape(const Item& item) const;
    static void ResizeBox(const Item& item);
    static void CommitShape(const Item& item);
    static void ScaleRefPoints(const Item& item, const CDoublePoint& ratio);
    // Both take the offset of the pointer from the centre of the object's bounds, in its own space.
    void ReshapeRefPointDragStep(const CDoublePoint& offset);
    void RefPointDragStep(const CDoublePoint& offset);
    void CommitRefPoint() const;

    Kind m_kind;
    int m_handle;
    CDoublePoint m_startPoint;
    // Where the pointer was at the step before, so that a turn goes on past half a circle.
    CDoublePoint m_lastPoint;
    bool m_onGroup;
    // Handles change sizes where they can, rather than scales.
    bool m_resizes;
    // Outside Transform mode a shape that is scaled or turned shows its new place in a preview until the drag ends.
    bool m_previewsShapes;
    // Where the reference point goes, from the centre of the bounds, while it follows the reshape point.
    std::optional<CDoublePoint> m_draggedRefPoint;
    Item m_hit;
    // The rest of the selection.
    std::vector<Item> m_others;
    // The transform group, when it is there and is not what was hit.
    std::optional<Item> m_group;
};

} // namespace zanvo
