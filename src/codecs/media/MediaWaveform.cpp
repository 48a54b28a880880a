/*
 * Turns a media object's sound into a peak table, draws that table, and makes a thumbnail from its
 * first picture. GenerateWaveform decodes the whole sound once and keeps a highest and a lowest
 * value per channel for each 1/1024 second; DrawWaveform then needs only these two arrays and no
 * decoder. The channels of one time step lie side by side in the arrays, and both methods depend
 * on that layout. The thumbnail is cached in m_thumbnail and is built on demand after
 * GenerateWaveform has dropped it.
 */
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "platform/Progress.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MEDIA_GENERATING_WAVEFORM, 6193, "Generating waveform for '%1'");

constexpr int kBucketsPerSecond = 1024;
// Frames asked for per decoding step, 16 seconds at 44,100 Hz, which bounds the memory held and
// sets how often progress moves.
constexpr int kWaveformChunkFrames = 705'600;

} // namespace

void CMediaObj::GenerateWaveform(bool quiet)
{
    if (HasVideo())
        m_thumbnail = QImage();
    bool ownProgress = false;
    if (HasAudio() && !quiet) {
        const QString text = IDS_MEDIA_GENERATING_WAVEFORM(QFileInfo(m_path).fileName());
        // A progress display that is already running belongs to the caller: it gets the text but
        // is neither advanced nor ended here.
        if (IsProgressActive()) {
            StepProgress(text, -1);
        } else {
            BeginProgressWithText(text, false);
            ownProgress = true;
        }
    }
    m_waveformMaxima.clear();
    m_waveformMinima.clear();
    if (!HasAudio())
        return;
    AudioReaderCursor reader(*this, 0, m_audioDuration);
    int channels = std::clamp(GetChannels(0), 1, 2);
    int rate = GetSampleRate(0);
    std::vector<uint8_t> filled;
    int64_t valueIndex = 0;
    // Only an estimate, as the decoder may give another layout than the media object states. The
    // floor of 1 avoids a division by zero, and the progress below is capped at 1.
    const double total = std::max(1.0, double(rate) * channels * m_audioDuration);
    while (DecodeAudioChunk(reader, kWaveformChunkFrames)) {
        // Decoders that convert give their own layout.
        if (valueIndex == 0) {
            channels = std::clamp(reader.m_channels, 1, 2);
            rate = reader.m_rate > 0 ? reader.m_rate : rate;
        }
        if (rate <= 0)
            break;
        // valueIndex runs on across chunks, so a bucket split between two chunks is still filled
        // correctly.
        for (size_t i = 0; i < reader.m_decoded.size(); ++i, ++valueIndex) {
            const int64_t frame = valueIndex / channels;
            const int channel = int(valueIndex % channels);
            // Example: in stereo at 44,100 Hz the right value of frame 44,100 goes to bucket 2 *
            // (44,100 * 1024 / 44,100) + 1 = 2049.
            const qsizetype bucket = qsizetype(channels * (frame * kBucketsPerSecond / rate) + channel);
            if (bucket >= m_waveformMaxima.size()) {
                m_waveformMaxima.resize(bucket + 1, '\0');
                m_waveformMinima.resize(bucket + 1, '\0');
                filled.resize(size_t(bucket) + 1, 0);
            }
            // The high byte, truncated toward zero.
            const auto value = int8_t(reader.m_decoded[i] / 256);
            // The first value sets both peaks. Comparing with the initial zero instead would give
            // a bucket of purely positive samples a minimum of 0.
            if (!filled[size_t(bucket)]) {
                filled[size_t(bucket)] = 1;
                m_waveformMaxima[bucket] = char(value);
                m_waveformMinima[bucket] = char(value);
            } else {
                m_waveformMaxima[bucket] = char(std::max<int8_t>(int8_t(m_waveformMaxima[bucket]), value));
                m_waveformMinima[bucket] = char(std::min<int8_t>(int8_t(m_waveformMinima[bucket]), value));
            }
        }
        // These samples are already counted in valueIndex and must not be counted again with the
        // next chunk.
        reader.m_decoded.clear();
        if (ownProgress)
            StepProgress(QString(), std::min(1.0, double(valueIndex) / total));
    }
    if (ownProgress)
        EndProgress();
}

void CMediaObj::DrawWaveform(QPainter& painter, const QRect& rect, double startTime, double endTime,
                             const WaveformGains& gains, int channelsToDraw) const
{
    const int channels = std::clamp(GetChannels(0), 1, 2);
    const int drawn = std::clamp(channelsToDraw > 0 ? channelsToDraw : channels, 1, 2);
    const qsizetype length = std::min(m_waveformMaxima.size(), m_waveformMinima.size());
    // Gives the array index of the first channel's bucket at a time: 1.5 s in stereo is step 1536,
    // index 3072. Clamping comes before the conversion to an integer, so times outside the sound
    // stay in range, and a NaN time counts as 0.
    const auto bucketOf = [&](double time) {
        const double bucket = std::clamp(std::floor(time * kBucketsPerSecond), 0.0, double(length));
        return std::min<qsizetype>(qsizetype(channels) * qsizetype(std::isnan(bucket) ? 0 : bucket), length);
    };
    const qsizetype first = bucketOf(startTime);
    const qsizetype last = bucketOf(endTime);
    if (last <= first || rect.width() <= 0)
        return;
    const double scale = double(rect.width()) / double(last - first);
    const int top = rect.top();
    const int bottom = rect.bottom() + 1;
    const int height = bottom - top;
    // Centre of the first band: with top 0 and bottom 100 it is 50 for one band and 25 for two.
    // The second band mirrors it at 75.
    const int centre1 = (bottom + top * (2 * drawn - 1)) / (2 * drawn);
    for (int drawnChannel = 0; drawnChannel < drawn; ++drawnChannel) {
        const int centre = drawnChannel == 0 ? centre1 : bottom + top - centre1;
        const double startGain = gains.start[drawnChannel];
        const double endGain = gains.end[drawnChannel];
        const bool constantGain = std::abs(startGain - endGain) <= 1e-10;
        // Channel 2 draws the right channel, or the only one.
        const int source = drawnChannel == 1 && channels == 2 ? 1 : 0;
        int lastX = INT32_MIN;
        double gain = startGain;
        // The condition looks at the last channel of the step, so the reads at bucket + 1 below
        // stay inside the range.
        for (qsizetype bucket = first; bucket + channels - 1 < last; bucket += channels) {
            const int x = rect.left() + int(scale * double(bucket - first));
            // Several buckets can share a pixel column; the eased gain depends on the column alone
            // and is worked out once for it.
            if (x != lastX && !constantGain) {
                const double t = EasedProgress(x - rect.left(), rect.width() + 1, true, gains.easing);
                gain = startGain + (endGain - startGain) * t;
            }
            lastX = x;
            int high = int8_t(m_waveformMaxima[bucket + source]);
            int low = int8_t(m_waveformMinima[bucket + source]);
            // A single band for stereo sound shows the outer peaks of both channels.
            if (drawn == 1 && channels == 2) {
                high = std::max<int>(high, int8_t(m_waveformMaxima[bucket + 1]));
                low = std::min<int>(low, int8_t(m_waveformMinima[bucket + 1]));
            }
            // A full swing fills the band: at gain 1, height 100 and one band, 127 gives 49 and
            // -128 gives -50. The extra pixel in the line below keeps silence visible as a short
            // stroke.
            const auto offset = [&](int value) { return int(value * gain * height / (drawn * 255.0)); };
            painter.drawLine(x, centre - offset(high), x, centre - offset(low) - 1);
        }
        if (!constantGain)
            gain = startGain;
    }
}

QImage CMediaObj::GetThumbnail()
{
    UpdateThumbnail();
    return m_thumbnail;
}

void CMediaObj::UpdateThumbnail()
{
    // A failed attempt leaves the thumbnail null, so the next call tries again.
    if (!m_thumbnail.isNull() || !HasVideo())
        return;
    VideoReaderCursor reader(*this, 0, m_videoDuration);
    int width = 0;
    int height = 0;
    bool keyFramePassed = false;
    QByteArray pixels;
    // The buffer must hold all rows at 4 bytes per pixel before they are copied; the product is
    // taken in qsizetype so that large pictures do not overflow an int.
    if (!ReadVideoFrame(reader, 0, width, height, &pixels, keyFramePassed) || width <= 0 || height <= 0 ||
        pixels.size() < qsizetype(width) * height * 4)
        return;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
    m_thumbnail = image;
}

} // namespace zanvo
