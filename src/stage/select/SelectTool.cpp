#include "stage/select/SelectTool.h"

#include "framework/look/Icons.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "model/symbol/TransformGroup.h"
#include "stage/select/TransformDrag.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

const bool kRegistered = RegisterTool<CSelectTool>(ToolId::Select);

constexpr int kLargeNudge = 10;

bool IsNavigating()
{
    return IsSpacePanOverride() || IsCtrlAndSpaceOverride();
}

bool HoldsCtrl(ToolOverride held)
{
    return held == ToolOverride::Select || held == ToolOverride::Zoom;
}

bool HoldsSpace(ToolOverride held)
{
    return held == ToolOverride::Hand || held == ToolOverride::Zoom;
}

ToolOverride OverrideFor(bool ctrl, bool space)
{
    if (space)
        return ctrl ? ToolOverride::Zoom : ToolOverride::Hand;
    return ctrl ? ToolOverride::Select : ToolOverride::None;
}

const CGraphicObj* AsEditableShape(const CSymbolObj& object)
{
    return object.IsGraphicObj() && !object.ArePropertiesLocked() ? static_cast<const CGraphicObj*>(&object) : nullptr;
}

bool IsFreePath(const CSymbolObj& object)
{
    const CGraphicObj* shape = AsEditableShape(object);
    return shape && !shape->GetShapeCore().IsAutoShape();
}

std::optional<CDoublePoint> NudgeFor(const KeyInput& key)
{
    const int pixels = (key.Shift() ? kLargeNudge : 1) * (key.autoRepeat ? 2 : 1) * std::max(key.count, 1);
    const double step = pixels * kTwipsPerPixel;
    switch (key.key) {
    case Qt::Key_Left: return CDoublePoint(-step, 0);
    case Qt::Key_Right: return CDoublePoint(step, 0);
    case Qt::Key_Up: return CDoublePoint(0, -step);
    case Qt::Key_Down: return CDoublePoint(0, step);
    default: return std::nullopt;
    }
}

// With Alt the step is taken along the object's own axes, else along those of the screen.
CDoublePoint StepInObject(const CSymbolObj& object, const CDoublePoint& step, const KeyInput& key)
{
    return key.Alt() ? step : object.GetStageMatrix().GetInverse().TransformVector(step);
}

void NudgeFills(CDocObj& movie, CSymbolObj& container, const CDoublePoint& step, const KeyInput& key)
{
    bool recorded = key.autoRepeat;
    for (CGraphicObj* shape : GetSelectedShapes(movie)) {
        if (!CSelectTool::CanFillTransform(*shape))
            continue;
        if (!std::exchange(recorded, true)) {
            shape->RecordUndo("Transform " + shape->GetDisplayName());
            container.Invalidate();
        }
        CMatrix3 matrix = *shape->GetShapeCore().GetFirstFillMatrix();
        matrix.Translate(StepInObject(*shape, step, key));
        SetFillMatrices(*shape, matrix);
    }
}

// With Alt the step is added to the matrix as it stands; otherwise the reference point moves by it on the stage.
void NudgeObjects(CSymbolObj& container, const CDoublePoint& step, const KeyInput& key)
{
    const CSymbolEditScope scope(&container);
    container.Invalidate();
    const CSceneObj* timeline = container.GetDocObj()->GetEditingTimeline();
    for (CSymbolObj* object : GetSelectedSymbols(container)) {
        if (object->IsLocked())
            continue;
        if (object != timeline)
            object->Invalidate();
        if (key.Alt()) {
            CMatrix3 matrix = object->GetMatrixAtCurrentFrame();
            matrix.Translate(step);
            object->SetMatrixAtCurrentFrame(matrix);
        } else {
            object->MoveRefPointTo(object->GetRefPointTransformed() + step / kTwipsPerPixel);
        }
        if (object != timeline)
            object->Invalidate();
    }
    container.Invalidate();
}

} // namespace

bool IsToolOverrideActive()
{
    return GetWorkspace().GetToolOverride() != ToolOverride::None;
}

bool IsCtrlSelectOverride()
{
    return IsToolOverrideActive() && !IsNavigating();
}

bool IsSpacePanOverride()
{
    return GetWorkspace().GetToolOverride() == ToolOverride::Hand;
}

bool IsCtrlAndSpaceOverride()
{
    return GetWorkspace().GetToolOverride() == ToolOverride::Zoom;
}

bool& RefPointLinkFlag()
{
    static bool linked = false;
    return linked;
}

CSelectTool::CSelectTool() = default;

CSelectTool::~CSelectTool() = default;

bool CSelectTool::IsSubselectMode()
{
    return GetWorkspace().IsSelectModeActive(SelectMode::Subselection);
}

bool CSelectTool::IsTransformMode()
{
    return GetWorkspace().IsSelectModeActive(SelectMode::Transform);
}

bool CSelectTool::IsPerspectiveMode()
{
    return GetWorkspace().IsSelectModeActive(SelectMode::Perspective);
}

bool CSelectTool::CanSubselectPoints(const CSymbolObj& object)
{
    return IsSubselectMode() && IsFreePath(object);
}

bool CSelectTool::CanPerspective(const CSymbolObj& object)
{
    return IsPerspectiveMode() && IsFreePath(object);
}

bool CSelectTool::CanFillTransform(const CSymbolObj& object)
{
    return GetWorkspace().GetCurrentToolId() == ToolId::Select && IsFillTransformAvailable(object);
}

bool CSelectTool::IsFillTransformAvailable(const CSymbolObj& object)
{
    const Workspace& workspace = GetWorkspace();
    const CGraphicObj* shape = AsEditableShape(object);
    const CDocObj* movie = object.GetDocObj();
    return workspace.GetSelectMode() == SelectMode::FillTransform &&
           workspace.GetToolOverride() == ToolOverride::None && shape && shape->GetShapeCore().GetFirstFillMatrix() &&
           movie && movie->CanEditTimeline();
}

void CSelectTool::OnActivateTool()
{
    CViewTool::OnActivateTool();
    CTransformGroup::Instance().Clear(false);
    ResetHitResults();
    m_feedback.reset();
    m_sliceStart = {};
}

void CSelectTool::ResetTool()
{
    CViewTool::ResetTool();
    ResetHitResults();
    m_draggingPoint = false;
    m_transform.reset();
    m_stageResize.reset();
    m_feedback.reset();
    m_pan.reset();
    m_sliceStart = {};
    m_frameMarks.clear();
}

CSelectTool::HandleMode CSelectTool::GetHandleMode() const
{
    const CDocObj* movie = GetWorkspace().GetActiveDocObj();
    const CSceneObj* timeline = movie ? movie->GetEditingTimeline() : nullptr;
    if (!timeline)
        return HandleMode::Disabled;
    if (timeline->IsEditedSymbolCollapsed())
        return IsTransformMode() ? HandleMode::Disabled : HandleMode::Highlight;
    if (timeline->IsSingleSymbolEditor() && !timeline->IsEditedSymbolSelecting())
        return HandleMode::Disabled;
    if (!movie->IsEditingInsideSymbol())
        return HandleMode::Highlight;
    // A clip that is opened in place and has no selection is itself what the handles belong to.
    const CSceneObj* shown = timeline->HasSelection() ? timeline : movie->GetEditingTimelineWithFrames();
    if (!shown->CheckCurrentFrameEffects())
        return HandleMode::Disabled;
    return shown->IsCurrentFrameBeforeEffects() ? HandleMode::Highlight : HandleMode::KeyFrame;
}

bool CSelectTool::UpdateCtrlOverride(ToolView& view, const MouseInput& mouse)
{
    const ToolOverride held = GetWorkspace().GetToolOverride();
    if (held == ToolOverride::RightDrag || HoldsCtrl(held) == mouse.Ctrl())
        return false;
    ApplyOverride(view, OverrideFor(mouse.Ctrl(), HoldsSpace(held)));
    return true;
}

bool CSelectTool::UpdateSpaceOverride(ToolView& view, const MouseInput& mouse)
{
    Workspace& workspace = GetWorkspace();
    const ToolOverride held = workspace.GetToolOverride();
    const bool space = mouse.space && !workspace.IsTextBeingEdited();
    if (held == ToolOverride::RightDrag || HoldsSpace(held) == space)
        return false;
    ApplyOverride(view, OverrideFor(HoldsCtrl(held), space));
    return true;
}

void CSelectTool::ApplyOverride(ToolView& view, ToolOverride wanted)
{
    // The line to a slice's second point goes while a key lends the mouse to another tool.
    if (wanted != ToolOverride::None)
        DrawRubberLine(view, std::nullopt);
    GetWorkspace().SetToolOverride(wanted);
}

void CSelectTool::OnHover(ToolView& view, const MouseInput& mouse)
{
    if (!IsToolOverrideActive())
        DrawRubberLine(view, mouse.point);
    const bool ctrlChanged = UpdateCtrlOverride(view, mouse);
    if (UpdateSpaceOverride(view, mouse) || ctrlChanged) {
        // Handles, outlines and the panels that follow the tool show the other tool.
        CDocObj& movie = *view.GetDocObj();
        const CDocUpdateBatch batch(&movie);
        if (CSceneObj* timeline = movie.GetEditingTimelineWithFrames())
            timeline->Invalidate();
    }
}

bool CSelectTool::OnChar(ToolView& view, const QString& text)
{
    const CSceneObj* timeline = view.GetDocObj()->GetEditingTimeline();
    if (!IsNavigating() && timeline && timeline->HasSelection() && !text.isEmpty()) {
        GetWorkspace().ShowPanel(PanelId::Properties);
        GetWorkspace().ReloadPanel(PanelId::Properties);
    }
    return false;
}

bool CSelectTool::OnKeyUp(ToolView&, const KeyInput&)
{
    return !IsNavigating();
}

bool CSelectTool::OnKeyDown(ToolView& view, const KeyInput& key)
{
    const std::optional<CDoublePoint> step = NudgeFor(key);
    if (!step || IsNavigating() || GetHandleMode() == HandleMode::Disabled)
        return false;
    CDocObj& movie = *view.GetDocObj();
    CSymbolObj& container = *FindContainer(movie).inner;
    if (!container.HasSelection())
        return false;

    const WaitCursor wait;
    const CDocUpdateBatch batch(&movie);
    const CSceneObj& timeline = *movie.GetEditingTimeline();
    if (GetWorkspace().IsSelectModeActive(SelectMode::FillTransform) && !timeline.IsEditedSymbolCollapsed()) {
        NudgeFills(movie, container, *step, key);
    } else {
        if (!key.autoRepeat && container.HasSingleSelection())
            container.GetCurrentChild()->RecordUndo("Move", UndoKind::Transform);
        else if (!key.autoRepeat)
            movie.GetEditingTimeline()->RecordUndo({});
        if (!IsSubselectMode())
            NudgeObjects(container, *step, key);
        else if (const CSymbolObj* shape = container.GetCurrentChildSymbol(); shape && shape->IsGraphicObj())
            MoveSelectedPoints(movie, StepInObject(*shape, *step, key));
    }
    CTransformGroup::Instance().Clear(false);
    movie.InvalidateStageView();
    return true;
}

} // namespace zanvo
