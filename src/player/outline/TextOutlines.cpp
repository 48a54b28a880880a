/*
 * Draws static text by walking its records of style changes and glyph runs. Font, colour, height
 * and pen carry over from one record to the next until a record changes them. Glyphs of a font
 * with outlines go through BuildGlyph, those of a device font through a DeviceGlyphs renderer that
 * is kept while its style lasts. The pen moves on after each glyph, whether or not anything was
 * drawn.
 */
#include "player/Player.h"
#include "player/outline/CharacterOutlines.h"
#include "player/text/DeviceGlyphs.h"
#include "player/text/FieldFont.h"

namespace zanvo {

namespace {

// Walks the records of a static text, each of which may change the style before its run of glyphs.
class TextWalker {
public:
    TextWalker(PlacedObject& object, EdgeBuilder& edges)
        : m_object(object),
          m_edges(edges),
          m_reader(object.character->data),
          m_matrix(MatrixConcat(m_reader.ReadMatrix(), object.onScreen.matrix)),
          m_indexBits(std::min<int>(m_reader.ReadU8(), 32)),
          m_advanceBits(std::min<int>(m_reader.ReadU8(), 32))
    {
    }

    void Walk()
    {
        // A flags byte of zero ends the text.
        while (const uint8_t flags = m_reader.ReadU8()) {
            ReadStyle(flags);
            for (int count = m_reader.ReadU8(); count > 0; --count) {
                AddGlyph(int(m_reader.ReadUBits(m_indexBits)));
                m_pen = m_pen + TwipPoint{m_reader.ReadSBits(m_advanceBits), 0};
            }
        }
    }

private:
    void ReadStyle(uint8_t flags)
    {
        enum Flag { HasX = 0x01, HasY = 0x02, HasColor = 0x04, HasFont = 0x08 };
        // The font's flag is tested twice because its id comes first in the record and its height
        // last, after the colour and the position.
        if (flags & HasFont)
            m_font = m_object.character->movie->FindCharacter(m_reader.ReadU16());
        if (flags & HasColor) {
            m_color = m_reader.ReadColor(m_object.character->tagCode == TagCode::DefineText2);
            m_fill = m_edges.AddFill(FillRecord::Solid(m_color, m_object.onScreen.cxform));
        }
        if (flags & HasX)
            m_pen.x = m_reader.ReadS16();
        if (flags & HasY)
            m_pen.y = m_reader.ReadS16();
        if (flags & HasFont)
            m_height = m_reader.ReadU16();
        // The renderer is built from the font, height and colour, so a change of these discards
        // it. A new position does not, as that is passed with each glyph.
        if (flags & (HasFont | HasColor))
            m_deviceGlyphs.reset();
    }

    void AddGlyph(int index)
    {
        const FontData* font = m_font ? m_font->Get<FontData>() : nullptr;
        if (font && !font->IsDeviceFont())
            BuildGlyph(*font, index, m_height, m_pen, m_matrix, m_fill, m_edges);
        else if (font && MatrixIsPlainScale(m_matrix) && !m_edges.IsMask())
            AddDeviceGlyph(size_t(index) < font->codes.size() ? font->codes[size_t(index)] : index);
    }

    void AddDeviceGlyph(int code)
    {
        // Made at the first glyph that needs it, so a style change without device glyphs costs
        // nothing.
        if (!m_deviceGlyphs) {
            m_deviceGlyphs.emplace(m_object.Player().Host(), ResolveFont(m_font, m_height, true), m_matrix,
                                   m_edges.Quality(), CxformApplyRgba(m_object.onScreen.cxform, m_color),
                                   m_font->movie->version);
        }
        m_deviceGlyphs->RenderDeviceGlyph(char16_t(code), false, MatrixTransformPoint(m_matrix, m_pen), m_object.bounds,
                                          m_edges);
    }

    PlacedObject& m_object;
    EdgeBuilder& m_edges;
    SwfReader m_reader;
    FixedMatrix m_matrix;
    int m_indexBits;
    int m_advanceBits;
    CharacterPtr m_font;
    int m_height = 0;
    ColorQuad16 m_color;
    FillRecord* m_fill = nullptr;
    TwipPoint m_pen;
    std::optional<DeviceGlyphs> m_deviceGlyphs;
};

} // namespace

void BuildText(PlacedObject& object, EdgeBuilder& edges)
{
    TextWalker(object, edges).Walk();
}

} // namespace zanvo
