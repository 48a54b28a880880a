#pragma once

#include "player/movie/FontData.h"
#include "player/render/EdgeBuilder.h"

namespace zanvo {

class PlacedObject;

// Each adds the outlines of a placed character of its kind, where the object is on the screen.
void BuildShape(PlacedObject& object, EdgeBuilder& edges);
void BuildMorph(PlacedObject& object, EdgeBuilder& edges);
void BuildText(PlacedObject& object, EdgeBuilder& edges);
// The same for the program's own shapes and texts, which a preview movie only refers to.
void BuildAuthoringShape(PlacedObject& object, EdgeBuilder& edges);
void BuildAuthoringText(PlacedObject& object, EdgeBuilder& edges);
// Whether two objects, each of a shape or a text of the program's own, draw the same outlines when placed alike.
bool HaveSameAuthoringLook(const PlacedObject& a, const PlacedObject& b);

// Adds one glyph of an embedded font. The height and the origin on the baseline are twips under the matrix.
void BuildGlyph(const FontData& font, int glyphIndex, int height, TwipPoint origin, const FixedMatrix& matrix,
                FillRecord* fill, EdgeBuilder& edges);

} // namespace zanvo
