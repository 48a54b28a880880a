/*
 * Reads, writes, copies and compares colours and colour transforms. Whether alpha is part of the
 * SWF form depends on the containing tag, which CRGBA and CCXform look up through their parents.
 * The parent must therefore be set before either is read or written.
 */
#include "swf/records/ColorRecords.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/DefineButton.h"
#include "swf/records/PlaceObject.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CRGBA, 2);
ZANVO_SERIAL_CLASS(CCXform, 1);

namespace {

[[maybe_unused]] const bool kRegistered = RegisterTagClass<CSetBackgroundColor>({TagCode::SetBackgroundColor});

bool StoresColorAlpha(const CTag& tag)
{
    using enum TagCode;
    const TagCode code = tag.GetCode();
    return code == DefineShape3 || code == DefineText2 || code == DefineEditText || code == DefineShape4;
}

} // namespace

bool CRGBA::ReadSwf(CSwfArchive& archive)
{
    // Without a tag among the ancestors the format is unknown: reading fails, and WriteSwf writes
    // nothing.
    const CTag* tag = FindAncestor<CTag>();
    return tag && archive.ReadColor(m_color, StoresColorAlpha(*tag));
}

void CRGBA::WriteSwf(CSwf& swf) const
{
    if (const CTag* tag = FindAncestor<CTag>())
        swf.WriteRgb(m_color, StoresColorAlpha(*tag));
}

void CRGBA::CopyFrom(const CChild& other)
{
    if (const auto* record = CopySource<CRGBA>(other))
        m_color = record->m_color;
}

bool CRGBA::IsEqual(const CChild& other) const
{
    const auto* record = dynamic_cast<const CRGBA*>(&other);
    return record && record->m_color == m_color;
}

void CRGBA::Serialize(CArchive& ar)
{
    CChild::Serialize(ar);
    if (ar.Version(2) >= 2) {
        m_color.Serialize(ar);
        return;
    }
    // Older archives hold the colour as four plain bytes, alpha last.
    std::uint8_t rgba[4];
    ar.Read(rgba, sizeof rgba);
    m_color = CColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

bool CCXform::HasAlpha() const
{
    return FindAncestor<CPlaceObject2>() || FindAncestor<CDefineButton2>();
}

bool CCXform::ReadSwf(CSwfArchive& archive)
{
    return archive.ReadCxform(*this, HasAlpha());
}

void CCXform::WriteSwf(CSwf& swf) const
{
    const bool withAlpha = HasAlpha();
    int bits = 0;
    // All terms share one field width, so the widest decides: 256 needs ten bits with its sign,
    // and -3 beside it is then written in ten as well. Unused multipliers count as 0 and do not
    // widen the fields.
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i)
        bits = std::max(bits, MaxSignedBitCount(HasMultTerms() ? multiply[i] : 0, add[i]));
    swf.WriteCxformFields(*this, bits, withAlpha);
}

void CCXform::CopyFrom(const CChild& other)
{
    if (const auto* record = CopySource<CCXform>(other))
        AssignTerms(*record);
}

bool CCXform::IsEqual(const CChild& other) const
{
    // The cast checks the record's class, while the comparison covers just the terms of the CXform
    // base.
    const CXform* terms = dynamic_cast<const CCXform*>(&other);
    return terms && *terms == static_cast<const CXform&>(*this);
}

void CCXform::Serialize(CArchive& ar)
{
    CChild::Serialize(ar);
    // The byte keeps its place in the stored form, but its value is not examined on loading.
    int uncheckedVersion = 1;
    ar.Byte(uncheckedVersion);
    for (Terms* terms : {&multiply, &add}) {
        for (std::int32_t& term : *terms)
            ar.Int(term);
    }
}

bool CSetBackgroundColor::ReadSwf(CSwfArchive& archive)
{
    return archive.ReadRgb(m_color);
}

void CSetBackgroundColor::WriteSwf(CSwf& swf)
{
    swf.WriteSetBackgroundColor(m_color);
}

std::unique_ptr<CChild> CSetBackgroundColor::CreateEmpty(CChild* parent) const
{
    // This class has no ZANVO_SERIAL_CLASS entry, so cloning depends on this override.
    return CreateWithParent<CSetBackgroundColor>(parent);
}

void CSetBackgroundColor::CopyFrom(const CChild& other)
{
    CTag::CopyFrom(other);
    if (const auto* tag = CopySource<CSetBackgroundColor>(other))
        m_color = tag->m_color;
}

bool CSetBackgroundColor::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CSetBackgroundColor*>(&other);
    return tag && tag->m_color == m_color;
}

} // namespace zanvo
