#include "model/structure/Structure.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SymbolEditScope.h"

#include <optional>

namespace zanvo {

bool CGraphicObj::BreakApart()
{
    if (!CanBreakApart() || GetPositionInParent(*this) == kNoPosition)
        return false;
    if (m_shape.GenerateFromAutoShape(m_shape)) {
        InvalidateBounds();
        UpdateInTrees();
        return true;
    }
    m_shape.BakeTransform();
    m_shape.DropUnusedStyles();
    std::unique_ptr<CSymbolObj> group = MakeGroupFor(*this);
    // Settled once all pieces are in, not after each one.
    std::optional<CSymbolEditScope> scope(group.get());
    // The last layer heads the group and the first ends it. Appending, not putting each at the head, keeps that
    // from taking time in the square of the number of layers.
    const auto& layers = m_shape.GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        auto piece = std::make_unique<CGraphicObj>(group.get());
        CopyEditorFlags(*this, *piece);
        piece->SetShapeQuality(m_shapeQuality);
        piece->m_shape.CopySettingsFrom(m_shape);
        piece->m_shape.AddShape().CopyFrom(**layer);
        piece->CenterOrigin();
        group->AppendChild(std::move(piece));
    }
    scope.reset();
    FinishGroupFor(*this, *group);
    ReplaceInParent(*this, std::move(group));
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

bool CGraphicObj::Ungroup()
{
    const CZanvoObj* parent = GetParent();
    const int position = GetPositionInParent(*this);
    if (!BreakApart())
        return false;
    parent->GetSymbolAtPosition(position)->Ungroup();
    return true;
}

} // namespace zanvo
