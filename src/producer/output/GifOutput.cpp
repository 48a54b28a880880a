/*
 * Turns a chapter into an animated GIF in two passes over its frames. StartMakingGif rewinds the
 * frame store and must come first; MakeGif then does the rest in one call. Its first pass collects
 * the colours of the visible pixels, from which one palette for the whole file is cut. The second
 * merges runs of equal frames into one longer frame, maps the pixels to palette indexes and hands
 * them to the writer. The writer puts the file in place only at the end, so a cancel or an error
 * leaves the target path as it was.
 */
#include "producer/output/GifOutput.h"

#include "producer/frames/FrameStore.h"
#include "producer/output/ColorQuantizer.h"
#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/StringTable.h"

#include <gif_lib.h>

#include <algorithm>
#include <optional>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_GIF_MERGING, 369, "Searching for similar frames %.2f%c", "正在搜索相似帧 %.2f%c");
ZANVO_TEXT(IDS_RSM_GIF_PALETTE, 373, "Building the palette %.2f%c", "正在生成色盘 %.2f%c");

// Pixels less opaque than this are transparent in the GIF.
constexpr uint8_t kOpaqueAlpha = 10;
// The colour that marks a transparent pixel until it gets the transparent index; a real pixel of it becomes kNearKey.
constexpr uint8_t kKey = 1;
constexpr uint8_t kNearKey = 2;
constexpr int kDisposeNone = 0;
// Clears a frame's area before the next one is drawn, so each frame needs to hold only its own
// visible pixels and nothing that erases the one before.
constexpr int kDisposeToBackground = 2;

bool IsKey(const uint8_t* p)
{
    return p[0] == kKey && p[1] == kKey && p[2] == kKey;
}

// One frame reduced to palette indexes and cut to its opaque pixels.
struct GifFrame {
    // The position on the GIF's canvas, which is not 0 once the transparent border has been cut
    // off.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // In hundredths of a second, the unit of the GIF format.
    int delay = 0;
    // Row by row without padding, width times height entries.
    std::vector<GifByteType> indexes;
};

// The chapter's palette, and the nearest entry for every colour a frame holds.
class Palette {
public:
    // Builds a table of 2 to the power of `bits` entries, the last of which is kept for
    // transparency. Entries without a colour of their own, that last one included, repeat entry 0,
    // and Nearest does not search them.
    Palette(const CColorQuantizer& quantizer, int bits) : m_bits(bits)
    {
        std::array<uint8_t, 256 * 4> table = {};
        quantizer.GetColorTable(table);
        const int size = 1 << bits;
        // At least 1, so that Nearest has an entry to answer with even when the quantizer holds no
        // colour.
        const int used = std::max(1, std::min(quantizer.GetColorCount(), size - 1));
        m_map = GifMakeMapObject(size, nullptr);
        for (int i = 0; i < size; ++i) {
            const int from = i < quantizer.GetColorCount() && i < size - 1 ? i : 0;
            m_map->Colors[i] = {table[from * 4 + 2], table[from * 4 + 1], table[from * 4]};
        }
        m_used = used;
        // One slot for each 16-bit hash; colours that share a slot overwrite each other, which
        // costs a new search but never gives a wrong answer.
        m_cache.assign(size_t(1) << 16, kEmpty);
    }
    ~Palette() { GifFreeMapObject(m_map); }
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    ColorMapObject* Map() const { return m_map; }
    int TransparentIndex() const { return (1 << m_bits) - 1; }

    // The pixel's bytes are blue, green, red.
    GifByteType Nearest(const uint8_t* p)
    {
        const uint32_t colour = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        uint64_t& slot = m_cache[(colour ^ colour >> 11) & 0xFFFF];
        // The slot holds the colour plus 1 above its 8-bit index. Without the 1, black would match
        // an empty slot and get index 0 unsearched.
        if ((slot >> 8) == colour + 1)
            return GifByteType(slot & 0xFF);
        int best = 0;
        int bestDistance = 1 << 30;
        for (int i = 0; i < m_used; ++i) {
            const GifColorType& c = m_map->Colors[i];
            const int dr = c.Red - p[2];
            const int dg = c.Green - p[1];
            const int db = c.Blue - p[0];
            // Squared distance in RGB; on a tie the lower index stays, because only a smaller
            // distance replaces it.
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        slot = uint64_t(colour + 1) << 8 | uint64_t(best);
        return GifByteType(best);
    }

private:
    static constexpr uint64_t kEmpty = 0;
    int m_bits;
    int m_used = 1;
    ColorMapObject* m_map = nullptr;
    std::vector<uint64_t> m_cache;
};

// The callback through which giflib writes to the device given to EGifOpen. It must answer the
// full count, as giflib takes anything else for a failed write.
int GifWrite(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return WriteBytes(*device, bytes, count) ? count : 0;
}

// Writes the frames to a file that appears only when all went well.
class GifWriter {
public:
    ~GifWriter()
    {
        // Closing still writes to the device, so it has to happen before the file is discarded.
        // After Finish the handle is null and this is skipped.
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
        m_file.Discard();
    }

    bool Open(const QString& path, int width, int height, const Palette& palette, int bits, int loops)
    {
        // The first line of the file's error only repeats its name.
        if (const FileStatus opened = m_file.Open(path); !opened) {
            m_error = opened.error.section(u'\n', -1);
            return false;
        }
        int error = 0;
        // The device's address is kept by giflib as its user data, so the file must stay open for
        // as long as the handle lives. A failure here sets no reason, and the user sees only the
        // path.
        m_gif = EGifOpen(&m_file.Device(), GifWrite, &error);
        if (!m_gif)
            return false;
        // Selects GIF89a, the version that has the delay, transparency and loop extensions.
        EGifSetGifVersion(m_gif, true);
        if (EGifPutScreenDesc(m_gif, width, height, bits, 0, palette.Map()) != GIF_OK)
            return WriteFailed();
        // A negative count means no loop block, and the animation plays once.
        if (loops < 0)
            return true;
        // The count goes low byte first: 300 becomes 44 and 1. A count of 0 repeats without end.
        const GifByteType loopBlock[3] = {1, GifByteType(loops & 0xFF), GifByteType(loops >> 8 & 0xFF)};
        return (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") == GIF_OK &&
                EGifPutExtensionBlock(m_gif, 3, loopBlock) == GIF_OK && EGifPutExtensionTrailer(m_gif) == GIF_OK) ||
               WriteFailed();
    }

    // Writes the control block and then the image it applies to, in this order. A transparent
    // index of -1 means none. The image has no colour table of its own and uses the file's.
    bool Put(const GifFrame& frame, int disposal, int transparentIndex)
    {
        GraphicsControlBlock control = {};
        control.DisposalMode = disposal;
        // The format has 16 bits for the delay, and a long run of merged frames can add up to
        // more.
        control.DelayTime = std::clamp(frame.delay, 0, 65535);
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK ||
            EGifPutImageDesc(m_gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) != GIF_OK)
            return WriteFailed();
        for (int row = 0; row < frame.height; ++row)
            if (EGifPutLine(m_gif, const_cast<GifByteType*>(frame.indexes.data()) + size_t(row) * frame.width,
                            frame.width) != GIF_OK)
                return WriteFailed();
        return true;
    }

    bool Finish()
    {
        // The close writes the file's trailer, so its result counts and it must come before the
        // commit.
        const int closed = EGifCloseFile(m_gif, nullptr);
        // Cleared whatever the result, so that the destructor does not close the handle again.
        m_gif = nullptr;
        if (closed != GIF_OK)
            return WriteFailed();
        const FileStatus committed = m_file.Commit();
        m_error = committed.error.section(u'\n', -1);
        return bool(committed);
    }

    // Why the file could not be written, for the user; empty while all goes well.
    const QString& Error() const { return m_error; }

private:
    bool WriteFailed()
    {
        m_error = m_file.WriteFailure();
        return false;
    }

    AtomicFile m_file;
    GifFileType* m_gif = nullptr;
    QString m_error;
};

} // namespace

CGifOutput::CGifOutput(OutputHost& host, CFrameStore& frames) : m_host(host), m_frames(frames) {}

void CGifOutput::StartMakingGif(CChapter& chapter)
{
    m_chapter = &chapter;
    m_host.StopMovie();
    m_frames.Rewind(chapter.GetTotalFrameCount());
}

// Runs both passes to the end in one call and returns Stopped after a cancel or an error, which
// has then already been passed to the host.
OutputStep CGifOutput::MakeGif()
{
    CProducerProject& project = m_host.Project();
    const int total = m_chapter->GetTotalFrameCount();
    const int64_t start = GetTickCount();
    const bool transparency = project.GetGIFHaveTransparency();
    const int loops = project.GetGIFHaveLoops() ? std::clamp(project.GetGIFNumLoops(), 0, 65535) : -1;
    const QString path = GetOutputFileName(project, project.GetChapterIndex(m_chapter), m_host.HasMovieBytes());
    const double fps = project.GetOutputFps();
    // Hundredths of a second for one frame: 25 frames a second give 4.
    const int delay = fps > 0 ? std::clamp(int(100 / fps), 0, 65535) : 0;
    const int width = std::max(1, project.GetFrameWidth());
    const int height = std::max(1, project.GetFrameHeight());
    // One less than the total, so that the last frame shows 100%; at least 1 for a chapter of a
    // single frame.
    const int percentBase = std::max(1, total - 1);
    // The whole chapter is one step, so the window is kept alive at every progress update.
    const auto cancelled = [&](const ResString& text, int done) {
        m_host.PumpMessages();
        if (m_host.SetLocalProgress(float(done) * 100 / percentBase, text(float(done) * 100 / percentBase, u'%')))
            return false;
        m_host.StopProcessing();
        return true;
    };
    // A frame at the GIF's size, blue first; the pixels that are not opaque become the key colour when `keyed`.
    StoredFrame frame;
    // Both passes read through this, so the colours that the palette was built from are the ones
    // looked up later, the moved key colour included.
    const auto read = [&] {
        m_frames.ReadNextFrame(frame, FrameConversion::SwapRedBlue, true, &m_host);
        CImageBuffer& picture = frame.picture;
        if (picture.GetWidth() != width || picture.GetHeight() != height)
            picture.Crop(width, height, 0, 0, 0);
        if (frame.alpha.GetWidth() != width || frame.alpha.GetHeight() != height) {
            // Without a plane of the right size the whole frame counts as opaque.
            frame.alpha.Create(width, height);
            frame.alpha.Fill(0xFFFFFF);
        }
        if (transparency)
            picture.ReplaceColour(kKey, kKey, kKey, kNearKey, kNearKey, kNearKey);
    };

    m_host.SetTotalStep(80, IDS_RSM_TOTAL_PROGRESS, false, 0.05f);
    CColorSet colours;
    for (int i = 0; i < total; ++i) {
        if (cancelled(IDS_RSM_GIF_PALETTE, i))
            return OutputStep::Stopped;
        read();
        const uint8_t* p = frame.picture.GetData();
        const uint8_t* a = frame.alpha.GetData();
        for (size_t px = 0, n = size_t(width) * height; px < n; ++px, p += 3, a += 3)
            if (!transparency || a[0] >= kOpaqueAlpha)
                colours.Add(p[0], p[1], p[2]);
    }
    // An empty chapter ends here, before any file is opened.
    if (total <= 0) {
        m_chapter->SetSpeedRatio(1.0f);
        return OutputStep::ChapterDone;
    }

    // The setting is a step from 0 to 7, which stands for 2 to 256 entries.
    int bits = std::clamp(project.GetGIFNumColors() + 1, 1, 8);
    // A chapter with few colours gets the smallest table that holds them and the transparent
    // entry: 5 colours need 6 entries, so 3 bits.
    if ((1 << bits) > colours.GetCount() + 1)
        for (bits = 1; bits < 8 && (1 << bits) < colours.GetCount() + 1; ++bits) {
        }
    // One colour fewer than the table has entries, as the last index is the transparent one.
    CColorQuantizer quantizer((1 << bits) - 1);
    quantizer.BuildFromColorSet(colours);
    Palette palette(quantizer, bits);
    GifWriter writer;
    const auto failed = [&] {
        const QString reason = writer.Error();
        m_host.StopWithError(reason.isEmpty() ? IDS_RSM_CANNOT_WRITE_FILE(path)
                                              : IDS_RSM_CANNOT_WRITE_FILE(path) + u'\n' + reason);
        return OutputStep::Stopped;
    };
    if (!writer.Open(path, width, height, palette, bits, loops))
        return failed();
    const int transparentIndex = palette.TransparentIndex();

    // Each kept frame is written once the next one is known, since only the last keeps its pixels on disposal.
    std::optional<GifFrame> pending;
    bool first = true;
    // Maps a frame to indexes, finds the box of its visible pixels, writes the frame that was
    // waiting and leaves this one waiting in its place. The picture must already carry the key
    // colour where it is transparent.
    const auto keep = [&](const CImageBuffer& picture, int frameDelay) {
        GifFrame kept;
        std::vector<GifByteType> indexes(size_t(width) * height);
        int left = width;
        int right = -1;
        int top = height;
        int bottom = -1;
        const uint8_t* p = picture.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, p += 3) {
                const bool clear = transparency && IsKey(p);
                indexes[size_t(y) * width + x] = clear ? GifByteType(transparentIndex) : palette.Nearest(p);
                if (!clear) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        kept.delay = frameDelay;
        // The first frame covers the whole canvas, whatever part of it is transparent.
        if (first) {
            kept = {0, 0, width, height, frameDelay, std::move(indexes)};
        } else if (right < 0) {
            // Nothing is visible, but the time must still pass, so a single transparent pixel
            // carries the delay.
            kept = {0, 0, 1, 1, frameDelay, {GifByteType(transparentIndex)}};
        } else {
            // The box keeps a margin of one pixel inside the canvas. With visible columns 10 to 20
            // of 100, left is 9 and the width is 22 - 9 = 13, columns 9 to 21.
            kept.left = std::max(0, left - 1);
            kept.top = std::max(0, top - 1);
            kept.width = std::min(width, right + 2) - kept.left;
            kept.height = std::min(height, bottom + 2) - kept.top;
            kept.indexes.resize(size_t(kept.width) * kept.height);
            for (int y = 0; y < kept.height; ++y)
                std::copy_n(indexes.begin() + ptrdiff_t(kept.top + y) * width + kept.left, kept.width,
                            kept.indexes.begin() + ptrdiff_t(y) * kept.width);
        }
        first = false;
        // A following frame exists, so the waiting one is cleared after its time. On the first
        // call nothing waits yet and this counts as a success.
        const bool put = !pending || writer.Put(*pending, kDisposeToBackground, transparency ? transparentIndex : -1);
        pending = std::move(kept);
        return put;
    };
    const auto keyTransparent = [&](CImageBuffer& picture, const CImageBuffer& alpha) {
        if (!transparency)
            return;
        uint8_t* p = picture.GetData();
        const uint8_t* a = alpha.GetData();
        for (size_t px = 0, n = size_t(width) * height; px < n; ++px, p += 3, a += 3)
            if (a[0] < kOpaqueAlpha)
                p[0] = p[1] = p[2] = kKey;
    };
    // Compares two frames as a viewer would see them, by visibility first and then by colour. It
    // works from the alpha planes, since the frames have not been keyed yet.
    const auto same = [&](const StoredFrame& a, const StoredFrame& b) {
        const uint8_t* pa = a.picture.GetData();
        const uint8_t* pb = b.picture.GetData();
        const uint8_t* aa = a.alpha.GetData();
        const uint8_t* ab = b.alpha.GetData();
        for (size_t px = 0, n = size_t(width) * height; px < n; ++px, pa += 3, pb += 3, aa += 3, ab += 3) {
            const bool opaqueA = !transparency || aa[0] >= kOpaqueAlpha;
            const bool opaqueB = !transparency || ab[0] >= kOpaqueAlpha;
            // What a transparent pixel holds does not show.
            if (opaqueA != opaqueB || (opaqueA && (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2])))
                return false;
        }
        return true;
    };

    m_host.SetTotalStep(85, IDS_RSM_TOTAL_PROGRESS, false, 0.15f);
    // Second pass: the palette needed every frame, so the chapter is read again from its start.
    m_frames.Rewind(total);
    read();
    StoredFrame previous = std::move(frame);
    int runningDelay = delay;
    bool written = true;
    for (int t = 1; t < total && written; ++t) {
        if (cancelled(IDS_RSM_GIF_MERGING, t))
            return OutputStep::Stopped;
        read();
        const bool last = t == total - 1;
        if (same(previous, frame)) {
            // A repeated frame only lengthens the one before: four equal frames with a delay of 4
            // become one of 16.
            runningDelay += delay;
        } else {
            // Keyed only when its run ends, after the last comparison that needs its pixels.
            keyTransparent(previous.picture, previous.alpha);
            written = keep(previous.picture, runningDelay);
            runningDelay = delay;
        }
        previous = std::move(frame);
        // A moved-from frame has no defined content, so the next read starts from an empty one.
        frame = {};
        if (last)
            break;
    }
    // The last run is still in `previous`, as is the only frame of a chapter of one. Keeping it
    // writes the frame that waited and leaves this one in `pending`, which is then written without
    // clearing, and only after that is the file finished.
    keyTransparent(previous.picture, previous.alpha);
    written = written && keep(previous.picture, runningDelay) &&
              writer.Put(*pending, kDisposeNone, transparency ? transparentIndex : -1) && writer.Finish();
    if (!written)
        return failed();
    const int seconds = m_chapter->GetTotalSeconds();
    // Milliseconds for each second of the chapter over both passes: 12000 ms for 8 seconds give
    // 1500. A chapter of a second or less gets a plain 1.
    m_chapter->SetSpeedRatio(seconds <= 1 ? 1.0f : float(GetTickCount() - start) / float(seconds));
    return OutputStep::ChapterDone;
}

} // namespace zanvo
