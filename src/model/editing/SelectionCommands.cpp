/*
 * Finds the list in which the movie's current selection lies, and deletes, selects, deselects or
 * reorders entries there. GetSelectionKind reads the kind from the movie, and GetSelectionList,
 * GetSelectAllList and GetArrangedList turn it into a list, which may be null. The Can functions
 * test that list, its owner or the current symbol. DeleteSelection and ArrangeSelection repeat the
 * matching test before they open an undo step, so a refused command records none. DeleteScene and
 * DeselectAll run without such a test.
 */
#include "model/editing/SelectionCommands.h"

#include "model/editing/StageSelection.h"
#include "model/editing/UndoStep.h"
#include "model/structure/Structure.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ASK_DELETE_SCENE, 7369,
           "Delete the entire scene completely?\n\nNOTE: If you delete all scenes\na new scene is created for you");
ZANVO_TEXT(IDS_ASK_DELETE_EVENT, 6087, "Delete the event together with its script?");
ZANVO_TEXT(IDS_UNDO_DELETE_SCENE, 0, "Delete scene");
ZANVO_TEXT(IDS_UNDO_DELETE_WITHIN, 0, "Delete within %1");
ZANVO_TEXT(IDS_UNDO_DELETE_POINTS, 0, "Delete points");
ZANVO_TEXT(IDS_UNDO_SEND_FORWARD, 0, "Send forward");
ZANVO_TEXT(IDS_UNDO_SEND_TO_FRONT, 0, "Send to Front");
ZANVO_TEXT(IDS_UNDO_SEND_BACKWARD, 0, "Send Backward");
ZANVO_TEXT(IDS_UNDO_SEND_TO_BACK, 0, "Send to Back");

// Keeps the position, which now holds the scene that followed, or falls back to the last one: of
// three scenes with the one at 2 deleted, two are left and min(2, 1) selects the one at 1. An
// empty movie must get its new scene first, or the count would give -1.
void SelectSceneAfterDeleting(CDocObj& movie, int position)
{
    if (!movie.HasChildren())
        movie.AddFirstScene();
    movie.SelectChildAt(std::min(position, movie.GetChildCount() - 1));
}

void DeleteSelectedScenes(CDocObj& movie)
{
    const UndoStep step(movie, IDS_UNDO_DELETE_SCENE);
    if (!movie.HasSelection())
        movie.SelectChildObject(movie.GetCurrentScene());
    // Taken before the deletion, while the selected scenes still have positions. The selection
    // can't be empty here, as front() needs an entry; that is why the current scene is selected
    // above.
    const int position = GetPositionInParent(*movie.GetSelectionInOrder().front());
    movie.DeleteSelectedChildren();
    SelectSceneAfterDeleting(movie, position);
}

void RemoveMarkedPoints(CShapeWithStyle& layer)
{
    // Searches from the start after each removal, as removing a record changes the layer that the
    // iterator points into.
    for (;;) {
        const auto marked = std::ranges::find_if(layer, &CShapeRecord::IsMarked);
        if (marked == layer.end())
            return;
        CShapeRecord& point = **marked;
        DeselectPoint(point);
        layer.RemoveAnchor(&point);
    }
}

} // namespace

SelectionKind GetSelectionKind(const CDocObj& movie)
{
    return static_cast<SelectionKind>(movie.GetCurrentTypeNameId());
}

CZanvoObj* GetSelectionList(const CDocObj& movie)
{
    // Any kind but None has to come with a current symbol, as the other cases use it directly.
    CSymbolObj* current = movie.GetCurrentSymbol();
    switch (GetSelectionKind(movie)) {
    case SelectionKind::None: return nullptr;
    case SelectionKind::Effect: return &current->GetEffectList();
    case SelectionKind::Script: return &current->GetEventList();
    default: return current->GetParent();
    }
}

CSymbolObj* GetEditableSelectionOwner(const CDocObj& movie)
{
    CSymbolObj* owner = movie.FindDeepestCurrentSymbol(false);
    const bool editable = owner && owner->HasSelection() && !owner->AreChildrenReadOnly() && !owner->IsButtonObj();
    return editable ? owner : nullptr;
}

CSymbolObj* GetObjectOffTimeline(const CDocObj& movie)
{
    CSymbolObj* current = movie.GetCurrentSymbol();
    return current == movie.GetEditingTimelineWithFrames() ? nullptr : current;
}

bool CanCopySelection(const CDocObj& movie)
{
    const CSymbolObj* current = movie.GetCurrentSymbol();
    switch (GetSelectionKind(movie)) {
    case SelectionKind::None: return false;
    case SelectionKind::Script: return !current->IsScriptConcealed();
    case SelectionKind::Object: return GetObjectOffTimeline(movie) && GetEditableSelectionOwner(movie);
    default: return !current->AreParentChildrenReadOnly();
    }
}

bool CanDeleteSelection(const CDocObj& movie)
{
    // Deleting asks for all that copying does and more: a script mustn't be read-only, and an
    // object mustn't be in the single symbol editor.
    if (!CanCopySelection(movie))
        return false;
    const CSymbolObj* current = movie.GetCurrentSymbol();
    if (GetSelectionKind(movie) == SelectionKind::Script)
        return !current->IsScriptReadOnly();
    return GetSelectionKind(movie) != SelectionKind::Object || !current->IsInSingleSymbolEditor();
}

bool AskDeleteScene()
{
    return AskOkCancel(IDS_ASK_DELETE_SCENE);
}

void DeleteScene(CDocObj& movie, CZanvoObj& scene)
{
    // This and the position are read before the deletion, after which the scene can no longer be
    // compared or located.
    const bool shown = movie.GetCurrentScene() == &scene;
    const int position = GetPositionInParent(scene);
    movie.DeleteChildAt(position);
    // Another scene that was shown stays so.
    if (shown || !movie.GetCurrentScene())
        SelectSceneAfterDeleting(movie, position);
}

bool DeleteSelection(CDocObj& movie)
{
    if (!CanDeleteSelection(movie))
        return false;
    const SelectionKind kind = GetSelectionKind(movie);
    // Asked before the undo step is opened, so declining leaves nothing to undo. Effects and
    // objects go without a question.
    if ((kind == SelectionKind::Scene || kind == SelectionKind::Script) &&
        !(kind == SelectionKind::Scene ? AskDeleteScene() : AskOkCancel(IDS_ASK_DELETE_EVENT)))
        return false;
    if (kind == SelectionKind::Scene) {
        DeleteSelectedScenes(movie);
        return true;
    }
    CZanvoObj& list = *GetSelectionList(movie);
    CSymbolObj& owner = *list.FindSymbolAncestor();
    const UndoStep step(movie, IDS_UNDO_DELETE_WITHIN(owner.GetDisplayName()));
    const CScriptEditBatch batch(&owner);
    // Rows are noted while the list is still whole, so with rows 1 and 3 selected the positions
    // passed on are 1 and 3, not 1 and 2.
    if (kind == SelectionKind::Object) {
        for (const CSymbolObj* object : GetSelectedSymbolsInOrder(owner))
            NoteRowRemoved(owner, GetPositionInParent(*object));
    }
    list.DeleteSelectedChildren();
    return true;
}

void DeleteSelectedPoints(CDocObj& movie)
{
    if (!HasSelectedPoints(movie))
        return;
    const UndoStep step(movie, IDS_UNDO_DELETE_POINTS);
    for (CGraphicObj* shape : GetSelectedShapes(movie)) {
        const CSymbolEditScope scope(shape->GetParentSymbol());
        // A selected shape needn't have selected points of its own; the test at the top holds for
        // the movie as a whole.
        if (!HasSelectedPoints(*shape))
            continue;
        for (const auto& layer : shape->GetShapeCore().GetLayers())
            RemoveMarkedPoints(*layer);
        shape->InvalidateBounds();
        shape->NotifyContentChanged();
        // Comes last, since the shape mustn't be used once its parent has deleted it. The position
        // is looked up just now because deleting an earlier shape may have shifted it. In the
        // single symbol editor the empty shape stays.
        if (!shape->HasContent() && !shape->IsInSingleSymbolEditor())
            shape->GetParent()->DeleteChildAt(GetPositionInParent(*shape));
    }
}

CZanvoObj* GetSelectAllList(const CDocObj& movie)
{
    CSymbolObj* current = movie.GetCurrentSymbol();
    switch (GetSelectionKind(movie)) {
    // An open container offers its own children, anything else its siblings.
    case SelectionKind::Object: return current->IsExpanded() && current->IsContainer() ? current : current->GetParent();
    // With several scenes selected the scenes are meant, with one the objects in it, which is why
    // GetSelectAllKind can answer Object for a scene.
    case SelectionKind::Scene: return movie.HasMultipleSelection() ? current->GetParent() : current;
    default: return GetSelectionList(movie);
    }
}

SelectionKind GetSelectAllKind(const CDocObj& movie)
{
    const CZanvoObj* list = GetSelectAllList(movie);
    return list && list->IsSymbolObj() ? SelectionKind::Object : GetSelectionKind(movie);
}

bool CanSelectAll(const CDocObj& movie)
{
    const CZanvoObj* list = GetSelectAllList(movie);
    return list && list->HasChildren() && !list->AreChildrenConcealed();
}

void SelectAll(CDocObj& movie, bool statements)
{
    CSymbolObj* current = movie.GetCurrentSymbol();
    // Working in the script, all of it: every statement of every handler, marked in the panel's text too.
    if (statements && current && GetSelectionKind(movie) == SelectionKind::Script && !current->IsScriptConcealed()) {
        const CDocUpdateBatch batch(&movie);
        const int end = static_cast<int>(current->GetScriptText().size());
        current->SetScriptSelection({0, end});
        current->SelectEventsInScriptRange(0, end);
        return;
    }
    if (!CanSelectAll(movie))
        return;
    const CDocUpdateBatch batch(&movie);
    CZanvoObj& list = *GetSelectAllList(movie);
    std::vector<CZanvoObj*> wanted = list.ChildrenOf().ToVector();
    // Locked entries are left out in a symbol's list alone. This edits a copy, so the list itself
    // keeps them.
    if (list.IsSymbolObj())
        std::erase_if(wanted, &CZanvoObj::IsLocked);
    list.SelectObjects(wanted);
    movie.InvalidateStageView();
}

bool CanDeselectAll(const CDocObj& movie)
{
    const CSymbolObj* current = movie.GetCurrentSymbol();
    if (!current || !(current->HasListSelection() || GetObjectOffTimeline(movie)))
        return false;
    // A clip open in place whose own timeline is the one being edited.
    if (current->IsSpriteObj() && current->IsExpanded() && current == movie.GetEditingTimelineWithFrames())
        return false;
    // Of a scene, only the statements of its script are there to deselect.
    if (current->IsSceneObj())
        return current->GetEventList().HasSelection();
    return true;
}

void DeselectAll(CDocObj& movie)
{
    const CDocUpdateBatch batch(&movie);
    if (CSceneObj* timeline = movie.GetEditingTimelineWithFrames())
        timeline->DeselectAll();
    movie.InvalidateStageView();
}

CZanvoObj* GetArrangedList(const CDocObj& movie)
{
    return GetSelectionKind(movie) == SelectionKind::Scene ? GetSelectionList(movie) : GetEditableSelectionOwner(movie);
}

bool CanArrangeSelection(const CDocObj& movie, Arrangement how)
{
    const CZanvoObj* owner = GetArrangedList(movie);
    if (!owner || !owner->HasSelection())
        return false;
    const bool towardsFront = how == Arrangement::Forward || how == Arrangement::ToFront;
    // Children are ordered from the front, so nothing can move forward when the selected ones
    // already lead. With A, B, C and B selected this gives false, true, false, which isn't
    // partitioned, so B can move; with A selected it gives true, false, false and the answer is
    // no. Towards the back the unselected ones must lead instead. With all selected there is
    // nothing to do either way.
    const auto comesFirst = [&](const CZanvoObj* child) { return owner->IsChildSelected(child) == towardsFront; };
    return !std::ranges::is_partitioned(owner->ChildrenOf(), comesFirst);
}

void ArrangeSelection(CDocObj& movie, Arrangement how)
{
    if (!CanArrangeSelection(movie, how))
        return;
    // Indexed by the value of Arrangement, so both must keep the same order.
    const std::array descriptions = {&IDS_UNDO_SEND_FORWARD, &IDS_UNDO_SEND_TO_FRONT, &IDS_UNDO_SEND_BACKWARD,
                                     &IDS_UNDO_SEND_TO_BACK};
    const UndoStep step(movie, *descriptions[static_cast<int>(how)]);
    CZanvoObj* owner = GetArrangedList(movie);
    switch (how) {
    case Arrangement::Forward: owner->MoveSelectionForward(); break;
    case Arrangement::ToFront: owner->MoveSelectionToFront(); break;
    case Arrangement::Backward: owner->MoveSelectionBackward(); break;
    case Arrangement::ToBack: owner->MoveSelectionToBack(); break;
    }
}

} // namespace zanvo
