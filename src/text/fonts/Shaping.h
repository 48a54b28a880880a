#pragma once

#include "geometry/DoublePoint.h"

#include <QStringView>

#include <map>
#include <memory>
#include <span>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace zanvo {

class FontFaces;

// A stretch of one paragraph in one script and one direction.
struct TextItem {
    int start = 0;
    int end = 0;
    // Of the bidirectional algorithm; odd levels run from right to left.
    int level = 0;
    bool needsShaping = false;
};

// In the order of the text. With `rightToLeft`, a paragraph without such a script is reversed as a whole.
std::vector<TextItem> ItemizeText(QStringView text, bool rightToLeft);
// The positions of the levels as they are shown from left to right.
std::vector<int> VisualOrder(std::span<const int> levels);
// Whether a character is not turned on its side in a column.
bool StaysUpright(char16_t character);

// Measures are in units of the em square, with y pointing down.
struct ShapedGlyph {
    FT_FaceRec_* face = nullptr;
    unsigned index = 0;
    // The characters that the glyph stands for, alone or with its neighbours.
    int start = 0;
    int end = 0;
    double advance = 0;
    CDoublePoint offset;
};

// Chooses and positions the glyphs of scripts whose letters depend on their neighbours.
class TextShaper {
public:
    explicit TextShaper(FontFaces& faces) : m_faces(faces) {}

    // The glyphs come in the order of the text. What surrounds the item counts as context.
    std::vector<ShapedGlyph> Shape(QStringView text, const TextItem& item);
    unsigned FindVerticalForm(FT_FaceRec_* face, char16_t character);

private:
    std::vector<ShapedGlyph> ShapeInFace(FT_FaceRec_* face, QStringView text, int start, int end, int direction);

    FontFaces& m_faces;
    std::map<FT_FaceRec_*, std::shared_ptr<hb_font_t>> m_fonts;
};

} // namespace zanvo
