#pragma once

#include "swf/records/ActionRecord.h"
#include "swf/records/Tag.h"

namespace zanvo {

// The actions of a frame. They are only read: the generator compiles its own.
class CDoAction : public CCharacter {
public:
    explicit CDoAction(TagCode code = TagCode::DoAction) : CCharacter(code) {}

    const CActionRecords& GetActions() const { return m_actions; }
    bool ReadActions(CSwfArchive& archive);
    void ClearActions() { m_actions.clear(); }

    bool ReadSwf(CSwfArchive& archive) override { return ReadActions(archive); }
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CActionRecords m_actions;
};

// The actions that run once before a sprite is first used.
class CDoInitAction : public CDoAction {
public:
    static constexpr int kNoSprite = -1;

    CDoInitAction() : CDoAction(TagCode::DoInitAction) {}

    int GetSpriteId() const { return m_spriteId; }

    bool ReadSwf(CSwfArchive& archive) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    int m_spriteId = kNoSprite;
};

class CFrameLabel : public CCharacter {
public:
    CFrameLabel() : CCharacter(TagCode::FrameLabel) {}

    const QString& GetLabel() const { return m_label; }
    std::uint8_t GetNamedAnchor() const { return m_namedAnchor; }
    void ResetLabel() { m_label.clear(); }

    bool ReadSwf(CSwfArchive& archive) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    QString m_label;
    std::uint8_t m_namedAnchor = 0;
};

// Gives a character's id back, so that a later definition can take it.
class CFreeCharacter : public CTag {
public:
    CFreeCharacter() : CTag(TagCode::FreeCharacter) {}

    CharacterId GetCharacterId() const { return m_id; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CharacterId m_id = 0;
};

} // namespace zanvo
