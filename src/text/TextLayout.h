#pragma once

#include "geometry/DoubleRect.h"
#include "text/TextContent.h"

#include <span>

namespace zanvo {

class CCharObj;
class CTextObj;

// Twips on both sides of a baseline.
struct LineBox {
    double ascent = 0;
    double descent = 0;
};

struct TextLine {
    // The index of the first character.
    int start = 0;
    LineBox box;
    // Across the flow, in the text's own space; the near edge is towards the first line.
    double nearEdge = 0;
    double baseline = 0;
    double farEdge = 0;
};

// Where a character begins and ends along its line. One that runs leftwards ends before it begins.
struct CharExtent {
    double start = 0;
    double end = 0;
};

// The geometry of a text, in twips about its centre.
struct TextLayout {
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    // The last line that starts at or before the character.
    int FindLine(int index) const;

    std::vector<TextLine> lines;
    // One for each character, and one for the end of the text.
    std::vector<CharExtent> extents;
    CDoubleRect bounds;
    // Wider than the text's when a letter did not fit.
    int boxWidth = 0;
    // The lines that a field which sizes itself shows.
    int naturalLines = 1;
};

struct LayoutRequest {
    int playerVersion = 0;
    // The box is being dragged, and may be made as narrow as its widest letter.
    bool resizing = false;
    // The player fits a device font to the pixels of the screen, so a caret in it depends on the zoom. Given a scale,
    // the text is measured at that size and set into the bounds that it already has.
    double screenScale = 1;
    CDoubleRect keptBounds = {};
};

// Breaks the text into lines and tells each letter its position. The letters come in the order of the text.
TextLayout LayOutText(const CTextObj& text, std::span<CCharObj* const> letters, const LayoutRequest& request);

} // namespace zanvo
