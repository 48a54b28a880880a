/*
 * Keeps a movie's characters by id and settles the references between them while the file is being
 * read. Fills wait here until their bitmap is in the map, and characters can be moved to ids at
 * the top of the range, after which references to the old id are remapped. A waiting fill and the
 * map point at each other, so whichever goes first must clear the other's pointer.
 */
#include "swf/records/CharacterMap.h"

#include "geometry/Numbers.h"
#include "swf/Swf.h"
#include "swf/records/DefineButton.h"
#include "swf/records/DefineFont.h"

namespace zanvo {

namespace {

constexpr int kHighestId = 0xFFFF;

} // namespace

PendingFill::~PendingFill()
{
    if (m_map)
        m_map->RemovePendingFill(*this);
}

std::unique_ptr<CChild> CCharacterMap::CreateEmpty(CChild* parent) const
{
    return std::make_unique<CCharacterMap>(parent);
}

CharacterId CCharacterMap::Add(std::unique_ptr<CCharacter> character, bool keepId, bool resolveFills)
{
    int id = character->GetCharacterId();
    if (!keepId) {
        id = 1;
        // Looks for the lowest gap: with 1, 2 and 4 taken, the new id is 3.
        for (auto taken = m_characters.lower_bound(1); taken != m_characters.end() && taken->first == id; ++taken)
            ++id;
        if (id > kHighestId)
            return 0;
    }
    if (!m_characters.contains(id)) {
        Store(id, std::move(character));
        if (resolveFills)
            ResolveBitmapFills();
    }
    return id;
}

void CCharacterMap::Store(CharacterId id, std::unique_ptr<CCharacter> character)
{
    character->SetCharacterId(id);
    character->SetParent(this);
    m_characters[id] = std::move(character);
}

CCharacter* CCharacterMap::Lookup(CharacterId id) const
{
    const auto found = m_characters.find(id);
    return found == m_characters.end() ? nullptr : found->second.get();
}

void CCharacterMap::SetFont(CharacterId id, std::unique_ptr<CCharacter> font)
{
    // Store replaces whatever has the id, so a character that Renumber put there must move on
    // first.
    VacateRenumberedId(id);
    Store(id, std::move(font));
}

void CCharacterMap::DeleteAll()
{
    // Fills are detached before the characters go, because a fill destroyed with its character
    // would otherwise call back into the emptied map.
    for (const auto& [id, fills] : m_pendingFills) {
        for (PendingFill* fill : fills)
            fill->m_map = nullptr;
    }
    m_pendingFills.clear();
    m_characters.clear();
    m_renumberedIds.clear();
    m_jpegTables.reset();
}

void CCharacterMap::AddPendingFill(CharacterId bitmapId, PendingFill& fill)
{
    // The file means its own bitmap by this id. A character that was merely moved here must not be
    // taken for it.
    VacateRenumberedId(bitmapId);
    if (fill.m_map)
        fill.m_map->RemovePendingFill(fill);
    fill.m_map = this;
    fill.m_bitmapId = bitmapId;
    m_pendingFills[bitmapId].insert(&fill);
}

void CCharacterMap::RemovePendingFill(PendingFill& fill)
{
    // The fill must be registered. Empty sets are erased, so ResolveFillsOf can take the first
    // fill of any set it finds.
    const auto fills = m_pendingFills.find(fill.m_bitmapId);
    fills->second.erase(&fill);
    if (fills->second.empty())
        m_pendingFills.erase(fills);
    fill.m_map = nullptr;
}

void CCharacterMap::ResolveBitmapFills()
{
    // The iterator moves on before the call, which erases the current entry once its last fill is
    // resolved.
    for (auto next = m_pendingFills.begin(); next != m_pendingFills.end();)
        ResolveFillsOf((next++)->first);
}

void CCharacterMap::ResolveFillsOf(CharacterId bitmapId)
{
    CCharacter* bitmap = Lookup(bitmapId);
    while (bitmap && m_pendingFills.contains(bitmapId)) {
        PendingFill& fill = **m_pendingFills[bitmapId].begin();
        const std::optional<QSize> size = fill.ResolveBitmap(*bitmap);
        if (!size)
            return;
        // A file's fill maps pixels from the corner; ours maps twips from the centre.
        const double scale = kTwipsPerPixel;
        // For a bitmap of 100 by 50 pixels at 20 twips each, the offset is (-1000, -500), so pixel
        // (50, 25) lands on the origin. The fill needs the way back from twips to pixels, hence
        // the inverse.
        const CMatrix3 pixelsToTwips(scale, 0, 0, scale, -size->width() * scale / 2, -size->height() * scale / 2);
        fill.PrependMatrix(pixelsToTwips.GetInverse());
        RemovePendingFill(fill);
    }
}

// The file has come to use an id that we had handed out.
void CCharacterMap::VacateRenumberedId(CharacterId id)
{
    if (std::ranges::find(m_renumberedIds, id) == m_renumberedIds.end())
        return;
    Renumber(id, nullptr);
    std::erase(m_renumberedIds, id);
}

CharacterId CCharacterMap::Renumber(CharacterId id, CCharacter* referrer)
{
    if (!m_characters.contains(id))
        return id;
    // Ids are handed out downwards from 65535, continuing below the latest one. Ids with waiting
    // fills are skipped, since the file uses them for bitmaps still to come. When none is left,
    // the character stays where it is.
    int newId = m_renumberedIds.empty() ? kHighestId : m_renumberedIds.back() - 1;
    while (newId > 0 && (m_characters.contains(newId) || m_pendingFills.contains(newId)))
        --newId;
    if (newId == 0)
        return id;

    Store(newId, std::move(m_characters.extract(id).mapped()));
    m_renumberedIds.push_back(newId);
    if (referrer)
        referrer->RemapCharacterId(id, newId);
    // The main timeline is not in the map, so RemapReferences would miss it; as referrer it has
    // been remapped already.
    if (m_mainTimeline && m_mainTimeline != referrer)
        m_mainTimeline->RemapCharacterId(id, newId);
    RemapReferences(id, newId);
    ResolveBitmapFills();
    return newId;
}

bool CCharacterMap::RemapReferences(CharacterId oldId, CharacterId newId)
{
    bool changed = false;
    // The compound assignment does not short-circuit, so every character is remapped even after
    // the first change.
    for (const auto& [id, character] : m_characters)
        changed |= character->RemapCharacterId(oldId, newId);
    return changed;
}

bool CCharacterMap::SetJpegTables(std::unique_ptr<CTag> tables)
{
    if (!tables)
        return false;
    tables->SetParent(this);
    m_jpegTables = std::move(tables);
    return true;
}

void CCharacterMap::SetBackgroundColor(const CSetBackgroundColor& tag)
{
    m_backgroundColor = tag.GetColor();
}

bool CCharacterMap::ApplyButtonCxform(const CDefineButtonCxform& tag)
{
    auto* button = Lookup<CDefineButton>(tag.GetButtonId());
    if (button)
        button->SetFirstColorTransform(tag.GetColorTransform());
    return button != nullptr;
}

bool CCharacterMap::ApplyFontInfo(const CDefineFontInfo& tag)
{
    const auto* outlines = Lookup<CDefineFont>(tag.GetFontId());
    if (!outlines)
        return false;
    // The copy must be finished before the erase below, which destroys the outlines it is made
    // from.
    auto font = std::make_unique<CDefineFont2>();
    font->CopyFrom(*outlines);
    font->SetFontInfo(tag.GetFontInfo());
    // Gone before the new font takes its id, so that an id handed out by Renumber moves nothing away.
    m_characters.erase(tag.GetFontId());
    SetFont(tag.GetFontId(), std::move(font));
    return true;
}

void CCharacterMap::WriteSwf(CSwf& swf)
{
    swf.WriteCharacter(m_jpegTables.get());
    for (const auto& [id, character] : m_characters)
        swf.WriteCharacter(character.get());
}

} // namespace zanvo
