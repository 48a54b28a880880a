#pragma once

#include "geometry/Color.h"
#include "geometry/DoubleRect.h"
#include "swf/TagCode.h"
#include "swf/records/Child.h"

#include <QList>
#include <QPoint>

namespace zanvo {

class CFontCore;
class CShapeRecords;
struct CFontInfo;

struct GlyphEntry {
    std::uint32_t index = 0;
    std::int32_t x = 0; // of the glyph's origin, in twips

    bool operator==(const GlyphEntry&) const = default;
};

// Glyphs of one font, size and colour on one baseline.
struct GlyphRun {
    CharacterId fontId = 0;
    CColor color;
    std::int32_t y = 0;
    std::uint16_t height = 0;
    QList<GlyphEntry> glyphs;

    bool operator==(const GlyphRun&) const = default;
};

// A run inside a text, which finds its font through the character map above it.
class CTextRecord : public CChild, public GlyphRun {
public:
    explicit CTextRecord(const GlyphRun& run = {}, CChild* parent = nullptr) : CChild(parent), GlyphRun(run) {}

    // Each of these may be null.
    const CFontCore* GetFont() const;
    const CFontInfo* GetFontInfo() const;
    const CShapeRecords* GetGlyphShape(int glyph) const;

    QPoint GetGlyphOrigin(int glyph) const;
    // The glyph's outline on its em square, scaled and placed as the run sets it; null without an outline.
    CDoubleRect GetGlyphBounds(int glyph) const;
    CDoubleRect GetBounds() const;
    // Glyphs that the font gives no code for are left out.
    QString GetGlyphText(int glyph) const;
    QString GetText() const;

    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    bool HasGlyph(int glyph) const { return glyph >= 0 && glyph < glyphs.size(); }
};

} // namespace zanvo
