/*
 * Turns shared pixel data and the settings of one use of a picture into the pixels a movie shows,
 * and those into an SWF encoding. GetProcessedPixels crops, scales and adjusts a copy;
 * EnsureSwfEncoding premultiplies the result and has a format chosen; the size, image and
 * description methods read what it leaves in m_encoding. That member holds a single result without
 * a key, so InvalidateCaches must drop it at a change, while ProcessingCache is looked up by key.
 * Scene and movie reductions lower quality and resolution unless the bitmap ignores them.
 */
#include "images/BitsCore.h"

#include "codecs/JpegCodec.h"
#include "codecs/PixelProcessing.h"
#include "geometry/Numbers.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "shapes/ShapeCore.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstring>

namespace zanvo {

ZANVO_TEXT(IDS_RECOMPRESSED_JPEG, 7497, "Recompressed JPEG");
ZANVO_TEXT(IDS_AS_IMPORTED_JPEG, 7498, "As-Imported JPEG");
ZANVO_TEXT(IDS_ENCODED_SIZE, 7220, "Size");

namespace {

enum class Reduction { Quality, Resolution };

double SceneReduction(const CSceneObj& scene, Reduction kind)
{
    return kind == Reduction::Quality ? scene.GetOptions().imageQualityOffset
                                      : scene.GetOptions().imageResolutionOffset;
}

double MovieReduction(const CDocObj& movie, Reduction kind)
{
    return kind == Reduction::Quality ? movie.GetSwfSettings().imageQualityReduction
                                      : movie.GetSwfSettings().imageResolutionReduction;
}

// The scene of the object takes its share off first, then the movie.
int Reduce(int value, const CZanvoObj* owner, const CDocObj* fallback, Reduction kind)
{
    const CSceneObj* scene = nullptr;
    if (owner)
        scene = owner->IsSceneObj() ? static_cast<const CSceneObj*>(owner) : owner->FindSceneAncestor();
    // Each step rounds to a whole number, and the second works on what the first left: 80 less 10
    // percent is 72, and 72 less 25 percent is 54, not the 52 that 35 percent at once would give.
    const auto apply = [&value](double percent) {
        if (percent != 0)
            value = RoundToInt((100 - percent) * value / 100);
    };
    if (scene)
        apply(SceneReduction(*scene, kind));
    const CDocObj* movie = scene ? scene->GetDocObj() : owner ? owner->GetDocObj() : fallback;
    if (!movie)
        movie = fallback;
    if (movie)
        apply(MovieReduction(*movie, kind));
    return value;
}

} // namespace

CBitsCore::CBitsCore(CDocObj* documentRoot, TagCode code)
    : CCharacter(code), m_documentRoot(documentRoot), m_pixels(std::make_shared<CBitsObj>())
{
    SetPlacementKind(PlacementKind(kDefaultPreload));
}

CBitsCore::~CBitsCore() = default;

// Nothing is copied here, so changes made through the reference reach every character that shares
// this pixel data; call DetachPixels first to keep them private. The encoding is dropped now, so
// finish the change before asking for a new one.
CBitsObj& CBitsCore::GetBitsObjForChange()
{
    InvalidateCaches();
    if (!m_pixels)
        m_pixels = std::make_shared<CBitsObj>();
    return *m_pixels;
}

// Swaps in an empty object instead of clearing the old one, which other characters may still hold.
void CBitsCore::NewPixelData()
{
    InvalidateCaches();
    m_pixels = std::make_shared<CBitsObj>();
}

void CBitsCore::DetachPixels()
{
    InvalidateCaches();
    m_pixels = m_pixels ? std::make_shared<CBitsObj>(*m_pixels) : std::make_shared<CBitsObj>();
}

// Swaps the pixel data for the object that FindOrRegister answers, so that pictures can share one.
// Call it when the pixels are finished: a later change in place would reach the other holders too.
void CBitsCore::MergePixelData()
{
    if (m_pixels)
        m_pixels = CBitsObj::FindOrRegister(m_pixels);
}

void CBitsCore::SetPixelsFromArray(const PixelArray& pixels, int width, int height)
{
    GetBitsObjForChange().SetData(pixels, width, height);
}

void CBitsCore::CopyPixelsTo(PixelArray& pixels, int& width, int& height) const
{
    if (m_pixels) {
        m_pixels->GetData(pixels, width, height);
        return;
    }
    pixels = PixelArray();
    width = height = 0;
}

void CBitsCore::SetSourcePath(const QString& path)
{
    if (m_pixels)
        m_pixels->SetSourcePath(path);
}

bool CBitsCore::LoadFile(const QString& path, PictureType type)
{
    const bool loaded = GetBitsObjForChange().LoadFileKeepingJpeg(path, type);
    if (loaded)
        MergePixelData();
    return loaded;
}

bool CBitsCore::LoadGifFrame(const QString& path, int frame, int* frameCount)
{
    return GetBitsObjForChange().LoadGifFrame(path, frame, frameCount);
}

void CBitsCore::SetSettings(BitmapSettings settings)
{
    if (settings.channelBits < 1 || settings.channelBits > 8)
        settings.channelBits = 8;
    // The comparison works on a copy: with transparency off before and after, a new key colour is
    // stored but the encoding survives.
    BitmapSettings compared = settings;
    // The key colour alone matters only while it is used.
    if (!settings.transparentOn && !m_settings.transparentOn)
        compared.transparentColour = m_settings.transparentColour;
    const bool changed = !(compared == m_settings);
    m_settings = settings;
    if (changed)
        InvalidateCaches();
}

BitmapSettings CBitsCore::ReadSettings() const
{
    // m_settings itself is left alone, so the adjustments come back into force when another
    // compression is chosen. Code that processes pixels must read through here, or crops and
    // filters would alter a picture that goes in as imported.
    if (m_settings.compression == kCompressionAsImported) {
        BitmapSettings neutral;
        neutral.transparentColour = m_settings.transparentColour;
        neutral.filterMix = 0;
        neutral.compression = kCompressionAsImported;
        neutral.smoothing = m_settings.smoothing;
        return neutral;
    }
    BitmapSettings read = m_settings;
    if (read.channelBits < 1 || read.channelBits > 8)
        read.channelBits = 8;
    return read;
}

void CBitsCore::SetQuality(int quality)
{
    quality = std::clamp(quality, 0, 100);
    if (quality != m_quality) {
        InvalidateCaches();
        m_quality = quality;
    }
}

void CBitsCore::SetTiled(bool tiled)
{
    if (tiled != m_tiled) {
        InvalidateCaches();
        m_tiled = tiled;
    }
}

void CBitsCore::SetIgnoreReductions(bool ignore)
{
    if (ignore != m_ignoreReductions) {
        InvalidateCaches();
        m_ignoreReductions = ignore;
    }
}

void CBitsCore::ResetAdjustments()
{
    BitmapSettings reset;
    reset.transparentColour = m_settings.transparentColour;
    reset.compression = m_settings.compression;
    reset.allowPalette = m_settings.allowPalette;
    reset.allowRgb15 = m_settings.allowRgb15;
    SetSettings(reset);
    SetTiled(false);
    SetQuality(100);
}

void CBitsCore::SetDocumentRoot(CDocObj* root)
{
    if (root && root != m_documentRoot.Get())
        m_documentRoot = root;
}

namespace {

// The object that holds this character: its own owner, else that of the nearest shape it belongs to.
const CZanvoObj* OwnerObject(const CBitsCore& bitmap)
{
    if (const auto* owner = dynamic_cast<const CZanvoObj*>(bitmap.GetOwner()))
        return owner;
    const auto* shape = bitmap.FindAncestor<CShapeCore>();
    return shape ? dynamic_cast<const CZanvoObj*>(shape->GetOwner()) : nullptr;
}

} // namespace

CDocObj* CBitsCore::GetDocumentRoot() const
{
    if (CDocObj* root = m_documentRoot.Get())
        return root;
    const CZanvoObj* owner = OwnerObject(*this);
    return owner ? owner->GetDocObj() : nullptr;
}

const CZanvoObj* CBitsCore::GetReductionOwner() const
{
    if (const CZanvoObj* owner = OwnerObject(*this))
        return owner;
    return GetDocumentRoot();
}

int CBitsCore::EffectiveResolution(const CZanvoObj* owner) const
{
    if (m_settings.compression == kCompressionAsImported)
        return 100;
    int resolution = m_settings.resolution;
    if (!m_ignoreReductions)
        resolution = Reduce(resolution, owner ? owner : GetReductionOwner(), GetDocumentRoot(), Reduction::Resolution);
    return std::clamp(resolution, 0, 100);
}

int CBitsCore::EffectiveQuality(const CZanvoObj* owner) const
{
    if (m_settings.compression == kCompressionAsImported)
        return 100;
    if (m_ignoreReductions)
        return m_quality;
    return Reduce(m_quality, owner ? owner : GetReductionOwner(), GetDocumentRoot(), Reduction::Quality);
}

// m_encoding carries no record of the pixels and settings it was made from, so a change to them
// must come through here. ProcessingCache needs no clearing, since a changed input gives another
// key.
void CBitsCore::InvalidateCaches()
{
    m_encoding.reset();
}

// The address tells pixel objects apart, and the change count tells apart the states of one object
// edited in place. The settings are the raw ones; scene and movie reductions enter only through
// the quality and the final size.
ProcessingKey CBitsCore::MakeKey(int quality, int width, int height) const
{
    return {.pixelData = m_pixels.get(),
            .changeCount = m_pixels ? m_pixels->GetChangeCount() : 0,
            .settings = m_settings,
            .quality = quality,
            .width = width,
            .height = height};
}

void CBitsCore::GetProcessedPixels(PixelArray& pixels, int& width, int& height, const CZanvoObj* owner) const
{
    if (!owner)
        owner = GetReductionOwner();
    const int quality = EffectiveQuality(owner);
    pixels = PixelArray();
    width = height = 0;
    if (!m_pixels)
        return;
    const BitmapSettings read = ReadSettings();
    // The final size is worked out before any pixel is touched, so a hit in the cache costs no
    // crop or scaling. It must agree with what CropPixelArrayMargins and ScalePixelArray give,
    // because their result names the entry stored at the end; otherwise the lookup would miss. A
    // width of 200 with crops of 10 and 30 is 160 before scaling, and crops wider than the picture
    // leave 1.
    width = m_pixels->GetWidth();
    height = m_pixels->GetHeight();
    const double scale = std::max(1, EffectiveResolution(owner)) / 100.0;
    const int left = std::max(0, read.cropLeft), top = std::max(0, read.cropTop);
    const int right = std::max(0, read.cropRight), bottom = std::max(0, read.cropBottom);
    if (width > 0 && height > 0 && (left || top || right || bottom)) {
        width = std::max(1, width - left - right);
        height = std::max(1, height - top - bottom);
    }
    if (width > 0 && height > 0)
        ScaleSize(width, height, scale);
    const ProcessingKey key = MakeKey(quality, width, height);
    if (const ProcessedPixels* cached = ProcessingCache::Find(key)) {
        pixels = cached->pixels;
        return;
    }

    CopyPixelsTo(pixels, width, height);
    // Cropping comes first because the margins count source pixels: a margin of 10 at half
    // resolution takes away what would be 5 pixels of the result.
    if (width > 0 && height > 0)
        CropPixelArrayMargins(pixels, width, height, left, top, right, bottom);
    if (width > 0 && height > 0)
        ScalePixelArray(pixels, width, height, scale, read.smoothing);
    // The filter gets only a bare pointer and would run past an array shorter than the size
    // claims, so the length is checked first. The product is taken in qsizetype because large
    // sides would overflow int.
    if (read.compression != kCompressionAsImported && width > 0 && height > 0 &&
        pixels.size() == qsizetype(width) * height) {
        RGB8* data = pixels.data();
        const qsizetype count = pixels.size();
        ApplyFilter(data, width, height, read.filterMix / 100.0, read.filter);
        AdjustColours(data, count,
                      {.brightness = read.brightness / 100.0,
                       .contrast = read.contrast / 100.0,
                       .midtones = read.midtones / 100.0,
                       .invert = read.invert,
                       .hueShift = double(read.hue),
                       .saturation = read.saturation / 100.0,
                       .lightness = read.lightness / 100.0});
        // The key colour is compared with the adjusted pixels, before channel bits and palette are
        // reduced, so moving this step can change which pixels match.
        ApplyChromaKeyAll(data, count, read.transparentOn, read.transparentColour);
        ReduceChannelBitsAll(data, count, read.channelBits);
        ReducePalette(data, count, read.paletteColours);
    }
    ProcessingCache::Store(MakeKey(quality, width, height), pixels);
}

void CBitsCore::EnsureSwfEncoding(const CZanvoObj* owner) const
{
    // An encoding already held is kept whatever owner is passed, so call InvalidateCaches first
    // when the owner or its reductions have changed.
    if (m_encoding)
        return;
    if (!owner)
        owner = GetReductionOwner();
    const int quality = EffectiveQuality(owner);
    Encoding encoding;
    PixelArray pixels;
    GetProcessedPixels(pixels, encoding.width, encoding.height, owner);
    const ProcessingKey key = MakeKey(quality, encoding.width, encoding.height);
    // This normally finds the entry that GetProcessedPixels has just stored or used. It misses
    // without pixel data, for instance, where that method returns before storing; the entry is
    // then made below.
    ProcessedPixels* cached = ProcessingCache::Find(key);
    if (cached && cached->encoding) {
        encoding.swf = *cached->encoding;
        encoding.hasAlpha = cached->hasAlpha;
        m_encoding = std::move(encoding);
        return;
    }
    // Premultiplying works on a copy, because the cache and the drawing code use straight colours.
    // The call also reports whether there is alpha; for an empty picture the flag stays false.
    PixelArray premultiplied = pixels;
    if (!premultiplied.isEmpty())
        PremultiplyAll(premultiplied.data(), premultiplied.size(), &encoding.hasAlpha);
    const BitmapSettings read = ReadSettings();
    SwfEncodingRequest request{.hasAlpha = encoding.hasAlpha,
                               .allowPalette = read.allowPalette,
                               .allowRgb15 = read.allowRgb15,
                               .jpegSource = m_pixels && m_pixels->IsJpegSource(),
                               .requested =
                                   read.compression == kCompressionAsImported ? kAutomaticEncoding : read.compression,
                               .quality = read.compression == kCompressionAsImported ? 100 : quality};
    if (m_pixels) {
        const CPixels& original = m_pixels->GetOriginalPixels();
        request.sourcePixels = &original.GetPixels();
        request.sourceWidth = original.GetWidth();
        request.sourceHeight = original.GetHeight();
        request.sourceJpeg = m_pixels->GetJpegBytes();
    }
    encoding.swf = ChooseSwfEncoding(premultiplied, encoding.width, encoding.height, request);
    ProcessedPixels& entry = cached ? *cached : ProcessingCache::Store(key, pixels);
    // The entry gets its copies before the local encoding is moved away, since its content cannot
    // be relied on afterwards.
    entry.encoding = encoding.swf;
    entry.hasAlpha = encoding.hasAlpha;
    m_encoding = std::move(encoding);
}

SwfBitmapFormat CBitsCore::GetSwfFormat(const CZanvoObj* owner) const
{
    EnsureSwfEncoding(owner);
    return m_encoding->swf.format;
}

int CBitsCore::GetEncodedWidth(const CZanvoObj* owner) const
{
    EnsureSwfEncoding(owner);
    return m_encoding->width;
}

int CBitsCore::GetEncodedHeight(const CZanvoObj* owner) const
{
    EnsureSwfEncoding(owner);
    return m_encoding->height;
}

qsizetype CBitsCore::GetEncodedSize(const CZanvoObj* owner) const
{
    EnsureSwfEncoding(owner);
    return m_encoding->swf.encoded.size() + m_encoding->swf.alpha.size();
}

QImage CBitsCore::GetExportedImage(const CZanvoObj* owner) const
{
    EnsureSwfEncoding(owner);
    if (m_encoding->image.isNull())
        m_encoding->image = PreviewImage(m_encoding->swf.format, m_encoding->swf.preview, m_encoding->swf.colourTable,
                                         m_encoding->width, m_encoding->height);
    return m_encoding->image;
}

// The pixels are processed while the settings still stand, and the settings are reset only
// afterwards: the other way round the adjustments would be lost, and without the reset they would
// apply twice. DetachPixels keeps the result from other characters. Reductions are let in for the
// run, so a lowered resolution is burnt in too.
void CBitsCore::BakeSettings()
{
    const bool ignore = m_ignoreReductions;
    m_ignoreReductions = false;
    DetachPixels();
    PixelArray pixels;
    int width = 0;
    int height = 0;
    GetProcessedPixels(pixels, width, height);
    SetPixelsFromArray(pixels, width, height);
    // ResetAdjustments sets the quality to 100, so the old value is saved and put back.
    const int quality = m_quality;
    ResetAdjustments();
    SetQuality(quality);
    m_ignoreReductions = ignore;
    InvalidateCaches();
}

void CBitsCore::Draw(QPainter& painter, const QRect& rect, bool keepAspect, bool asExported) const
{
    if (!m_pixels || m_pixels->IsEmpty() || rect.isEmpty())
        return;
    if (!asExported) {
        m_pixels->Draw(painter, rect, keepAspect, m_settings.smoothing, false);
        return;
    }
    // A lossless form shows exactly what the movie will; a JPEG is previewed at the drawn size.
    const SwfBitmapFormat format = GetSwfFormat();
    if (format != SwfBitmapFormat::Jpeg && format != SwfBitmapFormat::SourceJpeg) {
        // The exported image is premultiplied, and the conversion to ARGB32 gives the straight
        // colours that are drawn here.
        const QImage exported = GetExportedImage().convertToFormat(QImage::Format_ARGB32);
        if (exported.isNull())
            return;
        PixelArray straight(qsizetype(exported.width()) * exported.height());
        for (int y = 0; y < exported.height(); ++y)
            std::memcpy(straight.data() + qsizetype(y) * exported.width(), exported.constScanLine(y),
                        std::size_t(exported.width()) * 4);
        DrawPixels(straight.constData(), exported.width(), exported.height(), painter, rect, keepAspect,
                   m_settings.smoothing, m_tiled);
        return;
    }
    // The processed picture, cropped and scaled, gives the proportions.
    PixelArray pixels;
    int processedWidth = 0;
    int processedHeight = 0;
    GetProcessedPixels(pixels, processedWidth, processedHeight);
    if (processedWidth <= 0 || processedHeight <= 0)
        return;
    int width = rect.width();
    int height = rect.height();
    if (keepAspect) {
        // The smaller ratio fits the whole picture in: 200 by 100 in a square of 100 gives 0.5 and
        // so 100 by 50. A very thin side that rounds to 0 is kept at 1.
        const double scale = std::min(double(rect.width()) / processedWidth, double(rect.height()) / processedHeight);
        width = std::max(1, RoundToInt(processedWidth * scale));
        height = std::max(1, RoundToInt(processedHeight * scale));
    }
    ProcessingKey key = MakeKey(m_quality, width, height);
    key.use = ProcessingKey::Use::ExportedPreview;
    const ProcessedPixels* entry = ProcessingCache::Find(key);
    if (!entry) {
        ResamplePixelArray(pixels, processedWidth, processedHeight, width, height, m_settings.smoothing);
        // JPEG carries no alpha, so the plane is taken out before encoding and put back on the
        // decoded pixels.
        const QByteArray alpha = ExtractAlphaPlane(pixels.constData(), pixels.size());
        const int quality = m_settings.compression == kCompressionAsImported ? 100 : m_quality;
        const QByteArray jpeg = EncodeJpeg(pixels, width, height, quality);
        PixelArray decoded;
        int decodedWidth = 0;
        int decodedHeight = 0;
        // If decoding fails or gives another size, the resampled picture stays in place and is
        // cached and drawn without JPEG losses.
        if (DecodeJpeg(decoded, decodedWidth, decodedHeight, jpeg, nullptr, nullptr) && decodedWidth == width &&
            decodedHeight == height) {
            ApplyAlphaPlane(decoded.data(), decoded.size(), alpha);
            pixels = std::move(decoded);
        }
        entry = &ProcessingCache::Store(key, std::move(pixels));
    }
    DrawPixels(entry->pixels.constData(), width, height, painter, rect, keepAspect, m_settings.smoothing, m_tiled);
}

QString CBitsCore::DescribeExported(const CZanvoObj* owner, bool plainNames) const
{
    EnsureSwfEncoding(owner);
    QString name = QStringLiteral("PNG");
    int bits = 32;
    switch (m_encoding->swf.format) {
    case SwfBitmapFormat::Jpeg:
    case SwfBitmapFormat::SourceJpeg:
        name = QStringLiteral("JPEG");
        bits = m_encoding->hasAlpha ? 32 : 24;
        // Only a picture that came from a JPEG is named as recompressed or as imported; others
        // keep the bare name, as do all with plainNames.
        if (!plainNames && m_pixels && m_pixels->IsJpegSource())
            name = m_encoding->swf.format == SwfBitmapFormat::Jpeg ? IDS_RECOMPRESSED_JPEG.Text()
                                                                   : IDS_AS_IMPORTED_JPEG.Text();
        break;
    case SwfBitmapFormat::Indexed:
        name = QStringLiteral("GIF");
        bits = 8;
        break;
    case SwfBitmapFormat::Rgb15: bits = 16; break;
    default: break;
    }
    return QStringLiteral("%1x%2 %3 %4 bpp").arg(m_encoding->width).arg(m_encoding->height).arg(name).arg(bits);
}

QString CBitsCore::DescribeEncodedSize(const CZanvoObj* owner, bool exact) const
{
    const QString text = CPixels::DescribeByteSize(GetEncodedSize(owner), exact);
    // Everything before the first colon is replaced by this label, so the text from
    // DescribeByteSize must keep its colon.
    return IDS_ENCODED_SIZE.Text() + text.mid(text.indexOf(u':'));
}

QString CBitsCore::DescribeExportedFull(const CZanvoObj* owner) const
{
    return DescribeExported(owner, false) + u' ' + DescribeEncodedSize(owner, true);
}

QString CBitsCore::DescribeSourcePixels() const
{
    return m_pixels ? m_pixels->DescribeFull() : QString();
}

// Resolution is not applied, so a fill keeps its size when the picture is exported smaller. A
// width of 200 with crops of 150 and 100 comes to minus 50, which becomes 1.
QSize CBitsCore::GetNominalSize() const
{
    if (!m_pixels || m_pixels->IsEmpty())
        return {};
    const BitmapSettings read = ReadSettings();
    const int width = m_pixels->GetWidth() - std::max(0, read.cropLeft) - std::max(0, read.cropRight);
    const int height = m_pixels->GetHeight() - std::max(0, read.cropTop) - std::max(0, read.cropBottom);
    return {std::max(1, width), std::max(1, height)};
}

QImage CBitsCore::GetStageImage() const
{
    return GetExportedImage();
}

QString CBitsCore::GetSourceName() const
{
    return m_pixels ? QFileInfo(m_pixels->GetSourcePath()).fileName() : QString();
}

CSmartHandle<FillImage> CBitsCore::ShareImage()
{
    // The lock gives nothing for a bitmap that no shared_ptr owns. A handle made from the bare
    // pointer would delete the object a second time, so a shared copy is made once and handed out
    // again at later calls.
    if (CSmartHandle<CBitsCore> self = weak_from_this().lock())
        return self;
    if (!m_sharedCopy) {
        auto copy = std::make_shared<CBitsJPEG>(GetDocumentRoot(), GetCode());
        copy->Assign(*this);
        copy->SetCharacterId(GetCharacterId());
        m_sharedCopy = std::move(copy);
    }
    return m_sharedCopy;
}

} // namespace zanvo
