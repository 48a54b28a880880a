/*
 * Turns the next tag of a movie into an object, and holds what tags and characters have in common.
 * Classes register a creator for their codes during static initialisation. ReadTag looks up the
 * code from the header, creates the object, sets what the header says and then lets the virtual
 * ReadSwf parse the body. Codes without a creator become plain CTag objects.
 */
#include "swf/records/Tag.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/CharacterMap.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CTag, 1);
ZANVO_SERIAL_CLASS(CCharacter, 5);

namespace {

std::map<TagCode, TagCreator>& TagCreators()
{
    // Local, so that it exists as soon as the first file-scope initialiser registers, whatever the
    // order of the files.
    static std::map<TagCode, TagCreator> creators;
    return creators;
}

bool IsWanted(const CTag& tag, CSwfArchive& archive, int wantedId)
{
    if (wantedId == CTag::kEveryCharacter)
        return true;
    // The id is the first word of a character's body; reading it moves the archive, which the Seek
    // below undoes for ReadSwf.
    const qint64 bodyStart = archive.GetPosition();
    CharacterId id = 0;
    const bool matches = dynamic_cast<const CCharacter*>(&tag) && archive.ReadWords(&id) && id == wantedId;
    archive.Seek(bodyStart);
    return matches;
}

bool IsBitmapTag(TagCode code)
{
    using enum TagCode;
    return code == DefineBits || code == DefineBitsLossless || code == DefineBitsJPEG2 || code == DefineBitsJPEG3 ||
           code == DefineBitsLossless2;
}

} // namespace

bool RegisterTagClass(std::initializer_list<TagCode> codes, TagCreator create)
{
    for (TagCode code : codes)
        TagCreators()[code] = create;
    return true;
}

std::unique_ptr<CTag> CTag::ReadTag(CSwfArchive& archive, CChild* parent, int wantedId)
{
    const qint64 start = archive.GetPosition();
    const std::optional<TagHeader> header = archive.ReadTagHeader();
    if (!header)
        return nullptr;

    const auto creator = TagCreators().find(header->code);
    auto tag = creator == TagCreators().end() ? std::make_unique<CTag>() : creator->second(header->code, archive);
    tag->SetCode(header->code);
    tag->SetBodyLength(header->length);
    tag->SetParent(parent);
    // Counts from before the header: with 2 bytes of header and 10 of body it is 12. The creator
    // must leave the archive at the start of the body for this to hold.
    tag->m_fileSize = archive.GetPosition() + header->length - start;

    const CSwfArchive::TagBody body(archive, header->length);
    // An unwanted tag still comes back with its code and lengths, but with its body unread.
    if (body.IsTooDeep() || (IsWanted(*tag, archive, wantedId) && !tag->ReadSwf(archive)))
        return nullptr;
    return tag;
}

bool CTag::HasSameCode(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CTag*>(&other);
    return tag && tag->m_code == m_code;
}

// One class can serve several codes, and the code decides the stored form.
std::unique_ptr<CChild> CTag::CreateEmpty(CChild* parent) const
{
    std::unique_ptr<CChild> tag = CChild::CreateEmpty(parent);
    static_cast<CTag&>(*tag).m_code = m_code;
    return tag;
}

void CTag::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CTag>(other))
        m_bodyLength = tag->m_bodyLength;
}

void CTag::Serialize(CArchive& ar)
{
    CChild::Serialize(ar);
    ar.Version(1);
    ar.Word(m_code);
}

CCharacterMap* CCharacter::FindCharacterMap() const
{
    return FindAncestor<CCharacterMap>();
}

PlacementKind CCharacter::GetPlacementKind() const
{
    if (m_placementKind != PlacementKind::FromOwner)
        return m_placementKind;
    // The nearest enclosing character with an owner decides, beginning with this one; without any
    // owner the result is AtFirstUse.
    for (const CCharacter* character = this; character; character = character->FindAncestor<CCharacter>()) {
        if (character->m_owner)
            return character->m_owner->GetDefinitionPlacement();
    }
    return PlacementKind::AtFirstUse;
}

void CCharacter::Assign(const CCharacter& other)
{
    CTag::CopyFrom(other);
    m_linkage = other.m_linkage;
    m_placementKind = other.m_placementKind;
}

bool CCharacter::WriteSwfAsset(CSwf& swf)
{
    swf.WriteCharacter(this);
    return true;
}

bool CCharacter::ReadSwf(CSwfArchive& archive)
{
    return archive.ReadWords(&m_id);
}

void CCharacter::CopyFrom(const CChild& other)
{
    if (const auto* character = CopySource<CCharacter>(other))
        Assign(*character);
}

bool CCharacter::IsEqual(const CChild& other) const
{
    const auto* character = dynamic_cast<const CCharacter*>(&other);
    return character && m_linkage == character->m_linkage && m_placementKind == character->m_placementKind &&
           HasSameCode(other);
}

void CCharacter::Serialize(CArchive& ar)
{
    CTag::Serialize(ar);
    const int version = ar.Version(5);
    ar.Word(m_id);
    // Version 1 holds one more number here, which is read and dropped to reach the next field.
    if (version == 1)
        ar.ReadDword();

    // Older data has no placement kind, so it follows from the code, which CTag::Serialize has
    // loaded above.
    if (version >= 3)
        ar.Int(m_placementKind);
    else
        m_placementKind = IsBitmapTag(GetCode()) ? PlacementKind::FromOwner : PlacementKind::AtFirstUse;

    // Cleared first, because versions before 4 end without any linkage and version 4 lacks the
    // class name.
    if (ar.IsLoading())
        m_linkage = {};
    if (version < 4)
        return;
    ar.Byte(m_linkage.exported);
    ar.String(m_linkage.identifier);
    ar.Int(m_linkage.exportFrame);
    if (version >= 5)
        ar.String(m_linkage.className);
    ar.Byte(m_linkage.imported);
    ar.String(m_linkage.url);
    ar.String(m_linkage.importName);
}

} // namespace zanvo
