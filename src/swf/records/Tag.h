#pragma once

#include "swf/AssetAttributes.h"
#include "swf/MovieSource.h"
#include "swf/TagCode.h"
#include "swf/records/Child.h"

#include <initializer_list>

namespace zanvo {

class CCharacterMap;
class CSwf;
class CSwfArchive;

// One tag of a movie. The class itself stands for the tags that have no body or whose body is not read.
class CTag : public CChild {
public:
    static constexpr int kEveryCharacter = -1;

    explicit CTag(TagCode code = TagCode::End) : m_code(code) {}

    // Null for a tag that is cut short or malformed. With a wanted id, only that character's body is read.
    static std::unique_ptr<CTag> ReadTag(CSwfArchive& archive, CChild* parent, int wantedId = kEveryCharacter);

    TagCode GetCode() const { return m_code; }
    void SetCode(TagCode code) { m_code = code; }
    qint64 GetBodyLength() const { return m_bodyLength; }
    void SetBodyLength(qint64 length) { m_bodyLength = length; }
    qint64 GetFileSize() const { return m_fileSize; }
    bool HasSameCode(const CChild& other) const;

    // The archive stands at the start of the body and ends where the body does.
    virtual bool ReadSwf(CSwfArchive&) { return true; }
    virtual void WriteSwf(CSwf&) {}
    // Writes the definitions that the tag depends on.
    virtual void BeforeWriteSwf(CSwf&) {}

    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override { return HasSameCode(other); }
    void Serialize(CArchive& ar) override;

private:
    TagCode m_code;
    qint64 m_bodyLength = 0;
    qint64 m_fileSize = 0; // with the header
};

// A tag that defines something under an id.
class CCharacter : public CTag, public CHasAssetAttributes {
public:
    explicit CCharacter(TagCode code = TagCode::End) : CTag(code) {}

    CharacterId GetCharacterId() const { return m_id; }
    void SetCharacterId(CharacterId id) { m_id = id; }
    CharacterOwner* GetOwner() const { return m_owner; }
    virtual void SetOwner(CharacterOwner* owner) { m_owner = owner; }
    CCharacterMap* FindCharacterMap() const;

    PlacementKind GetStoredPlacementKind() const { return m_placementKind; }
    void SetPlacementKind(PlacementKind kind) { m_placementKind = kind; }
    // With FromOwner resolved.
    PlacementKind GetPlacementKind() const;

    // Which earlier definitions the generator compares this one with.
    virtual DefinitionKind GetDefinitionKind() const { return DefinitionKind::Media; }
    virtual VideoSource* GetVideoSource() { return nullptr; }
    // Replaces references to another character; true when there were any.
    virtual bool RemapCharacterId(CharacterId /*oldId*/, CharacterId /*newId*/) { return false; }

    // Takes the linkage and placement kind, but neither id nor owner.
    void Assign(const CCharacter& other);

    bool WriteSwfAsset(CSwf& swf) override;
    bool ReadSwf(CSwfArchive& archive) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CharacterId m_id = 0;
    PlacementKind m_placementKind = PlacementKind::AtFirstUse;
    CharacterOwner* m_owner = nullptr;
};

using TagCreator = std::unique_ptr<CTag> (*)(TagCode code, CSwfArchive& archive);

// Tells ReadTag what to create for these codes. Call it from a file-scope initialiser; it returns true.
bool RegisterTagClass(std::initializer_list<TagCode> codes, TagCreator create);

template <class T>
bool RegisterTagClass(std::initializer_list<TagCode> codes)
{
    return RegisterTagClass(codes,
                            [](TagCode, CSwfArchive&) -> std::unique_ptr<CTag> { return std::make_unique<T>(); });
}

} // namespace zanvo
