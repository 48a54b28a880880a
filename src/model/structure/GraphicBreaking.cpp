#include "model/structure/Structure.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SymbolEditScope.h"

#include <ranges>

namespace zanvo {

bool CGraphicObj::BreakApart()
{
    if (!CanBreakApart() || GetPositionInParent(*this) == kNoPosition)
        return false;
    const CScriptEditBatch batch(this);
    if (m_shape.GenerateFromAutoShape(m_shape)) {
        InvalidateBounds();
        UpdateInTrees();
        return true;
    }
    m_shape.BakeTransform();
    m_shape.DropUnusedStyles();
    const CDoublePoint refPoint = GetCustomRefPoint().Round();
    const int refPointType = GetRefPointType();

    std::unique_ptr<CSymbolObj> group = MakeGroupFor(*this);
    const CScriptEditBatch groupBatch(group.get());
    CSymbolObj effects(GetParent());
    effects.GetEffectList().CopyChildrenFrom(GetEffectList());
    RemoveAllEffects();

    // The object keeps the last layer and heads the group; the first layer ends it. Appending, not putting each at
    // the head, keeps that from taking time in the square of the number of layers.
    std::vector<std::unique_ptr<CGraphicObj>> pieces;
    while (m_shape.GetLayerCount() > 1) {
        auto piece = std::make_unique<CGraphicObj>(group.get());
        CopyEditorFlags(*this, *piece);
        piece->SetShapeQuality(m_shapeQuality);
        piece->m_shape.CopySettingsFrom(m_shape);
        piece->m_shape.AddShape(m_shape.RemoveShape(m_shape.GetLayer(0)));
        piece->CenterOrigin();
        pieces.push_back(std::move(piece));
    }
    // The group takes the placement, so that effects which set an angle, a size or a colour outright still act on
    // the picture as a whole.
    group->SetMatrix(GetMatrix());
    group->SetColorTransform(GetColorTransform());
    SetMatrix({});
    SetColorTransform({});
    SetName({});
    CenterOrigin();
    CSymbolObj& made = *group;
    {
        // Settled once all pieces are in, not after each one.
        const CSymbolEditScope scope(&made);
        made.InsertChildFirst(ReplaceInParent(*this, std::move(group)));
        for (auto& piece : std::views::reverse(pieces))
            made.AppendChild(std::move(piece));
    }

    // Its origin goes to the middle of what it holds, then to the point that the shape had.
    made.SetRefPointType(kRefCenter, false);
    made.MoveOriginToRefPoint();
    made.SetCustomRefPointRaw(refPoint);
    made.SetRefPointType(refPointType, false);
    made.SetScriptText(GetScriptText());
    made.GetEffectList().CopyChildrenFrom(effects.GetEffectList());
    SetScriptText({});
    made.SetExpandedRecursive(false, false);
    return true;
}

bool CGraphicObj::BreakIntoPieces(const BreakSettings& settings)
{
    // A shape that cannot be cut stays what it is.
    CShapeCore pieces;
    pieces.CopyFrom(m_shape);
    pieces.GenerateFromAutoShape(pieces);
    pieces.BakeTransform();
    if (GetPositionInParent(*this) == kNoPosition || !pieces.SplitIntoPieces(settings))
        return false;
    m_shape.CopyFrom(pieces);
    InvalidateBounds();
    return BreakApart();
}

bool CGraphicObj::Ungroup(CSymbolObj* parent, int position)
{
    if (!ResolveUngroupPlace(parent, position) || !BreakApart())
        return false;
    parent->GetSymbolAtPosition(position)->Ungroup(parent, position);
    return true;
}

} // namespace zanvo
