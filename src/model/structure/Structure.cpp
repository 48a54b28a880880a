#include "model/structure/Structure.h"

#include "model/symbol/SceneObj.h"

namespace zanvo {

std::vector<CSymbolObj*> GetSelectedSymbolsInOrder(const CZanvoObj& owner)
{
    std::vector<CSymbolObj*> symbols;
    for (const CZanvoObj* child : owner.GetSelectionInOrder()) {
        if (child->IsSymbolObj())
            symbols.push_back(child->AsSymbol());
    }
    return symbols;
}

int GetPositionInParent(const CZanvoObj& object)
{
    return object.GetParent() ? object.GetParent()->GetChildPosition(&object) : kNoPosition;
}

std::unique_ptr<CSymbolObj> TakeFromParent(CSymbolObj& object)
{
    return StaticCast<CSymbolObj>(object.GetParent()->RemoveChildAt(GetPositionInParent(object)));
}

std::unique_ptr<CSymbolObj> ReplaceInParent(CSymbolObj& object, std::unique_ptr<CSymbolObj> replacement)
{
    return StaticCast<CSymbolObj>(object.GetParent()->SetChildAt(GetPositionInParent(object), std::move(replacement)));
}

void CopyEditorFlags(const CSymbolObj& from, CSymbolObj& to)
{
    for (const ObjAttribute flag : {ObjAttribute::HideInEditor, ObjAttribute::Lock, ObjAttribute::OutlineOnly})
        to.SetAttribute(flag, from.GetAttributeFlag(flag));
}

std::unique_ptr<CSymbolObj> MakeGroupFor(const CSymbolObj& object)
{
    auto group = std::make_unique<CSymbolObj>(object.GetParent());
    group->SetRefPointType(kRefOrigin, false);
    group->SetName(object.GetName());
    CopyEditorFlags(object, *group);
    return group;
}

void FinishGroupFor(const CSymbolObj& object, CSymbolObj& group)
{
    group.SetMatrix(object.GetMatrix());
    group.SetColorTransform(object.GetColorTransform());
    group.GetEffectList().CopyChildrenFrom(object.GetEffectList());
    group.SetScriptText(object.GetScriptText());
    // The letters are what the user goes on to work with, so they can be picked at once.
    group.SetExpandedRecursive(true, false);
    // A new group turns about its middle. Effects that it takes over turned the object about the object's own point,
    // which therefore stays, and its kind counts only where it names the same place.
    if (!group.HasEffects()) {
        group.SetCustomRefPointRaw({});
        group.SetRefPointType(kRefCustom, false);
        return;
    }
    const CDoublePoint point = object.GetRefPoint();
    const int code = object.GetRefPointType();
    group.SetCustomRefPointRaw(point - group.GetBounds().GetCenter());
    group.SetRefPointType(group.GetRefPointOfType(code).DistanceTo(point) < 1 ? code : kRefCustom, false);
}

bool IsLeftOutOfShapes(const CSymbolObj& object)
{
    return object.HasEffectsOrEvents() || !object.GetColorTransform().IsIdentity();
}

void NoteRowRemoved(CSymbolObj& owner, int position)
{
    if (!owner.IsTimelineObj())
        return;
    int& firstRow = static_cast<CSceneObj&>(owner).GetTimelineView().firstRow;
    if (firstRow >= position && firstRow > 0)
        --firstRow;
}

} // namespace zanvo
