/*
 * Turns the tags of one timeline into the frames of a sprite. Tags are read one at a time in file
 * order: control tags change a working frame, ShowFrame stores that frame in the sprite and
 * carries on with a copy, and the remaining tags are counted and handed to the character map. The
 * copy is what carries the display list from one frame to the next. The map may be null;
 * definitions are then counted and dropped. Statistics grow along the way, and those of a nested
 * sprite are added when its tag arrives.
 */
#include "platform/CommonTexts.h"
#include "platform/Progress.h"
#include "platform/StringTable.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/CharacterMap.h"
#include "swf/records/DefineButton.h"
#include "swf/records/DefineSprite.h"
#include "swf/records/FontInfo.h"
#include "swf/records/FrameTags.h"

#include <set>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SWF_READ_CAPTION, 7269, "Import a SWF file");

// The definitions whose arrival may complete a shape's bitmap fill.
bool ResolvesFillsOnArrival(TagCode code)
{
    using enum TagCode;
    static constexpr TagCode kDefinitions[] = {
        DefineShape,        DefineShape2,    DefineShape3,     DefineShape4Draft,   DefineShape4,     DefineBits,
        DefineBitsLossless, DefineBitsJPEG2, DefineBitsJPEG3,  DefineBitsLossless2, DefineButton,     DefineButton2,
        DefineFont,         DefineFont2,     DefineText,       DefineText2,         DefineTextFormat, DefineSound,
        DefineButtonSound,  SoundStreamHead, SoundStreamBlock, SoundStreamHead2,    DefineEditText,   DefineVideo,
        DefineVideoStream,  DefineSprite,    DefineMorphShape,
    };
    return std::ranges::find(kDefinitions, code) != std::end(kDefinitions);
}

// Plays the tags of one timeline into its frames, the character map and the statistics.
class TimelineReader {
public:
    TimelineReader(CDefineSprite& sprite, ImportStatistics& statistics, CSwfArchive& archive, CCharacterMap* characters)
        : m_sprite(sprite), m_statistics(statistics), m_archive(archive), m_characters(characters)
    {
        // A timeline read while a progress scope is already active opens none of its own, and
        // ShowFrame then reports no steps for it.
        if (archive.WantsProgress() && !IsProgressActive())
            m_progress.emplace(IDS_SWF_READ_CAPTION, false);
    }

    bool Read(int wantedId);

private:
    bool ReadTags(int wantedId);
    bool ShowFrame();
    bool TakeControlTag(CTag& tag);
    void Place(CPlaceObject& tag);
    void AddFrameActions(const CActionRecords& actions);
    void AddInitActions(const CDoInitAction& tag);
    void Free(CharacterId id);
    void CountDefinition(const CTag& tag);
    void Define(std::unique_ptr<CTag> tag);
    void CountActions(const CActionRecords& actions, ImportCounter supported, ImportCounter unsupported);

    CDefineSprite& m_sprite;
    ImportStatistics& m_statistics;
    CSwfArchive& m_archive;
    CCharacterMap* m_characters;
    std::optional<ProgressScope> m_progress;

    // Holds the display list as it stands after the tags read so far. What is added after the last
    // ShowFrame never reaches the sprite.
    std::unique_ptr<CFrame> m_frame = std::make_unique<CFrame>();
    bool m_frameHasActions = false;
    bool m_hadInitActions = false;
    // Pairs of depth and character, so a mask placed again at the same depth is counted once.
    std::set<std::pair<int, CharacterId>> m_masks;
};

bool TimelineReader::Read(int wantedId)
{
    const bool complete = ReadTags(wantedId);
    // Runs after a failed read as well, so that fills whose bitmap did arrive are still completed.
    if (m_characters)
        m_characters->ResolveBitmapFills();
    m_statistics.Add(ImportCounter::Masks, std::ssize(m_masks));
    return complete;
}

bool TimelineReader::ReadTags(int wantedId)
{
    // The sprite's stated length is capped by what is left of the enclosing data: with 500 bytes
    // stated and 200 left, reading stops after 200. Reaching this point without an End tag is a
    // success too.
    const qint64 end = m_archive.GetPosition() + std::min(m_sprite.GetBodyLength(), m_archive.BytesLeft());
    while (m_archive.GetPosition() < end) {
        std::unique_ptr<CTag> tag = CTag::ReadTag(m_archive, m_characters, wantedId);
        // A tag that cannot be read ends the timeline as an End tag would, but as a failure.
        if (!tag) {
            m_statistics.AddTag(TagCode::End, 0);
            return false;
        }
        m_statistics.AddTag(tag->GetCode(), tag->GetBodyLength());
        if (tag->GetCode() == TagCode::End)
            break;
        if (tag->GetCode() == TagCode::ShowFrame) {
            if (!ShowFrame())
                return false;
        } else if (!TakeControlTag(*tag)) {
            // Must come before Define, which takes the tag over and may destroy it.
            CountDefinition(*tag);
            Define(std::move(tag));
        }
    }
    return true;
}

bool TimelineReader::ShowFrame()
{
    // A frame costs its placements plus one, so empty frames use up the budget too: 99 placements
    // cost 100.
    if (!m_archive.SpendPlacements(std::ssize(m_frame->GetPlacements()) + 1))
        return false;
    // The count before the frame is added is its zero-based index, so the first frame gets 0.
    m_frame->SetIndex(m_sprite.GetFrameCount());
    // The sprite keeps the finished frame, and its clone becomes the next working frame.
    // Placements therefore last until a tag removes them, while frame actions belong to one frame
    // and are cleared from the clone.
    m_frame = CloneRecord(m_sprite.AddFrame(std::move(m_frame)), nullptr);
    m_frame->GetActions().clear();
    m_frameHasActions = false;
    if (m_progress) {
        StepProgress(IDS_FRAME_NUMBER(m_sprite.GetFrameCount()),
                     static_cast<double>(m_archive.GetPosition()) / static_cast<double>(m_archive.GetLength()));
    }
    return true;
}

// Returns false for a tag that does not act on the working frame; ReadTags then counts and defines
// it. A frame label is turned into an action record, so a frame with nothing but a label still
// counts as one with actions.
bool TimelineReader::TakeControlTag(CTag& tag)
{
    if (auto* place = dynamic_cast<CPlaceObject*>(&tag))
        Place(*place);
    else if (const auto* remove = dynamic_cast<const CRemoveObject2*>(&tag))
        m_frame->RemoveObject(remove->GetDepth());
    else if (const auto* init = dynamic_cast<const CDoInitAction*>(&tag))
        AddInitActions(*init);
    else if (const auto* actions = dynamic_cast<const CDoAction*>(&tag))
        AddFrameActions(actions->GetActions());
    else if (const auto* label = dynamic_cast<const CFrameLabel*>(&tag))
        AddFrameActions({CActionRecord::ForFrameLabel(label->GetLabel(), label->GetNamedAnchor())});
    else if (const auto* free = dynamic_cast<const CFreeCharacter*>(&tag))
        Free(free->GetCharacterId());
    else
        return false;
    return true;
}

void TimelineReader::Place(CPlaceObject& tag)
{
    // The working frame is not in the sprite yet, so the sprite's frame count is the index that
    // ShowFrame will give it.
    tag.SetPlacementFrame(m_sprite.GetFrameCount());
    m_frame->PlaceObject(tag);

    if (const auto* extended = dynamic_cast<const CPlaceObject2*>(&tag); extended && extended->GetClipDepth() != 0)
        m_masks.emplace(tag.GetDepth(), tag.GetCharacterId());
    for (const ClipActionRecord& record : tag.GetClipActions()) {
        // One unload or data flag makes the whole record unsupported, with all its actions, even
        // when other events are set beside it.
        if (record.events & (kClipEventUnload | kClipEventData)) {
            m_statistics.Add(ImportCounter::UnsupportedClipEvents);
            m_statistics.Add(ImportCounter::UnsupportedClipActions, record.actions.size());
        } else {
            m_statistics.Add(ImportCounter::ClipEvents);
            CountActions(record.actions, ImportCounter::ClipActions, ImportCounter::UnsupportedClipActions);
        }
    }
}

void TimelineReader::AddFrameActions(const CActionRecords& actions)
{
    // The exchange yields the old flag, so a frame with several action tags is counted once. Their
    // actions are joined in the order of the tags.
    if (!std::exchange(m_frameHasActions, true))
        m_statistics.Add(ImportCounter::FramesWithActions);
    CountActions(actions, ImportCounter::FrameActions, ImportCounter::UnsupportedFrameActions);
    m_frame->GetActions() += actions;
}

void TimelineReader::AddInitActions(const CDoInitAction& tag)
{
    if (!std::exchange(m_hadInitActions, true))
        m_statistics.Add(ImportCounter::FramesWithInitActions);
    CountActions(tag.GetActions(), ImportCounter::InitActions, ImportCounter::UnsupportedInitActions);
    m_frame->AddInitActions(tag.GetSpriteId(), tag.GetActions());
}

void TimelineReader::Free(CharacterId id)
{
    // Renumber moves the character away so that the file can define the id again. It updates the
    // sprite passed as referrer, but the working frame is not part of that sprite yet and has to
    // be remapped here.
    if (m_characters)
        m_frame->RemapCharacterId(id, m_characters->Renumber(id, &m_sprite));
}

void TimelineReader::CountDefinition(const CTag& tag)
{
    if (tag.GetCode() == TagCode::StartSound) {
        m_statistics.Add(ImportCounter::UnsupportedFrameActions);
    } else if (const auto* sprite = dynamic_cast<const CDefineSprite*>(&tag)) {
        // A nested sprite filled its own statistics in ReadTimeline; adding them here makes the
        // outer totals include its contents.
        m_statistics += sprite->GetStatistics();
    } else if (const auto* button = dynamic_cast<const CDefineButton*>(&tag)) {
        m_statistics.Add(ImportCounter::ButtonEvents, button->GetConditions().size());
        for (const CActionRecords& actions : button->GetActionLists())
            CountActions(actions, ImportCounter::ButtonActions, ImportCounter::UnsupportedButtonActions);
    }
}

// Font info and button colours change a character that is already in the map, so they have no
// effect when they come before it. A tag that the map does not take over is destroyed on return.
void TimelineReader::Define(std::unique_ptr<CTag> tag)
{
    if (!m_characters)
        return;
    if (tag->GetCode() == TagCode::JPEGTables)
        m_characters->SetJpegTables(std::move(tag));
    else if (const auto* background = dynamic_cast<const CSetBackgroundColor*>(tag.get()))
        m_characters->SetBackgroundColor(*background);
    else if (const auto* fontInfo = dynamic_cast<const CDefineFontInfo*>(tag.get()))
        m_characters->ApplyFontInfo(*fontInfo);
    else if (const auto* buttonColor = dynamic_cast<const CDefineButtonCxform*>(tag.get()))
        m_characters->ApplyButtonCxform(*buttonColor);
    else if (dynamic_cast<const CCharacter*>(tag.get())) {
        // Read before release() empties the pointer; inside the call below, the arguments could be
        // evaluated in the wrong order.
        const bool resolveFills = ResolvesFillsOnArrival(tag->GetCode());
        m_characters->Add(std::unique_ptr<CCharacter>(static_cast<CCharacter*>(tag.release())), true, resolveFills);
    }
}

void TimelineReader::CountActions(const CActionRecords& actions, ImportCounter supported, ImportCounter unsupported)
{
    // Of ten actions with seven convertible ones, seven go to the first counter and three to the
    // second.
    const int convertible = actions.CountConvertible();
    m_statistics.Add(supported, convertible);
    m_statistics.Add(unsupported, actions.size() - convertible);
}

} // namespace

// Returns false when a tag could not be read or the placement budget ran out; frames shown before
// that stay in the sprite.
bool CDefineSprite::ReadTimeline(CSwfArchive& archive, CCharacterMap* characters, int wantedId)
{
    return TimelineReader(*this, m_statistics, archive, characters).Read(wantedId);
}

} // namespace zanvo
