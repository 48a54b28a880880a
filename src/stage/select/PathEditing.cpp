/*
 * Deletes a vertex and then whatever that leaves empty: first its layer, then the whole shape.
 */
#include "stage/select/PathEditing.h"

#include "model/symbol/GraphicObj.h"

namespace zanvo {

void RemoveVertex(CGraphicObj& shape, CShapeRecord& vertex)
{
    CShapeCore& core = shape.GetShapeCore();
    // The cast holds only for records that are a layer of the shape. The pointer is taken before
    // the vertex is removed.
    const auto* layer = static_cast<const CShapeWithStyle*>(vertex.GetRecords());
    vertex.GetRecords()->RemoveAnchor(&vertex);
    if (layer->IsEmpty())
        core.RemoveShape(layer);
    shape.InvalidateBounds();
    if (core.GetLayerCount() == 0)
        DeleteShape(shape);
}

void DeleteShape(CGraphicObj& shape)
{
    // Taken first, because the parent is still needed once the shape has been deleted from it.
    CSymbolObj* parent = shape.GetParentSymbol();
    // The symbol editor cannot do without its symbol.
    if (!parent || shape.IsInSingleSymbolEditor()) {
        shape.GetShapeCore().RemoveAllShapes();
        return;
    }
    parent->DeleteChildAt(parent->GetChildPosition(&shape));
    if (!parent->IsButtonObj())
        parent->MoveOriginToRefPointIfEditable();
}

} // namespace zanvo
