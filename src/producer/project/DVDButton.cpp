/*
 * Saves and restores a menu button as keyed values of a job file section, and keeps its pattern
 * picture loaded beside the path that names it. One table of member pointers serves both
 * directions: storing walks it in order, reading looks each key up in it. Reading the pattern's
 * path also loads the picture, so the pattern's size is known once the section has been read.
 */
#include "producer/project/DVDButton.h"

#include "platform/Archive.h"

namespace zanvo {

namespace {

constexpr int kButtonSectionVersion = 2;
// The place of DVDButtonPatPath in the key table.
constexpr size_t kPatternPathKey = 7;

} // namespace

// In the order in which a button section holds them.
const JobKey<CDVDButton> CDVDButton::kJobKeys[] = {
    {u"KeyID", &CDVDButton::m_keyId},
    {u"ChapterTargetIndex", &CDVDButton::m_chapterTargetIndex},
    {u"DVDButtonType", &CDVDButton::m_type},
    {u"DVDButtonX1", &CDVDButton::m_x1},
    {u"DVDButtonY1", &CDVDButton::m_y1},
    {u"DVDButtonX2", &CDVDButton::m_x2},
    {u"DVDButtonY2", &CDVDButton::m_y2},
    {u"DVDButtonPatPath", &CDVDButton::m_patternPath},
    {u"DVDButtonRectThickness", &CDVDButton::m_rectThickness},
    {u"DVDButtonAdjacent_0", &CDVDButton::m_adjacent0},
    {u"DVDButtonAdjacent_1", &CDVDButton::m_adjacent1},
    {u"DVDButtonAdjacent_2", &CDVDButton::m_adjacent2},
    {u"DVDButtonAdjacent_3", &CDVDButton::m_adjacent3},
    {u"DVDButtonText", &CDVDButton::m_text},
    {u"DVDButtonTextFont", &CDVDButton::m_textFont},
    {u"DVDButtonTextSize", &CDVDButton::m_textSize},
    {u"DVDButtonTextBold", &CDVDButton::m_textBold},
    {u"DVDButtonTextItalic", &CDVDButton::m_textItalic},
};

std::span<const JobKey<CDVDButton>> CDVDButton::JobKeys()
{
    return kJobKeys;
}

CDVDButton::CDVDButton(CChapter* chapter, int keyId, int chapterTargetIndex)
    : m_keyId(keyId), m_chapterTargetIndex(chapterTargetIndex), m_chapter(chapter)
{
}

CDVDButton::~CDVDButton() = default;

bool CDVDButton::SerializeKeyed(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteJobKey(ar, kJobStartSection);
        WriteJobValue(ar, kJobVersion, int32_t(kButtonSectionVersion));
        WriteJobValues(ar, *this, JobKeys());
        WriteJobKey(ar, kJobEndSection);
        return true;
    }
    // The order of the table matters for writing only; a key that it does not hold changes no
    // member.
    ReadJobSection(ar, [&](QStringView key) {
        const JobKey<CDVDButton>* entry = FindJobKey(JobKeys(), key);
        if (!entry)
            return;
        ReadJobValue(ar, *this, *entry);
        // A pattern that cannot be read leaves the button without one; the section reads on.
        if (entry == &kJobKeys[kPatternPathKey]) {
            bool twoColour = false;
            // The member is its own argument here. A failed load therefore keeps the path that was
            // read, with no picture and a size of 0.
            LoadPattern(m_patternPath, twoColour);
        }
    });
    return true;
}

bool CDVDButton::LoadPattern(const QString& path, bool& twoColour)
{
    m_pattern.Clear();
    if (path.isEmpty() || !m_pattern.LoadFromFile(path)) {
        m_pattern.Clear();
        return false;
    }
    twoColour = m_pattern.HasAtMostTwoColours();
    if (!twoColour)
        m_pattern.KeepWhiteOnly();
    // The path changes only after a successful load. On failure the old path stays although its
    // picture is gone, and twoColour is left untouched.
    m_patternPath = path;
    return true;
}

int CDVDButton::GetAdjacent(int index) const
{
    switch (index) {
    case 0: return m_adjacent0;
    case 1: return m_adjacent1;
    case 2: return m_adjacent2;
    case 3: return m_adjacent3;
    // The same value as a neighbour that was never set, so a caller cannot tell the two apart.
    default: return -1;
    }
}

} // namespace zanvo
