/*
 * Keeps a count and a byte total for each kind of thing met while reading a timeline.
 * ImportCounter is the index into one array of tallies, which AddTag and Add fill and operator[]
 * reads.
 */
#pragma once

#include "swf/TagCode.h"

#include <QtGlobal>

#include <array>

namespace zanvo {

struct TagTally {
    qint64 count = 0;
    qint64 bytes = 0;

    TagTally& operator+=(const TagTally& other)
    {
        count += other.count;
        bytes += other.bytes;
        return *this;
    }
};

// The values index m_tallies, so they must run from 0 without gaps, and Masks must stay last
// because the array size is derived from it.
enum class ImportCounter {
    // Tags, with the bytes of their bodies
    Shapes,
    Images,
    Fonts,
    Texts,
    Buttons,
    MovieClips,
    Sounds,
    MorphShapes,
    EditTexts,
    Videos,
    PlaceTags,
    RemoveTags,
    ShowFrames,
    BackgroundColors,
    EndTags,
    GeneratorTags,
    ProtectTags,
    PostScriptPaths,
    FreeCharacters,
    Others,
    // Counts only
    FramesWithActions,
    FrameActions,
    UnsupportedFrameActions,
    FramesWithInitActions,
    InitActions,
    UnsupportedInitActions,
    ButtonEvents,
    ButtonActions,
    UnsupportedButtonActions,
    ClipEvents,
    UnsupportedClipEvents,
    ClipActions,
    UnsupportedClipActions,
    Masks,
};

// What reading a timeline came across, its sprites included.
class ImportStatistics {
public:
    const TagTally& operator[](ImportCounter counter) const { return m_tallies[static_cast<int>(counter)]; }
    // Leaves the bytes alone, so a counter fed only from here reports 0 bytes.
    void Add(ImportCounter counter, qint64 count = 1) { m_tallies[static_cast<int>(counter)].count += count; }
    // Script tags are counted by their actions instead.
    void AddTag(TagCode code, qint64 bodyLength);
    ImportStatistics& operator+=(const ImportStatistics& other);

private:
    // Starts at zero through the member initializers of TagTally.
    std::array<TagTally, static_cast<int>(ImportCounter::Masks) + 1> m_tallies;
};

} // namespace zanvo
