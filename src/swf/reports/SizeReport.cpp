/*
 * Builds the text report that breaks a finished movie down by kind of tag, by section and by
 * frame. ShowSizeReport writes the general lines and hands the movie's bytes and section
 * boundaries to a SizeReport, whose Build classifies the tags section by section, sums them for
 * the whole movie and appends the frame table. The tag walks themselves are members of CSwf and
 * share the category table with the formatting, so a tally's index means the same row in both.
 */
#include "geometry/Numbers.h"
#include "swf/Swf.h"
#include "swf/reports/ReportText.h"
#include "swf/writer/TagView.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_REPORT_END, 6104, "- End --------------------------------\r\n");
ZANVO_TEXT(IDS_REPORT_FRAME_COLUMNS, 6113, "     -Frame-   -Bytes-   -Total-   -%-\r\n");
ZANVO_TEXT(IDS_REPORT_FRAME_LENGTHS, 6115, "- Frame Lengths ----------------------\r\n");
ZANVO_TEXT(IDS_REPORT_PRELOAD_MOVIE, 6143, "\r\n\r\n- Preload Before Movie ---------------\r\n");
ZANVO_TEXT(IDS_REPORT_PRELOAD_SCENE, 6144, "- Preload Before Scene #%1!d! --------------");
ZANVO_TEXT(IDS_REPORT_PRELOAD_NAMED_SCENE, 6145, "- Preload Before Scene #%1!d! - %2 -------------");
ZANVO_TEXT(IDS_REPORT_SCENE, 6151, "- Scene #%1!d! -----------------------------");
ZANVO_TEXT(IDS_REPORT_NAMED_SCENE, 6152, "- Scene #%1!u! - %2 ----------------------------");
ZANVO_TEXT(IDS_REPORT_CLIP, 6156, "----- Movie Clip #%1!u! ---------------------");
ZANVO_TEXT(IDS_REPORT_NAMED_CLIP, 6159, "----- Movie Clip #%1!u! - %2 --------------------");
ZANVO_TEXT(IDS_REPORT_TOTAL, 6162, "         Total: %1!6u!  %2!8u! bytes\r\n");

using enum TagCode;

constexpr int kLineWidth = 38;
// A sprite's id and its frame count, two bytes each, come before the tags of its own timeline.
constexpr int kSpriteHeaderSize = 4;
const QString kLineEnd = QStringLiteral("\r\n");
// Built from kLineEnd during start-up, so it has to stay below it: objects in one source file are
// initialised in the order of their definition.
const QString kRule = QString(kLineWidth, u'-') + kLineEnd;

// One row of the report. The bytes of both lists go to the row, but only tags in the first raise
// its count: a JPEGTables tag makes Images larger without adding an image.
struct Category {
    const ResString& label;
    std::vector<TagCode> counted;
    std::vector<TagCode> sizeOnly = {}; // belong to a counted tag
};

// The position of a row is its index in every CategoryTallies and also its place in the printed
// report. The last row has no codes because it takes whatever the others do not list, so new rows
// go in front of it.
const Category kCategories[] = {
    {IDS_REPORT_SHAPES, {DefineShape, DefineShape2, DefineShape3, DefineShape4Draft, DefineShape4}},
    {IDS_REPORT_IMAGES,
     {DefineBits, DefineBitsLossless, DefineBitsJPEG2, DefineBitsJPEG3, DefineBitsLossless2},
     {JPEGTables}},
    {IDS_REPORT_FONTS,
     {DefineFont, DefineFont2, DefineFont3},
     {DefineFontInfo, DefineFontInfo2, DefineFontAlignZones, CSMTextSettings}},
    {IDS_REPORT_TEXTS, {DefineText, DefineText2, DefineTextFormat}},
    {IDS_REPORT_BUTTONS, {DefineButton, DefineButtonCxform, DefineButton2}},
    {IDS_REPORT_MOVIE_CLIPS, {DefineSprite}},
    {IDS_REPORT_SOUNDS, {DefineSound, DefineButtonSound, SoundStreamHead, SoundStreamBlock, SoundStreamHead2}},
    {IDS_REPORT_MORPH_SHAPES, {DefineMorphShape, DefineMorphShape2}},
    {IDS_REPORT_EDIT_TEXTS, {DefineEditText}},
    {IDS_REPORT_VIDEOS, {DefineVideo, DefineVideoStream, VideoFrame}},
    {IDS_REPORT_SCRIPT, {DoAction, StartSound, StopSound, FrameLabel, DoInitAction}},
    {IDS_REPORT_PLACE_TAGS, {PlaceObject, PlaceObject2, PlaceObject3}, {DefineScalingGrid}},
    {IDS_REPORT_REMOVE_TAGS, {RemoveObject, RemoveObject2}},
    {IDS_REPORT_SHOW_FRAMES, {ShowFrame}},
    {IDS_REPORT_BG_COLOR, {SetBackgroundColor}},
    {IDS_REPORT_GENERATOR, {SerialNumber, GenerateFrame, GeneratorCommand, DefineCommandObject}},
    {IDS_REPORT_PROTECT, {Protect}},
    {IDS_REPORT_DEBUGGER, {EnableDebugger, EnableDebugger2}},
    {IDS_REPORT_PS_PATHS, {PathsArePostScript}},
    {IDS_REPORT_ASSETS, {ExportAssets}},
    {IDS_REPORT_IMPORTS, {ImportAssets, ImportAssets2}},
    {IDS_REPORT_FREE_CHARS, {FreeCharacter, FreeAll}},
    {IDS_REPORT_END_TAG, {End}},
    {IDS_REPORT_OTHERS, {}},
};
constexpr std::size_t kCategoryCount = std::extent_v<decltype(kCategories)>;
// The tallies are arrays of a size fixed in the header; a row added here without raising that
// number would index past their end.
static_assert(kCategoryCount == kReportCategoryCount);

bool Contains(const std::vector<TagCode>& codes, TagCode code)
{
    return std::ranges::find(codes, code) != codes.end();
}

std::size_t CategoryOf(TagCode code)
{
    // The search stops at the last row without testing it, which makes that row the fallback. An
    // unlisted code thus ends at index 23, while DefineSprite stops at 5.
    std::size_t index = 0;
    while (index + 1 < kCategoryCount && !Contains(kCategories[index].counted, code) &&
           !Contains(kCategories[index].sizeOnly, code))
        ++index;
    return index;
}

TagTally Sum(const CategoryTallies& tallies)
{
    TagTally sum;
    for (const TagTally& tally : tallies)
        sum += tally;
    return sum;
}

QString FormatTallies(const CategoryTallies& tallies, const QString& clipList = {})
{
    QString text;
    for (std::size_t category = 0; category < kCategoryCount; ++category) {
        text += FormatSizeLine(kCategories[category].label, tallies[category]);
        // The clips are detailed directly below the line that counts them. The row is looked up by
        // tag code, so the table can be reordered freely.
        if (category == CategoryOf(DefineSprite))
            text += clipList;
    }
    return text;
}

// Brings a heading to exactly 38 characters before the line end: the trailing dashes, and a long
// name if need be, are cut, and a shorter text is padded on the left.
QString Heading(const ResString& unnamed, const ResString& named, int number, const QString& name)
{
    return (name.isEmpty() ? unnamed(number) : named(number, name)).left(kLineWidth).rightJustified(kLineWidth) +
           kLineEnd;
}

// Sections alternate between what precedes a scene and the scene, after one for the whole movie's preload.
class SizeReport {
public:
    // Keeps a view and references, not copies. The movie's bytes, the boundaries and the names
    // must stay unchanged until Build has returned.
    SizeReport(QByteArrayView movie, const std::vector<int>& boundaries, const MovieSource* source,
               const std::map<CharacterId, QString>& clipNames)
        : m_movie(movie), m_boundaries(boundaries), m_source(source), m_clipNames(clipNames)
    {
    }

    QString Build() const;

private:
    int LastSection() const { return static_cast<int>(m_boundaries.size()) - 1; }
    QByteArrayView Sections(int first, int last) const
    {
        // Sections count from 1, and section n runs from boundary n - 1 to boundary n. With
        // boundaries 20, 50 and 90, Sections(1, 2) gives the 70 bytes from 20 up to 90. Both
        // numbers must lie between 1 and LastSection().
        return m_movie.sliced(m_boundaries[first - 1], m_boundaries[last] - m_boundaries[first - 1]);
    }
    // Scenes count from 1 in the report but from 0 in the source. Without a source the name is
    // empty, which selects the unnamed heading.
    QString SceneName(int number) const { return m_source ? m_source->GetSceneName(number - 1) : QString(); }
    QString SceneHeading(int number) const;
    QString SectionHeading(int section) const;
    QString FormatClips(const std::vector<SpriteTallies>& clips) const;
    QString FormatFrameLengths(qint64 totalBytes) const;

    QByteArrayView m_movie;
    const std::vector<int>& m_boundaries;
    const MovieSource* m_source;
    const std::map<CharacterId, QString>& m_clipNames;
};

QString SizeReport::SceneHeading(int number) const
{
    return kLineEnd + Heading(IDS_REPORT_SCENE, IDS_REPORT_NAMED_SCENE, number, SceneName(number));
}

QString SizeReport::SectionHeading(int section) const
{
    if (section == 1)
        return IDS_REPORT_PRELOAD_MOVIE;
    if (section == LastSection())
        return kLineEnd + IDS_REPORT_END();
    // Sections 2 and 3 both give scene 1, and 4 and 5 give scene 2; the even one is the preload
    // and the odd one the scene itself. The first and the last section have been dealt with above.
    const int scene = section / 2;
    if (section % 2 == 1)
        return SceneHeading(scene);
    return kLineEnd + kLineEnd +
           Heading(IDS_REPORT_PRELOAD_SCENE, IDS_REPORT_PRELOAD_NAMED_SCENE, scene, SceneName(scene));
}

QString SizeReport::FormatClips(const std::vector<SpriteTallies>& clips) const
{
    QString text;
    int number = 0;
    for (const SpriteTallies& clip : clips) {
        const auto name = m_clipNames.find(clip.id);
        // The number counts the clips of this section from 1 and is not the character id, which
        // serves only to find the name.
        text += Heading(IDS_REPORT_CLIP, IDS_REPORT_NAMED_CLIP, ++number,
                        name == m_clipNames.end() ? QString() : name->second);
        text += FormatTallies(clip.tallies);
    }
    // The rule closes the clip details before the section's remaining lines; without clips there
    // is nothing to close.
    return number == 0 ? text : text + kRule;
}

QString SizeReport::FormatFrameLengths(qint64 totalBytes) const
{
    QString text = IDS_REPORT_FRAME_LENGTHS;
    // Bytes that follow the last ShowFrame of one scene. They load before the next frame can show,
    // so they are charged to that frame.
    qint64 carried = 0;
    qint64 runningTotal = 0;
    const auto addLine = [&](const QString& frame, qint64 bytes) {
        runningTotal += bytes;
        // The share is that of the running total, not of the frame: frames of 300 and 100 bytes in
        // a movie of 400 show 75 and 100. The lower bound of 1 avoids a division by zero.
        const int percent = RoundToInt(100.0 * runningTotal / std::max<qint64>(totalBytes, 1));
        text += FormatText(u"  %1!10s!%2!10u!%3!10u!%4!5u!%%\r\n", frame, bytes, runningTotal, percent);
    };

    for (int preload = 2; preload < LastSection(); preload += 2) {
        // Each scene is measured together with its own preload, and the first scene also takes in
        // the preload of the whole movie.
        const QByteArrayView bytes = Sections(preload == 2 ? 1 : preload, preload + 1);
        if (bytes.isEmpty())
            continue;
        const std::vector<qint64> sizes = CSwf::CountFramesAndSizes(bytes);
        // A scene without any ShowFrame still gets its heading, unless its section is the last one
        // of the movie.
        if (sizes.size() > 1 || preload + 1 < LastSection())
            text += SceneHeading(preload / 2) + IDS_REPORT_FRAME_COLUMNS();
        // The last entry of sizes belongs to no frame and is left out. The exchange empties the
        // carried bytes, so only the first frame of the scene receives them.
        for (std::size_t frame = 0; frame + 1 < sizes.size(); ++frame)
            addLine(QString::number(frame), sizes[frame] + std::exchange(carried, 0));
        // Added rather than assigned: if the scene had no frame, the bytes carried into it are
        // still waiting.
        carried += sizes.back();
    }
    if (carried != 0) {
        text += IDS_REPORT_END();
        addLine({}, carried);
    }
    return text + kRule;
}

QString SizeReport::Build() const
{
    QString sections;
    CategoryTallies wholeMovie;
    for (int section = 1; section <= LastSection(); ++section) {
        const QByteArrayView bytes = Sections(section, section);
        // An empty section gets neither a heading nor a total.
        if (bytes.isEmpty())
            continue;
        CategoryTallies tallies;
        std::vector<SpriteTallies> clips;
        CSwf::ClassifyTags(bytes, tallies, &clips);
        const TagTally sum = Sum(tallies);
        // Tags inside a clip are listed with the clip but are not in this sum, as the size of the
        // DefineSprite tag already covers them.
        sections += SectionHeading(section) + FormatTallies(tallies, FormatClips(clips));
        sections += (sum.count != 0 ? kRule : QString()) + IDS_REPORT_TOTAL(sum.count, sum.bytes);
        for (std::size_t category = 0; category < kCategoryCount; ++category)
            wholeMovie[category] += tallies[category];
    }

    const TagTally total = Sum(wholeMovie);
    // Whatever lies before the first boundary counts as the header. It is added to the movie's
    // total, but the frame percentages are taken from the tags alone.
    const int headerSize = m_boundaries.empty() ? 0 : m_boundaries.front();
    return IDS_REPORT_FRAME_COUNT(wholeMovie[CategoryOf(ShowFrame)].count) + IDS_REPORT_ENTIRE_MOVIE() +
           IDS_REPORT_HEADER(headerSize) + FormatTallies(wholeMovie) + kRule +
           IDS_REPORT_TOTAL(total.count, headerSize + total.bytes) + sections + kLineEnd + kLineEnd +
           FormatFrameLengths(total.bytes);
}

} // namespace

// Returns one entry more than there are ShowFrame tags; the last holds the bytes after the final
// one and may be 0. Tags of 10 and 2 bytes, the second a ShowFrame, followed by one of 5 give 12
// and 5.
std::vector<qint64> CSwf::CountFramesAndSizes(QByteArrayView bytes)
{
    std::vector<qint64> sizes(1);
    ForEachTag(bytes, [&](const TagView& tag) {
        sizes.back() += tag.size;
        if (tag.code == ShowFrame)
            sizes.push_back(0);
    });
    return sizes;
}

// Adds to the tallies it is given instead of resetting them, so the caller starts with empty ones.
// Clips are collected only when a list is passed.
void CSwf::ClassifyTags(QByteArrayView bytes, CategoryTallies& tallies, std::vector<SpriteTallies>* sprites)
{
    ForEachTag(bytes, [&](const TagView& tag) {
        const std::size_t category = CategoryOf(tag.code);
        tallies[category] += {Contains(kCategories[category].sizeOnly, tag.code) ? 0 : 1, tag.size};
        if (tag.code == DefineSprite && sprites) {
            SpriteTallies sprite{tag.GetCharacterId()};
            // The inner walk gets no list, so it goes one level deep and no further.
            ClassifyTags(tag.BodyFrom(kSpriteHeaderSize), sprite.tallies, nullptr);
            sprites->push_back(sprite);
        }
    });
}

void CSwf::ShowSizeReport(const std::function<void(const QString& report)>& show)
{
    QString text = IDS_REPORT_FILENAME(GetOutputPath()) + IDS_REPORT_VERSION(GetVersion()) +
                   FormatFileLengthLine(m_fileLength, m_writtenSize);
    if (m_movie) {
        const MovieInfo info = m_movie->GetMovieInfo();
        text += IDS_REPORT_FRAME_SIZE(RoundToInt(info.width), RoundToInt(info.height));
        text += FormatFrameRateLine(info.frameRate);
    }
    // The boundaries are offsets into this stream, so they must belong to its present content.
    // Afterwards each bare line feed gains a carriage return, and the second replacement takes
    // back the one that complete line ends received too many.
    text += SizeReport(GetStream(StreamKind::Movie).GetBytes(), m_sectionBoundaries, m_movie, m_namesById).Build();
    // A scene or clip name may bring a line end of its own.
    show(text.replace(u"\n"_qs, u"\r\n"_qs).replace(u"\r\r"_qs, u"\r"_qs));
}

} // namespace zanvo
