/*
 * Parses shape definition tags into a CShapeCore, and single glyph outlines into a CShapeRecords.
 * CShapeCore::ReadSwf passes over the header and hands the archive to a RecordReader, which walks
 * the bit-packed records with a pen and the current style indexes. Whenever a layer opens, it has
 * a StyleReader fill that layer's own style arrays, so the indexes in the records count from the
 * start of those arrays. Failure travels up as false or null and ends the read, and a shape is
 * then emptied. Bitmap fills are only queued by id on the way, and resolved once all records are
 * in.
 */
#include "shapes/ShapeCore.h"
#include "shapes/swf/ShapeFormat.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

using namespace shape_format;

namespace {

[[maybe_unused]] const bool kRegistered = RegisterTagClass(
    {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3, TagCode::DefineShape4Draft,
     TagCode::DefineShape4},
    [](TagCode code, CSwfArchive&) -> std::unique_ptr<CTag> { return std::make_unique<CShapeCore>(code); });

// Limits the pen after each edge step. A delta has at most 15 + 2 = 17 bits, so adding one to a
// pen within this limit cannot overflow an int.
constexpr int kMaxCoordinate = 1 << 30;
constexpr int kFocalGradient = 0x13;
constexpr int kStopCountMask = 0x0F;
constexpr int kJoinMask = 0x30;
constexpr int kMiterJoin = 0x20;
constexpr int kLineHasFill = 0x08;

// Reads the style arrays of one layer.
class StyleReader {
public:
    StyleReader(CSwfArchive& archive, CShapeCore& shape) : m_archive(archive), m_shape(shape) {}

    bool ReadInto(CShapeWithStyle& layer)
    {
        return ReadArray(layer.Fills(), [&] { return ReadFill(); }) &&
               ReadArray(layer.Lines(), [&] { return ReadLine(); });
    }

private:
    // Fails on the first style that cannot be read or added. Equal styles are kept apart because
    // the records refer to styles by position: merging two of them would shift the index of every
    // style behind them.
    template <class Style, class Read>
    bool ReadArray(StyleArray<Style>& styles, Read read)
    {
        std::uint8_t shortCount = 0;
        if (!m_archive.ReadBytes(&shortCount, 1))
            return false;
        std::uint16_t count = shortCount;
        // In the first form, DefineShape, 255 is a plain count. In the later ones it announces the
        // real count, so 0xFF followed by 300 gives 300 styles.
        if (count == kLongCount && m_shape.GetCode() != TagCode::DefineShape && !m_archive.ReadWords(&count))
            return false;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<Style> style = read();
            if (!style || styles.Add(std::move(style), Duplicates::Allow) == 0)
                return false;
        }
        return true;
    }

    bool ReadColor(CColor& color) { return m_archive.ReadColor(color, HasAlpha(m_shape.GetCode())); }

    std::unique_ptr<CFillStyle> ReadFill()
    {
        std::uint8_t code = 0;
        if (!m_archive.ReadBytes(&code, 1))
            return nullptr;
        const auto type = static_cast<FillType>(code);
        if (type == FillType::LinearGradient || type == FillType::RadialGradient || code == kFocalGradient)
            return ReadGradient(code);
        // Clears the two low bits, so that 0x40 to 0x43 all count as bitmap fills.
        if ((code & ~3) == kBitmapBit)
            return ReadBitmap(code);
        const bool isPattern = type >= FillType::RaggedCrossHatch && type <= FillType::Stipple;
        CColor color;
        // Codes 0 to 3 all become plain solid fills, and the pattern types keep their type. Any
        // other code fails the read, because the length of its data is not known and nothing after
        // it could be found.
        if ((code > 3 && !isPattern) || !ReadColor(color))
            return nullptr;
        return std::make_unique<CFillSolid>(color, isPattern ? type : FillType::Solid);
    }

    std::unique_ptr<CFillStyle> ReadGradient(int code)
    {
        CMatrix3 matrix;
        std::uint8_t header = 0;
        if (!m_archive.ReadMatrix(matrix) || !m_archive.ReadBytes(&header, 1))
            return nullptr;
        // The low four bits allow 0 to 15 stops; the upper four are ignored.
        std::vector<LiveGradientStop> stops(header & kStopCountMask);
        for (LiveGradientStop& stop : stops) {
            if (!m_archive.ReadBytes(&stop.ratio, 1) || !ReadColor(stop.color))
                return nullptr;
        }
        // The focal point is read only to move past it. Without this the next style would start
        // two bytes early.
        if (std::int16_t focus = 0; code == kFocalGradient && !m_archive.ReadWords(&focus))
            return nullptr;

        auto gradient = std::make_shared<CGradient>();
        gradient->SetRadial(code != kGradientBit);
        // Of more stops than a gradient holds, an even selection that includes both ends.
        const size_t kept = std::min<size_t>(stops.size(), CGradient::kMaxStops);
        for (size_t i = 0; i < kept; ++i) {
            // Spreads the picks over the whole list. If kMaxStops were 8, 15 stops would give i *
            // 14 / 7, that is stops 0, 2, 4 and so on to 14. With nothing to drop, the index is
            // simply i. The test for 0 also avoids dividing by zero when a single stop is kept.
            const LiveGradientStop& stop = stops[i == 0 ? 0 : i * (stops.size() - 1) / (kept - 1)];
            gradient->AddColor(stop.color, stop.ratio);
        }
        return std::make_unique<CFillGrad>(gradient, matrix);
    }

    std::unique_ptr<CFillStyle> ReadBitmap(int code)
    {
        CharacterId id = 0;
        CMatrix3 matrix;
        if (!m_archive.ReadWords(&id) || !m_archive.ReadMatrix(matrix))
            return nullptr;
        // The fill starts without a picture, since its character is known only by id here. ReadSwf
        // asks the map to resolve the queued fills at its end.
        auto fill =
            std::make_unique<CFillBitmap>(nullptr, code & 1 ? BitmapRepeat::Clipped : BitmapRepeat::Tiled, matrix);
        if (CCharacterMap* map = m_shape.FindCharacterMap(); map && id != kNoBitmap)
            map->AddPendingFill(id, *fill);
        return fill;
    }

    // Caps and joins are dropped, and a line painted with a fill takes one colour from it.
    std::unique_ptr<CLineStyle> ReadLine()
    {
        std::uint16_t width = 0, flags = 0, miterLimit = 0;
        // In the older forms flags stays 0, so neither the miter limit nor a fill is looked for.
        // The miter limit is present only when the two join bits say miter, and it has to be read
        // before the colour or fill that follows it.
        if (!m_archive.ReadWords(&width) || (IsExtended(m_shape.GetCode()) && !m_archive.ReadWords(&flags)) ||
            ((flags & kJoinMask) == kMiterJoin && !m_archive.ReadWords(&miterLimit)))
            return nullptr;
        CColor color;
        if (flags & kLineHasFill) {
            const std::unique_ptr<CFillStyle> fill = ReadFill();
            if (!fill)
                return nullptr;
            if (const auto* solid = dynamic_cast<const CFillSolid*>(fill.get()))
                color = solid->GetColor();
            else if (const auto* gradient = dynamic_cast<const CFillGrad*>(fill.get()))
                color = gradient->GetGradientHandle()->GetColorAt(127.5);
        } else if (!ReadColor(color)) {
            return nullptr;
        }
        return std::make_unique<CLineStyle>(color, width);
    }

    CSwfArchive& m_archive;
    CShapeCore& m_shape;
};

// Reads shape records into a glyph, or into the layers of a shape.
class RecordReader {
public:
    // A glyph has no style arrays: m_shape and m_layer stay null, which turns off the index check
    // in ReadEdge and makes a request for new styles fail.
    RecordReader(CSwfArchive& archive, CShapeRecords& glyph) : m_archive(archive), m_records(&glyph) {}
    RecordReader(CSwfArchive& archive, CShapeCore& shape) : m_archive(archive), m_shape(&shape) {}

    bool Read()
    {
        if (!BeginLayer())
            return false;
        for (;;) {
            std::uint32_t isEdge = 0, flags = 0;
            if (!m_archive.ReadUBits(isEdge, 1) || (!isEdge && !m_archive.ReadUBits(flags, 5)))
                return false;
            // A zero type bit with five zero flags is the end record, the only way to leave the
            // loop with success.
            if (!isEdge && flags == 0)
                return true;
            if (!(isEdge ? ReadEdge() : ReadStyleChange(flags)))
                return false;
        }
    }

private:
    bool BeginLayer()
    {
        if (m_shape) {
            m_records = m_layer = &m_shape->AddShape();
            if (!StyleReader(m_archive, *m_shape).ReadInto(*m_layer))
                return false;
        }
        // Makes the first edge of the layer add a move to the pen, even when the stream goes on
        // drawing from where the previous layer stopped.
        m_needsMove = true;
        m_archive.ResetBits();
        return m_archive.ReadUBits(m_fillBits, 4) && m_archive.ReadUBits(m_lineBits, 4);
    }

    // An absent index leaves the current one as it was, since a change record names only what
    // changes.
    bool ReadIndex(bool isPresent, std::uint32_t bits, int& index)
    {
        std::uint32_t value = 0;
        if (isPresent && !m_archive.ReadUBits(value, static_cast<int>(bits)))
            return false;
        if (isPresent)
            index = static_cast<int>(value);
        return true;
    }

    bool ReadStyleChange(std::uint32_t flags)
    {
        // Cleared before the indexes are read, so that none from the old layer carries over.
        // BeginLayer must come last, because the indexes in this record still have the old bit
        // widths and BeginLayer replaces them.
        if (flags & kNewStyles)
            m_styles = {};
        if (flags & kMoveTo) {
            if (!m_archive.ReadPointPair(m_pen))
                return false;
            m_needsMove = true;
        }
        return ReadIndex(flags & kFill0, m_fillBits, m_styles.fill0) &&
               ReadIndex(flags & kFill1, m_fillBits, m_styles.fill1) &&
               ReadIndex(flags & kLine, m_lineBits, m_styles.line) &&
               (!(flags & kNewStyles) || (m_shape && BeginLayer()));
    }

    bool Advance(int bits, bool hasX, bool hasY)
    {
        std::int32_t dx = 0, dy = 0;
        if ((hasX && !m_archive.ReadSBits(dx, bits)) || (hasY && !m_archive.ReadSBits(dy, bits)))
            return false;
        m_pen += QPoint(dx, dy);
        return std::abs(m_pen.x()) <= kMaxCoordinate && std::abs(m_pen.y()) <= kMaxCoordinate;
    }

    bool ReadEdge()
    {
        std::uint32_t straight = 0, size = 0, general = 1, vertical = 0;
        // A curve reads neither of the last two bits and keeps general at 1, so its deltas have
        // both axes. A straight edge that is not general stores one axis only, chosen by vertical.
        if (!m_archive.ReadUBits(straight, 1) || !m_archive.ReadUBits(size, 4) ||
            (straight && !m_archive.ReadUBits(general, 1)) || (!general && !m_archive.ReadUBits(vertical, 1)))
            return false;
        // Indexes count from 1 and 0 means no style, so an index equal to the count is still
        // valid.
        if (m_layer && (std::max(m_styles.fill0, m_styles.fill1) > m_layer->Fills().GetCount() ||
                        m_styles.line > m_layer->Lines().GetCount()))
            return false;
        // The move is held back until an edge follows, so several moves in a row leave only the
        // last one.
        if (std::exchange(m_needsMove, false))
            m_records->AddMoveTo(m_pen);

        const int bits = static_cast<int>(size) + 2;
        if (!Advance(bits, general || !vertical, general || vertical))
            return false;
        CEdge::Controls controls;
        if (!straight) {
            // Both deltas are relative to the point before them. From a pen at (100, 100), deltas
            // of (50, 0) and (0, 50) give the control point (150, 100) and the end point (150,
            // 150).
            controls.push_back(m_pen);
            if (!Advance(bits, true, true))
                return false;
        }
        m_records->AddEdge(m_pen, m_styles, controls);
        return true;
    }

    CSwfArchive& m_archive;
    CShapeCore* m_shape = nullptr;
    CShapeWithStyle* m_layer = nullptr;
    CShapeRecords* m_records = nullptr;
    std::uint32_t m_fillBits = 0;
    std::uint32_t m_lineBits = 0;
    EdgeStyles m_styles;
    QPoint m_pen;
    bool m_needsMove = true;
};

} // namespace

bool CShapeRecords::ReadSwf(CSwfArchive& archive)
{
    Clear();
    return RecordReader(archive, *this).Read();
}

bool CShapeCore::ReadSwf(CSwfArchive& archive)
{
    RemoveAllShapes();
    IntRect bounds;
    std::uint8_t flags = 0;
    // Bounds and flags are read only to reach the records; their values are not used.
    if (!CCharacter::ReadSwf(archive) || !archive.ReadRect(bounds) ||
        (IsExtended(GetCode()) && !(archive.ReadRect(bounds) && archive.ReadBytes(&flags, 1))) ||
        !RecordReader(archive, *this).Read()) {
        RemoveAllShapes();
        return false;
    }
    std::erase_if(m_layers, [](const auto& layer) { return layer->IsEmpty(); });
    NoteEdit();
    if (CCharacterMap* map = FindCharacterMap(); map && HasBitmapFill())
        map->ResolveBitmapFills();
    return true;
}

} // namespace zanvo
