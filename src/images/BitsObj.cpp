/*
 * Holds the pixels of a picture together with what was derived from them, and keeps the two in
 * step. Loaders and setters go through ClearCache, which drops the downscaled drawings and raises
 * the change count; processed copies in ProcessingCache are dropped separately. JPEG data takes a
 * longer path, in which the source bytes, the premultiplied pixels and the plain pixels are kept
 * side by side. Serialize stores and rebuilds this state, and FindOrRegister lets equal pictures
 * share one object through a registry of plain pointers.
 */
#include "images/BitsObj.h"

#include "codecs/JpegCodec.h"
#include "codecs/PixelProcessing.h"
#include "codecs/SwfBitmapEncoding.h"
#include "geometry/Numbers.h"
#include "images/ProcessingCache.h"
#include "model/storage/ObjectStorage.h"
#include "platform/Archive.h"
#include "platform/HiddenMessages.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace zanvo {

ZANVO_SERIAL_CLASS(CBitsObj, 10);

ZANVO_TEXT(IDS_JPEG_RECOMPRESSED, 6213,
           "JPEG image %1 will be recompressed because it has advanced JPEG features. This may result in a larger "
           "file size and lower quality.\n\nYou can change the quality setting in Image Details to reduce the size.");

namespace {

constexpr int kVersion = 10;
constexpr int kFormatJpeg = 0;
constexpr int kFormatIndexed = 3;
constexpr int kFormatRgb15 = 4;
constexpr int kFormatRgb32 = 5;

// The pixel data that may be merged with pixel data loaded later.
std::vector<CBitsObj*>& Registered()
{
    static std::vector<CBitsObj*> registered;
    return registered;
}

std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Kind and number both count: frame 3 of a GIF, 0x80000003, is not character 3 of a movie,
// 0xC0000003.
bool SameMarker(std::uint32_t a, std::uint32_t b)
{
    return (a == 0 && b == 0) ||
           (SourceMarker::Kind(a) == SourceMarker::Kind(b) && SourceMarker::Number(a) == SourceMarker::Number(b));
}

} // namespace

// The copy is not registered, even if the other object is; it joins the registry only through
// FindOrRegister.
CBitsObj::CBitsObj(const CBitsObj& other) : CObject(), CPixels()
{
    Assign(other);
}

CBitsObj::~CBitsObj()
{
    // The registry and the processing cache both refer to this object by address, so a pointer
    // left in either would outlive it.
    Unregister();
    ProcessingCache::RemoveEntriesOf(this);
}

// One operation can count several times, as LoadFileKeepingJpeg does. The count therefore tells
// that something changed, not how many changes there were.
void CBitsObj::ClearCache()
{
    m_drawCache.clear();
    ++m_changeCount;
}

void CBitsObj::ClearOutsideRegion(const QRegion& region, const CMatrix3& toRegion)
{
    ClearCache();
    // Copies made from the old pixels would show what is now hidden. JPEG bytes stay: transparency is kept apart.
    m_premultipliedCopy.Reset();
    ForgetProcessedPixels();
    CPixels::ClearOutsideRegion(region, toRegion);
}

void CBitsObj::ForgetProcessedPixels() const
{
    ProcessingCache::RemoveEntriesOf(this);
}

void CBitsObj::Load(CArchive& ar)
{
    ClearCache();
    CPixels::Load(ar);
}

// Empties the contents but leaves the registration alone, so handles to this object stay valid and
// see an empty picture.
void CBitsObj::Reset()
{
    m_sourcePath.clear();
    m_sourceMarker = 0;
    m_jpegSource = false;
    m_jpegBytes.clear();
    m_premultipliedCopy.Reset();
    CPixels::Reset();
    ClearCache();
    ForgetProcessedPixels();
}

void CBitsObj::SetWidth(int width)
{
    ClearCache();
    CPixels::SetWidth(width);
}

void CBitsObj::SetHeight(int height)
{
    ClearCache();
    CPixels::SetHeight(height);
}

void CBitsObj::SetTypeName(const QString& name)
{
    ClearCache();
    CPixels::SetTypeName(name);
}

// Takes the route of SetPixels, so equal pixels keep the JPEG bytes here too.
void CBitsObj::SetData(const PixelArray& pixels, int width, int height)
{
    SetPixels(pixels, width, height);
}

bool CBitsObj::SetPixels(std::span<const RGB8> pixels, int width, int height)
{
    m_premultipliedCopy.Reset();
    // The size test comes first because std::equal reads as many new pixels as are held now; a
    // shorter span would be read past its end. On a match the drawings, the change count and the
    // JPEG bytes stay, and only the premultiplied copy has gone.
    if (width == GetWidth() && height == GetHeight() && qint64(pixels.size()) >= qint64(width) * height &&
        std::equal(GetPixels().begin(), GetPixels().end(), pixels.begin()))
        return true;
    // The bytes describe the old pixels. Kept, they would be stored by Serialize in place of the
    // new ones.
    m_jpegBytes.clear();
    const bool set = CPixels::SetPixels(pixels, width, height);
    ForgetProcessedPixels();
    ClearCache();
    return set;
}

bool CBitsObj::Decoded(bool loaded)
{
    if (loaded)
        m_jpegSource = false;
    return loaded;
}

bool CBitsObj::LoadDib(const BitmapInfoHeader& header, std::span<const std::uint8_t> table,
                       std::span<const std::uint8_t> bits, const PixelArray* palette, const QRect* clip)
{
    ClearCache();
    return Decoded(CPixels::LoadDib(header, table, bits, palette, clip));
}

bool CBitsObj::LoadBitmap(const QImage& image, const std::optional<std::pair<std::uint32_t, std::uint32_t>>& monochrome,
                          bool topLeftTransparent)
{
    ClearCache();
    return CPixels::LoadBitmap(image, monochrome, topLeftTransparent);
}

bool CBitsObj::MakeHatch(int kind, std::uint32_t lineColour, std::uint32_t backgroundColour)
{
    ClearCache();
    return Decoded(CPixels::MakeHatch(kind, lineColour, backgroundColour));
}

bool CBitsObj::LoadIndexedRgba(std::span<const std::uint8_t> indices, int width, int height,
                               std::span<const std::uint8_t> table, int count, bool premultiplied)
{
    ClearCache();
    return Decoded(CPixels::LoadIndexedRgba(indices, width, height, table, count, premultiplied));
}

bool CBitsObj::LoadIndexedRgb(std::span<const std::uint8_t> indices, int width, int height,
                              std::span<const std::uint8_t> table, int count)
{
    ClearCache();
    return CPixels::LoadIndexedRgb(indices, width, height, table, count);
}

bool CBitsObj::LoadRgb15(std::span<const std::uint8_t> words, int width, int height)
{
    ClearCache();
    return Decoded(CPixels::LoadRgb15(words, width, height));
}

bool CBitsObj::LoadRgb24(std::span<const std::uint8_t> triplets, int width, int height)
{
    ClearCache();
    return Decoded(CPixels::LoadRgb24(triplets, width, height));
}

bool CBitsObj::LoadRgb32Opaque(std::span<const std::uint8_t> bytes, int width, int height)
{
    ClearCache();
    return CPixels::LoadRgb32Opaque(bytes, width, height);
}

bool CBitsObj::LoadRgb32(std::span<const std::uint8_t> bytes, int width, int height, bool premultiplied)
{
    ClearCache();
    return Decoded(CPixels::LoadRgb32(bytes, width, height, premultiplied));
}

bool CBitsObj::LoadGifFrame(const QString& path, int frame, int* frameCount)
{
    ClearCache();
    const bool loaded = CPixels::LoadGifFrame(path, frame, frameCount);
    if (loaded) {
        m_jpegSource = false;
        // The frame goes into the low 30 bits, so frame 3 gives 0x80000003. A failed load leaves
        // the marker and the JPEG flag as they were.
        m_sourceMarker = SourceMarker::kGifFrame | (std::uint32_t(frame) & SourceMarker::kNumberMask);
    }
    return loaded;
}

bool CBitsObj::LoadGifImage(const GifFileType& gif, int frame, GifFrameInfo* info)
{
    ClearCache();
    return Decoded(CPixels::LoadGifImage(gif, frame, info));
}

bool CBitsObj::LoadFile(const QString& path, PictureType type, bool* isJpeg, QByteArray* jpegBytes)
{
    ClearCache();
    return CPixels::LoadFile(path, type, isJpeg, jpegBytes);
}

bool CBitsObj::LoadBmpFile(const QString& path)
{
    ClearCache();
    return CPixels::LoadBmpFile(path);
}

bool CBitsObj::LoadPngFile(const QString& path)
{
    ClearCache();
    return CPixels::LoadPngFile(path);
}

bool CBitsObj::LoadJpegFile(const QString& path, QByteArray* jpegBytes)
{
    ClearCache();
    return CPixels::LoadJpegFile(path, jpegBytes);
}

bool CBitsObj::LoadFileKeepingJpeg(const QString& path, PictureType type)
{
    ClearCache();
    bool isJpeg = false;
    QByteArray jpegBytes;
    const bool loaded = LoadFile(path, type, &isJpeg, &jpegBytes);
    // Path, bytes and flag change together and only on success, so a file that fails to load does
    // not leave its name on the earlier picture.
    if (loaded) {
        m_jpegBytes = jpegBytes;
        m_sourcePath = path;
        m_jpegSource = isJpeg;
    }
    ClearCache();
    return loaded;
}

// Afterwards the picture counts as a JPEG source whether or not its bytes were kept. A set flag
// with empty bytes is the state that WarnJpegRecompression looks for.
bool CBitsObj::LoadJpegData(const QByteArray& bytes, bool keep)
{
    m_jpegBytes = bytes;
    bool usableAsIs = false;
    int bits = 0;
    const bool decoded = DecodeJpegBytes(bytes, &usableAsIs, &bits);
    ClearCache();
    SetSourceBits(bits);
    CPixels::SetTypeName(QStringLiteral("JPEG"));
    SetSourceSize(int(std::min<qsizetype>(bytes.size(), INT_MAX)));
    m_jpegSource = true;
    m_premultipliedCopy.Reset();
    // Both conditions are needed: the caller wants the bytes, and the decoder found that they can
    // be used unchanged.
    if (!keep || !usableAsIs)
        m_jpegBytes.clear();
    ForgetProcessedPixels();
    return decoded;
}

// The JPEG colours are taken as premultiplied by the plane. The result tells whether the JPEG was
// decoded; an empty plane or picture ends the work after that.
bool CBitsObj::LoadJpegDataWithAlpha(const QByteArray& bytes, bool keep, const QByteArray& alphaPlane)
{
    const bool decoded = LoadJpegData(bytes, keep);
    if (alphaPlane.isEmpty() || IsEmpty())
        return decoded;
    RGB8* pixels = GetWritablePixels();
    ApplyAlphaPlaneClamped(pixels, GetPixels().size(), alphaPlane);
    // The copy must be taken between applying the plane and dividing the colours by alpha, because
    // the division rounds and cannot be undone exactly.
    m_premultipliedCopy = *this;
    ClearCache();
    bool changed = false;
    UnpremultiplyAll(GetWritablePixels(), GetPixels().size(), &changed);
    // If the division changed no pixel, as in a fully opaque picture, the copy would equal the
    // store and is dropped. GetOriginalPixels then returns the store.
    if (!changed)
        m_premultipliedCopy.Reset();
    return decoded;
}

// Sizes that are not positive or exceed kMaxPixels are refused before any buffer size is worked
// out from them. An unknown format or data that does not inflate to the expected size leaves the
// object reset.
bool CBitsObj::LoadFromStoredData(const QByteArray& data, int width, int height, int format, int colourCount,
                                  const QByteArray& alphaPlane)
{
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels) {
        Reset();
        return false;
    }
    switch (format) {
    case kFormatJpeg:
        return alphaPlane.isEmpty() ? LoadJpegData(data, true) : LoadJpegDataWithAlpha(data, true, alphaPlane);
    case kFormatIndexed: {
        const qsizetype rowBytes = (qsizetype(width) + 3) / 4 * 4;
        const QByteArray inflated = InflateBytesAtMost(data, rowBytes * height + 4 * qsizetype(colourCount));
        // The table size follows from what is left after the rows. For 5 by 2 pixels and 10
        // colours the rows take 16 bytes: 46 inflated bytes leave 30, a table of 3 bytes per
        // colour, and 56 leave 40, one of 4 bytes.
        const qsizetype tableBytes = inflated.size() - rowBytes * height;
        if (colourCount <= 0 || tableBytes <= 0) {
            Reset();
            return false;
        }
        const auto bytes = Span(inflated);
        if (tableBytes == 3 * qsizetype(colourCount))
            return LoadIndexedRgb(bytes.subspan(std::size_t(tableBytes)), width, height, bytes, colourCount);
        // Data that ended early has fewer colours than stated, so the count is limited to the
        // entries present: 20 table bytes give 5 colours even if 10 were announced.
        return LoadIndexedRgba(bytes.subspan(std::size_t(tableBytes)), width, height, bytes,
                               int(std::min<qsizetype>(colourCount, tableBytes / 4)), true);
    }
    case kFormatRgb15: {
        QByteArray inflated;
        // Rounding the width up to an even number pads a row to four bytes: 3 pixels take 2 * 4 =
        // 8.
        if (!InflateBytesExact(data, inflated, qsizetype((width + 1) / 2) * 4 * height))
            break;
        return LoadRgb15(Span(SwapWordBytes(inflated)), width, height);
    }
    case kFormatRgb32: {
        QByteArray inflated;
        if (!InflateBytesExact(data, inflated, qsizetype(width) * height * 4))
            break;
        const PixelArray pixels = ArgbBytesToPixels(inflated);
        return LoadRgb32({reinterpret_cast<const std::uint8_t*>(pixels.constData()), std::size_t(pixels.size()) * 4},
                         width, height, true);
    }
    default: break;
    }
    Reset();
    return false;
}

// The reference points into this object, so it is good only while the object lives, and a later
// load or Reset can change what it shows.
const CPixels& CBitsObj::GetOriginalPixels() const
{
    return m_premultipliedCopy.IsEmpty() ? static_cast<const CPixels&>(*this) : m_premultipliedCopy;
}

// Origin counts as well as content: the same pixels from two files, or from two frames of a GIF,
// are not equal and so are not merged.
bool CBitsObj::IsEqual(const CBitsObj& other) const
{
    return IsSame(other) && m_sourcePath == other.m_sourcePath && SameMarker(m_sourceMarker, other.m_sourceMarker) &&
           m_jpegBytes == other.m_jpegBytes;
}

// Registration and drawings stay with their own object. The change count is raised rather than
// copied, so that those watching this object notice the new contents.
void CBitsObj::Assign(const CBitsObj& other)
{
    if (&other == this)
        return;
    CPixels::operator=(other);
    m_sourcePath = other.m_sourcePath;
    m_sourceMarker = other.m_sourceMarker;
    m_jpegSource = other.m_jpegSource;
    m_jpegBytes = other.m_jpegBytes;
    m_premultipliedCopy = other.m_premultipliedCopy;
    ForgetProcessedPixels();
    ClearCache();
}

void CBitsObj::Draw(QPainter& painter, const QRect& rect, bool keepAspect, bool smooth, bool tilePreview)
{
    if (IsEmpty() || rect.isEmpty())
        return;
    // Copies are used only when a side falls below half the picture's. A picture of 400 by 300 is
    // drawn directly into 200 by 150, but through a copy into 199 by 150.
    if (tilePreview || (rect.width() >= GetWidth() / 2 && rect.height() >= GetHeight() / 2)) {
        CPixels::Draw(painter, rect, keepAspect, smooth, tilePreview);
        return;
    }
    int width = rect.width();
    int height = rect.height();
    if (keepAspect) {
        // The smaller ratio makes the copy fit: 400 by 300 in a rectangle of 100 by 100 gives a
        // scale of 0.25 and a copy of 100 by 75. A very thin picture keeps at least one pixel per
        // side.
        const double scale = std::min(double(rect.width()) / GetWidth(), double(rect.height()) / GetHeight());
        width = std::max(1, RoundToInt(GetWidth() * scale));
        height = std::max(1, RoundToInt(GetHeight() * scale));
    }
    auto cached = std::ranges::find_if(m_drawCache, [&](const SCached& entry) {
        return entry.changeCount == m_changeCount && entry.pixels->GetWidth() == width &&
               entry.pixels->GetHeight() == height && entry.keepAspect == keepAspect && entry.smooth == smooth;
    });
    if (cached == m_drawCache.end()) {
        // The copy is a plain CPixels made from the pixels alone, so resampling it touches neither
        // this object nor its JPEG bytes.
        auto copy = std::make_unique<CPixels>(GetPixels(), GetWidth(), GetHeight());
        copy->Resample(width, height, smooth);
        m_drawCache.push_back({std::move(copy), keepAspect, smooth, m_changeCount});
        // Adding an entry may move the vector's storage, so the iterator is taken anew.
        cached = std::prev(m_drawCache.end());
    }
    cached->pixels->Draw(painter, rect, keepAspect, smooth, false);
}

// Stays quiet for pictures that were not JPEG and for those whose bytes were kept, since these
// need no second compression.
void CBitsObj::WarnJpegRecompression() const
{
    if (!m_jpegSource || !m_jpegBytes.isEmpty())
        return;
    ShowHideableMessage(IDS_HIDEABLE_JPEG_RECOMPRESSION, IDS_JPEG_RECOMPRESSED(QFileInfo(m_sourcePath).fileName()));
}

// Stores version 10 and reads versions 1 to 10. The order and width of the fields are the format,
// so a new field needs a higher version and a matching test in the reading part.
void CBitsObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(kVersion);
        ar.WriteString(m_sourcePath);
        ar.WriteDword(m_sourceMarker);
        ar.WriteDword(m_jpegSource ? 1 : 0);
        ar.WriteByte(m_jpegBytes.isEmpty() ? 0 : 1);
        if (m_jpegBytes.isEmpty()) {
            Store(ar, IsUndoSnapshot(ar));
            return;
        }
        ar.WriteByteArray(m_jpegBytes);
        // With JPEG bytes the pixels are not stored, because loading decodes them again. Only
        // transparency would be lost that way, so a plane is added when some pixel has an alpha
        // below 255.
        const bool partial = std::ranges::any_of(GetPixels(), [](RGB8 pixel) { return pixel.alpha < 255; });
        const QByteArray plane =
            partial ? CompressBytes(ExtractAlphaPlane(GetPixels().constData(), GetPixels().size())) : QByteArray();
        ar.WriteByte(plane.isEmpty() ? 0 : 1);
        if (!plane.isEmpty())
            ar.WriteByteArray(plane);
        return;
    }

    const CLoadFailObjs guard(ar, *this);
    Reset();
    int version = kVersion;
    ar.Byte(version);
    CheckArchiveVersion(ar, version, kVersion);
    if (version >= 8) {
        m_sourcePath = ar.ReadString();
        m_sourceMarker = ar.ReadDword();
        // Version 10 holds the flag, version 8 has a value here that is read and ignored, and
        // version 9 has nothing. Reading the wrong amount would shift the fields after it.
        if (version >= 10)
            m_jpegSource = ar.ReadDword() != 0;
        else if (version == 8)
            ar.ReadDword();
        if (ar.ReadByte() == 0) {
            CPixels::Load(ar);
            ClearCache();
            return;
        }
        // Before version 10 the presence of JPEG bytes is what marks the picture as a JPEG.
        if (version < 10)
            m_jpegSource = true;
        const QByteArray jpeg = ar.ReadByteArray();
        m_jpegBytes = jpeg;
        if (GetSourceSize() == 0)
            SetSourceSize(int(std::min<qsizetype>(jpeg.size(), INT_MAX)));
        if (ar.ReadByte() == 0) {
            LoadJpegData(jpeg, true);
            return;
        }
        const QByteArray compressedAlpha = ar.ReadByteArray();
        QByteArray alpha;
        int width = 0;
        int height = 0;
        // A plane that does not fit the picture leaves the pixels unloaded; the JPEG bytes stay to be saved again.
        if (ReadJpegSize(jpeg, width, height) && InflateBytesExact(compressedAlpha, alpha, qsizetype(width) * height))
            LoadJpegDataWithAlpha(jpeg, true, alpha);
        return;
    }

    // Versions 1 to 7 kept the pixels in the forms of SWF bitmap tags.
    const QByteArray data = ar.ReadByteArray();
    // Values that are no longer used are still read, to bring the archive to the next field.
    ar.ReadByteArray();
    const QByteArray compressedAlpha = version >= 3 ? ar.ReadByteArray() : QByteArray();
    const QString path = ar.ReadString();
    const std::uint32_t marker = version >= 2 ? ar.ReadDword() : 0;
    const int width = ar.ReadWord();
    const int height = ar.ReadWord();
    const int format = ar.ReadByte();
    const int colourCount = ar.ReadWord();
    ar.ReadWord();
    ar.ReadWord();
    if (version < 4)
        ar.ReadDword();
    QByteArray alpha;
    if (!compressedAlpha.isEmpty())
        InflateBytesExact(compressedAlpha, alpha, qsizetype(width) * height);
    LoadFromStoredData(data, width, height, format, colourCount, alpha);
    // Path, marker and flag are set after loading, because LoadFromStoredData may call Reset,
    // which would clear them.
    m_sourcePath = path;
    m_sourceMarker = marker;
    m_jpegSource = format == kFormatJpeg;
    // Versions 5, 6 and 7 each added one value at the end, so version 6 has two to skip and
    // version 7 three.
    for (int later = 5; later <= 7; ++later) {
        if (version >= later)
            ar.ReadDword();
    }
}

// Callers must go on with the returned handle, which may hold another object than the one passed.
// A null handle comes back as it is.
CSmartHandle<CBitsObj> CBitsObj::FindOrRegister(const CSmartHandle<CBitsObj>& pixels)
{
    if (!pixels)
        return pixels;
    std::vector<CBitsObj*>& registered = Registered();
    if (std::ranges::find(registered, pixels.get()) != registered.end())
        return pixels;
    // The newest entries are tried first. Equality is judged on their present contents, not on
    // those they had when registered.
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) {
        if ((*it)->IsEqual(*pixels)) {
            // Registered pixel data is always held by handles, which know their control block.
            if (CSmartHandle<CBitsObj> shared = (*it)->m_self.lock())
                return shared;
        }
    }
    // The own reference is weak, so registration does not keep the object alive; the destructor
    // can run once the last handle goes, and it removes the entry.
    pixels->m_self = pixels;
    registered.push_back(pixels.get());
    return pixels;
}

// Does nothing for an object that is not in the list, so the destructor can call it without a
// test.
void CBitsObj::Unregister()
{
    std::erase(Registered(), this);
}

} // namespace zanvo
