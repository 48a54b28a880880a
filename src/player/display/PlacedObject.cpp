/*
 * Answers questions about one object in the display tree: its children by depth, its matrix,
 * bounds, masks and path. Matrices and paths are worked out by climbing the parents, bounds by
 * descending the children. Results are computed anew at each call, so there is nothing here to
 * refresh after a move.
 */
#include "player/display/PlacedObject.h"

#include "player/display/DisplayList.h"
#include "player/outline/ScriptDrawing.h"
#include "player/text/EditTextField.h"
#include "player/video/VideoSurface.h"

#include <algorithm>

namespace zanvo {

// The binary search relies on children staying sorted by depth. With depths 1, 4 and 9, asking for
// 5 gives the child at 9, and asking for 10 gives the end.
PlacedObject::Children::const_iterator FirstAtOrAbove(const PlacedObject::Children& children, int depth)
{
    return std::ranges::lower_bound(children, depth, {}, [](const auto& child) { return child->depth; });
}

PlacedObject::PlacedObject(PlayerDisplayList& list, PlacedObject* parentObject)
    : displayList(list), parent(parentObject)
{
}

// Defined here because the unique_ptr members need the complete types that the header only
// declares.
PlacedObject::~PlacedObject() = default;

SPlayer& PlacedObject::Player() const
{
    return displayList.Player();
}

PlacedObject* PlacedObject::FindObject(int childDepth) const
{
    const auto found = FirstAtOrAbove(children, childDepth);
    return found != children.end() && (*found)->depth == childDepth ? found->get() : nullptr;
}

void PlacedObject::Invalidate()
{
    displayList.InvalidateObject(*this);
}

FixedMatrix PlacedObject::GlobalMatrix() const
{
    return parent ? MatrixConcat(placement.matrix, parent->GlobalMatrix()) : placement.matrix;
}

TwipPoint PlacedObject::GlobalToLocal(TwipPoint point) const
{
    return MatrixTransformPoint(MatrixInvert(GlobalMatrix()), point);
}

TwipRect PlacedObject::CharacterBounds() const
{
    if (!character)
        return {};
    const MorphData* morph = character->Get<MorphData>();
    const TwipRect own = morph ? LerpRect(character->bounds, morph->endBounds, ratio) : character->bounds;
    return drawing ? RectUnion(own, drawing->Bounds()) : own;
}

bool PlacedObject::HasOwnOutline() const
{
    return character && (character->draw || (drawing && !drawing->IsEmpty()));
}

// Both ends must point at each other. If a script gives the mask to another object, the link left
// on this side no longer counts.
PlacedObject* PlacedObject::ScriptMask() const
{
    return scriptMask && scriptMask->scriptMaskOf.Get() == this ? scriptMask.Get() : nullptr;
}

bool PlacedObject::IsScriptMask() const
{
    return scriptMaskOf && scriptMaskOf->scriptMask.Get() == this;
}

TwipRect PlacedObject::GetSubtreeBounds(const FixedMatrix& matrix) const
{
    const FixedMatrix own = MatrixConcat(placement.matrix, matrix);
    TwipRect result = MatrixTransformRect(own, CharacterBounds());
    // Each child's rectangle goes through the whole matrix before the union, which gives a tighter
    // box under rotation than turning the combined rectangle would.
    for (const auto& child : children)
        result = RectUnion(result, child->GetSubtreeBounds(own));
    return result;
}

QByteArray PlacedObject::TargetPathText(bool withLevelPrefix) const
{
    QByteArray path;
    // The path of a clip nested deeper than any movie should be stops after this many names.
    constexpr int kMaxSteps = 256;
    const PlacedObject* object = this;
    // The loop stops at the level, whose parent is the root. For b inside a on level 2 it builds
    // "/b", then "/a/b", and the prefix makes "_level2/a/b".
    for (int steps = 0; steps < kMaxSteps && object->parent && object->parent->parent; object = object->parent, ++steps)
        path.prepend('/' + object->name.value_or("?"));
    // After the step limit the object may still be below its level, and the prefix needs the
    // level's depth.
    while (object->parent && object->parent->parent)
        object = object->parent;
    if (object->depth != 0 || withLevelPrefix)
        path.prepend("_level" + QByteArray::number(object->depth));
    return path.isEmpty() ? "/" : path;
}

} // namespace zanvo
