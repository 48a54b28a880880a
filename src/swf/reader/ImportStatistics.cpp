/*
 * Sorts the tags of a timeline into counters and adds up the bytes of their bodies. AddTag looks a
 * code up in one table and books it under the matching counter, or under Others when no row lists
 * it. The totals of separate timelines are joined with operator+=.
 */
#include "swf/reader/ImportStatistics.h"

#include <algorithm>
#include <vector>

namespace zanvo {

namespace {

using enum TagCode;

struct CountedTags {
    ImportCounter counter;
    std::vector<TagCode> codes;
};

// The first row with a code wins, so a code belongs in one row only. A code in no row counts as
// Others, which the import report lists as not imported.
const CountedTags kCountedTags[] = {
    {ImportCounter::Shapes, {DefineShape, DefineShape2, DefineShape3, DefineShape4Draft, DefineShape4}},
    {ImportCounter::Images,
     {DefineBits, DefineBitsLossless, DefineBitsJPEG2, DefineBitsJPEG3, DefineBitsLossless2, JPEGTables}},
    {ImportCounter::Fonts, {DefineFont, DefineFont2, DefineFontInfo, DefineFontInfo2}},
    {ImportCounter::Texts, {DefineText, DefineText2, DefineTextFormat}},
    {ImportCounter::Buttons, {DefineButton, DefineButton2, DefineButtonCxform}},
    {ImportCounter::MovieClips, {DefineSprite}},
    {ImportCounter::Sounds,
     {DefineSound, DefineButtonSound, SoundStreamHead, SoundStreamBlock, SoundStreamHead2, StartSound}},
    {ImportCounter::MorphShapes, {DefineMorphShape}},
    {ImportCounter::EditTexts, {DefineEditText}},
    {ImportCounter::Videos, {DefineVideo, DefineVideoStream, VideoFrame}},
    {ImportCounter::PlaceTags, {PlaceObject, PlaceObject2}},
    {ImportCounter::RemoveTags, {RemoveObject, RemoveObject2}},
    {ImportCounter::ShowFrames, {ShowFrame}},
    {ImportCounter::BackgroundColors, {SetBackgroundColor}},
    {ImportCounter::EndTags, {End}},
    {ImportCounter::GeneratorTags, {SerialNumber, GenerateFrame, GeneratorCommand, DefineCommandObject}},
    {ImportCounter::ProtectTags, {Protect}},
    {ImportCounter::PostScriptPaths, {PathsArePostScript}},
    {ImportCounter::FreeCharacters, {FreeCharacter}},
};

} // namespace

void ImportStatistics::AddTag(TagCode code, qint64 bodyLength)
{
    // FrameLabel is skipped along with the script tags; without this they would all end up in
    // Others.
    if (code == DoAction || code == DoInitAction || code == FrameLabel)
        return;
    const auto row = std::ranges::find_if(kCountedTags, [code](const CountedTags& tags) {
        return std::ranges::find(tags.codes, code) != tags.codes.end();
    });
    const ImportCounter counter = row == std::end(kCountedTags) ? ImportCounter::Others : row->counter;
    // Shape tags with bodies of 100 and 40 bytes leave Shapes at a count of 2 and 140 bytes.
    m_tallies[static_cast<int>(counter)] += {1, bodyLength};
}

ImportStatistics& ImportStatistics::operator+=(const ImportStatistics& other)
{
    // Both arrays are indexed by ImportCounter, so equal positions mean the same counter.
    for (std::size_t i = 0; i < m_tallies.size(); ++i)
        m_tallies[i] += other.m_tallies[i];
    return *this;
}

} // namespace zanvo
