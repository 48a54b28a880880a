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
    CSymbolObj* object = movie.GetEditingTimelineWithFrames()->FindObjectAtPoint(CDoublePoint(m_pointer.point));
    if (object && object->GetParent()->IsChildSelected(object)) {
        const CDocUpdateBatch batch(&movie);
        object->DeselectAll();
    } else {
        // Whatever the tool, this click only selects.
        GetWorkspace().SetToolOverride(ToolOverride::RightDrag);
        GetTool()->OnLButtonDown(*this, {m_pointer.point, Qt::LeftButton});
        GetTool()->OnLButtonUp(*this, {m_pointer.point});
        GetWorkspace().SetToolOverride(ToolOverride::None);
    }
    ShowStageMenu(object != nullptr);
}

void CViewWnd::ShowStageMenu(bool overObject)
{
    CDocObj& movie = *GetDocObj();
    const auto* tool = dynamic_cast<const CSelectTool*>(GetTool());
    const bool overKeyframe = tool && tool->GoToFrameMark(movie, m_pointer.point);
    const CSymbolObj* object = movie.FindDeepestCurrentSymbol(false)->GetCurrentChildSymbol();
    int menuId = object && overObject ? object->GetContextMenuId() : kStageMenuId;
    if (overKeyframe && object && object->GetCurrentEffect())
        menuId = kKeyframeMenuId;
    m_menuPlace = {m_pointer.point, HitTestGuides(m_pointer.point, false)};

    QMenu menu(this);
    AddMenuItems(menu, ExpandPlaceholders(GetObjectMenu(menuId)));
    RemoveMenuCommand(menu, ID_EDIT_PASTE_CENTERED);
    if (!m_menuPlace.guide)
        RemoveMenuCommand(menu, ID_EDIT_GUIDE);
    // Without a selection these would act on the whole scene.
    if (movie.GetCurrentSymbol()->IsSceneObj()) {
        for (const CommandId id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
            RemoveMenuCommand(menu, id);
    }
    PrepareContextMenu(menu, object, this);
    if (menuId == kKeyframeMenuId)
        GroupMenuChoices(menu, {ID_SMOOTH_MOTION_PATH, ID_SHARP_MOTION_PATH});
    SetToolCursor(StageCursor::Arrow);
    const CommandId chosen = TrackPopupCommandNoUpdate(menu, viewport()->mapToGlobal(m_pointer.point));
    if (chosen == kNoCommand)
        return;
    const QScopedValueRollback pasting(m_pasteHerePoint,
                                       chosen == ID_EDIT_PASTE_HERE ? std::optional(m_menuPlace.point) : std::nullopt);
    Commands().Run(chosen);
}

} // namespace zanvo
