/*
 * Turns placed objects into movie clips, buttons or links to library items, and takes such
 * wrappers away again. A conversion builds the replacement first, divides name, placement, effects
 * and script between old and new, then swaps the two with ReplaceInParent. That call hands back
 * the owner of the old object, which is either appended inside the replacement or dropped, and so
 * destroyed. The selection methods run such changes over a snapshot of the selected children,
 * inside an edit scope on the owner.
 */
#include "model/DocObj.h"
#include "model/structure/Structure.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolEditScope.h"

namespace zanvo {

namespace {

// What replaces an object takes its place in the selection too.
bool ForEachSelected(CSymbolObj& owner, bool skipReadOnlyChildren, const std::function<bool(CSymbolObj&)>& change)
{
    const CSymbolEditScope scope(&owner);
    bool all = true;
    for (CSymbolObj* object : GetSelectedSymbolsInOrder(owner)) {
        object->DeselectAll();
        // Skipped objects count as success, and so does an empty selection. Because &= doesn't
        // short-circuit, change still runs on the remaining objects after one has failed.
        if (!skipReadOnlyChildren || !object->AreChildrenReadOnly())
            all &= change(*object);
    }
    return all;
}

// The objects that the change makes are what is selected afterwards, the last one current.
bool ReplaceEachSelected(CSymbolObj& owner, bool skipReadOnlyChildren,
                         const std::function<CSymbolObj*(CSymbolObj&)>& change)
{
    const CSymbolEditScope scope(&owner);
    // Taken before DeselectAll, which would leave nothing to collect.
    const std::vector<CSymbolObj*> selected = GetSelectedSymbolsInOrder(owner);
    owner.DeselectAll();
    bool all = true;
    std::vector<CSymbolObj*> made;
    for (CSymbolObj* object : selected) {
        if (skipReadOnlyChildren && object->AreChildrenReadOnly())
            continue;
        // A null result fails the whole run, but the loop goes on. Such an object ends up
        // unselected, as do the skipped ones.
        if (CSymbolObj* result = change(*object))
            made.push_back(result);
        else
            all = false;
    }
    owner.DeselectAll();
    for (CSymbolObj* result : made)
        owner.MakeCurrentChild(result);
    return all;
}

// Shares the placement out between the object and the empty container that is about to hold it.
void SharePlacement(CSymbolObj& object, CSymbolObj& container, bool keepEffects)
{
    object.DeselectAll();
    container.SetRefPointType(kRefOrigin, false);
    // With keepEffects the container gets a rounded position and nothing else, and the object is
    // shifted back by the same amount. From (10.4, 20.6) the container goes to (10, 21) and the
    // object to (0.4, -0.4), which adds up to the old place.
    if (keepEffects) {
        container.SetPosition(object.GetPosition().Round());
        object.ApplyOffset(container.GetPosition().Negated());
        return;
    }
    // Otherwise the container takes everything over. The copies come before the resets below, or
    // the placement would be lost; left on both, it would apply twice.
    container.SetMatrix(object.GetMatrix());
    container.SetColorTransform(object.GetColorTransform());
    container.GetEffectList().CopyChildrenFrom(object.GetEffectList());
    object.RemoveAllEffects();
    object.SetMatrix({});
    object.SetColorTransform({});
}

// The flag picks the half that goes: true deletes button and self events, false deletes the
// others.
void DeleteEvents(CSymbolObj& object, bool mouseEvents)
{
    {
        const CScriptEditBatch batch(&object);
        // Runs backwards, since a deletion shifts the positions behind it.
        for (int position = object.GetEventList().GetChildCount() - 1; position >= 0; --position) {
            const CEventObj* event = object.GetEventAt(position);
            if ((event->IsButtonEvent() || event->IsSelfEvent()) == mouseEvents)
                object.GetEventList().DeleteChildAt(position);
        }
    }
    object.FlushScriptEdits();
}

} // namespace

// The clip's origin is the object's.
CSpriteObj* CSymbolObj::MoveIntoMovieClip(bool keepEffects, bool keepEvents)
{
    // The object must be in a child list, because ReplaceInParent looks up its position there; the
    // callers below test that first.
    auto made = std::make_unique<CSpriteObj>(GetParent(), false);
    CSpriteObj* clip = made.get();
    clip->SetName(GetIdentifierName());
    if (keepEffects)
        clip->SetLoop(false);
    SharePlacement(*this, *clip, keepEffects);
    if (!keepEvents) {
        clip->SetScriptText(GetScriptText());
        DetachEvents();
        SetScriptText({});
    }
    // The swap puts the clip into the object's slot and returns the owner of this object, which
    // goes straight into the clip.
    clip->AppendChild(ReplaceInParent(*this, std::move(made)));
    return clip;
}

CSymbolObj* CSymbolObj::WrapInMovieClip(bool keepEffects, bool keepEvents, bool onlyIfEffects)
{
    if (onlyIfEffects && !HasEffects())
        return this;
    if (GetPositionInParent(*this) == kNoPosition)
        return nullptr;
    CSymbolObj* clip = MoveIntoMovieClip(keepEffects, keepEvents);
    clip->m_reshapeRefPointType = m_reshapeRefPointType;
    clip->StoreCustomReshapeRefPoint(m_customReshapePoint);
    // The clip's points are worked out from its own box, then kept where they fell.
    clip->SetCustomRefPointRaw(m_customRefPoint);
    // Has to be in place before MoveOriginToRefPoint, which shifts the origin to that point. The
    // type may become kRefOrigin after that, not before.
    clip->m_refPointType = m_refPointType;
    clip->MoveOriginToRefPoint();
    clip->SetRefPointType(kRefOrigin, false);
    clip->SetReshapeRefPointType(kRefOrigin);
    return clip;
}

CButtonObj* CSymbolObj::ConvertTo(bool keepEffects, bool keepEvents)
{
    if (GetPositionInParent(*this) == kNoPosition)
        return nullptr;
    auto made = std::make_unique<CButtonObj>(GetParent());
    CButtonObj* button = made.get();
    button->SetName(GetName());
    button->SetTargetable(IsTargetable());
    button->SetUseBoundingBox(!IsGraphicObj());
    SharePlacement(*this, *button, keepEffects);
    button->SetAutoOverState(true);
    button->SetAutoDownState(true);
    button->SetAutoHitState(true);
    button->CreateStates();
    // The button takes the mouse handlers; the others have to stay, or they would be lost.
    button->SetScriptText(GetScriptText());
    // The script is split between the two: the button drops the non-mouse half here, and the
    // object drops the mouse half unless keepEvents is set.
    button->DeleteOtherEvents();
    if (!keepEvents)
        DeleteMouseEvents();

    CSymbolObj* up = button->GetState(ButtonState::Up);
    up->SetRefPointType(kRefOrigin, false);
    const CDoublePoint refPoint = TransformPointByBaseMatrix(GetRefPoint());
    up->AppendChild(ReplaceInParent(*this, std::move(made)));
    // Does something just with keepEffects; otherwise SharePlacement has already moved the effects
    // to the button and the call returns at once. The result can be ignored, as a new clip already
    // stands in the Up state.
    WrapInMovieClip(true, true, true);
    button->UnwrapButtons();
    button->SetExpandedRecursive(false, true);
    // The custom point is kept relative to the centre of the box, so the content must be complete
    // by now. A point at (30, 40) in a box centred on (50, 50) is stored as (-20, -10).
    button->SetCustomRefPointRaw(refPoint - button->GetBounds().GetCenter());
    button->SetRefPointType(kRefCustom, false);
    return button;
}

bool CSymbolObj::WrapSelectionInMovieClips(bool keepEffects, bool keepEvents, bool onlyIfEffects,
                                           bool skipReadOnlyChildren)
{
    return ReplaceEachSelected(*this, skipReadOnlyChildren, [=](CSymbolObj& object) {
        return object.WrapInMovieClip(keepEffects, keepEvents, onlyIfEffects);
    });
}

bool CSymbolObj::WrapSelection(bool keepEffects, bool keepEvents, bool skipReadOnlyChildren)
{
    return WrapSelectionInMovieClips(keepEffects, keepEvents, false, skipReadOnlyChildren);
}

bool CSymbolObj::WrapSelectionWithEffects(bool keepEffects, bool keepEvents, bool skipReadOnlyChildren)
{
    return WrapSelectionInMovieClips(keepEffects, keepEvents, true, skipReadOnlyChildren);
}

bool CSymbolObj::ConvertSelection(bool keepEffects, bool keepEvents, bool skipReadOnlyChildren)
{
    return ReplaceEachSelected(*this, skipReadOnlyChildren,
                               [=](CSymbolObj& object) { return object.ConvertTo(keepEffects, keepEvents); });
}

bool CSymbolObj::BreakSelectionIntoLetters(bool skipReadOnlyChildren)
{
    return ForEachSelected(*this, skipReadOnlyChildren, &CSymbolObj::BreakIntoLetters);
}

bool CSymbolObj::BreakSelectionIntoShapes(bool skipReadOnlyChildren)
{
    return ForEachSelected(*this, skipReadOnlyChildren, &CSymbolObj::BreakApart);
}

bool CSymbolObj::BreakSelectionIntoPieces(const BreakSettings& settings, bool skipReadOnlyChildren)
{
    return ForEachSelected(*this, skipReadOnlyChildren,
                           [&](CSymbolObj& object) { return object.BreakIntoPieces(settings); });
}

void CSymbolObj::UnwrapButtons()
{
    for (CSymbolObj* child : Symbols().ToVector()) {
        if (child->IsButtonObj() && child->HasChildren()) {
            std::unique_ptr<CSymbolObj> state = TakeFromParent(*child->GetSymbolAtPosition(0));
            state->SetButtonState(ButtonState::None);
            state->SetName(child->GetName());
            state->ConcatenatePlacements(child->GetMatrix());
            state->SetColorTransform(state->GetColorTransform().Concatenate(child->GetColorTransform()));
            state->GetEffectList().CopyChildrenFrom(child->GetEffectList());
            state->DeleteMouseEvents();
            // From here child means the state, so the descent below goes into what replaced the
            // button. Dropping the result of ReplaceInParent destroys the button along with its
            // other states.
            CSymbolObj& button = *std::exchange(child, state.get());
            ReplaceInParent(button, std::move(state));
        }
        if (child->IsContainer())
            child->UnwrapButtons();
    }
}

void CSymbolObj::DeleteMouseEvents()
{
    DeleteEvents(*this, true);
}

void CSymbolObj::DeleteOtherEvents()
{
    DeleteEvents(*this, false);
}

CSymbolObj* CSymbolObj::AddToLibraryAsLink(const QString& name)
{
    CDocObj* movie = GetDocObj();
    if (HasLinkName() || !movie || GetPositionInParent(*this) == kNoPosition)
        return nullptr;
    // An equal symbol of that name stands for the copy, unless this object is part of what that symbol shows.
    const bool sharesNamesake = !movie->WouldHoldItself(*this, name);
    // The clip keeps the object's origin: the library copy is drawn at it as it stands.
    CSymbolObj* clip = MoveIntoMovieClip(false, true);
    SetExpandedRecursive(false, false);
    // Comes after the move into the clip, which took placement, colour and effects off this
    // object, so the library item starts without them.
    CSymbolObj* item = sharesNamesake ? DuplicateNamed(name) : nullptr;
    if (!sharesNamesake) {
        if (std::unique_ptr<CSymbolObj> copy = Duplicate()) {
            copy->SetName(name);
            item = movie->GetLibrary().AppendChild(std::move(copy));
            movie->GetLibrary().SelectChildObject(item);
        }
    }
    if (!item)
        return nullptr;
    clip->SetLinkName(item->GetName());
    item->PrepareExport(nullptr);
    return clip;
}

// Callers must go on with the returned object: it may be a new clip around this one, or a copy
// that has replaced and destroyed it.
CZanvoObj* CSymbolObj::Relink(CZanvoObj* oldTarget, CZanvoObj* newTarget)
{
    if (IsBeingDeleted())
        return this;
    const bool isListed = GetPositionInParent(*this) != kNoPosition;
    const CSymbolObj* master = newTarget ? newTarget->AsSymbol() : nullptr;
    if (master && !IsSpriteObj() && isListed) {
        const QString name = GetLinkName();
        // The clip keeps the object's origin: the library item is drawn at it as it stands.
        CSymbolObj* clip = MoveIntoMovieClip(false, true);
        // Calls the base directly, because this override takes a null target for a lost one and
        // could replace the object by a copy.
        CZanvoObj::Relink(oldTarget, nullptr);
        return clip->SetLinkName(name);
    }
    if (master && IsSpriteObj()) {
        m_refPointType = master->m_refPointType;
        m_customRefPoint = master->m_customRefPoint;
        // The detached list lives until the loop ends, so the children are marked before the first
        // of them is destroyed.
        for (const auto& child : DetachAllChildren())
            child->MarkDeleting();
        DetachEvents();
        SetScriptText({});
        SetDefinitionSource(nullptr);
        StoreExpanded(false);
        InvalidateBounds();
    } else if (const CDocObj* movie = GetDocObj(); !master && oldTarget && oldTarget->IsSymbolObj() && isListed &&
                                                   movie && !movie->IsBeingDeleted() && movie->GetDocument()) {
        // The target goes while the document stays, so a copy of it takes over here. Without a
        // resolved symbol, the old target itself is copied.
        const CZanvoObj* symbol = oldTarget->ResolveLinkChain();
        return ReplaceByCopyOf(*(symbol ? symbol : oldTarget)->AsSymbol());
    }
    return CZanvoObj::Relink(oldTarget, newTarget);
}

CSymbolObj* CSymbolObj::ReplaceByCopyOf(const CSymbolObj& symbol)
{
    std::unique_ptr<CSymbolObj> made = symbol.Duplicate();
    CSymbolObj* copy = made.get();
    copy->SetExpandedRecursive(false, false);
    copy->SetName(GetName());
    copy->SetMatrix(GetMatrix());
    copy->SetColorTransform(GetColorTransform());
    DeselectAll();
    copy->GetEffectList().CopyChildrenFrom(GetEffectList());
    // The returned owner is dropped, which destroys this object, so nothing below may touch its
    // members.
    ReplaceInParent(*this, std::move(made));
    return copy;
}

} // namespace zanvo
