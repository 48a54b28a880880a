/*
 * Declares the tags that place, change and remove characters at the depths of a display list.
 * HasCharacter, HasMatrix, HasColorTransform and IsMove tell which fields of a placement apply:
 * the plain form answers with constants, CPlaceObject2 from its flags. In a CPlaceObject2 the
 * flags and the values are set independently, so giving it a new matrix or transform takes two
 * calls. CRemoveObject adds the character's id to CRemoveObject2 and otherwise builds on it.
 */
#pragma once

#include "geometry/Matrix3.h"
#include "swf/records/ActionRecord.h"
#include "swf/records/ColorRecords.h"

namespace zanvo {

// The bits of a clip action's event mask.
enum ClipEventFlag : std::uint32_t {
    // Bits combine: a mask of 0x3 ties the same actions to both the load and the enter-frame
    // event.
    kClipEventLoad = 0x1,
    kClipEventEnterFrame = 0x2,
    kClipEventUnload = 0x4,
    kClipEventMouseMove = 0x8,
    kClipEventMouseDown = 0x10,
    kClipEventMouseUp = 0x20,
    kClipEventKeyDown = 0x40,
    kClipEventKeyUp = 0x80,
    kClipEventData = 0x100,
    kClipEventInitialize = 0x200,
    kClipEventPress = 0x400,
    kClipEventRelease = 0x800,
    kClipEventReleaseOutside = 0x1000,
    kClipEventRollOver = 0x2000,
    kClipEventRollOut = 0x4000,
    kClipEventDragOver = 0x8000,
    // From here on the bits lie above the low 16, so a file before version 6, with its two-byte
    // masks, cannot set them.
    kClipEventDragOut = 0x10000,
    // Brings one extra byte in the movie, the key code, ahead of the actions.
    kClipEventKeyPress = 0x20000,
    kClipEventConstruct = 0x40000,
};

// The actions that a placed clip runs on some events.
struct ClipActionRecord {
    std::uint32_t events = 0;
    // Read from the movie only for records with kClipEventKeyPress, and left at 0 in the others.
    std::uint8_t keyCode = 0;
    CActionRecords actions;

    bool operator==(const ClipActionRecord&) const = default;
};

// A character at a depth of a display list, and the tag that puts it there.
class CPlaceObject : public CTag {
public:
    explicit CPlaceObject(TagCode code = TagCode::PlaceObject) : CTag(code) {}
    // Copies go through CopyFrom, since m_colorTransform is built with the address of its own
    // placement.
    CPlaceObject(const CPlaceObject&) = delete;
    CPlaceObject& operator=(const CPlaceObject&) = delete;

    CharacterId GetCharacterId() const { return m_characterId; }
    void SetCharacterId(CharacterId id) { m_characterId = id; }
    int GetDepth() const { return m_depth; }
    // Keeps the low 16 bits, the width of the field in the movie: 65537 becomes 1.
    void SetDepth(int depth) { m_depth = static_cast<std::uint16_t>(depth); }
    const CMatrix3& GetMatrix() const { return m_matrix; }
    void SetMatrix(const CMatrix3& matrix) { m_matrix = matrix; }
    const CXform& GetColorTransform() const { return m_colorTransform; }
    void SetColorTransform(const CXform& transform) { m_colorTransform.AssignTerms(transform); }
    // The frame of its timeline in which the tag was read.
    int GetPlacementFrame() const { return m_frame; }
    void SetPlacementFrame(int frame) { m_frame = static_cast<std::uint16_t>(frame); }
    const QList<ClipActionRecord>& GetClipActions() const { return m_clipActions; }

    // The plain tag has these three fields in any case; an identity transform is merely left out
    // on writing.
    virtual bool HasCharacter() const { return true; }
    virtual bool HasMatrix() const { return true; }
    virtual bool HasColorTransform() const { return true; }
    virtual bool IsMove() const { return false; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

protected:
    void SerializeClipActions(CArchive& ar);

    // Stored in the archive but not in the movie, and ignored by IsEqual.
    std::uint16_t m_frame = 0;
    CharacterId m_characterId = 0;
    std::uint16_t m_depth = 0;
    CMatrix3 m_matrix;
    CCXform m_colorTransform{this};
    QList<ClipActionRecord> m_clipActions;
};

// A placement whose every field is optional, so that it can also change one that is there.
class CPlaceObject2 : public CPlaceObject {
public:
    CPlaceObject2() : CPlaceObject(TagCode::PlaceObject2) {}

    bool HasCharacter() const override { return m_fields.hasCharacter; }
    bool HasMatrix() const override { return m_fields.hasMatrix; }
    bool HasColorTransform() const override { return m_fields.hasColorTransform; }
    bool IsMove() const override { return m_fields.isMove; }
    // Whether a character is placed comes only from a tag that was read.
    void SetHasMatrix(bool hasMatrix) { m_fields.hasMatrix = hasMatrix; }
    // Without this flag WriteSwf leaves the transform out, even after SetColorTransform has
    // changed it.
    void SetHasColorTransform(bool hasTransform) { m_fields.hasColorTransform = hasTransform; }
    void SetMove(bool isMove) { m_fields.isMove = isMove; }
    int GetRatio() const { return m_fields.ratio; }
    void SetRatio(int ratio) { m_fields.ratio = static_cast<std::uint16_t>(ratio); }
    int GetClipDepth() const { return m_fields.clipDepth; }
    void SetClipDepth(int depth) { m_fields.clipDepth = static_cast<std::uint16_t>(depth); }
    const QString& GetName() const { return m_fields.name; }
    void SetName(const QString& name) { m_fields.name = name; }

    bool ReadSwf(CSwfArchive& archive) override;
    // Clip actions are not written back.
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    // Held as one value, so that a new field is reset by ReadSwf, copied and compared without
    // further code. ReadSwf, WriteSwf and Serialize still have to handle it by name.
    struct Fields {
        bool hasCharacter = false;
        bool hasMatrix = false;
        bool hasColorTransform = false;
        bool isMove = false;
        // On writing, 0 means absent, as it does for clipDepth; an empty name is treated alike.
        std::uint16_t ratio = 0;
        std::uint16_t clipDepth = 0;
        QString name;

        bool operator==(const Fields&) const = default;
    };

    bool ReadClipActions(CSwfArchive& archive);

    Fields m_fields;
};

// Clears a depth.
class CRemoveObject2 : public CTag {
public:
    // The code is a parameter so that CRemoveObject can share this class under its own tag.
    explicit CRemoveObject2(TagCode code = TagCode::RemoveObject2) : CTag(code) {}

    int GetDepth() const { return m_depth; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    std::uint16_t m_depth = 0;
};

// The older form, which also names the character.
class CRemoveObject : public CRemoveObject2 {
public:
    CRemoveObject() : CRemoveObject2(TagCode::RemoveObject) {}

    CharacterId GetCharacterId() const { return m_characterId; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CharacterId m_characterId = 0;
};

} // namespace zanvo
