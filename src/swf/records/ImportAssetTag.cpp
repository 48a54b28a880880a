#include "swf/records/ImportAssetTag.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CImportAssetTag, 1);

bool CImportAssetTag::ReadSwf(CSwfArchive& archive)
{
    std::uint16_t reserved = 0, count = 0;
    if (!archive.ReadString(m_url) || (GetCode() == TagCode::ImportAssets2 && !archive.ReadWords(&reserved)) ||
        !archive.ReadWords(&count))
        return false;
    for (; count > 0; --count) {
        if (!CCharacter::ReadSwf(archive) || !archive.ReadString(m_importName))
            return false;
    }
    return true;
}

void CImportAssetTag::WriteSwf(CSwf& swf)
{
    swf.WriteImportTag(GetCharacterId(), m_url, m_importName);
}

void CImportAssetTag::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CImportAssetTag>(other)) {
        Assign(*tag);
        m_url = tag->m_url;
        m_importName = tag->m_importName;
    }
}

bool CImportAssetTag::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CImportAssetTag*>(&other);
    return tag && tag->m_url == m_url && tag->m_importName == m_importName && CCharacter::IsEqual(other);
}

void CImportAssetTag::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    ar.Version(1);
    ar.MapObject(this);
    ar.String(m_url);
    ar.String(m_importName);
}

} // namespace zanvo
