#include "effects/EffectCommands.h"
#include "effects/simple/SimpleEffects.h"
#include "framework/look/Icons.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "stage/select/OverridableTool.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOTION_PATH_HINT, 7283,
           "Click to add keyframe to motion path, Alt to force straight, Shift to keep 15deg multiples");
ZANVO_TEXT(IDS_UNDO_ADD_KEYFRAME, 0, "Add keyframe to ");

CSymbolObj* GetMovedObject(const ToolView& view)
{
    const CSceneObj* timeline = view.GetDocObj()->GetEditingTimeline();
    return timeline ? timeline->GetCurrentChildSymbol() : nullptr;
}

// Where the effect takes the object from.
CDoublePoint GetSegmentStart(const CSymbolObj& object, const CEffectObj& effect)
{
    const CEffectObj* previous = effect.GetPreviousEffect();
    return previous && previous->GetSettledFrame() == previous->GetLastFrame()
               ? object.GetMatrixAtFrame(previous->GetLastFrame()).GetTranslation()
               : object.GetPosition();
}

int FramesFor(double twips, double pixelsPerFrame)
{
    const double frames = pixelsPerFrame > kEpsilon ? twips / kTwipsPerPixel / pixelsPerFrame : 1;
    return RoundToInt(std::min<double>(frames, CEffectObj::kMaxFrame));
}

// The motion-path tool: each press moves the current object on to that point, by an effect as long as the way is.
// Without a current object it selects one.
class CKeyframeTool : public OverridableTool {
public:
    // The handles are offered while Ctrl is held, also when Space with it lends the magnifier.
    HandleMode GetHandleMode() const override
    {
        return IsCtrlSelectOverride() || IsCtrlAndSpaceOverride() ? OverridableTool::GetHandleMode()
                                                                  : HandleMode::Disabled;
    }

protected:
    void OnOwnPress(ToolView& view, const MouseInput& mouse) override;
    // A press and release without a move ends as a drag does.
    void OnOwnClick(ToolView& view, const MouseInput& mouse) override { OnOwnEndDrag(view, mouse); }
    void OnOwnDoubleClick(ToolView&, const MouseInput&) override { ReturnToSelectTool(); }
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnEndDrag(ToolView& view, const MouseInput& mouse) override;
    StageCursor OnOwnSetCursor(ToolView& view, const MouseInput& mouse) override;
    // Typing brings up the selection's properties, as it does under the select tool.
    bool OnOwnChar(ToolView& view, const QString& text) override { return CSelectTool::OnChar(view, text); }
    bool OnKeyUp(ToolView& view, const KeyInput& key) override;

private:
    enum class Form { Add, Move };

    // The add form starts a new effect at the current frame; both forms take it to the pointer.
    void AddOrMoveKeyframe(CSceneObj& timeline, CSymbolObj& object, const MouseInput& mouse, Form form);

    // The effect that the last press has added.
    WeakPtr<CEffectObj> m_keyframe;
    // Where the object's reference point was before; Shift measures from here.
    CDoublePoint m_anchor = CDoublePoint::Undefined();
};

const bool kRegistered = RegisterTool<CKeyframeTool>(ToolId::MotionPath);

void CKeyframeTool::OnOwnPress(ToolView& view, const MouseInput& mouse)
{
    m_keyframe = nullptr;
    CDocObj& movie = *view.GetDocObj();
    CSceneObj* edited = movie.GetEditingTimeline();
    if (!edited)
        return;
    CSceneObj& timeline = *edited;
    const CDocUpdateBatch batch(&movie);
    const WaitCursor wait;
    movie.SetEditMode(true);
    GetWorkspace().ShowStatus(IDS_MOTION_PATH_HINT);
    CSymbolObj* object = GetMovedObject(view);
    if (!object) {
        // The object pressed becomes the one that the path moves; a press beside every object selects as usual.
        if (CSymbolObj* hit = FindObjectAt(movie, mouse)) {
            SelectObject(movie, hit);
            if (hit->GetParent() == &timeline)
                timeline.SelectChildObject(hit);
        } else {
            CSelectTool::OnPress(view, mouse);
        }
    } else if (object->CanAddEffect(kAddMove)) {
        m_anchor = object->GetMatrixAtFrame(timeline.GetCurrentFrame()).TransformPoint(object->GetRefPoint()).Round();
        AddOrMoveKeyframe(timeline, *object, mouse, Form::Add);
    }
}

void CKeyframeTool::AddOrMoveKeyframe(CSceneObj& timeline, CSymbolObj& object, const MouseInput& mouse, Form form)
{
    CDocObj& movie = *object.GetDocObj();
    const CDocUpdateBatch batch(&object);
    const WaitCursor wait;
    if (form == Form::Add) {
        timeline.RecordUndo(IDS_UNDO_ADD_KEYFRAME.Text() + object.GetDisplayName());
        auto added = std::make_unique<CEffectTransform>(&object.GetEffectList());
        added->SetStartFrame(std::max(timeline.GetCurrentFrame(), 0));
        if (added->CanChangeDuration())
            added->SetDuration(1);
        m_keyframe = object.GetEffectAt(object.AppendEffect(std::move(added)));
    }
    CEffectObj& effect = *m_keyframe;
    CDoublePoint point = MapAndSnap(timeline, mouse);
    if (mouse.Shift())
        point = ConstrainFromAnchor(point.Round(), m_anchor);
    ShowPositionAtOnce(point);

    CMatrix3 end = object.GetMatrixAtFrame(effect.GetSettledFrame());
    end.Translate(point - end.TransformPoint(object.GetRefPoint()));
    const double way = end.GetTranslation().DistanceTo(GetSegmentStart(object, effect));
    effect.SetDuration(FramesFor(way, movie.GetKeyframeSpacing()));
    effect.EditSettings().smoothMotionPathAtKeyframe = !mouse.Alt();
    if (CEffectObj* previous = effect.GetPreviousEffect(); previous && mouse.Alt())
        previous->EditSettings().smoothMotionPathAtKeyframe = false;
    object.SelectEffectPosition(object.ReinsertEffectAt(object.GetEffectList().GetChildPosition(&effect)));
    timeline.SetCurrentFrame(effect.GetSettledFrame(), true);
    object.SetMatrixAtCurrentFrame(end);
    movie.InvalidateStageView();
    movie.UpdateAllViews();
}

void CKeyframeTool::OnOwnBeginDrag(ToolView& view, const MouseInput& mouse)
{
    if (!GetMovedObject(view))
        CSelectTool::OnBeginDrag(view, mouse);
}

void CKeyframeTool::OnOwnDrag(ToolView& view, const MouseInput& mouse)
{
    CSceneObj* timeline = view.GetDocObj()->GetEditingTimeline();
    if (m_keyframe && timeline)
        AddOrMoveKeyframe(*timeline, *m_keyframe->GetTarget(), mouse, Form::Move);
    else if (!m_keyframe && !GetMovedObject(view))
        CSelectTool::OnDrag(view, mouse);
}

void CKeyframeTool::OnOwnEndDrag(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    const WaitCursor wait;
    if (m_keyframe) {
        OnOwnDrag(view, mouse);
        movie.UpdateAllViews();
    } else if (!GetMovedObject(view)) {
        CSelectTool::OnEndDrag(view, mouse);
    }
}

StageCursor CKeyframeTool::OnOwnSetCursor(ToolView& view, const MouseInput& mouse)
{
    return GetMovedObject(view) ? StageCursor::MotionPath : CSelectTool::OnSetCursor(view, mouse);
}

bool CKeyframeTool::OnKeyUp(ToolView& view, const KeyInput& key)
{
    if (IsToolOverrideActive())
        return CSelectTool::OnKeyUp(view, key);
    if (key.key != Qt::Key_Escape)
        return false;
    ReturnToSelectTool();
    return true;
}

} // namespace

} // namespace zanvo
