/*
 * Reads the fill and line styles of a shape and turns them into fill records for the screen.
 * ReadStyleTables drives a StyleReader over the two tables in the order in which they are stored.
 * The reader is shared with the caller, so each style must take exactly its own bytes, or the
 * styles and outline records after it would be misread. For a morph shape, pairs of values are
 * blended at the object's ratio while reading.
 */
#include "player/outline/StyleTables.h"

#include "player/display/PlacedObject.h"
#include "player/movie/Movie.h"

namespace zanvo {

namespace {

// Two names share the value 0x02: it means radial beside the gradient bit and not smoothed beside
// the bitmap bit. So 0x12 is a radial gradient, and 0x43 a bitmap that is clipped and not
// smoothed.
enum FillType : uint8_t { kClipped = 0x01, kNotSmoothed = 0x02, kRadial = 0x02, kGradient = 0x10, kBitmap = 0x40 };

// A morph shape stores every value twice, for its start and its end.
class StyleReader {
public:
    StyleReader(SwfReader& reader, const PlacedObject& object, RenderQuality quality)
        : m_reader(reader),
          m_object(object),
          m_quality(quality),
          m_morph(object.Is(CharacterType::MorphShape)),
          m_withAlpha(m_morph || object.character->tagCode == TagCode::DefineShape3)
    {
    }

    size_t ReadCount()
    {
        const uint8_t count = m_reader.ReadU8();
        // A count byte of 0xFF announces a 16-bit count. The cap by what is left of the data keeps
        // a damaged count from asking for a huge table.
        return std::min<size_t>(count == 0xFF ? m_reader.ReadU16() : count, m_reader.Rest().size());
    }

    FillRecord ReadFill()
    {
        const uint8_t type = m_reader.ReadU8();
        return type & kGradient ? ReadGradient(type) : type & kBitmap ? ReadBitmap(type) : ReadSolid();
    }

    FillRecord ReadSolid()
    {
        const ColorQuad16 color = m_reader.ReadColor(m_withAlpha);
        // The end colour directly follows the start colour and has alpha in any morph shape.
        return FillRecord::Solid(m_morph ? LerpQuad(color, m_reader.ReadColor(true), m_object.ratio) : color,
                                 m_object.onScreen.cxform);
    }

    int32_t ReadWidth()
    {
        const int width = m_reader.ReadU16();
        // Both widths of a morph line come before its two colours, so they are taken together
        // here.
        return MatrixTransformDistance(m_object.onScreen.matrix,
                                       m_morph ? FixedLerp(width, m_reader.ReadU16(), m_object.ratio) : width);
    }

private:
    GradientStop ReadStop()
    {
        const GradientStop stop{m_reader.ReadU8(), m_reader.ReadColor(m_withAlpha)};
        if (!m_morph)
            return stop;
        // A morph stop is stored as start ratio, start colour, end ratio, end colour. Ratios of 0
        // and 200 meet at 100 halfway.
        const GradientStop end{m_reader.ReadU8(), m_reader.ReadColor(true)};
        return {uint8_t(FixedLerp(stop.ratio, end.ratio, m_object.ratio)),
                LerpQuad(stop.color, end.color, m_object.ratio)};
    }

    FillRecord ReadGradient(uint8_t type)
    {
        FixedMatrix matrix = m_reader.ReadMatrix();
        if (m_morph)
            matrix = LerpMatrix(matrix, m_reader.ReadMatrix(), m_object.ratio);
        std::vector<GradientStop> stops(m_reader.ReadU8());
        std::ranges::generate(stops, [this] { return ReadStop(); });
        return FillRecord::Gradient(type & kRadial, stops, matrix, m_object.onScreen, m_quality);
    }

    FillRecord ReadBitmap(uint8_t type)
    {
        const CharacterPtr entry = m_object.character->movie->FindCharacter(m_reader.ReadU16());
        const FixedMatrix matrix = m_reader.ReadMatrix();
        if (m_morph)
            m_reader.ReadMatrix();
        const BitmapFillMode mode{.clipped = (type & kClipped) != 0, .allowSmoothing = !(type & kNotSmoothed)};
        // An id without a character still yields a fill, with a null bitmap, so the indexes of the
        // styles after it do not shift.
        return FillRecord::Bitmap(entry ? DecodeBitmap(*entry) : nullptr, mode, matrix, m_object.onScreen, m_quality);
    }

    SwfReader& m_reader;
    const PlacedObject& m_object;
    RenderQuality m_quality;
    bool m_morph;
    bool m_withAlpha;
};

} // namespace

StyleTables ReadStyleTables(SwfReader& reader, const PlacedObject& object, EdgeBuilder& edges)
{
    StyleReader styles(reader, object, edges.Quality());
    StyleTables tables;
    tables.fills.resize(styles.ReadCount());
    // The edge list owns the records and the tables just point to them. When a mask is built,
    // AddFill drops what was read, but reading it still moves the reader on.
    for (FillRecord*& fill : tables.fills)
        fill = edges.AddFill(styles.ReadFill());
    tables.lines.resize(styles.ReadCount());
    for (StyleTables::Line& line : tables.lines)
        line = {styles.ReadWidth(), edges.AddFill(styles.ReadSolid())};
    return tables;
}

} // namespace zanvo
