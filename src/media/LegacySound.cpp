/*
 * Keeps the older sound items loadable and turns them into the media and audio objects that
 * replace them. CSoundObj stores the common format fields, CSoundPCM adds samples and CSoundMP3
 * adds finished MP3 data; GetSoundData offers each as MP3 where it can. A CSoundtrackObj refers to
 * its sound by name in old archives and by object in newer ones. ConvertLegacySounds works on a
 * loaded movie: it first replaces the sounds in the library and then the soundtracks, because a
 * soundtrack can find its sound by name only after that sound has become media.
 */
#include "media/LegacySound.h"

#include "codecs/Mp3Formats.h"
#include "codecs/SoundEncoders.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "platform/Options.h"
#include "swf/Swf.h"

namespace zanvo {
namespace {

// Each class level writes its own version number ahead of its fields, so one level can grow
// without the others. A new field needs a higher number here and a version test in the matching
// Serialize.
constexpr int kSoundSchema = 3;
constexpr int kPcmSchema = 4;
constexpr int kWaveSchema = 1;
constexpr int kMp3Schema = 1;
// In rising order, which RateIndexOf relies on; archives store the index and not the rate.
constexpr int kRates[] = {5512, 11025, 22050, 44100};

// Resampling runs over blocks of the input with a little of the block before, in positions of 15 fraction bits.
constexpr int kBlockSamples = 4096;
// Sample positions are shifted by this much: reading starts at position 10, and sampleAt takes the
// 10 off again.
constexpr int kLookBack = 10;
constexpr int kFractionBits = 15;
// One whole sample step, 32768.
constexpr int64_t kOne = int64_t(1) << kFractionBits;

// Resamples one channel by mixing the two input samples around each output position in proportion
// to their distance. The ratio is output samples per input sample and must be above zero.
std::vector<int16_t> ResampleChannel(const std::vector<int16_t>& input, size_t outputCount, double ratio)
{
    const auto sampleAt = [&](int64_t index) -> int64_t {
        // Ten zero samples lie before the data, and zeros after it.
        index -= kLookBack;
        // An index outside the input reads as silence, so the mix for the last outputs may reach
        // past the end.
        return index >= 0 && index < int64_t(input.size()) ? input[size_t(index)] : 0;
    };
    // The input distance between two outputs: a ratio of 0.5 gives 65536, two samples, and a ratio
    // of 2 gives 16384, half a sample. The lower limit of 1 keeps the position moving.
    const int64_t step = std::max<int64_t>(std::llround(double(kOne) / ratio), 1);
    const auto blockOutputs = static_cast<size_t>(kBlockSamples * ratio + 2);
    std::vector<int16_t> output;
    output.reserve(outputCount);
    // Starts on the first real sample, just after the ten zeros.
    int64_t position = kLookBack * kOne;
    for (int64_t blockStart = 0; output.size() < outputCount; blockStart += kBlockSamples) {
        const int64_t blockEnd = kLookBack + kBlockSamples;
        for (size_t made = 0;
             made < blockOutputs && output.size() < outputCount && (position >> kFractionBits) < blockEnd;
             ++made, position += step) {
            const int64_t index = blockStart + (position >> kFractionBits);
            const int64_t fraction = position & (kOne - 1);
            // Adding half of kOne rounds the result before the shift. Between the samples 100 and
            // 200 with a fraction of 8192, a quarter, the mix is 125.
            const int64_t mixed =
                (sampleAt(index) * (kOne - fraction) + sampleAt(index + 1) * fraction + kOne / 2) >> kFractionBits;
            output.push_back(static_cast<int16_t>(std::clamp<int64_t>(mixed, -32768, 32767)));
        }
        // The position counts within a block, so one block length comes off as blockStart gains
        // it. At a ratio of 0.5 the first block makes 2048 outputs and ends at position 4106; that
        // becomes 10 in the next block, which is input sample 4096.
        position -= kBlockSamples * kOne;
    }
    return output;
}

// The sound encoded in one piece with the MP3 format suggested for its rate and channels.
struct EncodedSound {
    QByteArray bytes;
    // The delay that the encoder reports for itself.
    int delay = 0;
    // The rate of the chosen format, which need not be the one asked for.
    int rate = 0;
};

// Takes interleaved samples. Answers nothing if no format fits, the encoder does not open or it
// yields no bytes, so a caller has one test for all failures.
std::optional<EncodedSound> EncodeWholeSound(const std::vector<int16_t>& samples, int rate, int channels)
{
    const Mp3EncoderFormat* format = FindBestMp3FormatRecord(rate, channels, 0, {}, uint32_t(-1));
    // The samples are already interleaved for this channel count, so a format with another count
    // would read them wrongly.
    if (!format || format->channels != channels)
        return std::nullopt;
    Mp3EncoderStream stream;
    if (!stream.Open(format->sampleRate, channels, format->bytesPerSecond))
        return std::nullopt;
    EncodedSound encoded;
    encoded.rate = format->sampleRate;
    encoded.delay = stream.GetEncoderDelay();
    // The encoder is given the count per channel: 88200 stereo values are 44100 samples.
    encoded.bytes = stream.Encode(samples.data(), int(samples.size() / size_t(channels)), true, false);
    if (encoded.bytes.isEmpty())
        return std::nullopt;
    return encoded;
}

} // namespace

ZANVO_SERIAL_CLASS(CSoundObj, kSoundSchema);
ZANVO_SERIAL_CLASS(CSoundPCM, kPcmSchema);
ZANVO_SERIAL_CLASS(CSoundWave, kWaveSchema);
ZANVO_SERIAL_CLASS(CSoundMP3, kMp3Schema);
ZANVO_SERIAL_CLASS(CSoundtrackObj, CSoundtrackObj::kSchema);

// Picks the lowest listed rate that is not below the given one: 8000 gives index 1 for 11025,
// while 48000, above them all, gives 3.
int RateIndexOf(int rate)
{
    for (int index = 0; index < 3; ++index) {
        if (kRates[index] >= rate)
            return index;
    }
    return 3;
}

// An index out of range, as a file may hold, goes to the nearest end: -1 gives 5512 and 9 gives
// 44100.
int RateOfIndex(int index)
{
    return kRates[std::clamp(index, 0, 3)];
}

// Changes the channels first and then the rate, so the resampling already works on the target's
// channel layout. The samples are interleaved on the way in and out.
std::vector<int16_t> ConvertSoundFormat(const std::vector<int16_t>& samples, int sourceRate, int sourceChannels,
                                        int targetRate, int targetChannels)
{
    std::vector<int16_t> converted;
    if (sourceChannels == 2 && targetChannels == 1) {
        converted.reserve(samples.size() / 2);
        // The sum is made in int, since two loud samples such as 30000 and 30000 exceed 16 bits. A
        // single value left over at the end is dropped.
        for (size_t i = 0; i + 1 < samples.size(); i += 2)
            converted.push_back(static_cast<int16_t>((int(samples[i]) + int(samples[i + 1])) / 2));
    } else if (sourceChannels == 1 && targetChannels == 2) {
        converted.reserve(samples.size() * 2);
        for (const int16_t sample : samples)
            converted.insert(converted.end(), 2, sample);
    } else {
        converted = samples;
    }
    // With an unknown rate or no samples only the channels are converted; the divisions below need
    // both rates and the input count to be above zero.
    if (sourceRate == targetRate || sourceRate <= 0 || targetRate <= 0 || converted.empty())
        return converted;

    const size_t channels = targetChannels == 2 ? 2 : 1;
    const size_t inputCount = converted.size() / channels;
    // Rounded up so that no input is cut off: 1001 samples from 44100 to 22050 Hz give 501.
    const auto outputCount = static_cast<size_t>(std::ceil(double(targetRate) / sourceRate * double(inputCount)));
    // Taken from the rounded counts and not from the rates, so that the outputs spread over
    // exactly the whole input.
    const double ratio = double(outputCount) / double(inputCount);
    std::vector<int16_t> result(outputCount * channels);
    for (size_t channel = 0; channel < channels; ++channel) {
        std::vector<int16_t> input(inputCount);
        // Each channel is pulled out, resampled alone and put back in its place, so left and right
        // never mix.
        for (size_t i = 0; i < inputCount; ++i)
            input[i] = converted[i * channels + channel];
        const std::vector<int16_t> output = ResampleChannel(input, outputCount, ratio);
        for (size_t i = 0; i < output.size(); ++i)
            result[i * channels + channel] = output[i];
    }
    return result;
}

// The base class has no data. Callers must test the pointer, as null comes with all four values at
// zero.
const QByteArray* CSoundObj::GetSoundData(int& length, int& codecDelay, int& rate, int& channels)
{
    length = codecDelay = rate = channels = 0;
    return nullptr;
}

void CSoundObj::Serialize(CArchive& ar)
{
    CContentObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(kSoundSchema);
        // Loading reads these values in the same order.
        for (const int value : {m_channels, m_sampleCount, m_bytesPerSample, m_sampleRate, m_mediaSetting})
            ar.WriteDword(static_cast<uint32_t>(value));
        ar.WriteString(m_sourceFileName);
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kSoundSchema);
    // Archives before version 1 hold none of these fields and before version 2 no media setting,
    // so the defaults are set before the version tests.
    m_channels = m_sampleCount = m_bytesPerSample = m_sampleRate = 0;
    m_mediaSetting = 4;
    if (version >= 1) {
        m_channels = static_cast<int>(ar.ReadDword());
        m_sampleCount = static_cast<int>(ar.ReadDword());
        m_bytesPerSample = static_cast<int>(ar.ReadDword());
        m_sampleRate = static_cast<int>(ar.ReadDword());
    }
    if (version >= 2)
        m_mediaSetting = static_cast<int>(ar.ReadDword());
    m_sourceFileName = version >= 3 ? ar.ReadString() : GetRecordedPath();
    // Two negative values would multiply into a sample count that passes the archive's own check.
    if (m_channels < 0 || m_sampleCount < 0)
        CArchive::Fail(CArchiveException::Cause::BadData);
}

// Encodes the samples anew on each call. The answer points into m_encoded, so it holds only until
// the next call or the end of the object.
const QByteArray* CSoundPCM::GetSoundData(int& length, int& codecDelay, int& rate, int& channels)
{
    m_encoded.reset();
    // MP3 has no rate of 5512 Hz.
    const int rateIndex = std::max(m_rateIndex, 1);
    rate = RateOfIndex(rateIndex);
    channels = m_mono ? 1 : 2;
    length = codecDelay = 0;
    // With LAME chosen for this sound or in the options, no data is offered here, but rate and
    // channels already tell the wanted format.
    if (m_useLame || GetOptionUseLameEncoder())
        return nullptr;
    const std::vector<int16_t> prepared = ConvertSoundFormat(m_samples, m_sampleRate, m_channels, rate, channels);
    std::optional<EncodedSound> encoded = EncodeWholeSound(prepared, rate, channels);
    if (!encoded)
        return nullptr;
    m_encoded = std::move(encoded->bytes);
    length = int(m_encoded->size());
    codecDelay = encoded->delay;
    // The encoder's format may have another rate than the one asked for, and the caller must be
    // told the real one.
    rate = encoded->rate;
    return &*m_encoded;
}

// Here and in the two methods below, exported asks for the format set for output, and otherwise
// the answer is the format of the stored samples.
int CSoundPCM::GetChannels(bool exported) const
{
    return exported ? (m_mono ? 1 : 2) : CSoundObj::GetChannels(false);
}

int CSoundPCM::GetSampleRate(bool exported) const
{
    // This can be 5512, while GetSoundData raises that rate to 11025 for MP3.
    return exported ? RateOfIndex(m_rateIndex) : CSoundObj::GetSampleRate(false);
}

int CSoundPCM::GetBytesPerSample(bool exported) const
{
    return exported ? (m_eightBit ? 1 : 2) : CSoundObj::GetBytesPerSample(false);
}

// The base part has to come first, because its channel and sample counts tell how many values to
// read here.
void CSoundPCM::Serialize(CArchive& ar)
{
    CSoundObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(kPcmSchema);
        // No length goes before the samples, so m_samples must hold exactly the channels times the
        // sample count, or loading loses its place.
        ar.Write(m_samples.data(), qsizetype(m_samples.size()) * 2);
        for (const int value : {m_compression, int(m_useLame), m_adpcmBits, m_rateIndex, int(m_eightBit), int(m_mono)})
            ar.WriteDword(static_cast<uint32_t>(value));
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kPcmSchema);
    m_samples.clear();
    if (version >= 1) {
        // Multiplied in 64 bits, as the product of two large ints from a file could overflow.
        const int64_t values = int64_t(m_channels) * m_sampleCount;
        // The count is checked before the memory is reserved, so a damaged file cannot ask for an
        // arbitrary size.
        m_samples.resize(static_cast<size_t>(ar.CheckCount(values, 2)));
        ar.Read(m_samples.data(), qsizetype(m_samples.size()) * 2);
    }
    // Older archives lack the later fields: before version 2 the compression becomes 2, and before
    // version 3 LAME counts as chosen.
    m_compression = version >= 2 ? static_cast<int>(ar.ReadDword()) : 2;
    m_useLame = version >= 3 ? ar.ReadDword() != 0 : true;
    if (version >= 4) {
        m_adpcmBits = static_cast<int>(ar.ReadDword());
        m_rateIndex = static_cast<int>(ar.ReadDword());
        m_eightBit = ar.ReadDword() != 0;
        // Only the low byte counts, so a stored 0x100 reads as stereo.
        m_mono = (ar.ReadDword() & 0xFF) != 0;
    } else {
        m_adpcmBits = 5;
        // Before version 4 the output format follows the source: an 8000 Hz sound gets index 1,
        // and one byte per sample means eight bits.
        m_rateIndex = RateIndexOf(m_sampleRate);
        m_eightBit = m_bytesPerSample < 2;
        m_mono = m_channels < 2;
    }
}

// Adds nothing to the samples but a version number of its own, which must still be read to keep
// the archive in step.
void CSoundWave::Serialize(CArchive& ar)
{
    CSoundPCM::Serialize(ar);
    ar.Version(kWaveSchema);
}

// The data is MP3 already, so it is handed out as stored, in the source's rate and channels. The
// pointer leads to m_data itself and holds until that is loaded again or the object ends.
const QByteArray* CSoundMP3::GetSoundData(int& length, int& codecDelay, int& rate, int& channels)
{
    length = int(m_data.size());
    codecDelay = 0;
    rate = GetSampleRate(false);
    channels = GetChannels(false);
    return &m_data;
}

void CSoundMP3::Serialize(CArchive& ar)
{
    CSoundObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(kMp3Schema);
        // Unlike the PCM samples, the data carries its length, since the format fields do not tell
        // it.
        ar.WriteDword(static_cast<uint32_t>(m_data.size()));
        ar.Write(m_data);
        return;
    }
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kMp3Schema);
    m_data.clear();
    if (version >= 1)
        m_data = ar.Read(ar.CheckCount(ar.ReadDword()));
}

CSoundtrackObj::~CSoundtrackObj() = default;

// Ignores the index, as there is one sound at most. A sound known only by name is looked up on
// demand; the name is cleared once it is found and otherwise kept, so that a later call can try
// again.
CMediaContentObj* CSoundtrackObj::GetMediaAt(int)
{
    if (!m_media && !m_mediaName.isEmpty()) {
        if (CDocObj* movie = GetDocObj()) {
            m_media = dynamic_cast<CMediaContentObj*>(movie->FindLibraryMedia(m_mediaName));
            if (m_media)
                m_mediaName.clear();
        }
    }
    return m_media;
}

QString CSoundtrackObj::GetTypeName() const
{
    return IDS_AUDIO_TYPE_NAME;
}

// For output that is not plain, this writes nothing and still reports success.
bool CSoundtrackObj::ExportFrame(CSwf& swf, int frame)
{
    return !swf.IsPlainOutput() || CSymbolObj::ExportFrame(swf, frame);
}

void CSoundtrackObj::Serialize(CArchive& ar)
{
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSchema);
    if (ar.IsStoring()) {
        // Loading skips this value, but it has to stay in the layout.
        ar.WriteDword(IsUndoSnapshot(ar) ? 1 : 0);
        ar.WriteObject(m_media);
        return;
    }
    // ConvertLegacySounds takes a number of soundtracks and skips its search of the movie when
    // that is zero.
    ++ar.State<MovieArchiveState>().soundtracks;
    // Clears what an earlier load may have left, so that the version cases below start from
    // nothing.
    m_media = nullptr;
    m_ownMedia.reset();
    m_mediaName.clear();
    CDocObj* movie = GetArchiveDocObj(ar);
    if (version < 2) {
        m_mediaName = ar.ReadString();
        SetName(m_mediaName);
        // A sound of the library that is still an older sound item is found later, once it has become media.
        if (movie)
            m_media = dynamic_cast<CMediaContentObj*>(movie->FindLibraryMedia(m_mediaName));
    }
    if (version >= 1)
        ar.ReadDword();
    if (version >= 2) {
        // The object may have come with the archive or be known already. m_media points to it in
        // both cases, while m_ownMedia holds it only when it came along and needs an owner.
        LoadedObject<CMediaContentObj> media = ar.ReadObjectOrReference<CMediaContentObj>();
        m_media = media.object;
        m_ownMedia = std::move(media.owned);
    }
    // Copied in from elsewhere, the sound joins this movie's library, or meets its equal there.
    if (m_ownMedia && movie && movie->GetActivity().transferring)
        m_media = static_cast<CMediaContentObj*>(movie->AddToLibrary(std::move(m_ownMedia)));
}

namespace {

// The audio object that plays what the soundtrack played, where it played it.
std::unique_ptr<CAudioObj> AudioFor(CSoundtrackObj& soundtrack)
{
    // Builds the replacement completely before the soundtrack goes, copying whatever the new
    // object needs.
    auto audio = std::make_unique<CAudioObj>(soundtrack.GetParent());
    CMediaContentObj* media = soundtrack.GetMediaAt(0);
    // A sound in the library is shared, so the audio refers to it by name. One outside it gives
    // the audio its settings and its media instead.
    const bool inLibrary = media && media->GetParent() && media->GetParent()->IsContentList();
    if (inLibrary)
        audio->SetMediaName(media->GetName());
    else if (media)
        audio->SetSettingsFrom(soundtrack.GetDocObj(), *media->GetMedia());
    if (media && !inLibrary)
        audio->GetOwnMedia()->SetMedia(media->GetMedia()->GetMedia());
    audio->SetName(soundtrack.GetName());
    audio->SetMatrix(soundtrack.GetMatrix());
    // The effects are cloned because the originals end with the soundtrack; one that yields no
    // clone is left out.
    for (const CZanvoObj* effect : soundtrack.GetEffectList().ChildrenOf()) {
        if (std::unique_ptr<CZanvoObj> copy = effect->CloneObject())
            audio->GetEffectList().AppendChild(std::move(copy));
    }
    return audio;
}

} // namespace

// The library has to be done first: GetMediaAt finds only media items, so a soundtrack that knows
// its sound by name would still find nothing.
void ConvertLegacySounds(CDocObj& movie, int soundtracks)
{
    CContentList& library = movie.GetLibrary();
    // Each item is replaced at its own position, so the count and the order stay the same during
    // the loop.
    for (int position = 0; position < library.GetChildCount(); ++position) {
        auto* sound = dynamic_cast<CSoundObj*>(library.GetChildAt(position));
        if (!sound)
            continue;
        auto item = std::make_unique<CMediaContentObj>(*sound);
        // The old sound is held until the end of this pass, so it still exists while the
        // soundtracks are linked to its replacement.
        const std::unique_ptr<CZanvoObj> old = library.SetChildAt(position, std::move(item));
        movie.RelinkSoundtracks(static_cast<CContentObj*>(library.GetChildAt(position)));
    }
    if (soundtracks == 0)
        return;
    // Collected first and replaced afterwards, because a change to the tree during the walk would
    // pull objects from under it.
    std::vector<CSoundtrackObj*> found;
    movie.ForEachObject([&](CZanvoObj& object) {
        if (auto* soundtrack = dynamic_cast<CSoundtrackObj*>(&object))
            found.push_back(soundtrack);
    });
    for (CSoundtrackObj* soundtrack : found) {
        CZanvoObj* parent = soundtrack->GetParent();
        const int position = parent ? parent->GetChildPosition(soundtrack) : kNoPosition;
        // A soundtrack without a parent, or whose sound cannot be found, stays as it is.
        if (position == kNoPosition || (!soundtrack->GetMediaAt(0)))
            continue;
        // AudioFor has finished reading the soundtrack before the swap. The old object returned by
        // SetChildAt is not kept, so the pointer in found must not be used after this line.
        parent->SetChildAt(position, AudioFor(*soundtrack));
    }
}

} // namespace zanvo
