/*
 * Keeps a chapter's output frames as numbered files and moves one shared counter over them, first
 * while they are written and later while they are read. FillStillItem advances the counter over
 * the frames of a still item; after Rewind, ReadNextFrame goes over the same numbers and delivers
 * picture, mask and colour. An item's colour holds until another status file replaces it, and gaps
 * repeat what was read before, so frames must be read in order.
 */
#include "producer/frames/FrameStore.h"

#include "producer/frames/Watermark.h"
#include "producer/output/OutputHost.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_STILL_ITEM_FAILED, 15, "Error exporting the picture item to a file", "导出位图项目到文件时出错");

// How often a read frame is shown in the preview.
constexpr int kPreviewEvery = 15;
constexpr QStringView kMovieStatus = u"SWF";
constexpr QStringView kStillStatus = u"BITMAP";

// Takes the second word as a decimal colour and leaves `colour` alone when that fails.
// simplified() turns the line break into a space, so "SWF", a line break and "255" split into two
// words; the first is not looked at.
bool ReadStatusColour(const QString& path, ColorRef& colour)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, 4096))
        return false;
    const QList<QByteArray> words = bytes.simplified().split(' ');
    if (words.size() < 2)
        return false;
    bool ok = false;
    const int value = words[1].toInt(&ok);
    if (ok)
        colour = ColorRef(value);
    return ok;
}

} // namespace

CFrameStore::CFrameStore(CProducerProject& project, const CWatermark* watermark)
    : m_project(project), m_watermark(watermark)
{
}

// The extension follows the project's capture type, so that setting must stay the same between
// writing and reading: frame 12 is frame12.jpg for type 0, else frame12.bmp.
QString CFrameStore::FramePath(int frame) const
{
    return m_project.GetTemporaryPath() +
           u"/frame%1.%2"_qs.arg(frame).arg(m_project.GetCaptureImageType() != 0 ? u"bmp" : u"jpg");
}

QString CFrameStore::AlphaPath(int frame) const
{
    return m_project.GetTemporaryPath() + u"/frame%1_a.bmp"_qs.arg(frame);
}

QString CFrameStore::StatusPath(int frame) const
{
    return m_project.GetTemporaryPath() + u"/frame%1.sts"_qs.arg(frame);
}

QString CFrameStore::PreviewPath() const
{
    return m_project.GetTemporaryPath() + u"/preview.jpg"_qs;
}

bool CFrameStore::WriteStatus(int frame, FrameItemKind kind, ColorRef colour) const
{
    // The colour goes out as a signed decimal, the form that ReadStatusColour parses.
    const QString text = (kind == FrameItemKind::Movie ? kMovieStatus : kStillStatus).toString() + u"\n"_qs +
                         QString::number(int(colour));
    return bool(WriteFileAtomically(StatusPath(frame), text.toLatin1()));
}

// Only the numbering restarts; the last picture, its mask and the colours stay as they were.
void CFrameStore::Rewind(int total)
{
    m_counter = 0;
    m_total = total;
}

void CFrameStore::ReadNextFrame(StoredFrame& frame, FrameConversion conversion, bool fillAlpha, OutputHost* host)
{
    const int number = m_counter;
    frame.end = false;
    if (const QString status = StatusPath(number); FileExists(status))
        ReadStatusColour(status, m_itemColour);

    const bool swaps = conversion == FrameConversion::SwapRedBlue || conversion == FrameConversion::FlipSwapRedBlue;
    const bool flips = conversion == FrameConversion::Flip || conversion == FrameConversion::FlipSwapRedBlue;
    if (frame.picture.LoadFromFile(FramePath(number))) {
        // The watermark goes on before the conversions, while the bytes are still in the order its
        // own picture was loaded in and the rows run from the top, as its position expects. The
        // preview is shown in that state too.
        if (m_watermark)
            m_watermark->ApplyWatermark(frame.picture, false);
        if (host && number % kPreviewEvery == 0)
            host->ShowPreview(frame.picture);
        if (swaps)
            frame.picture.SwapRedBlue();
        if (flips)
            frame.picture.FlipVertical();
        frame.colour = swaps ? SwapRedBlue(m_itemColour) : m_itemColour;
        // A mask whose size differs from the picture's counts as missing: it becomes white with
        // fillAlpha, else empty.
        if (m_project.ProducesAlpha() && frame.alpha.LoadFromFile(AlphaPath(number)) &&
            frame.alpha.GetWidth() == frame.picture.GetWidth() &&
            frame.alpha.GetHeight() == frame.picture.GetHeight()) {
            if (m_watermark)
                m_watermark->ApplyWatermark(frame.alpha, true);
            if (flips)
                frame.alpha.FlipVertical();
        } else if (fillAlpha) {
            frame.alpha.Create(frame.picture.GetWidth(), frame.picture.GetHeight());
            frame.alpha.Fill(0xFFFFFF);
        } else {
            frame.alpha.Clear();
        }
        frame.dropped = false;
        // Kept after watermark and conversion, so a repeated frame is ready as it is. It also
        // keeps the conversion of that read, so one pass should use the same conversion
        // throughout.
        m_lastPicture.CopyFrom(frame.picture);
        m_lastAlpha.CopyFrom(frame.alpha);
        m_lastColour = frame.colour;
    } else {
        frame.picture.CopyFrom(m_lastPicture);
        frame.alpha.CopyFrom(m_lastAlpha);
        frame.colour = m_lastColour;
        frame.dropped = true;
    }
    ++m_counter;
    // With a total of 10, reading frame 9 moves the counter to 10 and sets the end.
    frame.end = m_counter >= m_total;
}

// Goes round until the item reports done, and that last round is not counted. An item of 3 frames
// starting at 10 uses the numbers 10, 11, 12 and 13, gets a frame count of 3 and leaves the
// counter at 13, where the next item begins. Items of other types pass untouched.
bool CFrameStore::FillStillItem(OutputHost& host, CBitmapChapterItem& item)
{
    if (item.GetType() != ChapterItemType::Image && item.GetType() != ChapterItemType::Background)
        return true;
    TraceLog(u"Start ProcessNonSWFChapterItem"_qs);
    const auto* background = dynamic_cast<const CBackgroundChapterItem*>(&item);
    if (!background || background->GetBackgroundType() != 0)
        item.ReadImageSize(item.GetBitmapPath());
    int64_t mark = GetTickCount();
    const bool alpha = m_project.ProducesAlpha();
    BitmapFrameRequest request;
    request.width = m_project.GetSafeWidth();
    request.height = m_project.GetSafeHeight();
    request.fillColour = item.GetFillColor();
    request.imageType = m_project.GetCaptureImageType() != 0 ? 1 : 0;
    request.jpegQuality = m_project.GetCaptureImageQuality();
    // The store holds the bytes of captured frames, blue first.
    request.swapRedBlue = true;
    for (int written = 0;; ++written) {
        const int number = m_counter;
        request.frameIndex = written;
        request.fileName = FramePath(number);
        request.alphaFileName = AlphaPath(number);
        TraceLog(u"\tSaving image "_qs + request.fileName);
        m_lastStored = number;
        // Written before the item is asked whether it is done, so the closing round also leaves a
        // status file at the number after the item.
        WriteStatus(number, FrameItemKind::Still, item.GetFillColor());
        mark = GetTickCount();

        // The preview is a JPEG under one fixed name, replaced in each round, whatever type the
        // frames have. Failing to save it does not stop the item.
        BitmapFrameRequest preview = request;
        preview.fileName = PreviewPath();
        preview.saveAlpha = false;
        preview.imageType = 0;
        preview.jpegQuality = 90;
        bool previewDone = false;
        if (item.SaveBitmapToFile(preview, previewDone))
            TraceLog(u"\tPreview saved "_qs);

        TraceLog(u"\tSaving bitmap "_qs);
        request.saveAlpha = alpha;
        bool done = false;
        if (!item.SaveBitmapToFile(request, done)) {
            host.StopWithError(IDS_RSM_STILL_ITEM_FAILED);
            TraceLog(u"Stop ProcessNonSWFChapterItem"_qs);
            return false;
        }
        TraceLog(u"\tBitmap saved "_qs);
        if (done) {
            TraceLog(u"\tDone"_qs);
            item.SetFrameCount(written);
            break;
        }
        TraceLog(u"\tNot done"_qs);
        if (written == 0) {
            TraceLog(u"\tFrameCtr == 0"_qs);
            item.SetFirstFrameIndex(number);
            host.ShowStillInPlayer(PreviewPath());
        }
        ++m_counter;
        // The write time is that of the first round: saving the preview, saving the frame and
        // showing the still.
        if (written == 0)
            item.SetWriteTime(float(GetTickCount() - mark));
    }
    TraceLog(u"Stop ProcessNonSWFChapterItem"_qs);
    return true;
}

} // namespace zanvo
