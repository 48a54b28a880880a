#pragma once

#include "text/fonts/GlyphCache.h"

#include <QFont>

#include <functional>

namespace zanvo {

class CSwf;

constexpr int kNotDefined = -1;
constexpr int kFirstFlashTypeVersion = 8;

// One glyph of an embedded font, and what it became when it was written as a shape.
class CSwfGlyph {
public:
    explicit CSwfGlyph(const CGlyphCore& core) : m_core(core) {}

    const CGlyphCore& GetCore() const { return m_core; }
    // The shape, or the sprite that scales it; its origin is the glyph's centre. kNotDefined without an outline.
    int GetDefinitionId() const { return m_definitionId; }
    CDoublePoint GetShapeOrigin() const;

private:
    friend class CSwfFont;

    const CGlyphCore& m_core;
    int m_definitionId = kNotDefined;
};

// Orders two code entries of a font definition, each a written character code above a glyph index, as unsigned numbers.
int CompareCodeEntries(std::uint32_t a, std::uint32_t b);

// The glyphs that a text, or a whole movie, needs of one font.
class CSwfFont {
public:
    // The font of a text field is written with the measures that the player lays text out by.
    CSwfFont(const FontDescription& description, bool forTextField);
    Q_DISABLE_COPY_MOVE(CSwfFont)
    // Starts over, without glyphs.
    void Init(const FontDescription& description, bool forTextField);

    const FontDescription& GetDescription() const { return m_description; }
    QString GetSwfName() const;
    FontType GetFontType() const { return m_description.type; }
    int GetSize() const { return m_description.size; }
    bool IsBold() const { return m_description.bold; }
    bool IsItalic() const { return m_description.italic; }
    bool IsVertical() const { return m_description.vertical; }
    bool IsDevice() const { return m_description.device; }
    bool IsForTextField() const { return m_forTextField; }
    void MarkTextField() { m_forTextField = true; }
    // Turn a vector, or a Flash Type, font into its pixel-aligned form; any other stays. They answer the type before.
    FontType AlignVectorToPixels();
    FontType AlignFlashTypeToPixels();
    CGlyphCache& GetCache() const { return *m_cache; }
    const FontMetrics& GetMetrics() const { return m_cache->GetMetrics(); }
    // A screen font of the cache's face and style, as large as the text's letters.
    QFont CreateGdiFont() const;

    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    // -1 for a glyph that the font lacks. Writing the font of a text field changes the indexes.
    int GetGlyphIndex(GlyphKey key) const;
    // Null outside the font.
    CSwfGlyph* GetGlyph(int index) const;
    // These answer the glyph, new or not. A control character has none.
    CSwfGlyph* AddCharacter(char16_t character);
    CSwfGlyph* AddGlyph(const CGlyphCore& core);
    // Called with add for each character of the text, control characters included, with its position in the text
    // and its glyph (null for a control character); the text's letters are made from it.
    using LetterSink = std::function<void(int position, CSwfGlyph* glyph)>;
    // One glyph for each character, without shaping. Without `add` nothing is added and the walk stops at the first
    // character that the font lacks. The answer is whether one was lacking; with `exact` and none lacking, whether the
    // font holds glyphs that the text does not use. An empty text lacks nothing and uses nothing: false.
    bool AddText(QStringView text, bool add = true, bool exact = false, const LetterSink& letter = {});
    // The same for the glyphs of another font; with `exact` and none lacking, whether this font holds more of them.
    bool AddGlyphsFrom(const CSwfFont& other, bool add = true, bool exact = false);

    int GetCharacterId() const { return m_characterId; }
    void SetCharacterId(int id) { m_characterId = id; }
    // Forgets the ids that the font and its glyphs had in an earlier movie.
    void ForgetDefinitions();
    // As a font tag; the picture of the stage gets one only for a text field. With `glyphsAsShapes`, each glyph
    // that is not written yet becomes a black shape of its own instead, drawn with the quality in per cent.
    void WriteDefinition(CSwf& swf, bool glyphsAsShapes = false, double quality = 100.0);

private:
    void SortGlyphsByCode(int swfVersion);
    bool NeedsFullDefinition(const CSwf& swf) const;

    // The body after the id of the last glyph-only font tag written, and the movie version it was written for. It
    // serves until the glyphs change.
    struct WrittenTag {
        int swfVersion = 0;
        QByteArray body;
    };

    FontDescription m_description;
    CGlyphCache* m_cache = nullptr;
    bool m_forTextField = false;
    std::vector<std::unique_ptr<CSwfGlyph>> m_glyphs;
    std::unordered_map<GlyphKey, int> m_indexes;
    int m_characterId = kNotDefined;
    std::optional<WrittenTag> m_writtenTag;
};

} // namespace zanvo
