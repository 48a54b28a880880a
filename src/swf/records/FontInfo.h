#pragma once

#include "swf/records/Tag.h"

#include <QList>

namespace zanvo {

// What describes a font apart from its outlines.
struct CFontInfo {
    enum class Encoding : std::uint8_t { None = 0, Ansi = 16, ShiftJis = 32 };

    // Which bit of its flags byte a tag uses for what.
    struct FlagBits {
        std::uint8_t bold, italic, smallText, ansi, shiftJis, wideCodes;
    };

    QString name;
    bool italic = false;
    bool bold = false;
    bool smallText = false;
    Encoding encoding = Encoding::None;
    std::uint8_t language = 0;
    QList<char16_t> codes; // one per glyph

    bool HasWideCodes() const;
    bool IsInstalled() const;
    int GetFlags(const FlagBits& bits, int swfVersion) const;
    // The encoding stays when the flags name none.
    void SetFlags(const FlagBits& bits, int flags);
    // Name, style, language and encoding as project files hold them.
    void SerializeDescription(CArchive& ar);

    // Names compare with their letter case.
    bool IsEqual(const CFontInfo& other) const;
};

// Names a font that was defined by its outlines alone.
class CDefineFontInfo : public CTag {
public:
    explicit CDefineFontInfo(TagCode code = TagCode::DefineFontInfo) : CTag(code) {}

    CharacterId GetFontId() const { return m_fontId; }
    const CFontInfo& GetFontInfo() const { return m_info; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

protected:
    bool HasLanguage() const { return GetCode() == TagCode::DefineFontInfo2; }

    CharacterId m_fontId = 0;
    CFontInfo m_info;
};

// The same with a language code.
class CDefineFontInfo2 : public CDefineFontInfo {
public:
    CDefineFontInfo2() : CDefineFontInfo(TagCode::DefineFontInfo2) {}

    void Serialize(CArchive& ar) override;
};

} // namespace zanvo
