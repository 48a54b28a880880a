/*
 * Switches a flag on the rows under a parent and can take that switch back. ToggleRowFlag first
 * collects the rows whose flag is going to change, then records one undo state and then sets the
 * flags, because the list depends on the flags as they were. TakeBackToggle needs the returned
 * list: inverting the same rows a second time restores them. The list holds weak pointers, so
 * entries may be gone by then.
 */
#include "model/editing/RowFlags.h"

#include "model/document/ZanvoDoc.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_TOGGLE_ROW_FLAG, 0, "Change %1 for %2");

ObjAttribute AttributeOf(RowFlag flag)
{
    // Indexed by the enum's value, so the order here must stay that of RowFlag.
    constexpr ObjAttribute kAttributes[] = {ObjAttribute::HideInEditor, ObjAttribute::Lock, ObjAttribute::OutlineOnly};
    return kAttributes[static_cast<int>(flag)];
}

// Depth first, in child order. An expanded child adds what it holds and not itself, so one that is
// expanded and empty adds nothing.
void CollectRows(const CZanvoObj& parent, std::vector<CZanvoObj*>& rows)
{
    for (CZanvoObj* child : parent.ChildrenOf()) {
        if (child->IsExpanded())
            CollectRows(*child, rows);
        else
            rows.push_back(child);
    }
}

std::vector<CZanvoObj*> RowsBelow(const CZanvoObj& parent)
{
    std::vector<CZanvoObj*> rows;
    CollectRows(parent, rows);
    return rows;
}

ToggledObjects FindObjectsToInvert(CZanvoObj& object, RowFlag flag, ToggleScope scope)
{
    if (scope == ToggleScope::Object)
        return {&object};
    const CZanvoObj* solo = scope == ToggleScope::Solo ? &object : nullptr;
    const CZanvoObj* parent = solo ? object.GetParent() : &object;
    if (!parent)
        return {};
    // The value the rows are to get. With rows on, off, on it is true and just the second is
    // listed; with all three on it is false and all three are listed.
    const bool on = AnyChildFlagOff(*parent, flag, solo);
    ToggledObjects objects;
    for (CZanvoObj* row : RowsBelow(*parent)) {
        if (GetRowFlag(row, flag) != (on && row != solo))
            objects.emplace_back(row);
    }
    return objects;
}

void InvalidateUnlessPlaying(const ToggledObjects& objects)
{
    for (const auto& object : objects) {
        if (object && (!object->GetDocObj() || !object->GetDocObj()->GetActivity().playing))
            object->Invalidate();
    }
}

// Instances share the outline flag, so setting one object may already have set another.
void Invert(const ToggledObjects& objects, RowFlag flag)
{
    std::vector<std::pair<CZanvoObj*, bool>> changes;
    for (const auto& object : objects) {
        // Every new value is read before the first is set. If two instances shared an outline flag
        // that was off and were handled one by one, the first would turn both on and the second
        // would turn them off again.
        if (object)
            changes.emplace_back(&*object, !GetRowFlag(&*object, flag));
    }
    InvalidateUnlessPlaying(objects);
    for (const auto& [object, on] : changes)
        SetRowFlag(*object, flag, on);
}

// The object goes off. Its siblings go on, or off as well when the object was already the only one off.
void SoloRowFlag(CZanvoObj& object, RowFlag flag)
{
    // Needs a parent; for an object without one the list is empty and ToggleRowFlag has already
    // returned.
    CZanvoObj& parent = *object.GetParent();
    // Read before the object's own flag changes, since a shared outline flag could change a
    // sibling's with it.
    const bool on = AnyChildFlagOff(parent, flag, &object);
    SetRowFlag(object, flag, false);
    for (CZanvoObj* child : parent.ChildrenOf()) {
        if (child == &object)
            continue;
        if (child->IsExpanded())
            SetChildrenFlag(*child, flag, on);
        else
            SetRowFlag(*child, flag, on);
    }
}

} // namespace

bool GetRowFlag(const CZanvoObj* object, RowFlag flag)
{
    return object && object->GetAttributeOwn(AttributeOf(flag));
}

void SetRowFlag(CZanvoObj& object, RowFlag flag, bool on)
{
    object.SetAttribute(AttributeOf(flag), on);
}

bool AnyChildFlagOff(const CZanvoObj& object, RowFlag flag, const CZanvoObj* leftOut)
{
    return std::ranges::any_of(RowsBelow(object),
                               [&](const CZanvoObj* row) { return row != leftOut && !GetRowFlag(row, flag); });
}

void SetChildrenFlag(CZanvoObj& object, RowFlag flag, bool on)
{
    for (CZanvoObj* row : RowsBelow(object))
        SetRowFlag(*row, flag, on);
}

ToggledObjects ToggleRowFlag(CZanvoObj& object, RowFlag flag, ToggleScope scope)
{
    ToggledObjects objects = FindObjectsToInvert(object, flag, scope);
    if (objects.empty())
        return objects;
    const CDocUpdateBatch batch(&object);
    object.RecordUndo(IDS_UNDO_TOGGLE_ROW_FLAG(static_cast<int>(flag), object.GetDisplayName()));
    switch (scope) {
    case ToggleScope::Object: Invert(objects, flag); break;
    case ToggleScope::Children:
        InvalidateUnlessPlaying(objects);
        SetChildrenFlag(object, flag, AnyChildFlagOff(object, flag));
        break;
    case ToggleScope::Solo:
        InvalidateUnlessPlaying(objects);
        SoloRowFlag(object, flag);
        break;
    }
    return objects;
}

ToggledObjects ToggleHideFlag(CZanvoObj& object, ToggleScope scope)
{
    return ToggleRowFlag(object, RowFlag::Hide, scope);
}

ToggledObjects ToggleLockFlag(CZanvoObj& object, ToggleScope scope)
{
    return ToggleRowFlag(object, RowFlag::Lock, scope);
}

ToggledObjects ToggleOutlineFlag(CZanvoObj& object, ToggleScope scope)
{
    return ToggleRowFlag(object, RowFlag::Outline, scope);
}

void TakeBackToggle(const ToggledObjects& toggled, RowFlag flag)
{
    // Without a first object that still exists there is no document to work on, and nothing is
    // taken back.
    CDocObj* movie = !toggled.empty() && toggled.front() ? toggled.front()->GetDocObj() : nullptr;
    if (!movie)
        return;
    const CDocUpdateBatch batch(movie);
    Invert(toggled, flag);
    movie->DiscardLastUndoState();
}

} // namespace zanvo
