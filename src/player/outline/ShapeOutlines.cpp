/*
 * Turns the stored records of shapes, morph shapes and glyphs into edges and strokes. WalkOutline
 * is the loop they share: it follows style changes and passes each edge through `adjust` before
 * adding it. Shapes and morphs read their style tables first, as the outline's records come after
 * them, while a glyph brings a single fill of its own. The morph's `adjust` advances a second
 * reader, so the loop must call it exactly once for each edge, in order.
 */
#include "player/display/PlacedObject.h"
#include "player/outline/CharacterOutlines.h"
#include "player/outline/ShapeReader.h"
#include "player/outline/StyleTables.h"
#include "player/render/StrokeBuilder.h"

namespace zanvo {

namespace {

// Fills and strokes every edge, as `adjust` returns it. Only an object's own shape can bring new styles.
template <class Adjust>
void WalkOutline(ShapeReader reader, StyleTables styles, const PlacedObject* object, EdgeBuilder& edges, Adjust adjust)
{
    StrokeBuilder stroke(edges);
    edges.SelectFills(nullptr, nullptr);
    for (OutlineRecord record = reader.ReadShapeRecord(); !record.IsEnd(); record = reader.ReadShapeRecord()) {
        if (record.edge) {
            const QuadCurve curve = adjust(*record.edge);
            edges.AddCurve(curve);
            stroke.AddStrokeSegment(curve);
            continue;
        }
        if (record.changes & OutlineRecord::NewStyles) {
            // A glyph has no object to resolve styles with, so its walk stops here.
            if (!object)
                break;
            styles = ReadStyleTables(reader.Bytes(), *object, edges);
            // The index widths follow the tables and must be read before the next record. The
            // indexes of this record were read with the old widths but select from the new tables.
            reader.ReadIndexWidths();
        }
        edges.SelectFills(styles.FillAt(reader.fill0), styles.FillAt(reader.fill1));
        if (record.changes & (OutlineRecord::MoveTo | OutlineRecord::Line | OutlineRecord::NewStyles)) {
            const StyleTables::Line line = styles.LineAt(reader.line);
            stroke.BeginStroke(line.width, line.fill);
        }
    }
    stroke.EndStroke();
}

} // namespace

void BuildShape(PlacedObject& object, EdgeBuilder& edges)
{
    SwfReader reader = object.character->data;
    StyleTables styles = ReadStyleTables(reader, object, edges);
    WalkOutline({reader, object.onScreen.matrix}, std::move(styles), &object, edges, std::identity());
}

void BuildMorph(PlacedObject& object, EdgeBuilder& edges)
{
    SwfReader reader = object.character->data;
    const size_t endOffset = reader.ReadU32();
    // The offset counts from the byte after the offset field itself, because Position is taken
    // once ReadU32 has passed it.
    ShapeReader end(reader.At(reader.Position() + endOffset), object.onScreen.matrix);
    StyleTables styles = ReadStyleTables(reader, object, edges);
    WalkOutline({reader, object.onScreen.matrix}, std::move(styles), &object, edges, [&](const QuadCurve& from) {
        OutlineRecord record = end.ReadShapeRecord();
        // Change records of the end outline are passed over here, though their moves still set
        // that reader's pen. If the end record comes up instead of an edge, the start edge is used
        // unchanged.
        while (!record.edge && !record.IsEnd())
            record = end.ReadShapeRecord();
        const QuadCurve to = record.edge.value_or(from);
        return QuadCurve{PointLerp(from.anchor1, to.anchor1, object.ratio),
                         PointLerp(from.control, to.control, object.ratio),
                         PointLerp(from.anchor2, to.anchor2, object.ratio), from.isLine && to.isLine};
    });
}

void BuildGlyph(const FontData& font, int glyphIndex, int height, TwipPoint origin, const FixedMatrix& matrix,
                FillRecord* fill, EdgeBuilder& edges)
{
    // A negative index becomes a huge size_t and is turned away by the same test.
    if (size_t(glyphIndex) >= font.glyphs.size())
        return;
    // A height of 240 on an em square of 1024 gives a scale of about 0.234.
    const Fixed16 scale = FixedDivide(height, font.emSquare);
    const FixedMatrix toOutput = MatrixConcat({scale, 0, 0, scale, origin.x, origin.y}, matrix);
    WalkOutline({font.glyphs[size_t(glyphIndex)], toOutput}, {.fills = {fill}}, nullptr, edges, std::identity());
}

} // namespace zanvo
