/*
 * Reads an SWF file into a timeline and a character map while building the text that describes it.
 * ReadSwfFile loads the bytes and hands them to ReadSwfTags, which has ReadSwfHeader check the
 * signature and, for a compressed file, inflate the rest, and then lets the timeline read the
 * tags. The steps append to m_report as they go, so the text follows the order of the reads.
 * ReportContent comes last because the tallies are complete only after the timeline has been read.
 */
#include "swf/reader/ImportReport.h"

#include "geometry/Numbers.h"
#include "platform/Compression.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "swf/reader/SwfArchive.h"
#include "swf/reports/ReportText.h"

#include <span>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_REPORT_NO_FRAME_RATE, 6117, "Frame rate: Fail to read the frame rate\r\n");
ZANVO_TEXT(IDS_REPORT_NO_FRAME_SIZE, 6119, "Frame size: Fail to read the frame size\r\n");
ZANVO_TEXT(IDS_REPORT_FRAMES_READ, 6120, "Number of frames actually read: %1!d! frames\r\n");
ZANVO_TEXT(IDS_REPORT_WERE_READ, 6130, "\r\nThe following were read:\r\n");
ZANVO_TEXT(IDS_REPORT_NO_FILE_LENGTH, 6135, "File length: Fail to read the file length\r\n");
ZANVO_TEXT(IDS_REPORT_NOT_IMPORTED, 6139, "\r\nThe following were unable to be imported:\r\n");
ZANVO_TEXT(IDS_REPORT_NOT_SWF, 6140, "Version: It is not a SWF file\r\n");
ZANVO_TEXT(IDS_REPORT_NO_FRAME_COUNT, 6164, "Total number of frames: Fail to read the frame count\r\n");
ZANVO_TEXT(IDS_IMPORT_INCOMPLETE, 7266,
           "Warning: Some masks/objects/scripts could not be imported.\n"
           "Please click the 'Show File Information...' button in the Import dialog for details.");

using enum ImportCounter;

// 1 GiB. The length in the header is a 32-bit number from the file and could ask for almost four
// times as much.
constexpr qint64 kMaxInflatedSize = qint64{1} << 30;

// Holds its label by reference, so the label has to outlive the table; the texts here are at
// namespace scope.
struct ReportLine {
    const ResString& label;
    ImportCounter counter;
};

// The rows appear in the report in this order. A counter that is in neither table, such as
// EndTags, gets no line.
constexpr ReportLine kReadLines[] = {
    {IDS_REPORT_SHAPES, Shapes},
    {IDS_REPORT_IMAGES, Images},
    {IDS_REPORT_FONTS, Fonts},
    {IDS_REPORT_TEXTS, Texts},
    {IDS_REPORT_EDIT_TEXTS, EditTexts},
    {IDS_REPORT_BUTTONS, Buttons},
    {IDS_REPORT_BUTTON_EVENT, ButtonEvents},
    {IDS_REPORT_BUTTON_SCRIPT, ButtonActions},
    {IDS_REPORT_MOVIE_CLIPS, MovieClips},
    {IDS_REPORT_PLACE_TAGS, PlaceTags},
    {IDS_REPORT_REMOVE_TAGS, RemoveTags},
    {IDS_REPORT_SHOW_FRAMES, ShowFrames},
    {IDS_REPORT_FRAME_EVENT, FramesWithActions},
    {IDS_REPORT_FRAME_ACTION, FrameActions},
    {IDS_REPORT_CLIP_EVENT, ClipEvents},
    {IDS_REPORT_CLIP_ACTION, ClipActions},
    {IDS_REPORT_BG_COLOR, BackgroundColors},
    {IDS_REPORT_PS_PATHS, PostScriptPaths},
};

// A count other than 0 in any of these rows also brings up the import warning. Some labels are
// shared with kReadLines; the heading above the lines tells them apart.
constexpr ReportLine kNotImportedLines[] = {
    {IDS_REPORT_SOUNDS, Sounds},
    {IDS_REPORT_MORPH_SHAPES, MorphShapes},
    {IDS_REPORT_VIDEOS, Videos},
    {IDS_REPORT_GENERATOR, GeneratorTags},
    {IDS_REPORT_FREE_CHARS, FreeCharacters},
    {IDS_REPORT_PROTECT, ProtectTags},
    {IDS_REPORT_OTHERS, Others},
    {IDS_REPORT_FRAME_ACTION, UnsupportedFrameActions},
    {IDS_REPORT_BUTTON_SCRIPT, UnsupportedButtonActions},
    {IDS_REPORT_CLIP_EVENT, UnsupportedClipEvents},
    {IDS_REPORT_CLIP_ACTION, UnsupportedClipActions},
    {IDS_REPORT_MASKS, Masks},
};

QString FormatLines(std::span<const ReportLine> lines, const ImportStatistics& statistics)
{
    QString text;
    for (const ReportLine& line : lines) {
        // Kinds that did not occur are left out, so the result is empty when nothing was counted.
        // ReportContent relies on that.
        if (const TagTally& tally = statistics[line.counter]; tally.count != 0)
            text += FormatImportSizeLine(line.label, tally.count, tally.bytes);
    }
    return text;
}

int ToPixels(int twips)
{
    // SWF has 20 twips to the pixel, so a width of 11000 is shown as 550.
    return RoundToInt(static_cast<double>(twips) / kTwipsPerPixel);
}

} // namespace

QString FormatImportSizeLine(const QString& name, qint64 count, qint64 bytes)
{
    return IDS_REPORT_SIZE_LINE(name, count, bytes);
}

CImportReport::CImportReport(CObject* owner) : m_owner(owner)
{
    // Hands the map the address of a member, which stays valid because a report cannot be copied.
    m_characters.SetMainTimeline(&m_timeline);
}

bool CImportReport::ReadSwfFile(const QString& path, int wantedId)
{
    QByteArray bytes;
    // An unreadable file returns false before anything is added to the report.
    if (!ReadWholeFile(path, bytes))
        return false;
    CSwfArchive archive(bytes, m_owner, path);
    return ReadSwfTags(archive, wantedId);
}

bool CImportReport::ReadSwfTags(CSwfArchive& file, int wantedId)
{
    std::optional<QByteArray> inflated;
    qint64 headerSize = ReadSwfHeader(file, inflated);
    if (headerSize == 0)
        return false;

    // The frame header of a compressed file is the start of its inflated rest.
    CSwfArchive inflatedBody(inflated.value_or(QByteArray()), file.GetOwner(), file.GetFileName());
    // From here on both kinds of file are read through body, which stands at the frame header when
    // compressed and at the first tag when not.
    CSwfArchive& body = inflated ? inflatedBody : file;
    // Strings are decoded by version, and the inflated archive has not seen the signature, so this
    // must come before any tag is read.
    body.SetVersion(m_version);
    body.SetWantsProgress(m_showsProgress);
    if (inflated) {
        if (!ReadFrameHeader(body))
            return false;
        // Replaces the inflated size that ReadSwfHeader returned, so that headerSize means the
        // same for both kinds: signature, length and frame header.
        headerSize = kSwfSignatureSize + body.GetPosition();
    }
    m_timeline.SetBodyLength(m_fileLength - headerSize);
    m_timeline.ReadTimeline(body, &m_characters, wantedId);
    ReportContent(headerSize);
    // False does not mean that nothing was read: with 10 frames announced and 8 found, the
    // timeline and the report are still filled.
    return m_timeline.GetFrameCount() == m_frameCount;
}

// Returns false so that a caller can add the line and leave in one statement; in ReadSwfHeader
// that false becomes the size 0.
bool CImportReport::Fail(const QString& line)
{
    m_report += line;
    return false;
}

qint64 CImportReport::ReadSwfHeader(CSwfArchive& archive, std::optional<QByteArray>& inflated)
{
    inflated.reset();
    const qint64 start = archive.GetPosition();
    m_report += IDS_REPORT_FILENAME(archive.GetFileName());
    std::uint32_t signature = 0;
    if (!archive.ReadDWords(&signature) || !IsSwfSignature(signature))
        return Fail(IDS_REPORT_NOT_SWF);
    // The version is the fourth byte of the file, thus the top byte of the little-endian word:
    // 0x06535746 gives 6.
    m_version = static_cast<int>(signature >> 24);
    m_report += IDS_REPORT_VERSION(m_version);
    if (!archive.ReadDWords(&m_fileLength))
        return Fail(IDS_REPORT_NO_FILE_LENGTH);
    m_report += FormatFileLengthLine(m_fileLength, archive.GetLength());
    if ((signature & kSignatureMask) != kCompressedSignature)
        return ReadFrameHeader(archive) ? archive.GetPosition() - start : 0;

    // Everything behind the length is one zlib stream, so the archive is at its end afterwards and
    // reading goes on in `inflated`.
    QByteArray stream;
    archive.ReadBytes(stream, archive.BytesLeft());
    // The announced length includes the signature part, which is not compressed. The clamp keeps a
    // length smaller than that part from becoming negative.
    inflated = ZlibInflate(stream, std::clamp<qint64>(qint64{m_fileLength} - kSwfSignatureSize, 0, kMaxInflatedSize));
    if (!inflated)
        return 0;
    return inflated->size();
}

bool CImportReport::ReadFrameHeader(CSwfArchive& archive)
{
    // The order is fixed by the format: rectangle, rate, count. A failure leaves the later fields
    // as they were.
    if (!archive.ReadRect(m_frameRect))
        return Fail(IDS_REPORT_NO_FRAME_SIZE);
    m_report += IDS_REPORT_FRAME_SIZE(ToPixels(m_frameRect.Width()), ToPixels(m_frameRect.Height()));
    if (!archive.ReadWords(&m_frameRate))
        return Fail(IDS_REPORT_NO_FRAME_RATE);
    m_report += FormatFrameRateLine(GetFrameRate());
    return archive.ReadWords(&m_frameCount) || Fail(IDS_REPORT_NO_FRAME_COUNT);
}

void CImportReport::ReportContent(qint64 headerSize)
{
    m_report += IDS_REPORT_FRAME_COUNT(m_frameCount);
    if (m_timeline.GetFrameCount() != m_frameCount)
        m_report += IDS_REPORT_FRAMES_READ(m_timeline.GetFrameCount());
    m_report += IDS_REPORT_ENTIRE_MOVIE() + IDS_REPORT_WERE_READ() + IDS_REPORT_HEADER(headerSize);
    m_report += FormatLines(kReadLines, m_timeline.GetStatistics());

    // Formatted before its heading is written, because the heading and the warning depend on
    // whether there are any lines.
    const QString notImported = FormatLines(kNotImportedLines, m_timeline.GetStatistics());
    if (!notImported.isEmpty()) {
        m_report += IDS_REPORT_NOT_IMPORTED() + notImported;
        ShowWarning(IDS_IMPORT_INCOMPLETE);
    }
}

} // namespace zanvo
