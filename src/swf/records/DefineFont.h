#pragma once

#include "geometry/DoubleRect.h"
#include "shapes/ShapeRecords.h"
#include "swf/records/FontInfo.h"
#include "swf/records/RecordList.h"

namespace zanvo {

// A font as a list of glyph outlines in an em square of 1024 units.
class CFontCore : public CCharacter {
public:
    static constexpr int kEmSize = 1024;

    explicit CFontCore(TagCode code = TagCode::End) : CCharacter(code) {}

    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    // Null when the index is out of range.
    const CShapeRecords* GetGlyph(std::uint32_t index) const;
    int AddGlyph(std::unique_ptr<CShapeRecords> glyph);
    void ClearGlyphs() { m_glyphs.clear(); }
    virtual const CFontInfo* GetFontInfo() const { return nullptr; }

    DefinitionKind GetDefinitionKind() const override { return DefinitionKind::Font; }
    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

protected:
    enum class OffsetTable { Narrow, WideWithEnd };

    bool ReadGlyphs(CSwfArchive& archive, int count);
    void WriteGlyphs(CSwf& swf, OffsetTable table) const;

private:
    RecordList<CShapeRecords> m_glyphs;
};

// Outlines alone; a DefineFontInfo tag may name them later.
class CDefineFont : public CFontCore {
public:
    CDefineFont() : CFontCore(TagCode::DefineFont) {}

    void Serialize(CArchive& ar) override;
};

struct KerningRecord {
    char16_t first = 0;
    char16_t second = 0;
    std::int16_t adjustment = 0;

    bool operator==(const KerningRecord&) const = default;
};

struct FontLayout {
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t leading = 0;
    QList<std::int16_t> advances;
    QList<IntRect> bounds;
    QList<KerningRecord> kerning;

    bool IsPresent() const { return ascent != 0 || descent != 0 || leading != 0 || !advances.isEmpty(); }
    bool operator==(const FontLayout&) const = default;
};

// A font with its name, its character codes and optionally its metrics.
class CDefineFont2 : public CFontCore {
public:
    CDefineFont2() : CFontCore(TagCode::DefineFont2) {}

    const CFontInfo* GetFontInfo() const override { return &m_info; }
    void SetFontInfo(const CFontInfo& info) { m_info = info; }
    const FontLayout& GetLayout() const { return m_layout; }

    // The tables of bounds and kerning are skipped.
    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    bool ReadCodes(CSwfArchive& archive, bool wide);
    bool ReadLayout(CSwfArchive& archive);
    void WriteLayout(CSwf& swf, bool wideCodes) const;

    CFontInfo m_info;
    FontLayout m_layout;
};

} // namespace zanvo
