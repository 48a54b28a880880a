#include "model/editing/ObjectAttributeEdit.h"

#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_EDIT_ATTRIBUTES, 0, "Edit attributes for %1");

// The order in which changed flags are written: the editor flags, then the restrictions.
constexpr ObjAttribute kEditorFlags[] = {ObjAttribute::HideInEditor, ObjAttribute::Lock, ObjAttribute::OutlineOnly};
constexpr ObjAttribute kRestrictions[] = {
    ObjAttribute::ConcealScript,    ObjAttribute::ConcealChildren,    ObjAttribute::ReadOnlyScript,
    ObjAttribute::ReadOnlyChildren, ObjAttribute::ReadOnlyProperties, ObjAttribute::ReadOnlyParameters,
    ObjAttribute::Excluded};

size_t IndexOf(ObjAttribute attribute)
{
    return static_cast<size_t>(attribute);
}

} // namespace

ObjectAttributeValues ObjectAttributeValues::Of(const CSymbolObj& object)
{
    ObjectAttributeValues values{.name = object.GetName(), .outlineColor = object.GetOutlineColor()};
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
    for (const ObjAttribute attribute : kRestrictions) {
        if (const auto& text = values.newPasswords[IndexOf(attribute)]; text && changeable[IndexOf(attribute)])
            object.SetPassword(attribute, *text);
    }
    for (const ObjAttribute attribute : kRestrictions) {
        if (changeable[IndexOf(attribute)])
            setFlag(attribute);
    }
}

bool ApplyObjectAttributesToSelection(CSymbolObj& object, const ObjectAttributeValues& values, bool withName)
{
    const bool passwordsChanged = std::ranges::any_of(values.newPasswords, [](const auto& text) { return !!text; });
    if (ObjectAttributeValues::Of(object) == values && !passwordsChanged)
        return false;
    CDocObj* movie = object.GetDocObj();
    if (!movie)
        return false;
    const UndoStep step(*movie, IDS_UNDO_EDIT_ATTRIBUTES(object.GetDisplayName()));
    CZanvoObj::SelectionList targets;
    if (const CZanvoObj* parent = object.GetParent())
        targets = parent->GetSelection();
    if (targets.empty())
        targets = {&object};
    for (CZanvoObj* target : targets) {
        if (CSymbolObj* symbol = target->AsSymbol())
            ApplyObjectAttributes(*symbol, values, withName);
    }
    return true;
}

} // namespace zanvo
