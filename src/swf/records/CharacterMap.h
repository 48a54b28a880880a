#pragma once

#include "geometry/Color.h"
#include "geometry/Matrix3.h"
#include "swf/records/Tag.h"

#include <QSize>

#include <map>
#include <optional>
#include <set>

namespace zanvo {

class CDefineButtonCxform;
class CDefineFontInfo;
class CSetBackgroundColor;

// A bitmap fill that names its bitmap by id and waits in a character map until that bitmap has been read.
class PendingFill {
public:
    PendingFill() = default;
    PendingFill(const PendingFill&) {}
    PendingFill& operator=(const PendingFill&) { return *this; }
    virtual ~PendingFill();

    // Takes the bitmap from the character and returns its size in pixels; nothing when it is no bitmap.
    virtual std::optional<QSize> ResolveBitmap(CCharacter& character) = 0;
    // The fill's matrix becomes this one followed by the old one.
    virtual void PrependMatrix(const CMatrix3& matrix) = 0;

private:
    friend class CCharacterMap;
    CCharacterMap* m_map = nullptr;
    CharacterId m_bitmapId = 0;
};

// The characters of one imported movie, by id.
class CCharacterMap : public CChild {
public:
    explicit CCharacterMap(CChild* parent = nullptr) : CChild(parent) {}
    ~CCharacterMap() override { DeleteAll(); }

    // Returns the character's id, or 0 when none is free. A character whose kept id is taken is dropped.
    CharacterId Add(std::unique_ptr<CCharacter> character, bool keepId, bool resolveFills);
    CCharacter* Lookup(CharacterId id) const;
    template <class T>
    T* Lookup(CharacterId id) const
    {
        return dynamic_cast<T*>(Lookup(id));
    }
    const std::map<CharacterId, std::unique_ptr<CCharacter>>& GetCharacters() const { return m_characters; }
    void SetFont(CharacterId id, std::unique_ptr<CCharacter> font);
    void DeleteAll();

    void AddPendingFill(CharacterId bitmapId, PendingFill& fill);
    void ResolveBitmapFills();

    // Frees an id by moving its character to one from the top of the range, which is returned.
    CharacterId Renumber(CharacterId id, CCharacter* referrer);
    bool RemapReferences(CharacterId oldId, CharacterId newId);
    // A timeline outside the map whose placements follow renumbering too.
    void SetMainTimeline(CCharacter* timeline) { m_mainTimeline = timeline; }

    bool SetJpegTables(std::unique_ptr<CTag> tables);
    CTag* GetJpegTables() const { return m_jpegTables.get(); }
    void SetBackgroundColor(const CSetBackgroundColor& tag);
    const CColor& GetBackgroundColor() const { return m_backgroundColor; }
    bool ApplyButtonCxform(const CDefineButtonCxform& tag);
    bool ApplyFontInfo(const CDefineFontInfo& tag);

    void WriteSwf(CSwf& swf);

    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;

private:
    friend class PendingFill;

    void Store(CharacterId id, std::unique_ptr<CCharacter> character);
    void VacateRenumberedId(CharacterId id);
    void ResolveFillsOf(CharacterId bitmapId);
    void RemovePendingFill(PendingFill& fill);

    std::map<CharacterId, std::unique_ptr<CCharacter>> m_characters;
    std::map<CharacterId, std::set<PendingFill*>> m_pendingFills;
    std::unique_ptr<CTag> m_jpegTables;
    CColor m_backgroundColor{255, 255, 255};
    std::vector<CharacterId> m_renumberedIds;
    CCharacter* m_mainTimeline = nullptr;
};

} // namespace zanvo
