#pragma once

#include "swf/records/Tag.h"
#include "swf/records/TextRecord.h"

namespace zanvo {

// The fields of a DefineEditText tag.
struct EditTextFields {
    // The first flags byte of the tag is the high one.
    enum Flag : std::uint16_t {
        kHasText = 0x8000,
        kWordWrap = 0x4000,
        kMultiline = 0x2000,
        kPassword = 0x1000,
        kReadOnly = 0x0800,
        kHasTextColor = 0x0400,
        kHasMaxLength = 0x0200,
        kHasFont = 0x0100,
        kAutoSize = 0x0040,
        kHasLayout = 0x0020,
        kNoSelect = 0x0010,
        kBorder = 0x0008,
        kWasStatic = 0x0004,
        kHtml = 0x0002,
        kUseOutlines = 0x0001,
    };
    enum Align : std::uint8_t { kAlignLeft, kAlignRight, kAlignCenter, kAlignJustify };

    IntRect bounds;
    std::uint16_t flags = 0;
    CharacterId fontId = 0;
    std::uint16_t fontHeight = 0;
    CColor color;
    std::uint16_t maxLength = 0;
    std::uint8_t align = kAlignLeft;
    std::uint16_t leftMargin = 0;
    std::uint16_t rightMargin = 0;
    std::uint16_t indent = 0;
    std::int16_t leading = 0;
    QString variableName;
    QString initialText;

    bool Has(Flag flag) const { return flags & flag; }
    // How far a field is scrolled, in twips and lines, follows the standard fields, and the field then carries the
    // bit of a text that was static; the built-in player alone reads it, and only in its own preview movies.
    void WriteTag(CSwf& swf, CharacterId id, QPoint scroll = {}) const;
    bool operator==(const EditTextFields&) const = default;
};

// A dynamic or input text field.
class CEditTextCore : public CCharacter {
public:
    CEditTextCore() : CCharacter(TagCode::DefineEditText) {}

    const EditTextFields& GetFields() const { return m_fields; }
    CColor GetColor() const { return m_fields.color; }
    QString GetVariableName() const { return m_fields.variableName; }
    QString GetInitialText() const { return m_fields.initialText; }
    // The way to the font of a field that was read with one; otherwise null.
    const CTextRecord* GetFontRecord() const { return m_fontRecord.get(); }

    bool RemapCharacterId(CharacterId oldId, CharacterId newId) override;
    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;

private:
    bool ReadFont(CSwfArchive& archive);

    EditTextFields m_fields;
    std::unique_ptr<CTextRecord> m_fontRecord;
};

class CDefineEditText : public CEditTextCore {
public:
    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
};

} // namespace zanvo
