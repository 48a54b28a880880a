#pragma once

#include "geometry/Matrix3.h"
#include "swf/records/RecordList.h"
#include "swf/records/Tag.h"
#include "swf/records/TextRecord.h"

namespace zanvo {

// Static text: positioned glyphs, from which an editable text is guessed back on import.
class CTextCore : public CCharacter {
public:
    enum class Flow { LeftToRight, Vertical, RightToLeft };
    enum class Alignment { Left, Center, Right, Justified };

    struct GlyphBits {
        int index = 0;
        int advance = 0;
    };

    explicit CTextCore(TagCode code = TagCode::End) : CCharacter(code) {}

    const CMatrix3& GetMatrix() const { return m_matrix; }
    void SetMatrix(const CMatrix3& matrix) { m_matrix = matrix; }
    const RecordList<CTextRecord>& GetRecords() const { return m_records; }
    void AddRecord(const GlyphRun& run) { m_records.push_back(std::make_unique<CTextRecord>(run, this)); }
    void ClearRecords() { m_records.clear(); }

    CDoubleRect GetBounds() const;
    QPoint GetFirstGlyphOrigin() const;
    GlyphBits GetGlyphBits() const;
    Flow GetTextFlow() const;
    Alignment GetAlignment() const;
    QString GetText() const;

    DefinitionKind GetDefinitionKind() const override { return DefinitionKind::TextRecord; }
    bool RemapCharacterId(CharacterId oldId, CharacterId newId) override;
    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    bool HasAlpha() const { return GetCode() == TagCode::DefineText2; }
    int GetAdvance(std::size_t record, qsizetype glyph) const;
    bool ReadStyle(CSwfArchive& archive, int flags, GlyphRun& run, std::int32_t& penX) const;
    void WriteStyle(CSwf& swf, const GlyphRun& run, const GlyphRun* previous, std::int32_t penX) const;
    void WriteGlyphs(CSwf& swf, std::size_t record, GlyphBits bits) const;

    CMatrix3 m_matrix;
    RecordList<CTextRecord> m_records;
};

class CDefineText : public CTextCore {
public:
    CDefineText() : CTextCore(TagCode::DefineText) {}

    void Serialize(CArchive& ar) override;
};

// Static text whose colours have an alpha.
class CDefineText2 : public CTextCore {
public:
    CDefineText2() : CTextCore(TagCode::DefineText2) {}

    void Serialize(CArchive& ar) override;
};

} // namespace zanvo
