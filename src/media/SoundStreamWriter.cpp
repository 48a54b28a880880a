/*
 * Turns the sounds of a movie, a timeline, an object or a single media core into stream blocks,
 * one call per frame, for an SWF, an FLV or both. A constructor fixes the format and collects
 * sources with inclusive start and end frames; WriteStreamHead then derives the counts, and
 * WriteFrameBlock takes the raw and ADPCM path or the MP3 path. Frames passed in count from
 * m_firstFrame and must rise, since sources that have ended are dropped for good. Two counters tie
 * the paths together: m_samplesWritten is the stream's place and m_samplesMixed is how far the
 * sources were read. They part when blocks come from the cache or are copied from an MP3, and the
 * mixer brings them together again.
 */
#include "media/SoundStreamWriter.h"

#include "codecs/FlvFile.h"
#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "codecs/media/Mp3Frames.h"
#include "effects/EffectObj.h"
#include "geometry/Numbers.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/SoundBits.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/Prompts.h"
#include "swf/Swf.h"

#include <cfloat>
#include <cmath>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_STREAM_MP3_FAILED, 0,
           "No MP3 encoder takes the streamed sound at its rate and channels, so it goes into the movie as ADPCM.");

// The stream head names raw sound by this code; ADPCM and MP3 go into it with their setting's own
// value.
constexpr int kSwfUncompressedLe = 3;
// FLV tags number raw sound 0 where the SWF head has 3, so the two sets of codes must not be mixed
// up.
constexpr int kFlvFormatRaw = 0;
constexpr int kFlvFormatAdpcm = 1;
constexpr int kFlvFormatMp3 = 2;

int RateCodeOf(int rate)
{
    return SoundRateIndex(rate);
}

// A valid MPEG audio frame header gives the length of its frame in bytes.
int Mp3FrameLength(const QByteArray& bytes, qsizetype offset)
{
    // Four bytes are read without a length test, so the caller makes sure that offset + 4 lies
    // within the array.
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.constData()) + offset;
    const uint32_t header = uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
    Mp3FrameInfo info;
    // A result of 0 means that no valid header stands here, which EncodeMp3Frames uses to stop at
    // the end of the stream.
    return DecodeMp3FrameHeader(header, info) > 0 ? info.frameLength : 0;
}

SoundStreamSettings SettingsOf(const CSceneObj& timeline)
{
    SoundStreamSettings settings;
    // A timeline without sound settings of its own streams with the defaults of
    // SoundStreamSettings, not with those of the movie.
    if (timeline.GetSoundSettings()) {
        settings.compression = std::clamp(timeline.GetSoundCompression(), 0, 2);
        settings.sampleRate = timeline.GetSampleRate();
        settings.channels = std::clamp(timeline.GetChannels(), 1, 2);
        settings.adpcmBits = std::clamp(timeline.GetAdpcmBits(), 2, 5);
        settings.mp3FormatIndex = timeline.GetMp3Format();
    }
    return settings;
}

SoundStreamSettings SettingsOf(const CDocObj& movie)
{
    // The movie stores its rate and channels as indexes, so they are resolved first and the
    // channel count is clamped afterwards.
    const SoundExportSettings& sound = movie.GetSoundSettings();
    SoundStreamSettings settings;
    settings.compression = std::clamp(sound.compression, 0, 2);
    settings.sampleRate = movie.ResolveSampleRate(sound.sampleRateIndex);
    settings.channels = std::clamp(movie.ResolveChannels(sound.channelsIndex), 1, 2);
    settings.adpcmBits = std::clamp(sound.adpcmBits, 2, 5);
    settings.mp3FormatIndex = sound.mp3Format;
    return settings;
}

int16_t Clamp16(int64_t value)
{
    // Loud sources that add up past 16 bits are cut off rather than wrapped: a sum of 40000
    // becomes 32767.
    return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
}

} // namespace

CSoundStreamWriter::CSoundStreamWriter(CDocObj& movie)
{
    Take(SettingsOf(movie), movie.GetFrameRate());
    // Each scene's sources are shifted by its place in the movie, so all of them share one frame
    // count: a sound at frame 5 of a scene that begins at 100 starts at 105.
    for (CSceneObj* scene : movie.ChildrenOf<CSceneObj>())
        AddSourcesOf(*scene, scene->GetSwfFrame() < 0 ? 0 : scene->GetSwfFrame(), true);
    ChoosePassThrough();
}

CSoundStreamWriter::CSoundStreamWriter(CSceneObj& timeline)
{
    const CDocObj* movie = timeline.GetDocObj();
    // Without a document the timeline runs at 12 frames a second, the same rate Take falls back to
    // for a rate of zero or less.
    Take(SettingsOf(timeline), movie ? movie->GetFrameRate() : 12);
    AddSourcesOf(timeline, 0, false);
    ChoosePassThrough();
}

CSoundStreamWriter::CSoundStreamWriter(CMediaStreamObj& object)
{
    const CDocObj* movie = object.GetDocObj();
    Take(movie ? SettingsOf(*movie) : SoundStreamSettings(), movie ? movie->GetFrameRate() : 12);
    const CSmartHandle<CMediaCore> core = object.GetMediaHandle();
    // Takes just the targetable objects that AddSource passes over, so a sound that scripts reach
    // is streamed here and not a second time with its timeline.
    if (core && core->HasUsableMedia() && !object.GetExcludedOwn() && object.IsTargetable()) {
        Source source;
        source.object = &object;
        source.core = core;
        source.start = object.GetFirstEffectStart();
        // The end is inclusive, and a length of 0 counts as one frame, so it gives 0 and not -1.
        source.end = std::max(object.GetMediaLengthInFrames(), 1) - 1;
        source.reader = std::make_unique<AudioReaderCursor>(*core->GetMedia(), 0, DBL_MAX);
        m_firstFrame = std::min(m_firstFrame, source.start);
        m_lastFrame = std::max(m_lastFrame, source.end);
        m_mixed.push_back(std::move(source));
    }
    ChoosePassThrough();
}

CSoundStreamWriter::CSoundStreamWriter(CMediaCore& core, double frameRate)
{
    SoundStreamSettings settings;
    settings.compression = core.GetSettings().soundCompression;
    settings.sampleRate = core.GetTargetSampleRate(true);
    settings.channels = core.GetTargetChannels(true);
    settings.adpcmBits = core.GetSettings().adpcmBits;
    settings.mp3FormatIndex = core.GetSettings().mp3FormatIndex;
    Take(settings, frameRate);
    // Must follow Take, which sets the divisor to 1. With it block times come out in seconds:
    // frame 24 at 12 frames a second gives 2.
    m_timeDivisor = frameRate;
    if (core.HasUsableMedia() && frameRate > 0) {
        // The source has no object, so the mixer adds its samples at full level and asks for no
        // volume, restarts or pauses.
        Source source;
        // Not kept alive: the caller holds the core for the writer's life.
        source.core = CSmartHandle<CMediaCore>(CSmartHandle<CMediaCore>(), &core);
        source.start = 0;
        // A part of a frame at the end counts as a whole one: 2.05 seconds at 12 frames a second
        // are 24.6 frames, so 25 are played and the last is 24.
        source.end = std::max(CeilToInt(frameRate * core.GetSoundDuration()), 1) - 1;
        source.reader = std::make_unique<AudioReaderCursor>(*core.GetMedia(), 0, DBL_MAX);
        m_firstFrame = 0;
        m_lastFrame = source.end;
        m_mixed.push_back(std::move(source));
    }
}

CSoundStreamWriter::~CSoundStreamWriter() = default;

// The order matters: rate and channels are set before FixMp3Format, which looks for an encoder
// format that fits them and may lower the rate.
void CSoundStreamWriter::Take(const SoundStreamSettings& settings, double frameRate)
{
    m_compression = settings.compression;
    // MP3 has no 5512 Hz.
    m_sampleRate = m_compression == kSoundMp3 ? std::max(settings.sampleRate, 11025) : settings.sampleRate;
    // The rate is a divisor for tag times, so it is kept at 1 or more.
    m_sampleRate = std::max(m_sampleRate, 1);
    m_channels = settings.channels;
    m_adpcmBits = settings.adpcmBits;
    m_mp3FormatIndex = settings.mp3FormatIndex;
    m_frameRate = frameRate > 0 ? frameRate : 12;
    m_timeDivisor = 1;
    m_bytesPerSample = 2;
    if (m_compression == kSoundMp3)
        FixMp3Format();
    // Rather than a stream without data, the movie gets it as ADPCM, and the user hears of it.
    if (m_compression == kSoundMp3 && m_mp3FormatIndex < 0) {
        ReportWarning(IDS_STREAM_MP3_FAILED);
        m_compression = kSoundAdpcm;
    }
}

void CSoundStreamWriter::FixMp3Format()
{
    if (const Mp3EncoderFormat* format = GetMp3Format(m_mp3FormatIndex)) {
        // A chosen format stays only if it fits the stream; otherwise one for the stream's rate
        // and channels is sought, with the old format's byte rate passed along.
        if (format->sampleRate == m_sampleRate && format->channels == m_channels)
            return;
        m_mp3FormatIndex = FindBestMp3Format(m_sampleRate, m_channels, format->bytesPerSecond, {}, uint32_t(-1));
    }
    // With no format so far, the search runs again with a byte rate of 0. A failure at 44100 Hz is
    // tried once more at 22050 Hz; a failure there leaves the index negative, which makes Take
    // change to ADPCM.
    while (m_mp3FormatIndex < 0) {
        m_mp3FormatIndex = FindBestMp3Format(m_sampleRate, m_channels, 0, {}, uint32_t(-1));
        if (m_mp3FormatIndex >= 0)
            break;
        if (m_sampleRate == 5512)
            m_sampleRate = 11025;
        else if (m_sampleRate == 44100)
            m_sampleRate = 22050;
        else
            break;
    }
}

void CSoundStreamWriter::AddSourcesOf(CSymbolObj& timeline, int offset, bool firstEffectIgnoresRemovers)
{
    for (CSymbolObj* child : timeline.Symbols())
        AddSource(*child, offset, firstEffectIgnoresRemovers);
}

void CSoundStreamWriter::AddSource(CSymbolObj& candidate, int offset, bool firstEffectIgnoresRemovers)
{
    // A targetable sound plays in a sprite of its own and would be heard twice if it were mixed
    // into this timeline as well.
    if (candidate.GetExcludedOwn() || !candidate.HasSound() || candidate.IsTargetable())
        return;
    // An instance with effects plays through a copy that carries them; its sound is the library item's.
    CSymbolObj& object = candidate.GetMediaPlayer() ? *candidate.GetMediaPlayer() : candidate;
    const CSymbolObj* master = object.GetMasterSymbol();
    const CSmartHandle<CMediaCore> core = (master ? master : &object)->GetMediaHandle();
    if (!core || !core->GetMedia())
        return;
    Source source;
    source.object = &object;
    source.core = core;
    source.offset = offset;
    // The sound begins with its first effect. For a movie's scenes, effects that remove the target
    // are passed over, so the first one that does not remove it sets the start.
    int start = 0;
    bool found = false;
    for (const CEffectObj* effect : object.Effects()) {
        if (!firstEffectIgnoresRemovers || !effect->RemovesTarget()) {
            start = effect->GetStartFrame();
            found = true;
            break;
        }
    }
    // Start and end are in the stream's frames, offset included. With offset 100, a local start of
    // 5 and a span end of 20 the source runs from 105 to 119; a span end of 3 leaves it the single
    // frame 105.
    source.start = (found ? start : 0) + offset;
    source.end = std::max(object.GetFrameSpan().end, source.start - offset + 1) - 1 + offset;
    source.reader = std::make_unique<AudioReaderCursor>(*core->GetMedia(), 0, DBL_MAX);
    m_firstFrame = std::min(m_firstFrame, source.start);
    m_lastFrame = std::max(m_lastFrame, source.end);
    m_mixed.push_back(std::move(source));
}

// MP3 sources in the stream's own rate and channels that play alone go in as they are.
void CSoundStreamWriter::ChoosePassThrough()
{
    if (m_compression != kSoundMp3)
        return;
    // Runs backwards so that erasing an entry does not move those still to be looked at, and
    // inserts at the front so that the old order is kept.
    for (size_t index = m_mixed.size(); index-- > 0;) {
        const Source& source = m_mixed[index];
        // A copied MP3 cannot have its volume changed, so a source with volume effects has to be
        // mixed, as does one whose format, channels or rate differ from the stream's.
        if (!source.object || source.object->HasVolumeEffects() || !source.core ||
            source.core->GetSoundFormatCode(0) != kSoundCodeMp3 ||
            source.core->GetTargetChannels(false) != m_channels ||
            source.core->GetTargetSampleRate(false) != m_sampleRate)
            continue;
        // Both ends are inclusive, so a source that ends at 10 overlaps one that starts at 10.
        // Sources already taken out need no test, as they overlapped nothing that was then still
        // in the list.
        const bool overlaps = std::ranges::any_of(m_mixed, [&](const Source& other) {
            return &other != &source && source.end >= other.start && other.end >= source.start;
        });
        if (overlaps)
            continue;
        m_passThrough.insert(m_passThrough.begin(), std::move(m_mixed[index]));
        m_mixed.erase(m_mixed.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CSoundStreamWriter::Restart(Source& source) const
{
    source.reader->Open(*source.core->GetMedia(), 0, DBL_MAX);
}

int64_t CSoundStreamWriter::DueSamples(int frame) const
{
    // Worked out from frame 0 each time, so the floor does not add up: at 44100 Hz and 24 frames a
    // second frame 1 gives 1837 and frame 2 gives 3675, which brings the lost half sample back.
    return static_cast<int64_t>(std::floor(double(m_sampleRate) * frame / m_frameRate));
}

// A timeline whose frames begin after the stream's first frame, as they do when a sound starts before frame 0,
// writes the stream from there on: what was due before counts as written (in whole MP3 frames, the rest being the
// first block's seek), and the mix passes over it.
void CSoundStreamWriter::StartAt(int frame)
{
    // This is where the block of the frame before would have ended.
    const int64_t due = m_samplesPerFrame + DueSamples(frame - 1);
    // At 22050 Hz and 12 frames a second, starting at frame 2 gives 1837 + 1837 = 3674 samples,
    // which are 6 whole MP3 frames of 576, so 3456 count as written.
    m_samplesWritten = m_compression == kSoundMp3 ? due / m_mp3FrameSamples * m_mp3FrameSamples : due;
}

// Frames whose blocks came from the cache were not mixed. Their sound is read and dropped, so that the sources are
// where they play at this frame.
void CSoundStreamWriter::CatchUpRawMix(int frame)
{
    std::vector<int16_t> dropped;
    for (; m_nextSourceFrame < m_firstFrame + frame; ++m_nextSourceFrame) {
        // Counts from m_samplesMixed, since m_samplesWritten already includes the cached blocks.
        // Padding keeps the count whole even where the sources are silent, so both counters agree
        // when the loop ends.
        int count = static_cast<int>(DueSamples(m_nextSourceFrame - m_firstFrame) + m_samplesPerFrame - m_samplesMixed);
        MixFrameSamples(m_nextSourceFrame, count, dropped, true, false, false);
    }
}

// The stream has gone past all that was mixed (blocks replayed from the cache, or copied from an MP3 that goes in
// as it is). What waits in pending and in the encoder lies before the stream's place, so it goes, and the encoder
// starts again; the mix drops what it makes before that place.
void CSoundStreamWriter::RestartEncoding()
{
    m_pending.clear();
    // The flags are counted from the stream's place in step with pending; left behind, they would
    // be taken for later MP3 frames.
    m_mp3FrameFlags.clear();
    m_mp3Stream.Close();
    m_pcmQueue.Clear();
}

bool CSoundStreamWriter::WriteStreamHead(CSwf* swf)
{
    if (!HasSources())
        return false;
    // Rounded down, so a frame may need one sample more than this; the writers add it where
    // DueSamples steps up.
    m_samplesPerFrame = static_cast<int>(std::floor(m_sampleRate / m_frameRate));
    m_samplesWritten = m_samplesMixed = 0;
    m_nextSourceFrame = m_firstFrame;
    m_headPrepared = true;
    // Lets the first block after a head begin at a later frame through StartAt.
    m_blockWritten = false;
    if (m_compression == kSoundMp3) {
        m_streamActive = true;
        // An MP3 frame holds 1152 samples per channel from 32000 Hz up (MPEG-1) and 576 at the
        // lower rates.
        m_mp3FrameSamples = m_sampleRate < 32000 ? 576 : 1152;
    }
    // Without a movie to write to, the call still prepares the counts, which an FLV alone needs
    // too.
    if (!swf)
        return true;
    const int rateCode = RateCodeOf(m_sampleRate);
    swf->BeginTag(TagCode::SoundStreamHead2);
    swf->WriteBits(0, 4);
    // The head states the format twice, first for playback and then for the stream, and both are
    // given alike.
    swf->WriteBits(rateCode, 2);
    swf->WriteBits(m_bytesPerSample - 1, 1);
    swf->WriteBits(m_channels == 2 ? 1 : 0, 1);
    swf->WriteBits(m_compression == kSoundRaw ? kSwfUncompressedLe : m_compression, 4);
    swf->WriteBits(rateCode, 2);
    swf->WriteBits(m_bytesPerSample - 1, 1);
    swf->WriteBits(m_channels == 2 ? 1 : 0, 1);
    swf->WriteUI16(std::clamp(m_samplesPerFrame, 0, 0xFFFF));
    // The head ends with a latency seek for MP3 only; it is 0 because each block carries a seek of
    // its own.
    if (m_compression == kSoundMp3)
        swf->WriteUI16(0);
    swf->EndTag();
    return true;
}

bool CSoundStreamWriter::WriteFrameBlock(CSwf* swf, int frame, MediaCacheObjAudioFrame* entry, bool useCached,
                                         FlvFileWriter* flv, SoundBlockResult* result, bool silenceBySamples)
{
    if (!HasSources())
        return false;
    SoundBlockResult ignored;
    SoundBlockResult& out = result ? *result : ignored;
    out = {};
    // The counts that the head fixes are needed even where no head tag is wanted.
    if (!m_headPrepared)
        WriteStreamHead(nullptr);
    // Just the first block may skip ahead. Later ones go on from m_samplesWritten, even if the
    // caller leaves out frames.
    if (!std::exchange(m_blockWritten, true) && frame > 0)
        StartAt(frame);
    if (m_compression == kSoundMp3)
        return WriteMp3Block(swf, frame, entry, useCached, flv, out, silenceBySamples);
    return WriteRawOrAdpcmBlock(swf, frame, entry, useCached, flv, out, silenceBySamples);
}

bool CSoundStreamWriter::WriteRawOrAdpcmBlock(CSwf* swf, int frame, MediaCacheObjAudioFrame* entry, bool useCached,
                                              FlvFileWriter* flv, SoundBlockResult& result, bool silenceBySamples)
{
    // Each block reaches the samples due by the end of its frame, so that rounding never drifts.
    int count = static_cast<int>(m_samplesPerFrame + DueSamples(frame) - m_samplesWritten);
    bool hasSound = false;
    std::vector<int16_t> samples;
    // A replayed block leaves the sources untouched; CatchUpRawMix moves them on when a later
    // frame has to be mixed.
    if (useCached && entry) {
        hasSound = entry->hasSound;
        count = entry->sampleCount;
        samples.resize(static_cast<size_t>(entry->data.size() / 2));
        std::memcpy(samples.data(), entry->data.constData(), samples.size() * 2);
    } else {
        CatchUpRawMix(frame);
        hasSound = MixFrameSamples(m_firstFrame + frame, count, samples, true, false, silenceBySamples);
        m_nextSourceFrame = m_firstFrame + frame + 1;
        // The entry keeps the mixed samples, not ADPCM, so a replay encodes them again. A silent
        // frame keeps its sample count but no data.
        if (entry) {
            entry->sampleCount = count;
            entry->hasSound = hasSound;
            entry->data = hasSound
                              ? QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()) * 2)
                              : QByteArray();
            entry->stale = false;
            entry->time = 0;
        }
    }
    const int values = std::min<int>(count * m_channels, static_cast<int>(samples.size()));
    // A silent frame gets no tag at all, yet its samples count as written below, so the next sound
    // falls in its right place.
    if (hasSound) {
        if (swf)
            swf->BeginTag(TagCode::SoundStreamBlock);
        if (m_compression == kSoundAdpcm) {
            const AdpcmFlvTag tag{flv, double(m_samplesWritten) / m_sampleRate, kFlvFormatAdpcm, m_sampleRate, 2};
            if (swf) {
                SwfSoundBitSink sink(*swf);
                EncodeAdpcm(sink, values / m_channels, m_channels, samples.data(), m_adpcmBits, true,
                            flv ? &tag : nullptr);
                // ADPCM codes are 2 to 5 bits wide and may end inside a byte, which has to be
                // filled up before the tag ends.
                swf->FlushBits();
            } else if (flv) {
                DiscardingSoundBitSink sink;
                EncodeAdpcm(sink, values / m_channels, m_channels, samples.data(), m_adpcmBits, true, &tag);
            }
        } else {
            const QByteArrayView bytes(reinterpret_cast<const char*>(samples.data()), qsizetype(values) * 2);
            if (swf)
                swf->WriteBytes(bytes);
            if (flv) {
                result.flvBytes = static_cast<int>(
                    flv->WriteAudioTag(frame / m_timeDivisor, kFlvFormatRaw, m_sampleRate, m_bytesPerSample, m_channels,
                                       reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size())));
            }
        }
        if (swf)
            swf->EndTag(true);
    }
    // With 1837.5 samples due per frame, the first three blocks count 1837, 1837 and 1838 samples.
    m_samplesWritten += count;
    result.time = frame / m_timeDivisor;
    return true;
}

bool CSoundStreamWriter::WriteMp3Block(CSwf* swf, int frame, MediaCacheObjAudioFrame* entry, bool useCached,
                                       FlvFileWriter* flv, SoundBlockResult& result, bool silenceBySamples)
{
    const int m = m_mp3FrameSamples;
    const int64_t spf = m_samplesPerFrame;
    const int64_t due = DueSamples(frame);
    result.time = frame / m_timeDivisor;
    // One more MP3 frame would reach past the end of this movie frame, so nothing is encoded.
    // Frame 0 is exempt and gets its first frames in any case.
    if (frame > 0 && m_samplesWritten + m > due + spf) {
        // A frame that the encoded frames before it have covered is worked out alike when replayed, so its entry is
        // complete without any bytes.
        if (entry && !useCached) {
            *entry = {};
            entry->stale = false;
        }
        // While the last encoded block had sound, a covered frame still gets a block with no
        // samples and no seek; after a silent one it gets none.
        if (m_streamActive && swf) {
            swf->BeginTag(TagCode::SoundStreamBlock);
            swf->WriteUI16(0);
            swf->WriteUI16(0);
            swf->EndTag(true);
        }
        return true;
    }
    int64_t n = (spf + due - m_samplesWritten) / m;
    // Blocks hold two MP3 frames or more, and may reach to the end of the next movie frame. At
    // 44100 Hz and 30 frames a second (1470 samples each) frame 0 takes 2, frame 1 none and frame
    // 2 takes 3, as 2304 + 3456 is within 5880.
    if (n < 2) {
        n = 2;
        if (m_samplesWritten + 3 * int64_t(m) <= due + 2 * spf)
            n = (due + 2 * spf - m_samplesWritten) / m;
    }
    int frames = static_cast<int>(n);
    int bytes = 0;
    bool hasSound = false;
    if (useCached && entry) {
        // Replaces whatever waited in pending. The sources stay behind the stream, which
        // EncodeMp3Frames notices and answers with a restart.
        m_pending = entry->data;
        hasSound = entry->hasSound;
        bytes = entry->byteCount;
        frames = entry->mp3FrameCount;
    } else {
        hasSound = EncodeMp3Frames(m_firstFrame + frame, frames, bytes, silenceBySamples);
        if (entry) {
            entry->mp3FrameCount = frames;
            entry->byteCount = bytes;
            entry->sampleCount = frames * m;
            entry->hasSound = hasSound;
            // Pending may hold the beginning of later frames, so just this block's bytes are
            // stored.
            entry->data = m_pending.left(bytes);
            entry->stale = false;
            entry->time = 0;
        }
    }
    m_streamActive = hasSound;
    if (!m_pending.isEmpty() && bytes > 0) {
        const QByteArrayView block = QByteArrayView(m_pending).first(std::min<qsizetype>(bytes, m_pending.size()));
        if (swf) {
            swf->BeginTag(TagCode::SoundStreamBlock);
            swf->WriteUI16(std::clamp(frames * m, 0, 0xFFFF));
            // The seek is the distance from the stream's place to the start of this movie frame:
            // 2940 - 2304 = 636 for frame 2 at 44100 Hz and 30 frames a second. It turns negative
            // when the stream is ahead, hence the signed step.
            swf->WriteUI16(static_cast<uint16_t>(static_cast<int16_t>(due - m_samplesWritten)));
            swf->WriteBytes(block);
            swf->EndTag();
        }
        if (flv) {
            flv->WriteAudioTag(double(m_samplesWritten) / m_sampleRate, kFlvFormatMp3, m_sampleRate, 2, m_channels,
                               reinterpret_cast<const uint8_t*>(block.data()), static_cast<int>(block.size()));
        }
        // Bytes past the block stay for the next one.
        m_pending.remove(0, block.size());
    }
    // Moves by the MP3 frames really obtained, which may be fewer than were asked for; the next
    // block then makes up the difference.
    m_samplesWritten += int64_t(frames) * m;
    result.flvBytes = bytes;
    return true;
}

CSoundStreamWriter::Source* CSoundStreamWriter::FindPassThroughSource(int frame)
{
    for (size_t index = m_passThrough.size(); index-- > 0;) {
        Source& source = m_passThrough[index];
        if (source.end < frame) {
            m_passThrough.erase(m_passThrough.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (source.start > frame)
            continue;
        // Opens the MP3 from its beginning at the source's first frame and wherever the object
        // restarts its media.
        if (frame == source.start || source.object->RestartsMediaAt(frame - source.offset))
            Restart(source);
        // The sources here do not overlap, so the first that covers the frame is the only one.
        return &source;
    }
    return nullptr;
}

bool CSoundStreamWriter::EncodeMp3Frames(int frame, int& count, int& bytes, bool silenceBySamples)
{
    const int wanted = count;
    bool hasSound = false;
    if (Source* source = FindPassThroughSource(frame)) {
        // The copied frames make up the whole block, so encoded bytes left from an earlier mix
        // must not stand before them.
        m_pending.clear();
        int copied = 0;
        if (source->core->GetSoundFormatCode(0) == kSoundCodeMp3) {
            QByteArray frameBytes;
            while (copied < wanted) {
                frameBytes.clear();
                if (source->core->GetMedia()->ReadMp3Frame(*source->reader, frameBytes) <= 0) {
                    source->reader->Close();
                    break;
                }
                m_pending += frameBytes;
                ++copied;
            }
        }
        count = copied;
        bytes = static_cast<int>(m_pending.size());
        // Copied frames count as sound without a look at their samples, whatever silenceBySamples
        // says.
        return copied > 0;
    }

    // The mix lies behind the stream after replayed or copied blocks. Encoding restarts only while
    // there are frames left to mix that can fill pending again.
    if (m_nextSourceFrame <= m_lastFrame && m_samplesMixed < m_samplesWritten)
        RestartEncoding();
    bytes = 0;
    int frames = 0;
    // The last frame takes everything that remains, however many MP3 frames that is, as no later
    // block could carry it.
    const bool final = frame >= m_lastFrame;
    const int limit = final ? INT32_MAX : wanted;
    for (;;) {
        while (frames < limit && bytes + 4 <= m_pending.size()) {
            const int length = Mp3FrameLength(m_pending, bytes);
            // A length of 0 would not move on, and with the last frame's open limit the loop would
            // stay on the same bytes.
            if (final && length <= 0)
                break;
            bytes += length;
            ++frames;
        }
        // The header of the last counted frame may be there before its body, so encoding goes on
        // until pending holds all of it.
        if (!final && frames >= wanted && bytes <= m_pending.size())
            break;
        if (m_nextSourceFrame > m_lastFrame) {
            // The last samples still lie in the encoder until it is told that no more come.
            if (!m_encoderFlushed && !m_encodingOff) {
                m_encoderFlushed = true;
                m_pending +=
                    EncodeMp3(m_mp3Stream, m_pcmQueue, true, m_sampleRate, 0, m_channels, nullptr, m_mp3FormatIndex)
                        .bytes;
                continue;
            }
            break;
        }
        std::vector<int16_t> samples;
        int mixedCount = 0;
        const bool sounded = MixNextSourceFrame(samples, silenceBySamples, mixedCount);
        // Here the last movie frame mixed decides; with silenceBySamples the flags of the MP3
        // frames decide after the loop.
        if (!silenceBySamples)
            hasSound = sounded;
        if (!m_encodingOff) {
            // Room for one sample more than the rounded frame length: at 22050 Hz, 12 frames a
            // second and mono that is 1838 samples, or 3676 bytes.
            if (!m_pcmQueue.Exists())
                m_pcmQueue.Create((m_samplesPerFrame + 1) * m_channels * 2);
            // MixNextSourceFrame has already moved on, so this is true for the last frame's
            // samples, and the encoder is flushed with them.
            const bool last = m_nextSourceFrame > m_lastFrame;
            m_encoderFlushed = m_encoderFlushed || last;
            m_pending += EncodeMp3(m_mp3Stream, m_pcmQueue, last, m_sampleRate, mixedCount, m_channels, samples.data(),
                                   m_mp3FormatIndex)
                             .bytes;
        }
    }
    // A header that is cut off at the end of pending counts only once the rest is there.
    bytes = std::min<int>(bytes, static_cast<int>(m_pending.size()));
    count = frames;
    // There may be fewer flags than encoded frames, so no more are looked at or removed than
    // exist.
    const size_t examined = std::min<size_t>(size_t(frames), m_mp3FrameFlags.size());
    if (silenceBySamples && !hasSound)
        hasSound = std::any_of(m_mp3FrameFlags.begin(), m_mp3FrameFlags.begin() + std::ptrdiff_t(examined),
                               [](bool flag) { return flag; });
    // The first flag left belongs to the frame at the stream's new place, which WriteMp3Block
    // moves by the same number of frames.
    m_mp3FrameFlags.erase(m_mp3FrameFlags.begin(), m_mp3FrameFlags.begin() + std::ptrdiff_t(examined));
    return hasSound;
}

bool CSoundStreamWriter::MixNextSourceFrame(std::vector<int16_t>& out, bool silenceBySamples, int& count)
{
    const int64_t due =
        static_cast<int64_t>(std::floor(double(m_nextSourceFrame - m_firstFrame) * m_sampleRate / m_frameRate));
    count = static_cast<int>(due + m_samplesPerFrame - m_samplesMixed);
    // The last frame is not padded, so the encoded sound ends with the sources and not with the
    // movie frame.
    const bool sounded =
        MixFrameSamples(m_nextSourceFrame, count, out, m_nextSourceFrame < m_lastFrame, true, silenceBySamples);
    ++m_nextSourceFrame;
    return sounded;
}

bool CSoundStreamWriter::MixFrameSamples(int frame, int& count, std::vector<int16_t>& out, bool pad, bool mp3Mode,
                                         bool silenceBySamples)
{
    count = std::max(count, 0);
    const size_t total = size_t(count) * size_t(m_channels);
    // Sums are kept wide and clamped once at the end, so the order of the sources does not change
    // the result.
    std::vector<int64_t> accumulator(total, 0);
    const int m = m_mp3FrameSamples;
    // Sample frames that lie before what the stream has already written are mixed, so that the sources move on,
    // but neither encoded nor flagged.
    const int64_t lead = mp3Mode ? std::clamp<int64_t>(m_samplesWritten - m_samplesMixed, 0, count) : 0;
    // k is the MP3 frame, counted from the stream's place, that holds the first sample kept.
    int64_t k = mp3Mode ? (m_samplesMixed + lead - m_samplesWritten) / m : 0;
    // The place in this buffer, in sample frames, where the MP3 frame after k begins. With 576 per
    // frame, 1728 written and 1837 mixed, k is 0 and the boundary lies at 576 - 109 = 467.
    int64_t next = mp3Mode ? (k + 1) * m - m_samplesMixed + m_samplesWritten : 0;
    bool sounded = false;
    size_t produced = 0;
    std::vector<int16_t> samples;
    for (size_t index = m_mixed.size(); index-- > 0;) {
        Source& source = m_mixed[index];
        if (source.end < frame) {
            m_mixed.erase(m_mixed.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (source.start > frame)
            continue;
        if (frame == source.start || (source.object && source.object->RestartsMediaAt(frame - source.offset)))
            Restart(source);
        // A stopped source is not read, so it goes on from the same place when it plays again.
        if (source.object && !source.object->IsMediaPlayingAt(frame - source.offset))
            continue;
        bool atEnd = false;
        const int got =
            source.core->GetMedia()->ReadAudioSamples(*source.reader, count, samples, m_sampleRate, m_channels, atEnd);
        // At its end the source is opened at DBL_MAX, beyond its sound, and stays there until
        // Restart opens it at 0.
        if (atEnd)
            source.reader->Open(*source.core->GetMedia(), DBL_MAX, DBL_MAX);
        if (got <= 0)
            continue;
        const size_t values = std::min(size_t(got), total);
        if (source.object) {
            const VolumeRamp ramp = source.object->GetVolumeAtFrame(frame - source.offset);
            double left = ramp.level.left;
            double right = ramp.level.right;
            // The ramp runs over count + 1 steps, so the last sample stays short of the next
            // frame's level: from 0 to 1 over 99 samples the step is 0.01 and the last factor
            // 0.98.
            const double stepLeft = (ramp.next.left - left) / (count + 1);
            const double stepRight = (ramp.next.right - right) / (count + 1);
            for (size_t position = 0; position < values;) {
                accumulator[position] += RoundToInt(samples[position] * left);
                ++position;
                // In mono the left level alone is applied.
                if (m_channels == 2 && position < values) {
                    accumulator[position] += RoundToInt(samples[position] * right);
                    ++position;
                }
                left += stepLeft;
                right += stepRight;
            }
        } else {
            for (size_t position = 0; position < values; ++position)
                accumulator[position] += samples[position];
        }
        sounded = true;
        produced = std::max(produced, values);
    }

    out.assign(total, 0);
    if (sounded && produced > 0) {
        // A source that was read counts as sound by itself; with silenceBySamples a value other
        // than zero has to prove it below.
        if (silenceBySamples)
            sounded = false;
        const size_t skipped = size_t(lead) * size_t(m_channels);
        // Makes sure that a flag for k exists before the loop sets it; later flags are added at
        // each boundary.
        if (mp3Mode && skipped < produced && m_mp3FrameFlags.size() < size_t(k + 1))
            m_mp3FrameFlags.resize(size_t(k + 1), false);
        for (size_t position = 0; position < produced; ++position) {
            const int16_t value = Clamp16(accumulator[position]);
            out[position] = value;
            if (position < skipped)
                continue;
            if (mp3Mode) {
                // Boundaries count sample frames; a stereo pair belongs to the MP3 frame of its first value.
                if (int64_t(position / size_t(m_channels)) == next) {
                    m_mp3FrameFlags.push_back(false);
                    ++k;
                    next += m;
                }
                if (value != 0)
                    m_mp3FrameFlags[size_t(k)] = true;
            }
            if (silenceBySamples && value != 0)
                sounded = true;
        }
    }
    // Without padding the output ends with the longest source, and with no source it is empty and
    // the count 0.
    if (!pad) {
        out.resize(produced);
        count = static_cast<int>(produced / size_t(m_channels));
    }
    const int dropped = static_cast<int>(std::min<int64_t>(lead, count));
    // A silent stretch still needs a false flag for each MP3 frame that it completes, or later
    // flags would move forward onto it.
    if (mp3Mode && !sounded && count > dropped) {
        const size_t needed = size_t((m_samplesMixed + count - m_samplesWritten) / m);
        if (m_mp3FrameFlags.size() < needed)
            m_mp3FrameFlags.resize(needed, false);
    }
    // The lead counts as mixed too, because the sources were read through it.
    m_samplesMixed += count;
    if (dropped > 0) {
        // Only samples from the stream's place on reach the encoder. If the lead took the whole
        // buffer, nothing is left and the frame counts as silent.
        out.erase(out.begin(), out.begin() + std::ptrdiff_t(dropped) * m_channels);
        count -= dropped;
        sounded = sounded && count > 0;
    }
    return sounded;
}

} // namespace zanvo
