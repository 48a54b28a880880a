/*
 * Holds a chapter's items and buttons, reads and writes them with the chapter's settings, and
 * answers questions of time and sound from the items. Most settings go through the table kJobKeys,
 * which reading and writing share, so an entry added there takes part in both. The lists own their
 * objects; callers get plain pointers that are good while the chapter keeps the object. The First
 * and Next methods share one stored cursor per list, so two walks over the same list cannot be
 * nested.
 */
#include "producer/project/Chapter.h"

#include "producer/project/ChapterItem.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/Archive.h"

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kChapterSectionVersion = 2;
constexpr int kProfileVersion = 1;
constexpr QStringView kName = u"Name";
constexpr QStringView kNumItems = u"NumItems";
constexpr QStringView kNumInteractivities = u"NumInteractivities";
constexpr QStringView kItemType = u"Type";
// The standard pair of buttons that every chapter starts with.
constexpr int kPreviousKey = 0;
constexpr int kNextKey = 1;
// An item section takes at least its "Type" key as a narrow string, its type and its own section.
constexpr qsizetype kMinItemSize = 1 + 4 + 4 + kMinJobSectionSize;

// The chapter's first-and-next cursor over a list of owned objects.
template <class T>
T* CursorAt(const std::vector<std::unique_ptr<T>>& list, size_t cursor)
{
    return cursor < list.size() ? list[cursor].get() : nullptr;
}

// Once the cursor has reached the size of the list it stays there, so further calls keep giving
// null until a First method sets it back to 0.
template <class T>
T* Advance(const std::vector<std::unique_ptr<T>>& list, size_t& cursor)
{
    if (cursor >= list.size())
        return nullptr;
    return CursorAt(list, ++cursor);
}

} // namespace

// In the order in which a chapter section holds them, after its name.
const JobKey<CChapter> CChapter::kJobKeys[] = {
    {u"PlayMode", &CChapter::m_playMode},
    {u"WaitMode", &CChapter::m_waitMode},
    {u"WaitSecond", &CChapter::m_waitSecond},
    {u"NumLoop", &CChapter::m_numLoop},
    {u"InteractivityReactionMode", &CChapter::m_interactivityReactionMode},
    {u"NavigationPreset", &CChapter::m_navigationPreset},
    {u"DVDButtonRectBasicColor", &CChapter::m_rectBasicColour},
    {u"DVDButtonRectHighlightColor", &CChapter::m_rectHighlightColour},
    {u"DVDButtonRectActionColor", &CChapter::m_rectActionColour},
    {u"DVDButtonPatBasicColor", &CChapter::m_patBasicColour},
    {u"DVDButtonPatHighlightColor", &CChapter::m_patHighlightColour},
    {u"DVDButtonPatActionColor", &CChapter::m_patActionColour},
    {u"DVDButtonTextBasicColor", &CChapter::m_textBasicColour},
    {u"DVDButtonTextHighlightColor", &CChapter::m_textHighlightColour},
    {u"DVDButtonTextActionColor", &CChapter::m_textActionColour},
    {u"NextChapterToPlay", &CChapter::m_nextChapterToPlay},
    {u"HaveSoundtrack", &CChapter::m_haveSoundtrack},
    {u"SoundtrackPath", &CChapter::m_soundtrackPath},
    // Read as "SoundTrackLoop"; the letter case does not count.
    {u"SoundtrackLoop", &CChapter::m_soundtrackLoop},
};

std::span<const JobKey<CChapter>> CChapter::JobKeys()
{
    return kJobKeys;
}

CChapter::CChapter(CProducerProject* project, const QString& name) : m_name(name), m_project(project)
{
    // ReadButtons replaces this pair, so it lasts only when the section that is read has no button
    // count.
    m_buttons.push_back(std::make_unique<CDVDButton>(this, kPreviousKey, kChapterTargetPrevious));
    m_buttons.push_back(std::make_unique<CDVDButton>(this, kNextKey, kChapterTargetNext));
}

CChapter::~CChapter() = default;

bool CChapter::SerializeKeyed(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteKeyed(ar);
        return true;
    }
    // Each branch reads the value that follows its key, so that the archive stands at the next key
    // afterwards. The name and the two counts are not in the table and need branches of their own.
    ReadJobSection(ar, [&](QStringView key) {
        if (const JobKey<CChapter>* entry = FindJobKey(JobKeys(), key))
            ReadJobValue(ar, *this, *entry);
        else if (IsJobKey(key, kName))
            ar >> m_name;
        else if (IsJobKey(key, kNumItems))
            ReadItems(ar);
        else if (IsJobKey(key, kNumInteractivities))
            ReadButtons(ar);
    });
    return true;
}

void CChapter::ReadItems(CArchive& ar)
{
    for (int left = ReadJobSectionCount(ar, kMinItemSize); left > 0; --left) {
        ar.ReadString(); // "Type", which is not checked
        std::unique_ptr<CChapterItem> item = CreateChapterItem(ar.ReadInt(), this);
        // The section of an unknown kind cannot be skipped, and all that follows would be read out of step.
        if (!item)
            CArchive::Fail(CArchiveException::Cause::BadData);
        CChapterItem& added = *item;
        // The item goes into the list before its own section is read, so the chapter already owns
        // it by then. Moving the pointer leaves the object in place, which keeps the reference
        // valid.
        AppendItem(std::move(item));
        added.SerializeKeyed(ar);
    }
}

void CChapter::ReadButtons(CArchive& ar)
{
    // WriteKeyed stores the whole list, standard buttons included, so the constructor's pair has
    // to go first or it would be there twice. ReadItems, by contrast, adds to the items already
    // present.
    m_buttons.clear();
    m_buttonCursor = 0;
    for (int left = ReadJobSectionCount(ar); left > 0; --left) {
        auto button = std::make_unique<CDVDButton>(this, 0, kChapterTargetNext);
        CDVDButton& added = *button;
        AppendButton(std::move(button));
        added.SerializeKeyed(ar);
    }
}

void CChapter::WriteKeyed(CArchive& ar) const
{
    WriteJobKey(ar, kJobStartSection);
    WriteJobValue(ar, kJobVersion, int32_t(kChapterSectionVersion));
    WriteJobValue(ar, kName, m_name);
    WriteJobValues(ar, *this, JobKeys());
    WriteJobValue(ar, kNumItems, int32_t(m_items.size()));
    // ReadItems expects exactly this order after the count: the key, the kind, then the item's own
    // section. Buttons carry no kind.
    for (const auto& item : m_items) {
        WriteJobValue(ar, kItemType, int32_t(item->GetType()));
        item->SerializeKeyed(ar);
    }
    WriteJobValue(ar, kNumInteractivities, int32_t(m_buttons.size()));
    for (const auto& button : m_buttons)
        button->SerializeKeyed(ar);
    WriteJobKey(ar, kJobEndSection);
}

bool CChapter::SerializeProfile(CArchive& ar) const
{
    // No keys are written here, so a reader can tell the values apart only by their position after
    // the version.
    ar << int32_t(kProfileVersion);
    for (const float timing : m_timings)
        ar << timing;
    ar << int32_t(m_items.size());
    for (const auto& item : m_items)
        item->SerializeProfile(ar);
    return true;
}

DvdButtonColours CChapter::GetButtonColours() const
{
    // Filled by position: the order must stay that of the fields in DvdButtonColours.
    return {m_rectBasicColour, m_rectHighlightColour, m_rectActionColour,    m_patBasicColour,  m_patHighlightColour,
            m_patActionColour, m_textBasicColour,     m_textHighlightColour, m_textActionColour};
}

CChapterItem* CChapter::GetItemAt(int index) const
{
    return index >= 0 ? CursorAt(m_items, size_t(index)) : nullptr;
}

int CChapter::GetItemIndex(const CChapterItem* item) const
{
    const auto found = std::ranges::find(m_items, item, &std::unique_ptr<CChapterItem>::get);
    return found != m_items.end() ? int(found - m_items.begin()) : -1;
}

void CChapter::AppendItem(std::unique_ptr<CChapterItem> item)
{
    m_items.push_back(std::move(item));
}

CChapterItem* CChapter::GetFirstItem()
{
    m_itemCursor = 0;
    return CursorAt(m_items, 0);
}

CChapterItem* CChapter::GetNextItem()
{
    return Advance(m_items, m_itemCursor);
}

CDVDButton* CChapter::GetFirstButton()
{
    m_buttonCursor = 0;
    return CursorAt(m_buttons, 0);
}

CDVDButton* CChapter::GetNextButton()
{
    return Advance(m_buttons, m_buttonCursor);
}

CDVDButton* CChapter::FindButtonByKeyID(int keyId) const
{
    const auto found = std::ranges::find(m_buttons, keyId, &CDVDButton::GetKeyID);
    return found != m_buttons.end() ? found->get() : nullptr;
}

void CChapter::AppendButton(std::unique_ptr<CDVDButton> button)
{
    m_buttons.push_back(std::move(button));
}

int CChapter::GetUserButtonCount() const
{
    return int(
        std::ranges::count_if(m_buttons, [](const auto& button) { return button->GetKeyID() >= kFirstUserButtonKey; }));
}

// Counts user buttons only, so the result is not a position in m_buttons: with two standard
// buttons followed by user buttons A and B, B gives 1.
int CChapter::GetUserButtonIndex(const CDVDButton* button) const
{
    int index = 0;
    for (const auto& candidate : m_buttons) {
        if (candidate->GetKeyID() < kFirstUserButtonKey)
            continue;
        if (candidate.get() == button)
            return index;
        ++index;
    }
    return -1;
}

CDVDButton* CChapter::GetMenuButtonAt(int index) const
{
    for (const auto& candidate : m_buttons) {
        // The key is tested first, so index counts down on menu buttons alone. For index 1 the
        // first menu button compares 1 and lowers it to 0, and the second one matches. A negative
        // index finds no match and ends in null.
        if (candidate->GetKeyID() >= kFirstMenuButtonKey && index-- == 0)
            return candidate.get();
    }
    return nullptr;
}

int CChapter::GetTotalFrameCount() const
{
    int frames = 0;
    for (const auto& item : m_items)
        frames += item->GetFrameCount();
    return frames;
}

int CChapter::GetItemStartMs(const CChapterItem* item) const
{
    const int index = GetItemIndex(item);
    if (index < 0)
        return -1;
    // Summed as double and cut to whole milliseconds once, at the end, so that fractions are not
    // lost per item: three items of 33.4 ms give 100, not 99.
    double ms = 0;
    for (int before = 0; before < index; ++before)
        ms += m_items[size_t(before)]->GetDurationMs();
    return int(ms);
}

int CChapter::GetMsFromItem(const CChapterItem* item) const
{
    const int index = GetItemIndex(item);
    if (index < 0)
        return 0;
    double ms = 0;
    for (size_t from = size_t(index); from < m_items.size(); ++from)
        ms += m_items[from]->GetDurationMs();
    return int(ms);
}

// Counts both ends: with items of 1000, 2000 and 3000 ms, from the first through the second is
// 3000. A target that stands before the item is not met, and the sum then runs to the chapter's
// end.
int CChapter::GetMsFromItemThrough(const CChapterItem* item, const CChapterItem* target) const
{
    const int index = GetItemIndex(item);
    if (index < 0)
        return 0;
    double ms = 0;
    for (size_t from = size_t(index); from < m_items.size(); ++from) {
        ms += m_items[from]->GetDurationMs();
        if (m_items[from].get() == target)
            break;
    }
    return int(ms);
}

int CChapter::GetTotalMs() const
{
    return m_items.empty() ? 0 : GetMsFromItem(m_items.front().get());
}

int CChapter::GetItemSoundSpanMs(const CChapterItem* item) const
{
    if (!item)
        return 0;
    const CChapterItem* target = GetItemAt(item->GetChapterItemIndexTarget());
    switch (item->GetSoundtrackPlayMode()) {
    case SoundtrackPlayMode::ThisItem: return GetItemDurationMs(item);
    case SoundtrackPlayMode::ToChapterEnd: return GetMsFromItem(item);
    case SoundtrackPlayMode::ThroughTarget: return target ? GetMsFromItemThrough(item, target) : 0;
    // The target counts a second time: for items of 1000 and 2000 ms, from the first through the
    // second, 3000 + 2000 = 5000.
    case SoundtrackPlayMode::ThroughTargetTwice:
        return target ? int(GetMsFromItemThrough(item, target) + target->GetDurationMs()) : 0;
    }
    return 0;
}

bool CChapter::HasSound() const
{
    // Looks for the file on disk, so a soundtrack whose file is missing does not count, but an
    // item with sound still does.
    if (m_haveSoundtrack != 0 && FileExists(m_soundtrackPath))
        return true;
    return std::ranges::any_of(m_items, [](const auto& item) { return item->HasSound(); });
}

bool CChapter::IsInteractive() const
{
    if (GetUserButtonCount() > 0)
        return true;
    // Without user buttons it takes play mode 0 and a wait that is not zero: wait mode 1 with 5
    // seconds gives true, with 0 seconds false, and any other wait mode true.
    return m_playMode == 0 && !(m_waitMode == 1 && m_waitSecond == 0);
}

QString CChapter::GetNumLoopText() const
{
    return QString::number(m_numLoop);
}

QString CChapter::GetWaitText() const
{
    return m_waitMode == 1 ? QString::number(m_waitSecond) : u"-1"_qs;
}

QString CChapter::GetJumpTimingText() const
{
    return m_interactivityReactionMode != 0 ? u"immediate"_qs : u"delayed"_qs;
}

int GetItemDurationMs(const CChapterItem* item)
{
    return item ? int(item->GetDurationMs()) : -1;
}

} // namespace zanvo
