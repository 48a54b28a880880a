/*
 * Works out which layout objects a command applies to, then changes their editor flags, their
 * button states or whether they are open. The yes-or-no queries and the commands draw on the same
 * private helpers, so a menu state and the command behind it agree on their targets. Flag changes
 * first drop the objects that already have the wanted value and open an undo step if something is
 * left. Opening and closing pass through one helper that batches the updates, selects the object
 * again and redraws the stage.
 */
#include "model/editing/LayoutCommands.h"

#include "model/editing/SelectionCommands.h"
#include "model/editing/StageSelection.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_CHANGE_LAYOUT_FLAG, 0, "Change display within %1");
ZANVO_TEXT(IDS_UNDO_HIDE_ALL_EXCEPT, 0, "Hide all except for %1");
ZANVO_TEXT(IDS_UNDO_LOCK_ALL_EXCEPT, 0, "Lock all except for %1");
ZANVO_TEXT(IDS_UNDO_SHOW_ALL_STATES, 0, "Show or hide button states");

// The current object acts as a gate: without one off the timeline the list is empty, and the
// dereference of the deepest current symbol below relies on that gate. Selected objects that are
// not visual are dropped.
std::vector<CSymbolObj*> GetLayoutSelection(const CDocObj& movie)
{
    if (!GetObjectOffTimeline(movie))
        return {};
    std::vector<CSymbolObj*> objects = GetSelectedSymbols(*movie.FindDeepestCurrentSymbol(false));
    std::erase_if(objects, [](const CSymbolObj* object) { return !object->IsVisual(); });
    return objects;
}

// A button appears once for each selected object inside it, so two selected parts of one button
// give it twice. The callers test for emptiness, test all entries or write one common value, so
// repeats do not alter their result.
std::vector<CButtonObj*> GetSelectedButtons(const CDocObj& movie)
{
    std::vector<CButtonObj*> buttons;
    for (const CSymbolObj* object : GetLayoutSelection(movie)) {
        if (CSymbolObj* button = object->FindButtonAncestor())
            buttons.push_back(static_cast<CButtonObj*>(button));
    }
    return buttons;
}

// Says nothing about whether the object is open already; the callers add that condition.
CSymbolObj* GetOpenableObject(const CDocObj& movie)
{
    CSymbolObj* current = GetObjectOffTimeline(movie);
    return current && current->IsContainer() && current->AllowsExpand() ? current : nullptr;
}

// The current object when it is open, else the open one that holds it.
CSymbolObj* GetContractibleObject(const CDocObj& movie)
{
    CSymbolObj* object = GetObjectOffTimeline(movie);
    if (object && !(object->IsContainer() && object->IsExpanded()))
        object = object->GetParentSymbol();
    // The timeline whose frames are being edited is left out here; CloseEditedClip is the way to
    // close that one.
    return object && object->IsExpanded() && object != movie.GetEditingTimelineWithFrames() ? object : nullptr;
}

// Takes null so that callers can pass the outcome of their test straight in, and then answers null
// without touching anything. The change is a member function of the object, run inside the update
// batch together with the new selection.
CSymbolObj* ChangeOpening(CSymbolObj* object, void (CSymbolObj::*change)())
{
    if (!object)
        return nullptr;
    const CDocUpdateBatch batch(object);
    (object->*change)();
    object->GetParent()->SelectChildObject(object);
    object->GetDocObj()->InvalidateStageView();
    return object;
}

} // namespace

bool HasLayoutSelection(const CDocObj& movie)
{
    return !GetLayoutSelection(movie).empty();
}

bool AllSelectedHave(const CDocObj& movie, ObjAttribute flag)
{
    const std::vector<CSymbolObj*> objects = GetLayoutSelection(movie);
    // An empty range would satisfy all_of, so an empty selection is ruled out first and answers
    // false.
    return !objects.empty() &&
           std::ranges::all_of(objects, [flag](const CSymbolObj* object) { return object->GetAttributeFlag(flag); });
}

void SetSelectionFlag(CDocObj& movie, ObjAttribute flag, bool on)
{
    std::vector<CSymbolObj*> objects = GetLayoutSelection(movie);
    // With three objects selected, one of them locked, switching the lock on leaves two to change.
    // When none is left, no undo step is made.
    std::erase_if(objects, [=](const CSymbolObj* object) { return object->GetAttributeFlag(flag) == on; });
    if (objects.empty())
        return;
    const UndoStep step(movie, IDS_UNDO_CHANGE_LAYOUT_FLAG(objects.front()->GetParent()->GetDisplayName()));
    for (CSymbolObj* object : objects)
        object->SetAttribute(flag, on);
}

void SetFlagOfAllExceptSelection(CDocObj& movie, ObjAttribute flag)
{
    if (!GetObjectOffTimeline(movie))
        return;
    const CSymbolObj& owner = *movie.FindDeepestCurrentSymbol(false);
    std::vector<CSymbolObj*> objects = owner.Symbols().ToVector();
    // The wanted flag is the opposite of being selected, so an object is already right when the
    // two differ. A selected hidden object has true and true and stays in the list to be shown; an
    // unselected hidden one has true and false and is dropped.
    std::erase_if(objects, [&](const CSymbolObj* object) {
        return !object->IsVisual() || object->GetAttributeFlag(flag) != owner.IsChildSelected(object);
    });
    if (objects.empty())
        return;
    const ResString& description = flag == ObjAttribute::Lock ? IDS_UNDO_LOCK_ALL_EXCEPT : IDS_UNDO_HIDE_ALL_EXCEPT;
    const UndoStep step(movie, description(owner.GetDisplayName()));
    for (CSymbolObj* object : objects)
        object->SetAttribute(flag, !owner.IsChildSelected(object));
}

bool HasSelectedButtons(const CDocObj& movie)
{
    return !GetSelectedButtons(movie).empty();
}

// Answers true when no button is selected, so callers that need a button have to ask
// HasSelectedButtons as well.
bool AreAllStatesShown(const CDocObj& movie)
{
    return std::ranges::all_of(GetSelectedButtons(movie), &CButtonObj::GetShowAllStates);
}

void ToggleShowAllStates(CDocObj& movie)
{
    if (!HasSelectedButtons(movie))
        return;
    const UndoStep step(movie, IDS_UNDO_SHOW_ALL_STATES);
    // Decided once before the loop, because the answer changes as buttons are written. If two of
    // three buttons show their states, all three show them afterwards; if all three do, all three
    // stop.
    const bool show = !AreAllStatesShown(movie);
    for (CButtonObj* button : GetSelectedButtons(movie))
        button->SetShowAllStates(show);
}

bool IsClipOpenInPlace(const CSymbolObj* object)
{
    return object && object->IsSpriteObj() && !object->IsSymbolEditor() && object->IsTimelineShown() &&
           object->IsExpanded();
}

bool CanExpandCurrent(const CDocObj& movie)
{
    const CSymbolObj* object = GetOpenableObject(movie);
    return object && !object->IsExpanded();
}

CSymbolObj* ExpandCurrent(CDocObj& movie)
{
    // The flag is up for the test and the expansion alike, and gets its former value back on every
    // way out of the function.
    const QScopedValueRollback inPlace(movie.GetActivity().expandingInPlace, true);
    return ChangeOpening(CanExpandCurrent(movie) ? movie.GetCurrentSymbol() : nullptr, &CSymbolObj::Expand);
}

bool CanContractCurrent(const CDocObj& movie)
{
    return GetContractibleObject(movie) != nullptr;
}

CSymbolObj* ContractCurrent(CDocObj& movie)
{
    return ChangeOpening(GetContractibleObject(movie), &CSymbolObj::Collapse);
}

bool CanOpenCurrentInLayout(const CDocObj& movie)
{
    const CSymbolObj* object = GetOpenableObject(movie);
    // An open object still qualifies when it can show its frames inline, which is where this
    // differs from CanExpandCurrent.
    return object && !movie.IsSymbolEditorOpen() && (!object->IsExpanded() || object->CanShowFramesInline());
}

CSymbolObj* OpenCurrentInLayout(CDocObj& movie)
{
    if (!CanOpenCurrentInLayout(movie))
        return nullptr;
    // Direct editing ends before the object is opened, and the views hear of the new state after
    // it.
    movie.EndDirectEditing();
    CSymbolObj* opened = ChangeOpening(movie.GetCurrentSymbol(), &CSymbolObj::ExpandForEdit);
    movie.UpdateDocumentViews(ViewHint::EditInLayout);
    return opened;
}

bool IsEditingClipInPlace(const CDocObj& movie)
{
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    return IsClipOpenInPlace(timeline) && !timeline->IsInSingleSymbolEditor();
}

CSymbolObj* CloseEditedClip(CDocObj& movie)
{
    if (!IsEditingClipInPlace(movie))
        return nullptr;
    // Spans the whole movie and encloses the batch that ChangeOpening starts, so the steps below
    // belong to one update.
    const CDocUpdateBatch batch(&movie);
    // Kept in a local because the views and the caller need this clip after it has been closed,
    // when the movie may name another timeline.
    CSymbolObj* clip = movie.GetEditingTimelineWithFrames();
    clip->SetExpandedRecursive(false, true);
    ChangeOpening(clip, &CSymbolObj::Collapse);
    movie.UpdateDocumentViews(ViewHint::ClipClosed);
    return clip;
}

} // namespace zanvo
