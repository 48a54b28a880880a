#pragma once

#include "swf/reader/ImportStatistics.h"
#include "swf/records/Frame.h"

namespace zanvo {

// The timeline of an imported sprite or of the imported movie itself.
class CDefineSprite : public CCharacter {
public:
    CDefineSprite() : CCharacter(TagCode::DefineSprite) {}

    const RecordList<CFrame>& GetFrames() const { return m_frames; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    CFrame& AddFrame(std::unique_ptr<CFrame> frame);
    void RemoveFrame(int index);
    void ClearFrames() { m_frames.clear(); }
    const ImportStatistics& GetStatistics() const { return m_statistics; }

    // Reads tags, for at most the body length, into frames and the map. After a failure those read so far stay.
    bool ReadTimeline(CSwfArchive& archive, CCharacterMap* characters, int wantedId = kEveryCharacter);

    bool RemapCharacterId(CharacterId oldId, CharacterId newId) override;
    bool ReadSwf(CSwfArchive& archive) override;
    // Only the id and the frame count.
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    RecordList<CFrame> m_frames;
    ImportStatistics m_statistics;
};

// Carries a ready-made document object through a timeline, in place of an SWF definition.
class CDefineSymbol : public CCharacter {
public:
    explicit CDefineSymbol(CObject* object = nullptr) : m_object(object) {}

    CObject* GetObject() const { return m_object; }

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;

private:
    CObject* m_object;
};

} // namespace zanvo
