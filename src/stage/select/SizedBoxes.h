#pragma once

#include "geometry/DoublePoint.h"

#include <optional>
#include <vector>

namespace zanvo {

class CSymbolObj;

// The objects whose handles change a size in pixels, which CSymbolObj::GetResizableSize tells: texts with a box and
// external media.
bool IsSizedBox(const CSymbolObj& object);
// For a text that takes as much room as its lines need: the one direction in which its box can be stretched.
std::optional<Qt::Orientation> GetOnlyStretchDirection(const CSymbolObj& object);
// Comes as near as the object can to a size that it had, times a ratio along its own axes.
void SetBoxSize(CSymbolObj& object, const CDoublePoint& size, const CDoublePoint& ratio);
// The same for the selection's outline alone. False for an object that cannot show a size without taking it.
bool PreviewBoxSize(CSymbolObj& object, const CDoublePoint& size, const CDoublePoint& ratio);
void EndBoxPreview(CSymbolObj& object);

// The indent and width handles of a text with a box, in its own space; none for any other object.
std::vector<CDoublePoint> GetTextBoxHandles(const CSymbolObj& object);
// The point is in the twips of the view. -1 for none.
int HitTestTextBoxHandle(const CSymbolObj& object, const CDoublePoint& point);

} // namespace zanvo
