#include "framework/commands/EditCommandIds.h"
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/select/SelectTool.h"
#include "stage/view/StageMenus.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/ObjectMenus.h"
#include "stage/workspace/Workspace.h"

#include <QMenu>
#include <QScopedValueRollback>

namespace zanvo {

void CViewWnd::SelectForMenu()
{
    CDocObj& movie = *GetDocObj();
    CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    CSymbolObj* object = timeline ? timeline->FindObjectAtPoint(CDoublePoint(m_pointer.point)) : nullptr;
    if (object && object->GetParent()->IsChildSelected(object)) {
        const CDocUpdateBatch batch(&movie);
        object->DeselectAll();
    } else if (timeline) {
        // Whatever the tool, this click only selects, as a left click of the select tool would.
        Workspace& workspace = GetWorkspace();
        const bool simulating = workspace.GetToolOverride() != ToolOverride::RightDrag;
        if (simulating)
            workspace.SetToolOverride(ToolOverride::RightDrag);
        GetTool()->OnLButtonDown(*this, {m_pointer.point, Qt::LeftButton});
        GetTool()->OnLButtonUp(*this, {m_pointer.point});
        if (simulating)
            workspace.SetToolOverride(ToolOverride::None);
    }
    ShowStageMenu(object != nullptr);
}

void CViewWnd::ShowStageMenu(bool overObject)
{
    SetToolCursor(StageCursor::Arrow);
    setFocus();
    CDocObj& movie = *GetDocObj();
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    if (!timeline)
        return;
    const CSymbolObj* holder = timeline->FindDeepestCurrentSymbol(false);
    const CSymbolObj* object = holder->GetCurrentChildSymbol();
    // Only what was clicked has a menu of its own; the menu key and a click beside everything get the stage's.
    int menuId = !overObject              ? kStageMenuId
                 : object                 ? object->GetContextMenuId()
                 : holder->HasSelection() ? kSelectionMenuId
                                          : kStageMenuId;
    const auto* tool = dynamic_cast<const CSelectTool*>(GetTool());
    // A motion path's mark makes its object current, and its frame; a keyframe's mark offers how the path passes it.
    if (CSymbolObj* marked = tool ? tool->GoToFrameMark(movie, m_pointer.point) : nullptr) {
        // The object becomes the selection; one already selected alone keeps the effect just made current in it.
        if (CZanvoObj& parent = *marked->GetParent(); !parent.HasSingleSelection() || !parent.IsChildSelected(marked))
            parent.SelectChildObject(marked);
        if (marked->GetCurrentEffect()) {
            object = marked;
            menuId = kKeyframeMenuId;
        }
    }
    m_menuPlace = {m_pointer.point, HitTestGuides(m_pointer.point, false)};

    QMenu menu(this);
    AddMenuItems(menu, ExpandPlaceholders(GetObjectMenu(menuId)));
    RemoveMenuCommand(menu, ID_EDIT_PASTE_CENTERED);
    // Without a selection these would act on the whole scene.
    if (holder->IsSceneObj() && !object) {
        for (const CommandId id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
            RemoveMenuCommand(menu, id);
    }
    if (timeline->IsSpriteObj() && timeline->IsTimelineShown() && timeline->IsExpanded())
        RemoveMenuCommand(menu, ID_ALWAYS_FIT_STAGE);
    PrepareObjectMenu(menu, object, this, GetObjectMenuOptions(menuId));
    if (menuId == kKeyframeMenuId)
        GroupMenuChoices(menu, {ID_SMOOTH_MOTION_PATH, ID_SHARP_MOTION_PATH});
    GetWorkspace().SetContextMenuTracking(true);
    const CommandId chosen = TrackPopupCommandNoUpdate(menu, viewport()->mapToGlobal(m_pointer.point));
    GetWorkspace().SetContextMenuTracking(false);
    if (chosen == kNoCommand)
        return;
    const QScopedValueRollback pasting(m_pasteHerePoint,
                                       chosen == ID_EDIT_PASTE_HERE ? std::optional(m_menuPlace.point) : std::nullopt);
    Commands().Run(chosen);
}

} // namespace zanvo
