#include "exchange/Clipboard.h"
#include "framework/commands/EditCommandIds.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/effects/EffectMenus.h"
#include "stage/events/EventMenus.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/tools/text/TextTool.h"
#include "stage/view/StageMenus.h"
#include "stage/workspace/ObjectMenus.h"
#include "stage/workspace/Workspace.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIMELINE_PASTE_EFFECT, 7340, "&Paste Effect\tCtrl+V");
ZANVO_TEXT(IDS_TIMELINE_PASTE_SCRIPT, 7341, "&Paste Script\tCtrl+V");

void Append(MenuItems& menu, const MenuItems& items)
{
    menu.insert(menu.end(), items.begin(), items.end());
}

MenuItems GetRulerMenu()
{
    return {ID_PLAY_TIMELINE, ID_PLAY_FRAMES,    ID_PREVIEW_FRAME_BUTTON,
            ID_PLAY_STOP,     kSeparator,        ID_GO_TO_END,
            ID_REWIND,        kSeparator,        ID_INSERT_FRAME,
            ID_DELETE_FRAME,  ID_INSERT_SECOND,  ID_DELETE_SECOND,
            kSeparator,       ID_INSERT_KEYFRAME};
}

void AddFrameCommands(MenuItems& menu)
{
    Append(menu, {ID_INSERT_KEYFRAME, ID_INSERT_FRAME, ID_DELETE_FRAME, ID_PLAY_FRAMES, kSeparator, ID_INSERT_SECOND,
                  ID_DELETE_SECOND, kSeparator});
}

bool ClipboardHolds(const CSceneObj& timeline, ClipboardContent content)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && GetPasteContent(*timeline.GetDocObj(), *data) == content;
}

// Pressed beside the effects and frame scripts, the timeline's own script takes the one on the clipboard, where it can
// be edited.
bool OffersPasteScript(const CSceneObj& timeline)
{
    const CEventObj* event = timeline.GetCurrentEvent();
    return !timeline.GetCurrentChildSymbol() && !(event && event->IsAtFrameEvent()) && !timeline.IsScriptConcealed() &&
           !timeline.IsScriptReadOnly() && ClipboardHolds(timeline, ClipboardContent::Script);
}

MenuItems GetFramesMenu(const CSceneObj& timeline)
{
    const CSymbolObj* object = timeline.GetCurrentChildSymbol();
    const CEventObj* event = timeline.GetCurrentEvent();
    const bool onItem = object ? object->GetCurrentEffect() != nullptr : event && event->IsAtFrameEvent();
    const bool canPasteEffect = object && ClipboardHolds(timeline, ClipboardContent::Effects);

    MenuItems menu;
    if (OffersPasteScript(timeline))
        Append(menu, {{ID_EDIT_PASTE, IDS_TIMELINE_PASTE_SCRIPT}, kSeparator});
    else if (!onItem && canPasteEffect)
        Append(menu, {{ID_EDIT_PASTE, IDS_TIMELINE_PASTE_EFFECT}, kSeparator});
    AddFrameCommands(menu);
    if (!onItem) {
        Append(menu, BuildObjectMenu(timeline));
        return menu;
    }
    Append(menu, {ID_EDIT_CUT, ID_EDIT_COPY});
    if (canPasteEffect || !object)
        menu.push_back(ID_EDIT_PASTE);
    Append(menu, {ID_EDIT_CLEAR, kSeparator});
    if (object)
        Append(menu, {ID_PLAY_EFFECT, ID_SMOOTH_MOTION_PATH, ID_SHARP_MOTION_PATH, kSeparator, ID_EFFECTS_PLACEHOLDER});
    else
        menu.push_back(ID_EVENTS_PLACEHOLDER);
    return ExpandPlaceholders(menu);
}

// These act at the point where the stage's menu was opened, which a menu of the timeline does not have.
bool ActsAtStagePoint(const MenuItem& item)
{
    constexpr CommandId kAtPoint[] = {ID_EDIT_PASTE_HERE, ID_EDIT_GUIDE, ID_INSERT_HORIZONTAL_GUIDE_HERE,
                                      ID_INSERT_VERTICAL_GUIDE_HERE};
    return std::ranges::count(kAtPoint, item.id) > 0;
}

// The stage's own settings, and the submenus that hold them.
bool ConcernsStageView(const MenuItem& item)
{
    constexpr CommandId kStageView[] = {ID_SHOW_RULERS, ID_SHOW_GRID, ID_LOCK_GUIDES, ID_SNAP_TO_GUIDES, ID_ZOOM_IN};
    return std::ranges::count(kStageView, item.id) > 0 || std::ranges::any_of(item.children, ConcernsStageView);
}

} // namespace

MenuItems BuildObjectMenu(const CSceneObj& timeline)
{
    const CSymbolObj* object = timeline.GetCurrentChildSymbol();
    return object ? GetEffectsMenuWithPresets(object) : GetStatementsMenu();
}

// The right button may be dragging out a range of frames, so its menu waits for the release. The menu key opens it
// where the pointer is.
void CTimelineCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (GetShownTimeline() && event->reason() != QContextMenuEvent::Mouse)
        OnContextMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

void CTimelineCtrl::OnContextMenu(QPoint point)
{
    const WeakPtr<CSceneObj> timeline(GetShownTimeline());
    if (!timeline)
        return;
    const TimelineGeometry geometry = GetGeometry();
    const QPoint screenPoint = viewport()->mapToGlobal(point);
    // Left of the frames the menu stands for the start position. The press has already gone to the first frame
    // when it was pressed.
    if (const int frame = point.x() < geometry.framesLeft ? kNoFrame : geometry.FrameFromX(point.x()); frame != 0)
        GoToFrame(*timeline, frame);

    if (point.x() < geometry.GetNamesRight())
        ShowNamesMenu(*timeline, screenPoint);
    else if (point.y() < geometry.GetRowsTop())
        ShowContextMenu(GetRulerMenu(), screenPoint, this);
    else if (point.x() >= geometry.framesLeft)
        ShowFramesMenu(*timeline, screenPoint);

    // The chosen command is queued and may act on the dragged range (an effect takes its length, Play Frames plays
    // it), so the range goes only after it.
    Commands().WhenIdle(this, [this] { OnClearRightClickSelection(); });
}

void CTimelineCtrl::OnClearRightClickSelection()
{
    CSceneObj* timeline = GetShownTimeline();
    if (!timeline)
        return;
    TimelineView& view = timeline->GetTimelineView();
    if (view.selectionStart >= 0)
        viewport()->update(GetGeometry().GetFramesArea());
    view.selectionStart = view.selectionEnd = kNoFrame;
}

void CTimelineCtrl::ShowFramesMenu(const CSceneObj& timeline, QPoint screenPoint)
{
    QMenu menu(this);
    AddMenuItems(menu, GetFramesMenu(timeline));
    UpdateMenuCommandUI(menu, this);
    ShowContextMenu(menu, screenPoint, this, {.updateCommands = false});
}

void CTimelineCtrl::ShowNamesMenu(CSceneObj& timeline, QPoint screenPoint)
{
    // The menu's edit commands are for objects, not for the characters of a text that the text tool edits.
    if (GetWorkspace().IsTextBeingEdited()) {
        if (auto* tool = GetWorkspace().GetTool<CTextTool>(ToolId::Text))
            tool->EndTextEditing();
    }
    const CSymbolObj* holder = timeline.FindDeepestCurrentSymbol(false);
    const CSymbolObj* object = holder->GetCurrentChildSymbol();
    const int menuId = object ? object->GetContextMenuId() : holder->HasSelection() ? kSelectionMenuId : kStageMenuId;
    MenuItems menu = GetObjectMenu(menuId);
    std::erase_if(menu, ActsAtStagePoint);
    // A movie clip edited on its own keeps the stage's settings in the menu of its timeline.
    if (holder->IsSceneObj() && !object)
        std::erase_if(menu, ConcernsStageView);
    ShowObjectMenu(menu, screenPoint, this, object, GetObjectMenuOptions(menuId));
}

} // namespace zanvo
