/*
 * Converts the media of a CMediaCore into an FLV file. ConvertToFlv writes the file header and a
 * metadata tag first, then walks the output frames at the requested rate, writing for each its
 * sound blocks and, where the picture changed or a key frame is due, one video tag. Cue points are
 * worked out twice by the same rule: CuePoints lists their times in the metadata before any
 * picture is encoded, and the frame loop makes key frames at those times so that seeking has
 * somewhere to land. Both passes must therefore use the same frame count, rate and key interval.
 */
#include "media/FlvConversion.h"

#include "codecs/FlvFile.h"
#include "codecs/ScreenVideo.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "geometry/Numbers.h"
#include "media/MediaCore.h"
#include "media/SoundStreamWriter.h"
#include "media/VideoStreamEncoder.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "swf/writer/FileMessages.h"

#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <cfloat>
#include <cmath>

namespace zanvo {
namespace {

// Sound formats as FLV numbers them; ConvertToFlv maps the compression of the sound writer to
// these.
constexpr int kFlvSoundMp3 = 2;
constexpr int kFlvSoundAdpcm = 1;
constexpr int kFlvSoundRaw = 0;

// The cue points of the key frames, or one every interval.
class CuePoints {
public:
    CuePoints(const MediaCoreSettings& settings, int keyInterval)
        : m_mode(settings.cuePointMode), m_interval(settings.cuePointSeconds), m_keyInterval(keyInterval)
    {
    }

    // The interval must be above zero: Reaches divides by it, and its loop would never end with
    // zero.
    bool AtInterval() const { return m_mode == 1 && m_interval > 0; }

    // Must run while the metadata tag is open. Modes other than 0 and 1, and mode 1 without an
    // interval, write no cue points.
    void Write(FlvFileWriter& flv, int frameCount, double frameRate) const
    {
        if (m_mode == 0) {
            flv.BeginCuePoints();
            for (int i = 0; i < frameCount; ++i) {
                // The same choice as the key frame test in ConvertToFlv. With 100 frames and a key
                // interval of 30, the cues fall on frames 0, 30, 60, 90 and 99.
                if (i == 0 || i == frameCount - 1 || (m_keyInterval >= 1 && i % m_keyInterval == 0))
                    flv.AddNavigationCuePoint(i / frameRate);
            }
            flv.EndArray(flv.CuePointsArray());
        } else if (AtInterval()) {
            flv.BeginCuePoints();
            // ConvertToFlv keeps a counter of its own. Both start at zero and see the same times,
            // so they choose the same frames.
            int counter = 0;
            for (int i = 0; i < frameCount; ++i) {
                const double t = i / frameRate;
                if (Reaches(t, counter))
                    flv.AddNavigationCuePoint(t);
            }
            flv.EndArray(flv.CuePointsArray());
        }
    }

    // Whether the time reaches the next cue point; the counter then moves past it.
    bool Reaches(double t, int& counter) const
    {
        if (t < counter * m_interval)
            return false;
        // Jumps over points that fell between two frames, so they give one cue together. With an
        // interval of 0.5 and one frame a second, t = 0 moves the counter to 1, and t = 1 moves it
        // to 3, that is to 1.5 seconds.
        counter = static_cast<int>(t / m_interval);
        while (counter * m_interval <= t)
            ++counter;
        return true;
    }

private:
    // 0 puts cues on the key frames, 1 puts them at the interval.
    int m_mode;
    // In seconds.
    double m_interval;
    // In frames; below 1 there are no regular key frames.
    int m_keyInterval;
};

} // namespace

// Failures and a cancel return early, before flv.Close is reached; the success message is returned
// only once Close has reported no error.
int ConvertToFlv(const QString& path, double frameRate, CMediaCore& core)
{
    const CSmartHandle<CMediaObj> media = core.GetMedia();
    if (!media || frameRate <= 0)
        return IDS_FLV_CONVERSION_FAILED.id;
    const MediaCoreSettings& settings = core.GetSettings();
    const bool withVideo = core.UsesVideo() && media->HasVideo();
    const bool withSound = core.UsesSound() && media->HasAudio();
    const ProgressScope progress(withVideo ? IDS_ENCODING_VIDEO : IDS_ENCODING_AUDIO, true);
    StepProgress({}, 0);

    FlvFileWriter flv;
    if (!flv.Open(path))
        return IDS_FLV_CONVERSION_FAILED.id;
    flv.WriteFileHeader(withVideo, withSound);

    double duration = withVideo ? media->m_videoDuration : 0;
    if (withSound)
        duration = std::max(duration, media->m_audioDuration);
    // Rounding up and adding one lets the last frame lie at or past the end: 2.05 seconds at 10
    // frames a second give 22 frames, the last at 2.1 seconds.
    const int frameCount = static_cast<int>(std::ceil(duration * frameRate)) + 1;
    // Can round to 0, which is why each use below tests for at least 1 before it divides or counts
    // by it.
    const int keyInterval = RoundToInt(frameRate * settings.keyFrameSeconds);
    const int codec = settings.videoCodec == kMediaCodecScreen ? kFlvCodecScreen : kFlvCodecH263;
    const QSize size = withVideo ? core.GetEncodeSize() : QSize(0, 0);

    // The sound goes in blocks of at least a tenth of a second.
    int blocksPerFrame = 1;
    // Four frames a second give three blocks per frame, 12 in a second; from 10 frames a second
    // on, one block is enough. The loop ends because the frame rate was found to be above zero.
    while (frameRate * blocksPerFrame < 10)
        ++blocksPerFrame;
    std::unique_ptr<CSoundStreamWriter> sound;
    if (withSound)
        sound = std::make_unique<CSoundStreamWriter>(core, frameRate * blocksPerFrame);
    // Without sound the metadata still needs a format number, and MP3 is given.
    const int soundCodec = !sound                                   ? kFlvSoundMp3
                           : sound->GetCompression() == kSoundMp3   ? kFlvSoundMp3
                           : sound->GetCompression() == kSoundAdpcm ? kFlvSoundAdpcm
                                                                    : kFlvSoundRaw;

    flv.WriteOnMetaData(frameRate, duration, size.width(), size.height(), codec & 3, soundCodec, true);
    // The title and the cue points belong to the metadata, so they have to come before
    // EndMetadataTag.
    flv.AddStringProperty(flv.MetadataArray(), "svTitle", QFileInfo(path).completeBaseName().toLocal8Bit());
    const CuePoints cues(settings, keyInterval);
    cues.Write(flv, frameCount, frameRate);
    flv.EndMetadataTag();

    FlvVideoFrameEncoder encoder;
    if (withVideo && codec == kFlvCodecH263) {
        // A source slower than the output brings fewer new pictures, so each may take more bytes.
        // At 30000 bytes a second, a source of 10 frames a second gets 3000 bytes per picture even
        // when the output runs at 30.
        const double encodingRate =
            media->m_frameRate > 0 && media->m_frameRate < frameRate ? media->m_frameRate : frameRate;
        const int bytesPerFrame = RoundToInt(core.GetVideoByteRate() / encodingRate);
        if (!encoder.Open(kFlvCodecH263, size.width(), size.height(), frameCount,
                          -(keyInterval >= 1 ? keyInterval : frameCount), bytesPerFrame, settings.videoQuality,
                          settings.deepMotion))
            return IDS_FLV_CONVERSION_FAILED.id;
    }
    if (sound)
        sound->WriteStreamHead(nullptr);

    // One cursor serves the whole loop, whose times only increase.
    VideoReaderCursor reader(*media, 0, DBL_MAX);
    QByteArray current;
    QByteArray previous;
    int cueCounter = 0;
    for (int v = 0; v < frameCount; ++v) {
        if (!StepProgress({}, double(v) / frameCount))
            return IDS_FLV_CONVERSION_CANCELLED.id;
        QThread::yieldCurrentThread();
        if (sound) {
            // Block numbers run on across frames: with three blocks per frame, frame 2 writes
            // blocks 6, 7 and 8.
            for (int b = 0; b < blocksPerFrame; ++b)
                sound->WriteFrameBlock(nullptr, v * blocksPerFrame + b, nullptr, false, &flv);
        }
        if (!withVideo)
            continue;
        const double t = v / frameRate;
        int width = 0;
        int height = 0;
        bool keyPassed = false;
        QByteArray pixels;
        const bool read = media->ReadVideoFrame(reader, t, width, height, &pixels, keyPassed) && !pixels.isEmpty() &&
                          width > 0 && height > 0;
        // The first and last frames are key frames in each mode. Without a regular interval, the
        // key frames passed in the source decide.
        bool key = v == 0 || v == frameCount - 1 || (keyInterval >= 1 ? v % keyInterval == 0 : read && keyPassed);
        // Reaches is asked on each frame, even if the frame is a key frame already or could not be
        // read, because the call also moves the counter on.
        if (cues.AtInterval() && cues.Reaches(t, cueCounter))
            key = true;
        if (read) {
            // The image only wraps the bytes of pixels without copying them, so pixels must stay
            // alive and unchanged while the image is in use.
            QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), width, height, width * 4,
                           QImage::Format_ARGB32);
            if (picture.size() != size)
                picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Copies the picture out, as it has to last beyond this pass. Rows of four-byte pixels
            // have no padding, so one block holds them all.
            current = QByteArray(reinterpret_cast<const char*>(picture.constBits()),
                                 qsizetype(size.width()) * size.height() * 4);
        }
        // When nothing could be read, a key frame repeats the last picture and other frames are
        // skipped. Before the first picture has been read, even a key frame has nothing to show.
        if ((!read && !key) || current.isEmpty()) {
            if (codec == kFlvCodecH263)
                encoder.SkipFrame();
            continue;
        }
        // An unchanged picture needs no tag, because the player goes on showing the one before.
        if (!key && current == previous)
            continue;
        const auto* bits = reinterpret_cast<const uint8_t*>(current.constData());
        const bool encoded = codec == kFlvCodecH263
                                 ? encoder.EncodeH263(bits, key)
                                 : encoder.EncodeScreenVideo(bits, size.width(), size.height(), key,
                                                             settings.screenBlockWidth, settings.screenBlockHeight);
        if (!encoded)
            continue;
        // Set only after a successful encoding, so a picture that failed is tried again on the
        // next frame even if it has not changed.
        previous = current;
        const QByteArray& out = encoder.Output();
        // The key flag comes from what the encoder made and not from what was asked of it.
        flv.WriteVideoTag(t, encoder.LastWasKeyFrame(), codec & 3, reinterpret_cast<const uint8_t*>(out.constData()),
                          static_cast<int>(out.size()));
    }
    encoder.Close();
    // The result of the writing is known only here, so a failure is shown to the user and turns
    // the whole conversion into a failed one.
    if (const FileStatus status = flv.Close(); !status) {
        ShowError(IDS_SWF_WRITE_ERROR(QFileInfo(path).fileName(), status.error));
        return IDS_FLV_CONVERSION_FAILED.id;
    }
    return IDS_FLV_CONVERTED.id;
}

} // namespace zanvo
