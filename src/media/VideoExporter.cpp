/*
 * Turns the pictures of an embedded video into VideoFrame tags for one stream character. For each
 * time asked for, the exporter gathers the settings that the object's effects give that frame,
 * then either replays bytes from the media cache or decodes, scales, adjusts and encodes a picture
 * and stores the result there. Pictures are numbered in the order they are written, and the number
 * shown at each movie frame is remembered, so a time already passed is answered without writing.
 * Finish comes last, since it closes the reader and encoder and patches the picture count into the
 * definition. CVideoStreamEncoder drives the same exporter by frame index, against a SWF of its
 * own.
 */
#include "codecs/FlvFile.h"
#include "codecs/PixelProcessing.h"
#include "codecs/ScreenVideo.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "effects/EffectObj.h"
#include "geometry/Numbers.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "media/VideoObj.h"
#include "media/VideoStreamEncoder.h"
#include "model/DocObj.h"
#include "swf/Swf.h"

#include <QImage>

#include <cfloat>
#include <cmath>
#include <vector>

namespace zanvo {
namespace {

// The pixels at the stream's size, each one that is not opaque laid over the background.
QByteArray PrepareFrame(const QByteArray& pixels, int width, int height, const QSize& size, ColorRef background)
{
    // The image borrows the bytes instead of copying them, so pixels must hold width * height * 4
    // bytes and outlive it.
    QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), width, height, width * 4, QImage::Format_ARGB32);
    QImage scaled =
        picture.size() == size ? picture.copy() : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Listed in the byte order of a pixel: bits 16 to 23 of the background go with byte 0, bits 0
    // to 7 with byte 2.
    const int channels[] = {int(background >> 16 & 0xFF), int(background >> 8 & 0xFF), int(background & 0xFF)};
    QByteArray out(qsizetype(size.width()) * size.height() * 4, Qt::Uninitialized);
    for (int y = 0; y < size.height(); ++y) {
        const auto* from = scaled.constScanLine(y);
        auto* to = reinterpret_cast<uint8_t*>(out.data()) + qsizetype(y) * size.width() * 4;
        for (int x = 0; x < size.width(); ++x, from += 4, to += 4) {
            const int alpha = from[3];
            for (int channel = 0; channel < 3; ++channel) {
                // The two weights add up to 257, so the sum cannot pass 255. At alpha 0 the
                // background comes through exactly; at alpha 128 a black pixel over a background
                // of 255 gives 255 * 128 >> 8 = 127.
                to[channel] = alpha == 255 ? from[channel]
                                           : static_cast<uint8_t>((channels[channel] * (256 - alpha) >> 8) +
                                                                  (from[channel] * (alpha + 1) >> 8));
            }
            to[3] = 255;
        }
    }
    return out;
}

bool IsNear(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

// Decides whether a held picture has to be encoded again although the source shows nothing new.
// The levels are computed doubles, so they are compared with a tolerance.
bool SamePicture(const VideoPicture& a, const VideoPicture& b)
{
    return a.backgroundColor == b.backgroundColor && IsNear(a.contrast, b.contrast) &&
           IsNear(a.brightness, b.brightness) && IsNear(a.saturation, b.saturation) && IsNear(a.hue, b.hue) &&
           IsNear(a.resolution, b.resolution);
}

// The colour adjustments and the resolution that the object's effects give the picture.
void AdjustFrame(QByteArray& frame, const QSize& size, const VideoPicture& picture)
{
    auto* pixels = reinterpret_cast<RGB8*>(frame.data());
    const qsizetype count = qsizetype(size.width()) * size.height();
    // An effect that leaves a level unset marks it with kNoLevel, which has to become 0 here, or
    // the marker itself would be applied as an adjustment.
    const auto level = [](double value) { return value == VideoPicture::kNoLevel ? 0.0 : value; };
    ColourAdjustment adjustment;
    adjustment.brightness = level(picture.brightness);
    adjustment.contrast = level(picture.contrast);
    adjustment.saturation = level(picture.saturation);
    adjustment.hueShift = picture.hue == VideoPicture::kNoHue ? 0.0 : picture.hue;
    if (!adjustment.IsNeutral())
        AdjustColours(pixels, count, adjustment);
    if (picture.resolution > 0 && picture.resolution < 1) {
        const QImage image(reinterpret_cast<const uchar*>(frame.constData()), size.width(), size.height(),
                           size.width() * 4, QImage::Format_ARGB32);
        // Shrinking and enlarging again gives the coarse look: at resolution 0.25 a 320 x 240
        // picture goes through 80 x 60, so each coarse pixel covers 4 x 4. The lower bound of 1
        // keeps a tiny picture from becoming an empty image.
        const QSize coarse(std::max(1, int(size.width() * picture.resolution)),
                           std::max(1, int(size.height() * picture.resolution)));
        const QImage blocky = image.scaled(coarse).scaled(size);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(frame.data() + qsizetype(y) * size.width() * 4, blocky.constScanLine(y),
                        size_t(size.width()) * 4);
    }
}

// The encoding choices that the object's effects make at one of its frames.
struct FrameSettings {
    VideoPicture picture = VideoPicture::Neutral();
    bool forceKey = false;
    // Counted in written pictures; 0 leaves the choice to the key pictures of the source.
    int keyFrameInterval = 0;
    int blockWidth = 0;
    int blockHeight = 0;
    // Of the H.263 encoder.
    int quality = 0;
    bool deepMotion = false;
    bool restart = false;
};

// Writes the pictures of one video stream character, frame by frame, keeping what it encodes in the media cache.
class CVideoExporter : public VideoStreamExporter {
public:
    CVideoExporter(CSwf& swf, CSmartHandle<CMediaCore> core, CVideoObj* object, CharacterId id, StreamId stream,
                   int frameCountPosition)
        : m_core(std::move(core)),
          m_object(object),
          m_id(id),
          m_definitionStream(stream),
          m_frameCountPosition(frameCountPosition)
    {
        // A core without an object falls back to its owner document. With no document at all the
        // rate is 12 and nothing is cached.
        const CDocObj* movie = m_object ? m_object->GetDocObj() : m_core->GetOwnerDocument();
        m_frameRate = movie && movie->GetFrameRate() > 0 ? movie->GetFrameRate() : 12;
        const CMediaObj& media = *m_core->GetMedia();
        m_reader.Open(media, 0, DBL_MAX);
        // Rounded up so that a partial last frame counts: 2.01 seconds at 12 frames a second make
        // 25 frames.
        m_frameCount = CeilToInt(m_core->GetVideoDuration() * m_frameRate);
        const MediaCoreSettings& s = m_core->GetSettings();
        m_codec = s.videoCodec == kMediaCodecScreen ? kFlvCodecScreen : kFlvCodecH263;
        m_keyFrameInterval = m_core->GetKeyFrameInterval(m_frameRate);
        m_blockWidth = s.screenBlockWidth;
        m_blockHeight = s.screenBlockHeight;
        m_background = s.backgroundColour;
        m_quality = m_lastQuality = s.videoQuality;
        m_deepMotion = m_lastDeepMotion = s.deepMotion;
        m_size = QSize(m_core->GetDisplayWidth(false), m_core->GetDisplayHeight(false));
        if (m_size.isEmpty())
            m_size = m_core->GetVideoSize();
        m_size = m_size.boundedTo(QSize(kScreenVideoMaxSize, kScreenVideoMaxSize));
        if (m_codec == kFlvCodecH263) {
            // The byte budget is shared among the pictures that really change. Media at 12 frames
            // a second in a movie at 24 brings only 12 new pictures, so 24000 bytes a second allow
            // 2000 for each, not 1000.
            const double rate = std::min(m_frameRate, media.m_frameRate > 0 ? media.m_frameRate : m_frameRate);
            const int bytesPerFrame = rate > 0 ? RoundToInt(m_core->GetVideoByteRate() / rate) : 0;
            // Stands in for a missing key frame interval, and is at least 1 even for a video
            // without duration.
            const int length = std::max(m_frameCount, 1);
            m_encoder.Open(kFlvCodecH263, m_size.width(), m_size.height(), length,
                           -(m_keyFrameInterval > 0 ? m_keyFrameInterval : length), bytesPerFrame, s.videoQuality,
                           s.deepMotion);
        }
        MediaCache* cache = movie ? &movie->GetMediaCache() : nullptr;
        m_cache = cache ? cache->FindVideoEntry(m_object, m_core.get()) : nullptr;
        // An entry made for another frame count is replaced, because WriteNewFrame indexes it with
        // any frame below m_frameCount.
        if (cache && (!m_cache || m_cache->GetFrameCount() != m_frameCount)) {
            m_cache = &cache->NewVideoEntry(m_object, m_core.get());
            m_cache->SetFrameCount(m_frameCount);
        }
        (void)swf;
    }

    bool HasSameSource(const VideoSource& source, const CharacterOwner* owner) const override
    {
        // The owner counts as well as the source: two objects that share one core may have
        // different effects, and so need different pictures.
        return &source == static_cast<const VideoSource*>(m_core.get()) && owner == m_object;
    }

    int WriteFrameAt(CSwf& swf, double seconds) override
    {
        const int frame = RoundToInt(seconds * m_frameRate);
        // Outside the video the last written picture stays, or number 0 when there is none yet.
        if (frame < 0 || frame >= m_frameCount)
            return std::max(m_written - 1, 0);
        // A time that the stream has passed, as when an effect restarts the video, shows what was written for it.
        if (frame <= m_lastFrame)
            return m_shownAt[static_cast<size_t>(frame)];
        const int shown = WriteNewFrame(swf, frame, seconds);
        // Frames that were jumped over get the same answer. If frame 5 follows frame 2, entries 3,
        // 4 and 5 all take this number, which keeps the size at m_lastFrame + 1 and the lookup
        // above in range.
        m_shownAt.resize(static_cast<size_t>(frame) + 1, shown);
        m_lastFrame = frame;
        return shown;
    }

    void Finish(CSwf& swf) override
    {
        m_reader.Close();
        m_encoder.Close();
        const StreamScope scope(swf);
        swf.SelectStream(m_definitionStream);
        // The field has 16 bits, so the count stops at 65535 instead of wrapping to a small
        // number.
        swf.PatchUI16(m_frameCountPosition, std::min(m_written, 0xFFFF));
    }

private:
    // Returns the number of the picture in the stream that shows that time.
    int WriteNewFrame(CSwf& swf, int frame, double seconds)
    {
        // The settings are needed even when the cache supplies the bytes, because a restart has to
        // rewind the reader for later frames that are decoded.
        const FrameSettings settings = SettingsAt(frame);
        if (settings.restart)
            m_reader.Open(*m_core->GetMedia(), 0, DBL_MAX);
        MediaCacheObjVideoFrame* cached = m_cache ? &m_cache->GetFrame(frame) : nullptr;
        QByteArray encoded;
        bool key = false;
        if (cached && !cached->stale) {
            // Empty data is a valid entry: it records that this frame added no picture. EncodeAt's
            // empty results are stored for the same reason, so such a frame is not decoded again
            // until it goes stale.
            encoded = cached->data;
            key = cached->flagA != 0;
            if (!encoded.isEmpty()) {
                m_encoder.SkipFrame();
                m_replayed = true;
            }
        } else {
            encoded = EncodeAt(seconds, settings, key);
            if (cached)
                m_cache->StoreVideoFrame(encoded, frame, seconds, m_size.width(), m_size.height(), key, 0);
        }
        // Without new bytes no tag is written, and the frame goes on showing the picture before
        // it.
        if (encoded.isEmpty())
            return std::max(m_written - 1, 0);
        WriteVideoFrame(swf, encoded, key);
        return m_written - 1;
    }

    // Walks the effects in order of their start and passes the picture from one to the next. An
    // effect that has ended hands on its end state, and the one covering the frame has the last
    // word. With effects on frames 0 to 9 and 20 to 29, frame 25 starts from the end picture of
    // the first and then applies the second. The early exit relies on the list being sorted by
    // start frame.
    FrameSettings SettingsAt(int frame) const
    {
        FrameSettings settings;
        settings.keyFrameInterval = m_keyFrameInterval;
        settings.blockWidth = m_blockWidth;
        settings.blockHeight = m_blockHeight;
        settings.quality = m_quality;
        settings.deepMotion = m_deepMotion;
        settings.picture = VideoPicture::Neutral(static_cast<int>(m_background));
        if (!m_object)
            return settings;
        for (const CEffectObj* effect : m_object->Effects()) {
            if (effect->GetStartFrame() > frame)
                break;
            const VideoPicture incoming = settings.picture;
            settings.picture = effect->CoversFrame(frame)
                                   ? effect->GetVideoAtFrame(incoming, frame - effect->GetStartFrame())
                                   : effect->GetEndVideo(incoming);
            const VideoEncodingOverrides& own = effect->GetSettings().videoEncoding;
            // Tied to the exact start frame, as is the restart below, so neither repeats while the
            // effect goes on. The other overrides stay in force after their effect ends, until a
            // later one replaces them.
            if (own.startAsKeyframe && effect->GetStartFrame() == frame)
                settings.forceKey = true;
            // A negative value keeps what earlier effects or the media chose, whereas 0 is a real
            // choice.
            if (own.keyframeInterval >= 0)
                settings.keyFrameInterval = own.keyframeInterval;
            if (own.blockWidth >= 0 && own.blockHeight >= 0) {
                // Block sizes are stored as steps of 16 pixels starting at 16, so 0 means 16 and 3
                // means 64. CVideoObj::GetVideoSettings does the reverse.
                settings.blockWidth = (own.blockWidth + 1) * 16;
                settings.blockHeight = (own.blockHeight + 1) * 16;
            }
            // The between-frames quality is only shown on the page; the encoder has one quality for both.
            if (own.keyframeQuality > 0)
                settings.quality = own.keyframeQuality;
            // This value only tells whether the effect sets the option; the flag beside it carries
            // the setting.
            if (own.advancedValue >= 0)
                settings.deepMotion = own.exhaustiveMotionSearch;
            if (own.restart && effect->GetStartFrame() == frame)
                settings.restart = true;
            if (effect->CoversFrame(frame))
                break;
        }
        return settings;
    }

    // Returns the encoded bytes, or nothing when the frame needs no new picture, lies past the end
    // or fails to encode. On success key tells what the encoder really produced.
    QByteArray EncodeAt(double seconds, const FrameSettings& settings, bool& key)
    {
        if (seconds > m_core->GetVideoDuration())
            return {};
        int width = 0;
        int height = 0;
        bool keyPassed = false;
        // Taken before the read, which moves the reader on. A picture is new only if none was held
        // or its start time differs, so media at 12 frames a second in a movie at 24 is not
        // encoded twice for each picture.
        const bool hadPicture = m_reader.m_heldTag >= 0;
        const double heldBefore = m_reader.m_heldStart;
        QByteArray pixels;
        const bool read = m_core->GetMedia()->ReadVideoFrame(m_reader, seconds, width, height, &pixels, keyPassed);
        const bool isNew = read && (!hadPicture || m_reader.m_heldStart != heldBefore);
        const bool changed = !SamePicture(settings.picture, m_lastPicture);
        // A new picture replaces the held one. Otherwise the held one is encoded again if the
        // effects now change its look, and skipped if they do not.
        if (isNew && !pixels.isEmpty() && width > 0 && height > 0) {
            m_held = pixels;
            m_heldSize = QSize(width, height);
        } else if (!changed || m_held.isEmpty()) {
            m_encoder.SkipFrame();
            return {};
        }
        m_lastPicture = settings.picture;
        const ColorRef background = settings.picture.HasBackgroundColor()
                                        ? static_cast<ColorRef>(settings.picture.backgroundColor)
                                        : m_background;
        QByteArray frame = PrepareFrame(m_held, m_heldSize.width(), m_heldSize.height(), m_size, background);
        AdjustFrame(frame, m_size, settings.picture);
        const bool blocksChanged = settings.blockWidth != m_lastBlockWidth || settings.blockHeight != m_lastBlockHeight;
        // After replayed frames the encoder holds no picture to predict from.
        key = m_written == 0 || settings.forceKey || std::exchange(m_replayed, false) ||
              (settings.keyFrameInterval > 0 ? m_written - m_lastKey >= settings.keyFrameInterval : keyPassed) ||
              (m_codec == kFlvCodecScreen && blocksChanged);
        bool ok = false;
        if (m_codec == kFlvCodecH263) {
            if (settings.quality != m_lastQuality || settings.deepMotion != m_lastDeepMotion) {
                m_encoder.SetQuality(settings.quality, settings.deepMotion);
                m_lastQuality = settings.quality;
                m_lastDeepMotion = settings.deepMotion;
            }
            ok = m_encoder.EncodeH263(reinterpret_cast<const uint8_t*>(frame.constData()), key);
        } else {
            ok = m_encoder.EncodeScreenVideo(reinterpret_cast<const uint8_t*>(frame.constData()), m_size.width(),
                                             m_size.height(), key, settings.blockWidth, settings.blockHeight);
            m_lastBlockWidth = settings.blockWidth;
            m_lastBlockHeight = settings.blockHeight;
        }
        if (!ok)
            return {};
        // The encoder has the final say, and its answer goes into the cache, the tag and the
        // interval count.
        key = m_encoder.LastWasKeyFrame();
        return m_encoder.Output();
    }

    void WriteVideoFrame(CSwf& swf, const QByteArray& data, bool key)
    {
        const StreamScope scope(swf);
        // An object that does not stream keeps its frames with the definition. Otherwise they go
        // to whichever stream is selected at the call.
        if (m_object && !m_object->IsStreaming())
            swf.SelectStream(m_definitionStream);
        swf.BeginTag(TagCode::VideoFrame);
        swf.WriteUI16(m_id);
        // Only the number in the tag wraps after 65535; m_written goes on counting, and so do the
        // numbers handed back to callers.
        swf.WriteUI16(m_written & 0xFFFF);
        // This byte is added on writing and is not part of the cached data, which is why the key
        // flag is cached beside it.
        if (m_codec == kFlvCodecScreen)
            swf.WriteUI8((key ? 0x10 : 0x20) | kFlvCodecScreen);
        swf.WriteBytes(data);
        swf.EndTag(true);
        // Replayed pictures pass here too, so the interval goes on from the last key even if it
        // came from the cache.
        if (key)
            m_lastKey = m_written;
        ++m_written;
    }

    CSmartHandle<CMediaCore> m_core;
    // Null for a core without a video object, which then has no effects.
    CVideoObj* m_object;
    CharacterId m_id;
    StreamId m_definitionStream;
    int m_frameCountPosition;
    double m_frameRate = 12;
    VideoReaderCursor m_reader;
    FlvVideoFrameEncoder m_encoder;
    MediaCacheObjVideo* m_cache = nullptr;
    int m_frameCount = 0;
    int m_codec = kFlvCodecH263;
    int m_keyFrameInterval = 0;
    int m_blockWidth = 64;
    int m_blockHeight = 64;
    int m_lastBlockWidth = 64;
    int m_lastBlockHeight = 64;
    int m_quality = 0;
    int m_lastQuality = 0;
    bool m_deepMotion = false;
    bool m_lastDeepMotion = false;
    ColorRef m_background = 0xFFFFFF;
    QSize m_size;
    // Also the number that the next picture will get.
    int m_written = 0;
    int m_lastKey = 0;
    // Starts at -1 so that frame 0 counts as new.
    int m_lastFrame = -1;
    // For every frame of the video up to the last one asked for, the picture that shows it.
    std::vector<int> m_shownAt;
    bool m_replayed = false;
    // The last picture decoded, encoded again when the effects change how it looks.
    QByteArray m_held;
    QSize m_heldSize;
    VideoPicture m_lastPicture = VideoPicture::Neutral();
};

} // namespace

std::unique_ptr<VideoStreamExporter> CMediaCore::CreateExporter(CSwf& swf, CharacterId id, CharacterOwner* owner,
                                                                StreamId stream, int frameCountPosition)
{
    if (!m_media)
        return nullptr;
    // The export ends before anything in the movie changes, so the exporter need not keep the core alive.
    const CSmartHandle<CMediaCore> core(CSmartHandle<CMediaCore>(), this);
    // An owner that is not a video object becomes null here, and the video is then written with
    // the media's own settings.
    return std::make_unique<CVideoExporter>(swf, core, dynamic_cast<CVideoObj*>(owner), id, stream, frameCountPosition);
}

CVideoStreamEncoder::CVideoStreamEncoder(CVideoObj& video)
{
    const CSmartHandle<CMediaCore> core = video.GetMediaHandle();
    const CDocObj* movie = video.GetDocObj();
    if (!core || !core->HasFlaggedMediaData() || !movie)
        return;
    m_frameRate = movie->GetFrameRate() > 0 ? movie->GetFrameRate() : 12;
    // The same sum as in the exporter, so every index below the count is a frame that it accepts.
    m_frameCount = CeilToInt(core->GetVideoDuration() * m_frameRate);
    m_exporter = core->CreateExporter(m_swf, 1, &video, StreamId{}, 0);
    if (!m_exporter)
        m_frameCount = 0;
}

CVideoStreamEncoder::~CVideoStreamEncoder() = default;

void CVideoStreamEncoder::EncodeFrame(int index)
{
    // The exporter multiplies the time by the same rate and rounds, which gives the index back: 7
    // / 12 is about 0.583 seconds and becomes frame 7 again.
    if (m_exporter && index >= 0 && index < m_frameCount)
        m_exporter->WriteFrameAt(m_swf, index / m_frameRate);
}

} // namespace zanvo
