/*
 * Loads, saves and times the items of a chapter, and writes the picture files of still images and
 * backgrounds. CreateChapterItem makes an empty item from a type number, and SerializeKeyed then
 * fills it from a job file or stores it, trying the item's own key table before the shared ones.
 * Reading a path key at once measures what it names, so that durations and sizes are ready for
 * later calls. SaveBitmapToFile does its picture work at frame 0 and afterwards only reports
 * whether the item has ended. Project-wide values such as the output frame rate are reached
 * through the owning chapter.
 */
#include "producer/project/ChapterItem.h"

#include "producer/image/ImageBuffer.h"
#include "producer/image/ImageFiles.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/WavFiles.h"
#include "producer/support/FileHelpers.h"
#include "producer/swf/SwfBytes.h"

#include "platform/Archive.h"

namespace zanvo {

namespace {

constexpr int kProfileVersion = 1;
constexpr int kImageSectionVersion = 2;
constexpr int kBackgroundSectionVersion = 1;
constexpr int kSwfSectionVersion = 2;
// The size of a background that is a plain colour.
constexpr int kPlainBackgroundSize = 300;
// These three keys cause work beyond storing their value: they make the reader measure the
// soundtrack, the picture or the movie just named.
constexpr QStringView kSoundtrackPath = u"SoundtrackPath";
constexpr QStringView kBitmapPath = u"BitmapPath";
constexpr QStringView kSwfPath = u"SWFPath";

using Item = CChapterItem;
using Bitmap = CBitmapChapterItem;
using Swf = CSwfChapterItem;

// Milliseconds of a sound file; 0 for none and for one that cannot be read.
float ReadSoundtrackLengthMs(const QString& path)
{
    if (path.isEmpty())
        return 0;
    // Only the extension decides the reader: any file not ending in mp3, in either case, is tried
    // as a WAV.
    if (GetExtension(path).compare(u"mp3", Qt::CaseInsensitive) == 0)
        return ReadMp3LengthMs(path);
    WavInfo info;
    // A sample rate of 0 or less would spoil the division below, so such a file counts as
    // unreadable.
    if (!ReadWavInfo(path, info) || info.sampleRate <= 0)
        return 0;
    // The 64-bit product matters: ten minutes at 44100 Hz are 26,460,000 frames, and times 1000
    // that no longer fits 32 bits. The integer division drops part milliseconds, so 1000 frames at
    // 44100 Hz give 22.
    return float(int64_t(info.frameCount) * 1000 / info.sampleRate);
}

QString SizeText(int width, int height)
{
    return u"%1 %2"_qs.arg(width).arg(height);
}

// Fits a loaded picture into the requested frame and saves it, with an opaque mask when one is asked for.
bool SaveFittedPicture(CImageBuffer& picture, const BitmapFrameRequest& request, bool resize, bool allowEnlarging)
{
    TraceLog(u"\tDone Loading size = "_qs + SizeText(request.width, request.height));
    ColorRef fill = request.fillColour;
    // The fill colour is swapped along with the pixels. Otherwise the areas filled during the
    // fitting below would have red and blue the other way round from the picture.
    if (request.swapRedBlue) {
        TraceLog(u"\tConvertRGB"_qs);
        picture.SwapRedBlue();
        fill = SwapRedBlue(fill);
        TraceLog(u"\tDone ConvertRGB"_qs);
    }
    if (picture.GetWidth() != request.width || picture.GetHeight() != request.height) {
        // Resize works on the scale and its result is not checked. CropCentered follows in either
        // case, so with resizing off the picture goes to it at its original scale.
        if (resize) {
            TraceLog(u"\tOrig size "_qs + SizeText(picture.GetWidth(), picture.GetHeight()));
            TraceLog(u"\tResizing to "_qs + SizeText(request.width, request.height));
            (void)picture.Resize(request.width, request.height, allowEnlarging, fill, true);
            TraceLog(u"\tDone Resizing"_qs);
        }
        TraceLog(u"\tRedimension from "_qs + SizeText(picture.GetWidth(), picture.GetHeight()) + u" into "_qs +
                 SizeText(request.width, request.height));
        picture.CropCentered(request.width, request.height, fill);
        TraceLog(u"\tDone Redimension"_qs);
    }
    bool saved = false;
    if (request.imageType == 1) {
        TraceLog(u"\tSaving BMP "_qs + request.fileName);
        saved = picture.SaveBmp(request.fileName);
        TraceLog(u"\tDone Saving BMP "_qs);
    } else {
        TraceLog(u"\tSaving JPEG "_qs + request.fileName);
        saved = picture.SaveJpeg(request.fileName, request.jpegQuality);
        TraceLog(u"\tDone Saving JPEG "_qs);
    }
    // The mask reuses the picture's buffer to get the same dimensions, which destroys the picture,
    // so this must come after the picture is saved. From here the result also depends on the mask
    // being written.
    if (saved && request.saveAlpha) {
        picture.Fill(0xFFFFFF);
        saved = picture.SaveBmp(request.alphaFileName);
    }
    TraceLog(saved ? u"Stop SaveBitmapToFile (true)"_qs : u"Stop SaveBitmapToFile (false)"_qs);
    return saved;
}

// Looks the key up in one table and reads its value only on a match. On false the archive has not
// been touched, so the caller can offer the same key to another table.
template <class Owner>
bool ReadKnownKey(CArchive& ar, Owner& owner, std::span<const JobKey<Owner>> keys, QStringView key)
{
    const JobKey<Owner>* entry = FindJobKey(keys, key);
    if (entry)
        ReadJobValue(ar, owner, *entry);
    return entry != nullptr;
}

} // namespace

// In the order in which every item section holds them.
const JobKey<Item> CChapterItem::kBaseJobKeys[] = {
    {u"Name", &Item::m_name},
    {u"HasSoundtrack", &Item::m_hasSoundtrack},
    {u"LoopSoundtrack", &Item::m_loopSoundtrack},
    {u"SoundtrackPath", &Item::m_soundtrackPath},
    {u"TotalMSToCapture", &Item::m_totalMsToCapture},
    {u"SoundtrackPlayMode", &Item::m_soundtrackPlayMode},
    {u"ChapterItemIndexTarget", &Item::m_chapterItemIndexTarget},
    {u"BgrColor", &Item::m_bgrColor},
};

const JobKey<Bitmap> CBitmapChapterItem::kImageJobKeys[] = {
    {u"SetTo1FrameLength", &Bitmap::m_setTo1FrameLength}, {u"BitmapPath", &Bitmap::m_bitmapPath},
    {u"DurationIsSet", &Bitmap::m_durationIsSet},         {u"Resize", &Bitmap::m_resize},
    {u"AllowResizeUp", &Bitmap::m_allowResizeUp},         {u"ResizeFillColor", &Bitmap::m_resizeFillColor},
};

const JobKey<CBackgroundChapterItem> CBackgroundChapterItem::kBackgroundJobKeys[] = {
    {u"DurationIsSoundLength", &CBackgroundChapterItem::m_durationIsSoundLength},
    {u"BackgroundType", &CBackgroundChapterItem::m_backgroundType},
};

// SWFPath stands first because reading it sets the duration from the movie's header; the
// TotalMSToCapture that follows then replaces it with the stored value. That key is also in the
// base table and names the same member, so a stored section holds it twice with equal values.
const JobKey<Swf> CSwfChapterItem::kSwfJobKeys[] = {
    {u"SWFPath", &Swf::m_swfPath},
    {u"CaptureSound", &Swf::m_captureSound},
    {u"TotalMSToCapture", &Swf::m_totalMsToCapture},
    {u"WarpSoundToMatch", &Swf::m_warpSoundToMatch},
    {u"Resize", &Swf::m_resize},
    {u"AllowResizeUp", &Swf::m_allowResizeUp},
    {u"ResizeFillColor", &Swf::m_resizeFillColor},
    {u"UseSWFOriginalColor", &Swf::m_useSwfOriginalColor},
};

std::span<const JobKey<Item>> CChapterItem::BaseJobKeys()
{
    return kBaseJobKeys;
}

std::span<const JobKey<Bitmap>> CBitmapChapterItem::ImageJobKeys()
{
    return kImageJobKeys;
}

std::span<const JobKey<CBackgroundChapterItem>> CBackgroundChapterItem::BackgroundJobKeys()
{
    return kBackgroundJobKeys;
}

std::span<const JobKey<Swf>> CSwfChapterItem::SwfJobKeys()
{
    return kSwfJobKeys;
}

// The chapter pointer is not owned: the chapter owns its items, and an item reaches the project
// through it.
CChapterItem::CChapterItem(CChapter* chapter, const QString& name, ChapterItemType type)
    : m_type(type), m_name(name), m_chapter(chapter)
{
}

CChapterItem::~CChapterItem() = default;

// Null for an item without a chapter, so callers test the result before using project settings.
CProducerProject* CChapterItem::GetProject() const
{
    return m_chapter ? m_chapter->GetProject() : nullptr;
}

// The file is looked for on every call, so the answer can change when the soundtrack is moved or
// deleted after loading.
bool CChapterItem::HasSound() const
{
    return m_hasSoundtrack != 0 && FileExists(m_soundtrackPath);
}

// Opens the file anew on each call. Code that needs the length repeatedly can use
// m_soundtrackLength, which is filled when the SoundtrackPath key is read.
float CChapterItem::GetSoundtrackLengthMs() const
{
    return ReadSoundtrackLengthMs(m_soundtrackPath);
}

bool CChapterItem::SerializeBaseKeys(CArchive& ar, QStringView key)
{
    if (!ReadKnownKey(ar, *this, BaseJobKeys(), key))
        return false;
    // The length is stored now because a background's GetDurationMs returns it without opening the
    // file again.
    if (IsJobKey(key, kSoundtrackPath))
        m_soundtrackLength = GetSoundtrackLengthMs();
    return true;
}

void CChapterItem::WriteBaseKeys(CArchive& ar) const
{
    WriteJobValues(ar, *this, BaseJobKeys());
}

CBitmapChapterItem::CBitmapChapterItem(CChapter* chapter, const QString& name, ChapterItemType type)
    : CChapterItem(chapter, name, type)
{
}

// With the one-frame setting, the duration is that of a single output frame, 40 ms at 25 frames
// per second. Without a project or a positive rate it falls back to the set duration.
double CBitmapChapterItem::GetDurationMs() const
{
    const CProducerProject* project = GetProject();
    if (m_setTo1FrameLength != 0 && project && project->GetOutputFps() > 0)
        return 1000.0 / project->GetOutputFps();
    return m_totalMsToCapture;
}

// Writes the version and then the four timings in index order, with no count, so a change to the
// array's size changes the layout.
bool CBitmapChapterItem::SerializeProfile(CArchive& ar) const
{
    ar << int32_t(kProfileVersion);
    for (const float timing : m_timings)
        ar << timing;
    return true;
}

// The enclosing section has already taken this key's name from the archive, so it is handled
// first; ReadJobSection then passes the remaining keys to the same handler. Base keys are accepted
// here because WriteImageKeys stores them inside the image part.
void CBitmapChapterItem::SerializeImageKeys(CArchive& ar, QStringView key)
{
    const auto readKey = [&](QStringView read) {
        if (ReadKnownKey(ar, *this, ImageJobKeys(), read)) {
            if (IsJobKey(read, kBitmapPath))
                ReadImageSize(m_bitmapPath);
        } else {
            SerializeBaseKeys(ar, read);
        }
    };
    readKey(key);
    ReadJobSection(ar, readKey);
}

void CBitmapChapterItem::WriteImageKeys(CArchive& ar) const
{
    WriteJobKey(ar, kJobStartSection);
    WriteJobValue(ar, kJobVersion, int32_t(kImageSectionVersion));
    WriteJobValues(ar, *this, ImageJobKeys());
    WriteBaseKeys(ar);
    WriteJobKey(ar, kJobEndSection);
}

// The stored size changes only when both dimensions were read; on failure the earlier values stay.
bool CBitmapChapterItem::ReadImageSize(const QString& path)
{
    int width = 0;
    int height = 0;
    if (!GetImageFileDimensions(path, width, height))
        return false;
    m_imageWidth = width;
    m_imageHeight = height;
    return true;
}

// Both comparisons are strict, so a picture exactly as wide or as high as the safe area does not
// fit. Without a project nothing fits.
bool CBitmapChapterItem::FitsSafeArea() const
{
    const CProducerProject* project = GetProject();
    return project && GetImageWidth() < project->GetSafeWidth() && GetImageHeight() < project->GetSafeHeight();
}

// The project must exist; callers check it first. The limit is cut to a whole frame: 1990 ms at 25
// frames per second is 49.75, so index 49 is the first to count as last.
bool CBitmapChapterItem::IsLastFrame(int frameIndex, double durationMs) const
{
    return frameIndex >= int(GetProject()->GetOutputFps() * durationMs * 0.001);
}

// `done` is written only for frames after the first; at frame 0 it keeps the caller's value. With
// the one-frame setting, any later frame reports the item as done without needing the project.
bool CBitmapChapterItem::SaveBitmapToFile(const BitmapFrameRequest& request, bool& done)
{
    TraceLog(u"Start SaveBitmapToFile"_qs);
    if (request.frameIndex != 0) {
        done = true;
        if (m_setTo1FrameLength == 0) {
            if (!GetProject()) {
                TraceLog(u"Stop SaveBitmapToFile (false)"_qs);
                return false;
            }
            done = IsLastFrame(request.frameIndex, m_totalMsToCapture);
        }
        TraceLog(u"Stop SaveBitmapToFile (true)"_qs);
        return true;
    }
    TraceLog(u"\tFrame == 0"_qs);
    TraceLog(u"\tLoading image "_qs + m_bitmapPath);
    CImageBuffer picture;
    if (!picture.LoadFromFile(m_bitmapPath)) {
        TraceLog(u"Stop SaveBitmapToFile (false)"_qs);
        return false;
    }
    // A picture that does not fit the safe area is scaled even when its Resize setting is off.
    return SaveFittedPicture(picture, request, m_resize != 0 || !FitsSafeArea(), true);
}

CImageChapterItem::CImageChapterItem(CChapter* chapter, const QString& name)
    : CBitmapChapterItem(chapter, name, ChapterItemType::Image)
{
}

// Stores two nested sections: an outer one holding just its version, and inside it the image part
// with its own version.
bool CImageChapterItem::SerializeKeyed(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteJobKey(ar, kJobStartSection);
        WriteJobValue(ar, kJobVersion, int32_t(kImageSectionVersion));
        WriteImageKeys(ar);
        WriteJobKey(ar, kJobEndSection);
        return true;
    }
    // The outer section has no keys of its own to look up, so what it meets goes straight to the
    // image part.
    ReadJobSection(ar, [&](QStringView key) { SerializeImageKeys(ar, key); });
    return true;
}

CBackgroundChapterItem::CBackgroundChapterItem(CChapter* chapter, const QString& name)
    : CBitmapChapterItem(chapter, name, ChapterItemType::Background)
{
}

bool CBackgroundChapterItem::SerializeKeyed(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteJobKey(ar, kJobStartSection);
        WriteJobValue(ar, kJobVersion, int32_t(kBackgroundSectionVersion));
        WriteJobValues(ar, *this, BackgroundJobKeys());
        WriteImageKeys(ar);
        WriteJobKey(ar, kJobEndSection);
        return true;
    }
    ReadJobSection(ar, [&](QStringView key) {
        // The background's own keys are written before the nested image part, so the first key not
        // in their table leads into that part.
        if (!ReadKnownKey(ar, *this, BackgroundJobKeys(), key))
            SerializeImageKeys(ar, key);
    });
    return true;
}

// Uses the length stored when the soundtrack path was read, which is 0 when there is no readable
// soundtrack. The one-frame setting plays no role here, unlike in the base class.
double CBackgroundChapterItem::GetDurationMs() const
{
    return m_durationIsSoundLength != 0 ? double(m_soundtrackLength) : m_totalMsToCapture;
}

bool CBackgroundChapterItem::SaveBitmapToFile(const BitmapFrameRequest& request, bool& done)
{
    if (request.frameIndex != 0) {
        done = true;
        if (!GetProject()) {
            TraceLog(u"Stop SaveBitmapToFile (false)"_qs);
            return false;
        }
        // Goes through GetDurationMs rather than the set duration, so a background that follows
        // its soundtrack ends with it.
        done = IsLastFrame(request.frameIndex, GetDurationMs());
        TraceLog(u"Stop SaveBitmapToFile (true)"_qs);
        return true;
    }
    CImageBuffer picture;
    // A picture that cannot be loaded does not fail the call: the frame becomes a plain one in the
    // background colour. It is created at the requested size, so no fitting follows, but a red and
    // blue swap still applies to it.
    if (m_backgroundType == 0 || !picture.LoadFromFile(m_bitmapPath)) {
        picture.Create(request.width, request.height);
        picture.Fill(m_bgrColor);
    }
    return SaveFittedPicture(picture, request, m_resize != 0, m_allowResizeUp == 1);
}

// A plain colour has no picture to measure, so a fixed size stands in for it; the height does the
// same.
int CBackgroundChapterItem::GetImageWidth() const
{
    return m_backgroundType != 0 ? m_imageWidth : kPlainBackgroundSize;
}

int CBackgroundChapterItem::GetImageHeight() const
{
    return m_backgroundType != 0 ? m_imageHeight : kPlainBackgroundSize;
}

ColorRef CBackgroundChapterItem::GetFillColor() const
{
    return m_backgroundType != 0 ? m_resizeFillColor : m_bgrColor;
}

CSwfChapterItem::CSwfChapterItem(CChapter* chapter, const QString& name)
    : CChapterItem(chapter, name, ChapterItemType::Swf)
{
}

CSwfChapterItem::~CSwfChapterItem() = default;

// Capturing the movie's sound is enough for true, with no check that the movie contains any.
// Otherwise the item's own soundtrack file decides.
bool CSwfChapterItem::HasSound() const
{
    return m_captureSound != 0 || CChapterItem::HasSound();
}

bool CSwfChapterItem::SerializeProfile(CArchive& ar) const
{
    ar << int32_t(kProfileVersion);
    for (const float timing : m_timings)
        ar << timing;
    return true;
}

bool CSwfChapterItem::SerializeKeyed(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteJobKey(ar, kJobStartSection);
        WriteJobValue(ar, kJobVersion, int32_t(kSwfSectionVersion));
        WriteJobValues(ar, *this, SwfJobKeys());
        WriteBaseKeys(ar);
        WriteJobKey(ar, kJobEndSection);
        return true;
    }
    ReadJobSection(ar, [&](QStringView key) {
        // SWFPath is in the first table, so the branch below runs only after its value has been
        // stored in m_swfPath.
        if (!ReadKnownKey(ar, *this, SwfJobKeys(), key))
            SerializeBaseKeys(ar, key);
        else if (IsJobKey(key, kSwfPath))
            TakeSwfPath();
    });
    return true;
}

// The in-memory marker is matched without regard to case, and the movie's bytes then come from the
// project. If there is no project or the header cannot be read, the earlier header values stay.
void CSwfChapterItem::TakeSwfPath()
{
    if (m_swfPath.compare(kMovieInMemoryPath, Qt::CaseInsensitive) != 0) {
        SetSwfFile(m_swfPath);
        return;
    }
    if (const CProducerProject* project = GetProject())
        SetSwfData(project->GetMovieBytes(), project->GetMovieLength());
}

// The duration is cut to whole milliseconds: 100 frames at 12 per second give 8333.
void CSwfChapterItem::TakeHeader(const SwfInfo& info)
{
    m_frameRate = info.frameRate;
    m_sourceFrameCount = std::max(info.frameCount, 1);
    m_movieWidth = info.width;
    m_movieHeight = info.height;
    // A rate of 0 would make the duration endless.
    m_totalMsToCapture = info.frameRate > 0 ? double(int64_t(info.frameCount * 1000.0 / info.frameRate)) : 0;
}

// The path is stored only after the header was read, so a failed call leaves the item as it was.
bool CSwfChapterItem::SetSwfFile(const QString& path)
{
    SwfInfo info;
    if (!GetSwfFileInfo(path, info))
        return false;
    TakeHeader(info);
    m_swfPath = path;
    return true;
}

// Only header values are kept, not the bytes, and m_swfPath is left alone.
bool CSwfChapterItem::SetSwfData(const uint8_t* bytes, int length)
{
    SwfInfo info;
    if (!bytes || length <= 0 ||
        !GetSwfInfo(QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(length)), info))
        return false;
    TakeHeader(info);
    return true;
}

// An index outside 0 to 4 is ignored.
void CSwfChapterItem::SetTiming(int index, float value)
{
    if (index >= 0 && index < int(m_timings.size()))
        m_timings[size_t(index)] = value;
}

// The arguments are not in the order of the struct: 1, 2, 3, 4, 5, 6 become frame1 = 1, frame2 =
// 2, time1 = 5, time2 = 3, time3 = 4 and time4 = 6. Times above 16,777,216 may be rounded, as a
// float cannot hold every larger integer.
void CSwfChapterItem::AddCaptureSample(int a, int b, int c, int d, int e, int f)
{
    m_captureSamples.push_back({float(e), float(c), float(d), a, b, float(f)});
}

// The new item has an empty name until its section is read. A number outside the enumeration
// matches no case and ends in null, so callers must check the result.
std::unique_ptr<CChapterItem> CreateChapterItem(int type, CChapter* chapter)
{
    switch (ChapterItemType(type)) {
    case ChapterItemType::Image: return std::make_unique<CImageChapterItem>(chapter, QString());
    case ChapterItemType::Swf: return std::make_unique<CSwfChapterItem>(chapter, QString());
    case ChapterItemType::Background: return std::make_unique<CBackgroundChapterItem>(chapter, QString());
    }
    return nullptr;
}

} // namespace zanvo
