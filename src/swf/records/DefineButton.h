#pragma once

#include "geometry/Matrix3.h"
#include "swf/records/ActionRecord.h"
#include "swf/records/ColorRecords.h"

namespace zanvo {

// A character that a button shows in some of its states.
struct SButtonRecord {
    enum State : std::uint8_t { kUp = 0x01, kOver = 0x02, kDown = 0x04, kHitTest = 0x08 };

    std::uint8_t states = 0;
    CharacterId characterId = 0;
    std::uint16_t depth = 0;
    CMatrix3 matrix;

    bool operator==(const SButtonRecord&) const = default;
};

// The state transitions, and in the top seven bits the key, on which a button runs a list of actions.
struct SCondition {
    static constexpr std::uint16_t kOverDownToOverUp = 0x0008;

    std::uint16_t flags = 0;

    bool operator==(const SCondition&) const = default;
};

// An imported button. It is only read: button objects write their own tags.
class CDefineButton : public CCharacter {
public:
    explicit CDefineButton(TagCode code = TagCode::DefineButton) : CCharacter(code) {}

    bool IsTrackedAsMenu() const { return m_content.flags & 1; }
    const QList<SButtonRecord>& GetRecords() const { return m_content.records; }
    // One per record; in the older tag at most one, for all records.
    const QList<CXform>& GetColorTransforms() const { return m_content.colorTransforms; }
    void SetFirstColorTransform(const CXform& transform);
    const QList<SCondition>& GetConditions() const { return m_content.conditions; }
    // One per condition; the import turns each into a handler of the button.
    const QList<CActionRecords>& GetActionLists() const { return m_content.actionLists; }
    void Clear() { m_content = {}; }

    bool RemapCharacterId(CharacterId oldId, CharacterId newId) override;
    bool ReadSwf(CSwfArchive& archive) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

protected:
    struct Content {
        std::uint8_t flags = 0;
        QList<SButtonRecord> records;
        QList<CXform> colorTransforms;
        QList<SCondition> conditions;
        QList<CActionRecords> actionLists;

        bool operator==(const Content&) const = default;
    };

    bool ReadRecords(CSwfArchive& archive, bool withColorTransforms);

    Content m_content;
};

// A button with a colour transform per record and any number of conditions.
class CDefineButton2 : public CDefineButton {
public:
    CDefineButton2() : CDefineButton(TagCode::DefineButton2) {}

    bool ReadSwf(CSwfArchive& archive) override;
    void Serialize(CArchive& ar) override;
};

// Gives a button of the older form its colour transform.
class CDefineButtonCxform : public CTag {
public:
    CDefineButtonCxform() : CTag(TagCode::DefineButtonCxform) {}

    CharacterId GetButtonId() const { return m_buttonId; }
    const CXform& GetColorTransform() const { return m_colorTransform; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CharacterId m_buttonId = 0;
    CCXform m_colorTransform;
};

} // namespace zanvo
