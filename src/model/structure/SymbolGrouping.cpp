/*
 * Gathers the selected children of an object into a new group, movie clip, button or single shape,
 * and dissolves containers back into their parent. GroupSelectionInto does the shared work of
 * placing the container, shifting the members and moving them in; a button is made by grouping
 * first and then passing the content on to its Up state. Grouping as a shape goes the other way:
 * it ungroups and breaks apart what it can, then moves the layers into one graphic and deletes the
 * sources. Child positions are looked up afresh at each step, because insertions and removals
 * shift them.
 */
#include "model/DocObj.h"
#include "model/structure/Structure.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "platform/Prompts.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NOT_GROUPED_AS_SHAPE, 7401,
           "Any buttons, movie clips, or objects with effects or mouse events\nwere not included when grouping as a "
           "shape.");

// Whole twips, as the positions of effects are.
CDoublePoint FindGroupOrigin(const CSymbolObj& owner, const std::vector<CSymbolObj*>& members)
{
    if (members.size() == 1)
        return members.front()->IsVisual() ? members.front()->GetPosition().Round() : CDoublePoint();
    // In force until the return, so the box is measured with the timeline at kNoFrame and not at
    // the frame on show.
    const CSceneObj::FrameOverride beforeAllEffects(owner.FindTimelineAncestor(), kNoFrame);
    return owner.GetChildrenBounds().GetCenter().Round();
}

void TakeRefPoints(CSymbolObj& container, const CSymbolObj& only)
{
    container.SetCustomRefPointRaw(only.GetCustomRefPoint());
    container.SetRefPointType(only.GetRefPointType(), true);
    container.SetReshapeRefPointType(only.GetReshapeRefPointType());
    container.SetCustomReshapeRefPoint(only.GetCustomReshapeRefPoint());
}

void SelectNewContainer(CSymbolObj& container)
{
    container.SetExpandedRecursive(false, false);
    container.GetParent()->SelectChildObject(&container);
    if (CDocObj* movie = container.GetDocObj())
        movie->ApplyDefaultTransformPoints();
}

// Takes plain groups and texts apart until only shapes, and what cannot become one, are selected.
void ReduceSelectionToShapes(CSymbolObj& owner)
{
    // Ungroup leaves the freed children selected, so the next pass sees them. For a group inside a
    // group, the first pass frees the inner group, the second its shapes, and the third changes
    // nothing and ends the loop. An empty group can't keep it going, as Ungroup returns false for
    // it.
    for (bool changed = true; std::exchange(changed, false);) {
        for (CSymbolObj* object : GetSelectedSymbolsInOrder(owner)) {
            if (IsLeftOutOfShapes(*object) || object->AreChildrenReadOnly())
                continue;
            if (object->IsGroupObj())
                changed |= object->Ungroup(&owner, owner.GetChildPosition(object));
            else if (object->IsTextObj())
                changed |= object->BreakApart();
        }
    }
}

// Within one layer, the edges of equal fills cancel where they overlap.
void AppendToLayer(CShapeWithStyle& target, const CShapeWithStyle& source)
{
    // A cloned edge still carries the source's style numbers. This looks the number up in the
    // source list, copies the style to the target and stores its number there; 0 stands for no
    // style.
    const auto copy = [](auto& styles, const auto& from, int& index) {
        index = from.Get(index) ? styles.AddCopy(*from.Get(index)) : 0;
    };
    for (const auto& record : source) {
        CEdge* edge = target.InsertBefore(target.GetCount(), CloneRecord(*record, &target))->AsEdge();
        if (!edge)
            continue;
        copy(target.Lines(), source.Lines(), edge->Styles().line);
        copy(target.Fills(), source.Fills(), edge->Styles().fill0);
        copy(target.Fills(), source.Fills(), edge->Styles().fill1);
    }
}

void MoveLayers(CGraphicObj& from, CShapeCore& to, bool intoOneLayer)
{
    CShapeCore& shape = from.GetShapeCore();
    shape.GenerateFromAutoShape(shape);
    shape.BakeTransform();
    if (intoOneLayer)
        shape.DropUnusedStyles();
    // The merged graphic has no placement of its own yet, so the object's matrix has to go into
    // the points themselves, after the shape's own transform.
    shape.ApplyMatrix(from.GetMatrix(), true);
    while (const CShapeWithStyle* layer = shape.GetLayer(0)) {
        std::unique_ptr<CShapeWithStyle> taken = shape.RemoveShape(layer);
        if (intoOneLayer)
            AppendToLayer(to.GetLayerCount() > 0 ? *to.GetLayer(0) : to.AddShape(), *taken);
        else
            to.AddShape(std::move(taken));
    }
}

} // namespace

CSymbolObj* CSymbolObj::GroupSelectionInto(std::unique_ptr<CSymbolObj> container)
{
    const std::vector<CSymbolObj*> members = GetSelectedSymbolsInOrder(*this);
    // Nothing has been changed yet; the container is simply dropped with the parameter.
    if (!container || members.empty())
        return nullptr;
    CSymbolObj* group = container.get();
    {
        const CSymbolEditScope scope(this);
        const CDoublePoint origin = FindGroupOrigin(*this, members);
        const int refPointType = group->GetRefPointType();
        DeselectAll();
        group->SetRefPointType(kRefOrigin, true);
        // The members are shifted the opposite way below: with the origin at (100, 50), a member
        // at (120, 40) ends at (20, -10) inside the group.
        group->SetPosition(origin);
        InsertChildBefore(GetChildPosition(members.front()), std::move(container));
        for (CSymbolObj* member : members) {
            if (!IsTimelineObj())
                member->RemoveAllEffects();
            // An object that shows nothing, such as an older soundtrack, keeps its matrix; its paths still move.
            if (member->IsVisual())
                member->ApplyOffset(origin.Negated());
            else if (IsTimelineObj())
                member->OffsetEffects(origin.Negated());
            // Needs the member's position in this list, so it must come before TakeFromParent.
            NoteRowRemoved(*this, GetChildPosition(member));
            group->AppendChild(TakeFromParent(*member));
        }
        if (members.size() == 1) {
            TakeRefPoints(*group, *members.front());
        } else {
            const CSceneObj::FrameOverride beforeAllEffects(FindTimelineAncestor(), kNoFrame);
            group->SetRefPointType(refPointType, true);
        }
    }
    SelectNewContainer(*group);
    return group;
}

CSymbolObj* CSymbolObj::GroupAsGroup()
{
    return GroupSelectionInto(std::make_unique<CSymbolObj>(this));
}

CSpriteObj* CSymbolObj::GroupSelectionIntoMovieClip()
{
    // The cast holds because the result is either the container passed in or null.
    return static_cast<CSpriteObj*>(GroupSelectionInto(std::make_unique<CSpriteObj>(this)));
}

CButtonObj* CSymbolObj::GroupAsButton()
{
    CSymbolObj* group = GroupAsGroup();
    if (!group)
        return nullptr;
    auto made = std::make_unique<CButtonObj>(this);
    CButtonObj* button = made.get();
    button->SetRefPointType(kRefOrigin, false);
    button->CreateStates();
    button->SetAutoOverState(true);
    button->SetAutoDownState(true);
    button->SetAutoHitState(true);
    button->GetEffectList().CopyChildrenFrom(group->GetEffectList());
    button->SetScriptText(group->GetScriptText());
    group->RemoveAllEffects();
    // Every state of a button inside becomes part of the new one's content, so none of what it showed is lost.
    for (bool dissolved = true; std::exchange(dissolved, false);) {
        // Iterates over a copy, because Ungroup changes the group's list. Just direct children are
        // handled here; buttons deeper down are left to UnwrapButtons.
        for (CSymbolObj* child : group->Symbols().ToVector()) {
            if (child->IsButtonObj())
                dissolved |= child->Ungroup(group, group->GetChildPosition(child));
        }
    }
    button->SetUseBoundingBox(true);
    button->SetMatrix(group->GetMatrix());
    CSymbolObj* up = button->GetState(ButtonState::Up);
    up->SetRefPointType(kRefOrigin, false);
    for (auto& child : group->DetachAllChildren())
        up->AppendChild(std::move(child));
    button->UnwrapButtons();
    button->DeleteOtherEvents();
    button->SetExpandedRecursive(false, true);
    button->SetRefPointType(kRefCustom, false);
    // Destroys the group, since the returned owner is dropped. Its matrix, effects, script and
    // children must have been taken over by now.
    ReplaceInParent(*group, std::move(made));
    SelectNewContainer(*button);
    return button;
}

CGraphicObj* CSymbolObj::GroupAsShape(bool emptyOverlaps)
{
    const CSymbolEditScope scope(this);
    ReduceSelectionToShapes(*this);
    std::vector<CSymbolObj*> shapes = GetSelectedSymbolsInOrder(*this);
    const bool leavesOut = std::erase_if(
        shapes, [](const CSymbolObj* object) { return !object->IsGraphicObj() || IsLeftOutOfShapes(*object); });
    DeselectAll();
    if (shapes.empty()) {
        if (leavesOut)
            ShowInformation(IDS_NOT_GROUPED_AS_SHAPE);
        return nullptr;
    }

    // Takes the place of the topmost shape, which is at the front only until the list is reversed.
    CGraphicObj* merged = InsertChildBefore(GetChildPosition(shapes.front()), std::make_unique<CGraphicObj>(this));
    // One shape that doesn't fill its overlaps turns this off for the whole result, as does
    // emptyOverlaps.
    bool fillsOverlaps = !emptyOverlaps;
    // Layers are drawn in their order, so the bottom shape comes first.
    std::ranges::reverse(shapes);
    for (CSymbolObj* object : shapes) {
        auto& shape = static_cast<CGraphicObj&>(*object);
        fillsOverlaps &= shape.GetShapeCore().GetFillOverlaps();
        // Set on every pass, so the quality of the topmost shape, which comes last, is the one
        // that stays.
        merged->SetShapeQuality(shape.GetShapeQuality());
        MoveLayers(shape, merged->GetShapeCore(), emptyOverlaps);
        NoteRowRemoved(*this, GetChildPosition(object));
        DeleteChildAt(GetChildPosition(object));
    }
    merged->GetShapeCore().SetFillOverlaps(fillsOverlaps);
    // The layers were added through the shape core, so the bounds are renewed before CenterOrigin
    // runs.
    merged->InvalidateBounds();
    if (leavesOut)
        ShowInformation(IDS_NOT_GROUPED_AS_SHAPE);
    merged->CenterOrigin();
    SelectChildObject(merged);
    return merged;
}

// Fills in a missing parent or position for the caller, then checks that this object really stands
// there, so a stale position makes Ungroup return false.
bool CSymbolObj::ResolveUngroupPlace(CSymbolObj*& parent, int& position) const
{
    if (!parent)
        parent = GetParentSymbol();
    if (parent && position == kNoPosition)
        position = parent->GetChildPosition(this);
    return parent && position != kNoPosition && parent->GetSymbolAtPosition(position) == this;
}

bool CSymbolObj::Ungroup(CSymbolObj* parent, int position)
{
    if (!ResolveUngroupPlace(parent, position) || !HasChildren())
        return false;
    const CSymbolEditScope scope(parent);
    const bool wasSelected = parent->IsChildSelected(this);
    parent->Invalidate();
    parent->SetRearrangingEffects(true);
    DeselectAll();
    for (auto& child : DetachAllChildren()) {
        CSymbolObj* member = child->AsSymbol();
        member->SetButtonState(ButtonState::None);
        member->ConcatenatePlacements(GetMatrix());
        member->SetColorTransform(member->GetColorTransform().Concatenate(GetColorTransform()));
        // Each insertion pushes this object down by one, so its position is read again. At
        // position 2 with children A and B, A goes to 2, B to 3, and the container ends at 4, with
        // the order kept.
        parent->InsertChildBefore(GetPositionInParent(*this), std::move(child));
        if (wasSelected)
            parent->MakeCurrentChild(member);
    }
    NoteRowRemoved(*parent, GetPositionInParent(*this));
    // Deletes this object. From here on just the local variables may be used, and callers must not
    // touch the container after a true result.
    parent->DeleteChildAt(GetPositionInParent(*this));
    parent->Invalidate();
    parent->ChainEffects();
    parent->SetRearrangingEffects(false);
    return true;
}

bool CSymbolObj::UngroupSelection(bool skipReadOnlyChildren)
{
    bool ungrouped = false;
    // The snapshot keeps freed children from being ungrouped in the same call. The result is true
    // as soon as one object was dissolved, even if others were not.
    for (CSymbolObj* object : GetSelectedSymbolsInOrder(*this)) {
        if (!skipReadOnlyChildren || !object->AreChildrenReadOnly())
            ungrouped |= object->Ungroup(this, GetChildPosition(object));
    }
    return ungrouped;
}

} // namespace zanvo
