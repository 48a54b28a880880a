#pragma once

#include "platform/StringTable.h"

namespace zanvo {

class CGraphicObj;
class CShapeRecord;

ZANVO_TEXT(IDS_UNDO_CLOSE_SHAPE, 0, "Close shape for ");

// A layer that this leaves empty goes too, and with its last layer the shape itself. Records no undo.
void RemoveVertex(CGraphicObj& shape, CShapeRecord& vertex);
void DeleteShape(CGraphicObj& shape);

} // namespace zanvo
