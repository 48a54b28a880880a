/*
 * Writes a media core into an SWF as a video stream, a still picture or a sound. WriteSwf picks
 * the form from the streams the media has. A sound goes through WriteSoundDefinition, which tries
 * to pass MP3 frames on unchanged, then reuses the bytes of an earlier encoding, and encodes
 * afresh last. The still and the encoded sound are kept in the core between exports, so code that
 * changes media or settings has to clear them.
 */
#include "codecs/Mp3Formats.h"
#include "codecs/SoundEncoders.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "geometry/Numbers.h"
#include "images/BitsCore.h"
#include "media/MediaCore.h"
#include "media/SoundBits.h"
#include "platform/Prompts.h"
#include "platform/WaitCursor.h"
#include "swf/Swf.h"

#include <cfloat>

namespace zanvo {
namespace {

// At 44100 Hz this asks for 705600 frames per read, which bounds the sample buffer for long
// sounds.
constexpr int kRawRequestSeconds = 16;
constexpr int kAdpcmRequestFrames = 65536;
constexpr int kMp3RequestFrames = 73728;
constexpr int kFallbackVideoWidth = 160;
constexpr int kFallbackVideoHeight = 120;

// The SWF sound format codes of the DefineSound format byte.
constexpr int kSwfFormatUncompressedLe = 3;
constexpr int kSwfFormatAdpcm = 1;
constexpr int kSwfFormatMp3 = 2;

// The pixels of the poster laid over the background, at the display size.
QImage StillPicture(QImage poster, ColorRef background, const QSize& size)
{
    // ARGB32 gives four bytes a pixel with the alpha at index 3 on little-endian machines, which
    // the loop below relies on.
    poster = poster.convertToFormat(QImage::Format_ARGB32);
    if (size.isValid() && !size.isEmpty() && poster.size() != size)
        poster = poster.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The order matches the byte order of the pixels. A background of 0xFF8000 gives blue 255,
    // green 128 and red 0.
    const int backgroundChannels[] = {int(background >> 16 & 0xFF), int(background >> 8 & 0xFF),
                                      int(background & 0xFF)}; // blue, green, red
    for (int y = 0; y < poster.height(); ++y) {
        auto* pixel = reinterpret_cast<uint8_t*>(poster.scanLine(y));
        for (int x = 0; x < poster.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (alpha == 255)
                continue;
            // The weights add up to 256, so the shift divides exactly: a value of 200 at alpha 128
            // over a background of 100 gives (25600 + 12800) >> 8 = 150, and alpha 0 gives the
            // background itself. Alpha 255 is skipped above, as it would mix in a trace of the
            // background.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] =
                    static_cast<uint8_t>((pixel[channel] * alpha + backgroundChannels[channel] * (256 - alpha)) >> 8);
            pixel[3] = 255;
        }
    }
    return poster;
}

} // namespace

// Media with no streams at all counts as Media, not Sound, in line with WriteSwf, which writes a
// video definition for it.
DefinitionKind CMediaCore::GetDefinitionKind() const
{
    return HasFlaggedMediaData() || (!HasMediaStreams() && !HasVideoStreams()) ? DefinitionKind::Media
                                                                               : DefinitionKind::Sound;
}

VideoSource* CMediaCore::GetVideoSource()
{
    return HasFlaggedMediaData() ? this : nullptr;
}

// The order matters: flagged media is written as video even if it also has usable sound. Media
// that has streams but passes neither of the first two tests writes nothing.
void CMediaCore::WriteSwf(CSwf& swf)
{
    if (HasFlaggedMediaData())
        WriteVideoDefinition(swf);
    else if (HasUsableMedia())
        WriteSoundDefinition(swf, {});
    else if (!HasMediaStreams() && !HasVideoStreams())
        WriteVideoDefinition(swf);
}

void CMediaCore::WriteVideoDefinition(CSwf& swf)
{
    // Direct callers get the same choice as through WriteSwf: media that has streams but no
    // flagged data is no video and writes no tag.
    if (!HasFlaggedMediaData() && (HasMediaStreams() || HasVideoStreams()))
        return;
    const QImage poster = m_media ? m_media->GetThumbnail() : QImage();
    // A preview gets the poster as a bitmap shape in place of a stream, and nothing when there is
    // no poster.
    if (swf.IsPreviewMode()) {
        if (!poster.isNull())
            WriteStill(swf);
        return;
    }
    // Without a poster the size comes from the fallback fields, and from 160 by 120 where those
    // are not set.
    const QSize size = poster.isNull() ? QSize(m_fallbackWidth > 0 ? m_fallbackWidth : kFallbackVideoWidth,
                                               m_fallbackHeight > 0 ? m_fallbackHeight : kFallbackVideoHeight)
                                       : QSize(GetDisplayWidth(false), GetDisplayHeight(false));
    swf.BeginTag(TagCode::DefineVideoStream);
    swf.WriteUI16(GetCharacterId());
    swf.WriteUI16(0); // frames, counted by the exporter
    // The tag holds the size in 16 bits, so a larger value is capped rather than wrapped.
    swf.WriteUI16(std::clamp(size.width(), 0, 0xFFFF));
    swf.WriteUI16(std::clamp(size.height(), 0, 0xFFFF));
    // These 5, 2 and 1 bits fill one byte, so the codec that follows starts on a byte boundary.
    swf.WriteBits(0, 5);
    swf.WriteBits(1, 2); // the pictures say whether to deblock
    swf.WriteBits(1, 1); // smoothing
    swf.WriteUI8(m_settings.videoCodec);
    swf.EndTag();
}

// Needs m_media and a poster, which WriteVideoDefinition checks first. The bitmap is built on the
// first call and reused until m_still is reset.
void CMediaCore::WriteStill(CSwf& swf)
{
    if (!m_still) {
        const QImage picture = StillPicture(m_media->GetThumbnail(), m_settings.backgroundColour,
                                            QSize(GetDisplayWidth(true), GetDisplayHeight(true)));
        PixelArray pixels;
        pixels.resize(qsizetype(picture.width()) * picture.height());
        // Copied row by row into a tightly packed array, so the result does not depend on the
        // stride of the QImage.
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(pixels.data() + qsizetype(y) * picture.width(), picture.constScanLine(y),
                        size_t(picture.width()) * 4);
        m_still = std::make_shared<CBitsJPEG>(GetOwnerDocument());
        m_still->SetPixelsFromArray(pixels, picture.width(), picture.height());
    }
    const int w = m_still->GetWidth();
    const int h = m_still->GetHeight();
    // Placed where the stream would be, which begins at its top left corner.
    swf.WriteBitmapShape(m_still, IntRect{0, 0, w * kTwipsPerPixel, h * kTwipsPerPixel}, GetCharacterId());
}

// The name is used just for warnings while encoding; an empty one is replaced by the media's path.
void CMediaCore::WriteSoundDefinition(CSwf& swf, const QString& name)
{
    if (!HasMediaStreams())
        return;
    const CSmartHandle<CMediaObj> media = m_media;
    swf.BeginTag(TagCode::DefineSound);
    swf.WriteUI16(GetCharacterId());
    // A refusal comes before anything is written, so the other two ways can start right after the
    // character id.
    if (!WritePassThroughSound(swf)) {
        // These bytes hold the whole body from the format byte on, with the sample count filled
        // in. Reusing them also skips the encoder's warnings.
        if (!m_encodedSound.isEmpty())
            swf.WriteBytes(m_encodedSound);
        else
            EncodeSoundBody(swf, name.isEmpty() ? media->GetPath() : name);
    }
    swf.EndTag();
}

// An MP3 source that is already in the wanted rate and channels goes in frame by frame, as it is.
bool CMediaCore::WritePassThroughSound(CSwf& swf)
{
    const int rate = GetTargetSampleRate(false);
    // A change of rate or channels needs real encoding, so the source values must equal the target
    // values in both.
    if (GetSoundFormatCode(0) != kSoundCodeMp3 || rate != GetTargetSampleRate(true) ||
        GetTargetChannels(false) != GetTargetChannels(true))
        return false;
    // Format, rate, sample size and channels share one byte of 4, 2, 1 and 1 bits. Rate index 3 in
    // stereo gives 0x2F.
    swf.WriteBits(kSwfFormatMp3, 4);
    swf.WriteBits(SoundRateIndex(rate), 2);
    swf.WriteBits(1, 1);
    swf.WriteBits(GetTargetChannels(false) == 2 ? 1 : 0, 1);
    swf.FlushBits();
    // The sample count is known only after the last frame, so a zero holds its place and is
    // overwritten below. The 16-bit zero after it is the seek sample field that MP3 sound data
    // begins with.
    const int countPosition = swf.GetWritePosition();
    swf.WriteUI32(0);
    swf.WriteUI16(0);
    int64_t samples = 0;
    AudioReaderCursor reader(*m_media, 0, DBL_MAX);
    QByteArray frame;
    for (;;) {
        frame.clear();
        const int count = m_media->ReadMp3Frame(reader, frame);
        if (count <= 0)
            break;
        swf.WriteBytes(frame);
        samples += count;
    }
    m_lastSampleCount = static_cast<int>(std::min<int64_t>(samples, INT32_MAX));
    swf.SeekTo(countPosition);
    swf.WriteUI32(static_cast<uint32_t>(m_lastSampleCount));
    swf.RestorePosition();
    return true;
}

// Writes the body from the format byte on and keeps a copy in m_encodedSound. Reading goes in runs
// until the media reports its end or yields nothing, and the sample count is filled in afterwards.
void CMediaCore::EncodeSoundBody(CSwf& swf, const QString& name)
{
    const WaitCursor waiting;
    const int bodyStart = swf.GetWritePosition();
    const int compression = m_settings.soundCompression;
    const int channels = GetTargetChannels(true);
    const int rate = GetTargetSampleRate(true);
    // The sample size bit can say 8 bits for raw sound alone; ADPCM and MP3 are marked as 16-bit
    // whatever the setting is.
    const bool eightBit = compression == kSoundRaw && m_settings.sound8Bit;
    // MP3 has no 5512 Hz, so its header names 11025 Hz at the least.
    const int rateCode =
        compression == kSoundMp3 ? std::max(m_settings.sampleRateIndex, 1) : m_settings.sampleRateIndex;

    swf.WriteBits(compression == kSoundRaw     ? kSwfFormatUncompressedLe
                  : compression == kSoundAdpcm ? kSwfFormatAdpcm
                                               : kSwfFormatMp3,
                  4);
    swf.WriteBits(rateCode, 2);
    swf.WriteBits(eightBit ? 0 : 1, 1);
    swf.WriteBits(channels == 2 ? 1 : 0, 1);
    swf.FlushBits();
    const int countPosition = swf.GetWritePosition();
    swf.WriteUI32(0);

    int64_t frames = 0;
    AudioReaderCursor reader(*m_media, 0, DBL_MAX);
    std::vector<int16_t> samples;
    bool atEnd = false;
    if (compression == kSoundMp3) {
        Mp3EncoderStream stream;
        ByteQueue fifo;
        QByteArray encoded;
        int64_t consumed = 0;
        bool first = true;
        bool flushed = false;
        while (!atEnd) {
            const int values = m_media->ReadAudioSamples(reader, kMp3RequestFrames, samples, rate, channels, atEnd);
            const int count = values / channels;
            if (count <= 0)
                break;
            // Created at the first run, with room for that run's 16-bit samples.
            if (!fifo.Exists())
                fifo.Create(count * channels * 2);
            const Mp3EncodeResult result =
                EncodeMp3(stream, fifo, atEnd, rate, count, channels, samples.data(), m_settings.mp3FormatIndex);
            // The delay is known only from the first encoder result, and its field stands before
            // the MP3 data. That is why the encoded bytes are gathered and written after the loop.
            if (first)
                swf.WriteUI16(std::clamp(result.delay, 0, 0xFFFF)); // seek samples
            first = false;
            flushed = atEnd;
            encoded += result.bytes;
            consumed += result.consumedFrames;
            frames += count;
        }
        // A read that ended exactly at the end flagged no run as the last: the encoder still holds samples.
        if (!first && !flushed) {
            const Mp3EncodeResult result =
                EncodeMp3(stream, fifo, true, rate, 0, channels, nullptr, m_settings.mp3FormatIndex);
            encoded += result.bytes;
            consumed += result.consumedFrames;
        }
        // No samples were read at all; the seek field is still written, so the body keeps its
        // layout.
        if (first)
            swf.WriteUI16(0);
        swf.WriteBytes(encoded);
        // The sound keeps its header and length without data; the export says so rather than pass in silence.
        if (frames > 0 && encoded.isEmpty())
            ReportWarning(IDS_MEDIA_MP3_FAILED(name));
        else if (consumed < frames)
            ReportWarning(IDS_MEDIA_MP3_TRUNCATES(name));
    } else {
        SwfSoundBitSink sink(swf);
        const int request = compression == kSoundRaw ? kRawRequestSeconds * rate : kAdpcmRequestFrames;
        while (!atEnd) {
            const int values = m_media->ReadAudioSamples(reader, request, samples, rate, channels, atEnd);
            const int count = values / channels;
            if (count <= 0)
                break;
            if (compression == kSoundAdpcm) {
                // The last argument is true for the first run only, as the runs together form one
                // ADPCM stream.
                EncodeAdpcm(sink, count, channels, samples.data(), m_settings.adpcmBits, frames == 0);
            } else {
                for (int index = 0; index < count * channels; ++index) {
                    const int value = samples[static_cast<size_t>(index)];
                    // Eight-bit samples are unsigned: -32768 becomes 0, 0 becomes 128 and 32767
                    // becomes 255.
                    if (eightBit)
                        swf.WriteUI8((value + 32768) >> 8);
                    else
                        swf.WriteUI16(value & 0xFFFF);
                }
            }
            frames += count;
        }
        // ADPCM codes need not end on a byte boundary; the flush completes the last byte before
        // the position is moved.
        swf.FlushBits();
    }

    m_lastSampleCount = static_cast<int>(std::min<int64_t>(frames, INT32_MAX));
    swf.SeekTo(countPosition);
    swf.WriteUI32(static_cast<uint32_t>(m_lastSampleCount));
    swf.RestorePosition();
    // Taken after the count has been filled in and the position restored, or the copy would carry
    // a zero count.
    m_encodedSound = swf.GetStreamBytes(bodyStart).toByteArray();
}

} // namespace zanvo
