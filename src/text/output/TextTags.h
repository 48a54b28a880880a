#pragma once

#include "geometry/Color.h"
#include "geometry/DoubleRect.h"

#include <span>

namespace zanvo {

class CSwf;
class CSwfFont;
class CTextObj;

// Each of these writes one definition under the id given and answers the id it goes by, which in a movie may be that of
// an identical earlier one.

// A glyph of a static text. Its font is written already.
struct PlacedGlyph {
    int fontId = 0;
    int index = 0;
    int size = 0;
    CColor color;
    QPoint position;
};

// With alpha, the colours carry their opacity.
int WriteStaticTextTag(CSwf& swf, int id, const CDoubleRect& bounds, std::span<const PlacedGlyph> glyphs,
                       bool withAlpha);
// A field that looks like the text, with the given point of the text's own space as its origin.
int WriteFieldTag(CSwf& swf, int id, const CTextObj& text, const CSwfFont& font, const CDoublePoint& origin,
                  const QString& variable);
// Static text for the picture of the stage, which the built-in player draws straight from the glyph cache.
int WriteLiveTextTag(CSwf& swf, int id, const CTextObj& text);

} // namespace zanvo
