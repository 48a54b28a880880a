#pragma once

#include "model/editing/StageSelection.h"
#include "model/symbol/GraphicObj.h"
#include "stage/tools/ViewTool.h"

namespace zanvo {

class TransformDrag;

// Ctrl makes any tool select, Space pan, and both together zoom. The stage's context menu selects too.
bool IsToolOverrideActive();
bool IsCtrlSelectOverride();
bool IsSpacePanOverride();
bool IsCtrlAndSpaceOverride();

// The check box of the transform and reshape panels: whether the two reference points are dragged together.
bool& RefPointLinkFlag();

// What the last press has found. Objects and records may go at any time, hence the weak pointers.
struct PressHit {
    static constexpr int kBody = -2;

    static PressHit OnPart(CGraphicObj& shape, const ShapeHit& found)
    {
        PressHit hit;
        hit.object = &shape;
        hit.part = found.part;
        hit.parameter = found.parameter;
        hit.record = found.record;
        return hit;
    }

    WeakPtr<CSymbolObj> object;
    // A handle, kNoHandle, or kBody when a drag would move the object.
    int handle = kNoHandle;
    bool inRotateZone = false;
    // A point index of the record, ShapeHit::kEdge with the place on it, or a box handle of a text.
    int part = ShapeHit::kNothing;
    double parameter = 0;
    WeakPtr<CShapeRecord> record;
    std::optional<GuideRef> guide;
    // The press has settled the selection; the click after it has nothing to add.
    bool selected = false;
    // No drag follows.
    bool consumed = false;

    bool IsEdge() const { return part == ShapeHit::kEdge && parameter > kEpsilon; }
    bool IsPart() const { return part >= 0 || IsEdge(); }
    // Null when the object is none.
    CGraphicObj* Shape() const { return dynamic_cast<CGraphicObj*>(object.Get()); }
};

// Selects, moves, scales, rotates, skews and distorts objects and their fills. The workspace keeps its mode.
// Every other tool derives from it, for its selection feedback and to become it while an override lasts.
class CSelectTool : public CViewTool {
public:
    enum class HandleMode { Disabled, Highlight, KeyFrame };

    CSelectTool();
    ~CSelectTool() override;

    void OnActivateTool() override;
    void ResetTool() override;
    bool HasHitPart() const override { return m_hit.part != ShapeHit::kNothing || m_hit.consumed; }
    bool OnChar(ToolView& view, const QString& text) override;

    virtual HandleMode GetHandleMode() const;
    // Makes the mark's frame current and selects its effect. Null when there is no mark at the point.
    CSymbolObj* GoToFrameMark(const CDocObj& movie, QPoint point) const;

    // All false during an override.
    static bool IsSubselectMode();
    static bool IsTransformMode();
    static bool IsPerspectiveMode();
    static bool CanSubselectPoints(const CSymbolObj& object);
    static bool CanPerspective(const CSymbolObj& object);
    static bool CanFillTransform(const CSymbolObj& object);
    // As CanFillTransform, whichever of the tools that select is current.
    static bool IsFillTransformAvailable(const CSymbolObj& object);
    static HandleDirection GetHandleDirection(const CSymbolObj& object, int handle);

protected:
    // The object whose children are picked, and the one around it when that is an opened group without a selection.
    struct Container {
        CSymbolObj* inner = nullptr;
        CSymbolObj* outer = nullptr;
    };

    void OnPress(ToolView& view, const MouseInput& mouse) override;
    void OnClick(ToolView& view, const MouseInput& mouse) override;
    void OnDoubleClick(ToolView& view, const MouseInput& mouse) override;
    void OnBeginDrag(ToolView& view, const MouseInput& mouse) override;
    void OnDrag(ToolView& view, const MouseInput& mouse) override;
    void OnEndDrag(ToolView& view, const MouseInput& mouse) override;
    bool OnRightClick(ToolView& view, const MouseInput& mouse) override;
    void OnHover(ToolView& view, const MouseInput& mouse) override;
    StageCursor OnSetCursor(ToolView& view, const MouseInput& mouse) override;
    // The cursor over the stage when no drag runs and no key lends the mouse to the hand or the magnifier.
    StageCursor UpdateCursor(ToolView& view, const MouseInput& mouse);
    bool OnKeyDown(ToolView& view, const KeyInput& key) override;
    // Every release is the tool's own, but for the hand and the magnifier that a held key lends.
    bool OnKeyUp(ToolView& view, const KeyInput& key) override;
    void OnAutoScroll(ToolView& view, QPoint step) override;

    // Hit tests (SelectPress.cpp). Points are in the twips of the view.
    static Container FindContainer(const CDocObj& movie);
    // Where a press or a marquee selects: only an open group hands them on to the open group that it has selected; a
    // timeline keeps them.
    static Container FindSelectingContainer(const CDocObj& movie);
    static CSymbolObj* FindObjectAt(const CDocObj& movie, const MouseInput& mouse);
    static SelectHow SelectHowFor(const MouseInput& mouse);
    static HandleSet GetOfferedHandles(const CSymbolObj& object);
    // Points, edges and box handles of the selected objects.
    PressHit HitTestParts(const CSymbolObj& container, const MouseInput& mouse) const;
    // The handles that the mode offers, else the body of a selected object.
    PressHit HitTestHandles(const CSymbolObj& container, const CDoublePoint& point) const;
    // What the mode makes of a hit; no object where a handle hits nothing at all.
    PressHit OfferHandle(const HitResult& found) const;

    // The drag of the part in m_hit. The point is in the twips of the view.
    void BeginPointDrag(const MouseInput& mouse);
    void PointDragStep(const MouseInput& mouse);

    // Panning and zooming (Navigation.cpp).
    void BeginPanOrStageResize(ToolView& view, const MouseInput& mouse);
    void PanOrStageResizeDrag(ToolView& view, const MouseInput& mouse);
    void EndStageResizeIfAny(ToolView& view);
    static void ZoomAtPoint(ToolView& view, const MouseInput& mouse);
    void ZoomToFeedback(ToolView& view, const MouseInput& mouse);
    // The cursor that the hand and the magnifier give the view. While the button is down the hand keeps its cursor
    // and the magnifier zooms in whatever the keys.
    StageCursor SetPanCursor(const ToolView& view, const MouseInput& mouse) const;
    StageCursor SetZoomCursor(const ToolView& view, const MouseInput& mouse) const;

    // A marquee, or a line, from a fixed pixel to the pointer.
    enum class Feedback { Marquee, RubberLine };
    void BeginFeedback(Feedback kind, QPoint anchor);
    void DrawMarqueeFeedback(ToolView& view, QPoint end);
    // Only while a line is shown; without an end the line is taken away until the next one.
    void DrawRubberLine(ToolView& view, std::optional<QPoint> end);
    void EndFeedback() { m_feedback.reset(); }

    // Drawing (SelectDrawing.cpp, PointDrawing.cpp).
    void BeginSelectionDrawing() override;
    void DrawObjectSelection(QPainter& painter, CSymbolObj& object) override;
    bool ShowsSelectionHandles() const override { return true; }
    void DrawSceneHandles(QPainter& painter, const CDocObj& movie) override;
    void DrawHandleAt(QPainter& painter, const CDoublePoint& point, const MarkColors& colors) const override;
    void DrawDragFeedback(QPainter& painter, CDocObj& movie) override;
    QColor GetSelectionColor(const CSymbolObj& object) const override { return GetHandleColor(object).pen; }
    // The pen tells how strongly handles are offered; they are filled white.
    MarkColors GetHandleColor(const CSymbolObj& object) const;
    void DrawShapePoints(QPainter& painter, const CGraphicObj& shape) const;
    void DrawTextHandles(QPainter& painter, const CSymbolObj& text) const;

    void ResetHitResults() { m_hit = {}; }

    PressHit m_hit;
    bool m_draggingPoint = false;
    // In the twips of the view: the point that a point drag has picked up.
    CDoublePoint m_grabPoint;

private:
    struct FeedbackLine {
        Feedback kind;
        QPoint anchor;
        std::optional<QPoint> end;
    };
    struct Pan {
        QPoint start;
        CDoublePoint translation;
    };
    // The first of the two points between which a path is cut short.
    struct SliceStart {
        WeakPtr<CShapeRecord> anchor;
        // Making the anchor has recorded the undo step for the whole slice.
        bool recorded = false;
    };
    // The end of an effect on a motion path.
    struct CFrameMark {
        QPoint pixel;
        int frame;
        WeakPtr<CSymbolObj> object;
        WeakPtr<CEffectObj> effect;
    };

    // True when the key has started or ended its override.
    bool UpdateCtrlOverride(ToolView& view, const MouseInput& mouse);
    bool UpdateSpaceOverride(ToolView& view, const MouseInput& mouse);
    void ApplyOverride(ToolView& view, ToolOverride wanted);
    bool PressWithoutSelection(ToolView& view, const MouseInput& mouse, const Container& container);
    void PressWithSelection(ToolView& view, const MouseInput& mouse, CSymbolObj& container);
    void PressOnPart(CDocObj& movie, const MouseInput& mouse);
    void PressOnEdge(CDocObj& movie, const MouseInput& mouse);
    // In Subselection mode the object's points are all taken with it, or else let go.
    void ArmMove(ToolView& view, CSymbolObj& object, bool takesPoints);
    // The cursor says that the object cannot be moved here.
    void RefuseMoveIfDisabled(ToolView& view) const;
    const CFrameMark* HitFrameMark(const CDocObj& movie, QPoint point) const;

    void BeginHandleDrag(ToolView& view, const MouseInput& mouse);
    void DuplicateSelection(CSymbolObj& container);
    void HandleDragStep(ToolView& view, const MouseInput& mouse);
    static bool MovesBothRefPoints(const CSymbolObj& object, const MouseInput& mouse);
    void CommitPointDrag(CSymbolObj& container);
    static void MoveSelectedPointsOf(CGraphicObj& shape, const CMatrix3& change);
    void SelectInMarquee(CDocObj& movie, const MouseInput& mouse);

    // The menus of vertices and edges (PointMenus.cpp).
    void ShowPointMenu(ToolView& view, CSymbolObj& container, const PressHit& hit, QPoint point);
    void Slice(CSymbolObj& container, const PressHit& hit, QPoint point);

    void InsertVertexAtHit();
    void ResetRefPoints();
    void OpenCurrentObject(ToolView& view, const MouseInput& mouse);

    StageCursor GetHandleCursor(const PressHit& hit, const MouseInput& mouse) const;
    std::optional<StageCursor> GetPartCursor(const CSymbolObj& container, const MouseInput& mouse) const;
    // None where nothing is to be done; a guide or a handle of the stage may then decide.
    std::optional<StageCursor> GetObjectCursor(const CDocObj& movie, const CSymbolObj& container,
                                               const MouseInput& mouse) const;
    std::optional<StageCursor> GetCursorOver(const CDocObj& movie, const HitResult& found,
                                             const MouseInput& mouse) const;

    static void DrawObjectOutlineIn(QPainter& painter, const CSymbolObj& object, const QColor& color);
    void DrawObjectHandles(QPainter& painter, const CSymbolObj& object, const MarkColors& colors) const;
    void DrawPerspectiveHandles(QPainter& painter, const CGraphicObj& shape, const MarkColors& colors) const;
    void DrawFillTransformHandles(QPainter& painter, const CGraphicObj& shape) const;
    void DrawPathPoints(QPainter& painter, const CGraphicObj& shape) const;
    void DrawParametricOutline(QPainter& painter, const CGraphicObj& shape) const;
    // The reshape point's marker is filled with the colour's half tone.
    static void DrawReshapeRefPointMarker(QPainter& painter, const CSymbolObj& object, const QColor& color);
    void DrawRefPointMarker(QPainter& painter, const CSymbolObj& object, const QColor& color) const;
    void DrawMotionPaths(QPainter& painter, CSymbolObj& object);
    // Each pixel of a motion path takes one mark; `drawnPoints` holds those already taken.
    void DrawFrameMark(QPainter& painter, const CDoublePoint& point, int frame, CSymbolObj* object, CEffectObj* effect,
                       std::vector<QPoint>& drawnPoints);
    bool IsTransforming() const;

    std::unique_ptr<TransformDrag> m_transform;
    std::optional<FeedbackLine> m_feedback;
    std::optional<Pan> m_pan;
    SliceStart m_sliceStart;
    std::vector<CFrameMark> m_frameMarks;
};

// Edits a guide's position and level in a dialog.
void EditGuide(CDocObj& movie, GuideRef guide, QWidget* parent);

} // namespace zanvo
