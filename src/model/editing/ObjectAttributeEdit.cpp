/*
 * Carries edited attribute values into one object, its selected siblings or a given list. For
 * several objects, the first is photographed before anything is written, and the differences
 * between that picture and the edited values are laid over each target's own values. The result
 * goes to ApplyObjectAttributes, which writes what differs in a fixed order. Within it, the right
 * to change a restriction is settled first, then passwords are set, then the restriction flags.
 */
#include "model/editing/ObjectAttributeEdit.h"

#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_EDIT_ATTRIBUTES, 0, "Edit attributes for %1");
ZANVO_TEXT(IDS_UNDO_EDIT_ATTRIBUTES_OF_LIST, 0, "Edit attributes for multiple symbols");

// The order in which changed flags are written: the editor flags, then the restrictions.
constexpr ObjAttribute kEditorFlags[] = {ObjAttribute::HideInEditor, ObjAttribute::Lock, ObjAttribute::OutlineOnly};
// This list also defines which attributes can have a password, through IsProtectable.
// ExposeAsChild stands in neither list and is written by a line of its own.
constexpr ObjAttribute kRestrictions[] = {
    ObjAttribute::ConcealScript,    ObjAttribute::ConcealChildren,    ObjAttribute::ReadOnlyScript,
    ObjAttribute::ReadOnlyChildren, ObjAttribute::ReadOnlyProperties, ObjAttribute::ReadOnlyParameters,
    ObjAttribute::Excluded};

size_t IndexOf(ObjAttribute attribute)
{
    return static_cast<size_t>(attribute);
}

bool DiffersFrom(const CSymbolObj& object, const ObjectAttributeValues& values, const std::optional<Linkage>& linkage)
{
    // Tests whether an entry is present, not whether it has text, so a request to take a password
    // away counts as a change too.
    const bool passwordsChanged = std::ranges::any_of(values.newPasswords, [](const auto& text) { return !!text; });
    return !(ObjectAttributeValues::Of(object) == values) || passwordsChanged ||
           (linkage && *linkage != object.GetLinkage());
}

// Another object edited along with the first keeps what the user left as it was.
ObjectAttributeValues Overlay(const CSymbolObj& target, const ObjectAttributeValues& before,
                              const ObjectAttributeValues& values)
{
    ObjectAttributeValues own = ObjectAttributeValues::Of(target);
    if (values.name != before.name)
        own.name = values.name;
    // If the user locks the first object and leaves its hidden flag alone, another object that is
    // hidden stays hidden and becomes locked.
    for (size_t attribute = 0; attribute < own.flags.size(); ++attribute) {
        if (values.flags[attribute] != before.flags[attribute])
            own.flags[attribute] = values.flags[attribute];
    }
    if (values.outlineColor != before.outlineColor)
        own.outlineColor = values.outlineColor;
    // Passwords have no earlier value to compare with; an entry that is not set already means no
    // change.
    own.newPasswords = values.newPasswords;
    return own;
}

// No value means that the linkage was not edited. An equal one returns early as well, which spares
// the redraw.
void ApplyLinkage(CSymbolObj& object, const std::optional<Linkage>& linkage)
{
    if (!linkage || *linkage == object.GetLinkage())
        return;
    object.SetLinkage(*linkage);
    object.Invalidate();
}

} // namespace

ObjectAttributeValues ObjectAttributeValues::Of(const CSymbolObj& object)
{
    ObjectAttributeValues values{.name = object.GetName(), .outlineColor = object.GetOutlineColor()};
    // The attribute's number is its index in the array, so the enumeration has to run from 0 up to
    // the count without gaps. The password entries stay unset, as none is read from the object.
    for (int attribute = 0; attribute < kObjAttributeCount; ++attribute)
        values.flags[attribute] = object.GetAttributeFlag(static_cast<ObjAttribute>(attribute));
    return values;
}

bool IsProtectable(ObjAttribute attribute)
{
    return std::ranges::find(kRestrictions, attribute) != std::end(kRestrictions);
}

bool CanChangeAttribute(const CSymbolObj& object, ObjAttribute attribute)
{
    return !IsProtectable(attribute) || object.IsUnlocked(attribute);
}

void ApplyObjectAttributes(CSymbolObj& object, const ObjectAttributeValues& values, bool withName)
{
    const CDocUpdateBatch batch(&object);
    // Comes ahead of the changes, while the object still has its old look.
    object.Invalidate();
    if (withName && values.name != object.GetName()) {
        object.SetName(values.name);
        object.UpdateInTrees();
    }
    const auto setFlag = [&](ObjAttribute attribute) {
        if (values.flags[IndexOf(attribute)] != object.GetAttributeFlag(attribute))
            object.SetAttribute(attribute, values.flags[IndexOf(attribute)]);
    };
    for (const ObjAttribute attribute : kEditorFlags)
        setFlag(attribute);
    if (values.outlineColor != object.GetOutlineColor())
        object.SetOutlineColor(values.outlineColor);
    setFlag(ObjAttribute::ExposeAsChild);
    // What is locked on this object is decided before any password of it changes.
    std::array<bool, kObjAttributeCount> changeable{};
    for (const ObjAttribute attribute : kRestrictions)
        changeable[IndexOf(attribute)] = CanChangeAttribute(object, attribute);
    // Passwords go in before the flags they guard. Asking CanChangeAttribute again after this loop
    // could give another answer, so the flag loop below uses the stored ones: a user who sets a
    // new password and ticks its restriction gets both.
    for (const ObjAttribute attribute : kRestrictions) {
        if (const auto& text = values.newPasswords[IndexOf(attribute)]; text && changeable[IndexOf(attribute)])
            object.SetPassword(attribute, *text);
    }
    for (const ObjAttribute attribute : kRestrictions) {
        if (changeable[IndexOf(attribute)])
            setFlag(attribute);
    }
}

bool ApplyObjectAttributesToSelection(CSymbolObj& object, const ObjectAttributeValues& values, bool withName,
                                      const std::optional<Linkage>& linkage)
{
    CDocObj* movie = object.GetDocObj();
    if (!movie || !DiffersFrom(object, values, linkage))
        return false;
    const UndoStep step(*movie, IDS_UNDO_EDIT_ATTRIBUTES(object.GetDisplayName()));
    CZanvoObj::SelectionList targets;
    // The object is reached through its parent's selection, so when that is not empty the object
    // is expected to be in it. An empty selection, or no parent, leaves the object by itself.
    if (const CZanvoObj* parent = object.GetParent())
        targets = parent->GetSelection();
    if (targets.empty())
        targets = {&object};
    // Taken before the loop because the object is itself a target. Read after its own turn, it
    // would match the new values and the siblings would receive nothing but passwords.
    const ObjectAttributeValues before = ObjectAttributeValues::Of(object);
    for (CZanvoObj* target : targets) {
        if (CSymbolObj* symbol = target->AsSymbol())
            ApplyObjectAttributes(*symbol, Overlay(*symbol, before, values), withName);
    }
    ApplyLinkage(object, linkage);
    return true;
}

bool ApplyObjectAttributesToList(std::span<CSymbolObj* const> objects, const ObjectAttributeValues& values,
                                 const std::optional<Linkage>& linkage)
{
    if (objects.empty())
        return false;
    const CSymbolObj& first = *objects.front();
    CDocObj* movie = first.GetDocObj();
    if (!movie || !DiffersFrom(first, values, linkage))
        return false;
    const UndoStep step(*movie, IDS_UNDO_EDIT_ATTRIBUTES_OF_LIST);
    const ObjectAttributeValues before = ObjectAttributeValues::Of(first);
    // Settled before the loop for the same reason: the first object takes the new linkage in the
    // first round, and a comparison made later would find no change for the rest.
    const bool linkageChanged = linkage && *linkage != first.GetLinkage();
    for (CSymbolObj* object : objects) {
        // The name is withheld, since one name for the whole list would make its objects share it.
        ApplyObjectAttributes(*object, Overlay(*object, before, values), false);
        if (linkageChanged)
            ApplyLinkage(*object, linkage);
    }
    return true;
}

} // namespace zanvo
