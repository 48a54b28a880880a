#include "swf/records/FontInfo.h"

#include "platform/Archive.h"
#include "platform/InstalledFonts.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CDefineFontInfo, 2);
ZANVO_SERIAL_CLASS(CDefineFontInfo2, 1);

namespace {

[[maybe_unused]] const bool kRegistered = RegisterTagClass<CDefineFontInfo>({TagCode::DefineFontInfo}) &&
                                          RegisterTagClass<CDefineFontInfo2>({TagCode::DefineFontInfo2});

constexpr CFontInfo::FlagBits kFlagBits = {
    .bold = 0x02, .italic = 0x04, .smallText = 0x20, .ansi = 0x08, .shiftJis = 0x10, .wideCodes = 0x01};

} // namespace

bool CFontInfo::IsInstalled() const
{
    return !name.isEmpty() && IsFontInstalled(name);
}

bool CFontInfo::HasWideCodes() const
{
    return std::ranges::any_of(codes, [](char16_t code) { return code > 0xFF; });
}

bool CFontInfo::IsEqual(const CFontInfo& other) const
{
    return bold == other.bold && italic == other.italic && smallText == other.smallText && language == other.language &&
           encoding == other.encoding && name == other.name && codes == other.codes;
}

int CFontInfo::GetFlags(const FlagBits& bits, int swfVersion) const
{
    const int style = (bold ? bits.bold : 0) | (italic ? bits.italic : 0) | (smallText ? bits.smallText : 0);
    if (swfVersion >= kFirstUnicodeVersion)
        return style | bits.wideCodes;
    return style | (HasWideCodes() ? bits.wideCodes : 0) | (encoding == Encoding::Ansi ? bits.ansi : 0) |
           (encoding == Encoding::ShiftJis ? bits.shiftJis : 0);
}

void CFontInfo::SetFlags(const FlagBits& bits, int flags)
{
    bold = flags & bits.bold;
    italic = flags & bits.italic;
    smallText = flags & bits.smallText;
    if (flags & bits.ansi)
        encoding = Encoding::Ansi;
    else if (flags & bits.shiftJis)
        encoding = Encoding::ShiftJis;
}

void CFontInfo::SerializeDescription(CArchive& ar)
{
    ar.String(name);
    ar.Byte(bold);
    ar.Byte(italic);
    ar.Byte(language);
    ar.Byte(encoding);
}

bool CDefineFontInfo::ReadSwf(CSwfArchive& archive)
{
    std::uint8_t flags = 0;
    if (!archive.ReadWords(&m_fontId) || !archive.ReadString(m_info.name, CSwfArchive::kLengthPrefixed) ||
        !archive.ReadBytes(&flags, 1) || (HasLanguage() && !archive.ReadBytes(&m_info.language, 1)))
        return false;
    m_info.SetFlags(kFlagBits, flags);
    m_info.codes.clear();
    while (archive.BytesLeft() > 0) {
        if (!archive.ReadBytes(&m_info.codes.emplace_back(0), flags & kFlagBits.wideCodes ? 2 : 1))
            return false;
    }
    return true;
}

void CDefineFontInfo::WriteSwf(CSwf& swf)
{
    const int flags = m_info.GetFlags(kFlagBits, swf.GetVersion());
    swf.BeginTag(GetCode());
    swf.WriteUI16(m_fontId);
    swf.WriteString(m_info.name, true);
    swf.WriteUI8(flags);
    if (HasLanguage())
        swf.WriteUI8(m_info.language);
    for (char16_t code : std::as_const(m_info.codes))
        swf.WriteCharCode(code, flags & kFlagBits.wideCodes);
    swf.EndTag();
}

void CDefineFontInfo::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CDefineFontInfo>(other)) {
        CTag::CopyFrom(other);
        m_fontId = tag->m_fontId;
        m_info = tag->m_info;
    }
}

bool CDefineFontInfo::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CDefineFontInfo*>(&other);
    return tag && HasSameCode(other) && tag->m_fontId == m_fontId && tag->m_info.IsEqual(m_info);
}

void CDefineFontInfo::Serialize(CArchive& ar)
{
    CTag::Serialize(ar);
    const int version = ar.Version(2);
    ar.Array(m_info.codes, [&](char16_t& code) { ar.Word(code); });
    ar.Word(m_fontId);
    m_info.SerializeDescription(ar);
    if (version >= 2)
        ar.Byte(m_info.smallText);
}

void CDefineFontInfo2::Serialize(CArchive& ar)
{
    CDefineFontInfo::Serialize(ar);
    ar.Version(1);
    ar.Byte(m_info.language);
}

} // namespace zanvo
