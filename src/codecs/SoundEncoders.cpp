/*
 * Encodes 16-bit samples as ADPCM bits or as MP3 through LAME. ADPCM is written in one pass,
 * optionally copied into an FLV audio tag. MP3 goes through a ByteQueue, which gathers samples
 * across calls until a full piece can be passed to the Mp3EncoderStream. EncodeMp3 opens the
 * stream on its first call and closes it with the last, so stream and queue must stay paired in
 * between. MeasureMp3Delay finds the codec's delay by encoding and decoding a tone of its own.
 */
#include "codecs/SoundEncoders.h"

#include "codecs/AdpcmTables.h"
#include "codecs/BitPackBuffer.h"
#include "codecs/FlvFile.h"
#include "codecs/Mp3Formats.h"
#include "codecs/SoundDecomp.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zanvo {

using namespace adpcm;

namespace {

// The largest step index that a packet may start with: it has only six bits.
constexpr int kMaxStartIndex = 63;

// Writes to the movie's bits and, for an FLV tag, to a buffer of its own.
class AdpcmOutput {
public:
    AdpcmOutput(SoundBitSink& sink, bool withTag) : m_sink(sink)
    {
        if (withTag)
            m_tag.emplace();
    }
    void Write(uint32_t value, int count)
    {
        m_sink.WriteBits(value, count);
        // A failed write is remembered rather than returned, so the sink still gets all bits and
        // the caller checks once at the end.
        if (m_tag && !m_tag->WriteBits(value, count))
            m_overflow = true;
    }
    CBitPackBuffer* Tag() { return m_tag ? &*m_tag : nullptr; }
    bool Overflow() const { return m_overflow; }

private:
    SoundBitSink& m_sink;
    std::optional<CBitPackBuffer> m_tag;
    bool m_overflow = false;
};

// The state that a decoder would have after the same codes. It must change only in ways that the
// codes themselves tell.
struct AdpcmChannel {
    int predicted = 0;
    int index = 0;
};

// Finds the first step that is at least the difference, so that one code can cover the move,
// limited to what the packet header can hold.
int StartIndex(int difference)
{
    int index = 0;
    while (index < kMaxStepIndex && kSteps[index] < difference)
        ++index;
    return std::min(index, kMaxStartIndex);
}

// Codes the difference from the predicted sample as a sign bit and magnitude bits, each worth half
// of the one above. With 4 bits, a step of 16 and a difference of 21, delta starts at 2, the
// weights 16 and 4 are taken and 8 is not: the code is 5 and the prediction rises by 22. A
// difference of -21 gives 13 and a fall of 22.
uint32_t EncodeSample(AdpcmChannel& channel, int sample, int codeBits)
{
    const int step = kSteps[channel.index];
    int difference = sample - channel.predicted;
    const uint32_t sign = difference < 0 ? 1u << (codeBits - 1) : 0;
    int magnitude = std::abs(difference);
    uint32_t code = 0;
    // Half of the smallest weight, before rounding down, so that the prediction lands nearer the
    // middle of the range that a code stands for.
    int delta = step >> (codeBits - 1);
    for (int k = codeBits - 2; k >= 0; --k) {
        const int weight = step >> (codeBits - 2 - k);
        if (magnitude >= weight) {
            code |= 1u << k;
            delta += weight;
            magnitude -= weight;
        }
    }
    // Follows the decoded value, not the true sample, so that the error of one code is corrected
    // by the next and does not add up.
    channel.predicted = std::clamp(channel.predicted + (sign ? -delta : delta), -32768, 32767);
    channel.index = std::clamp(channel.index + kIndexChanges[codeBits - 2][code], 0, kMaxStepIndex);
    return code | sign;
}

} // namespace

bool EncodeAdpcm(SoundBitSink& sink, int frames, int channels, const int16_t* samples, int codeBits, bool writeHeader,
                 const AdpcmFlvTag* flvTag)
{
    codeBits = std::clamp(codeBits, 2, 5);
    channels = std::clamp(channels, 1, 2);
    // A buffer is made only when there is a writer, which is why flvTag needs no test further
    // down.
    AdpcmOutput out(sink, flvTag && flvTag->writer);
    if (writeHeader)
        out.Write(uint32_t(codeBits - 2), 2);
    AdpcmChannel state[2];
    for (int n = 0; n < frames && samples; ++n) {
        const int16_t* frame = samples + ptrdiff_t(n) * channels;
        for (int c = 0; c < channels; ++c) {
            const int sample = frame[c];
            // Each packet starts with a raw sample and a step index for each channel, so the state
            // of the packet before it is not needed.
            if (n % kPacketFrames == 0) {
                // The step that the packet starts with fits the move to its next sample.
                const int next = n + 1 < frames ? frame[channels + c] : sample;
                state[c] = {sample, StartIndex(std::abs(next - sample))};
                // The cast removes the sign extension, so -1 is passed as 0xFFFF.
                out.Write(uint16_t(sample), kSampleBits);
                out.Write(uint32_t(state[c].index), kStepIndexBits);
            } else {
                out.Write(EncodeSample(state[c], sample, codeBits), codeBits);
            }
        }
    }
    if (CBitPackBuffer* tag = out.Tag()) {
        // An incomplete tag is not written, though the sink has received the whole sound by then.
        if (out.Overflow())
            return false;
        flvTag->writer->WriteAudioTag(flvTag->seconds, flvTag->format, flvTag->rate, flvTag->bytesPerSample, channels,
                                      tag->GetBytes(), tag->GetByteCount());
        tag->Free();
    }
    return true;
}

void ByteQueue::Create(int capacity)
{
    m_capacity = std::max(capacity, 0);
    Clear();
}

int ByteQueue::Write(const void* bytes, int count)
{
    // The read part is removed once it is at least half of the buffer, so that the rest is not
    // moved on each write: at 600 of 1000 bytes, 400 move.
    if (m_start > 0 && m_start >= m_bytes.size() / 2) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    // Takes only what fits and returns that count, so the caller must keep the rest.
    count = std::clamp(count, 0, m_capacity - Fill());
    m_bytes.append(static_cast<const char*>(bytes), count);
    return count;
}

int ByteQueue::Read(void* bytes, int count)
{
    count = std::clamp(count, 0, Fill());
    // Without a destination the bytes are skipped but still count as read.
    if (bytes)
        std::memcpy(bytes, m_bytes.constData() + m_start, size_t(count));
    m_start += count;
    if (m_start == m_bytes.size())
        Clear();
    return count;
}

void ByteQueue::Clear()
{
    m_bytes.clear();
    m_start = 0;
}

// Owns a LAME handle from lame_init to lame_close. The handle can be null, which Open tests before
// it is used.
struct Mp3EncoderStream::Encoder {
    ~Encoder() { lame_close(flags); }
    lame_global_flags* flags = lame_init();
};

Mp3EncoderStream::Mp3EncoderStream() = default;
Mp3EncoderStream::~Mp3EncoderStream() = default;

bool Mp3EncoderStream::IsOpen() const
{
    return m_encoder != nullptr;
}

bool Mp3EncoderStream::Open(int rate, int channels, int bytesPerSecond)
{
    Close();
    auto encoder = std::make_unique<Encoder>();
    lame_global_flags* flags = encoder->flags;
    if (!flags || channels < 1 || channels > 2)
        return false;
    lame_set_num_channels(flags, channels);
    lame_set_mode(flags, channels == 2 ? JOINT_STEREO : MONO);
    lame_set_in_samplerate(flags, rate);
    lame_set_out_samplerate(flags, rate);
    // LAME takes kilobits: 16000 bytes a second become 128, and the result is never below 8.
    lame_set_brate(flags, std::max(8, int(std::lround(bytesPerSecond * 8 / 1000.0))));
    // A movie's player reads plain frames; an information frame in front would be heard.
    lame_set_bWriteVbrTag(flags, 0);
    // The rate is compared again after LAME has settled its parameters, since another output rate
    // would change the sound's speed in a player that expects this one.
    if (lame_init_params(flags) < 0 || lame_get_out_samplerate(flags) != rate)
        return false;
    // Stored last, so that IsOpen is true only for an encoder that accepted all its settings.
    m_encoder = std::move(encoder);
    m_channels = channels;
    return true;
}

QByteArray Mp3EncoderStream::Encode(const int16_t* samples, int frames, bool last, bool dropLeadingZeros)
{
    if (!m_encoder)
        return {};
    // Null samples mean no frames, which lets a caller flush without passing sound.
    frames = samples ? std::max(frames, 0) : 0;
    // The size that the encoder asks for at most, with room for what it holds back.
    QByteArray out(int(1.25 * frames + 7200) + (last ? 7200 : 0), '\0');
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    int size = 0;
    if (frames > 0) {
        const int written =
            m_channels == 2 ? lame_encode_buffer_interleaved(m_encoder->flags, const_cast<short*>(samples), frames,
                                                             buffer, int(out.size()))
                            : lame_encode_buffer(m_encoder->flags, samples, nullptr, frames, buffer, int(out.size()));
        // A negative result is an error code and counts as no bytes.
        size = std::max(written, 0);
    }
    // The flush writes behind the bytes just encoded, so it gets only the room that is left.
    if (last)
        size += std::max(lame_encode_flush(m_encoder->flags, buffer + size, int(out.size()) - size), 0);
    out.truncate(size);
    if (dropLeadingZeros) {
        qsizetype zeros = 0;
        // An MP3 frame begins with 0xFF, so zeros in front of it belong to no frame.
        while (zeros < out.size() && out[zeros] == '\0')
            ++zeros;
        out.remove(0, zeros);
    }
    return out;
}

int Mp3EncoderStream::GetEncoderDelay() const
{
    return m_encoder ? lame_get_encoder_delay(m_encoder->flags) : 0;
}

void Mp3EncoderStream::Close()
{
    m_encoder.reset();
    m_channels = 0;
}

namespace {

// The format that EncodeMp3 and MeasureMp3Delay use for a rate and channel count.
const Mp3EncoderFormat* ChooseMp3Format(int rate, int channels, int formatIndex)
{
    const Mp3EncoderFormat* format = GetMp3Format(formatIndex);
    if (format && format->sampleRate == rate && format->channels == channels)
        return format;
    return FindBestMp3FormatRecord(rate, channels, format ? format->bytesPerSecond : 0, {}, uint32_t(-1));
}

bool OpenMp3Stream(Mp3EncoderStream& stream, int rate, int channels, int formatIndex)
{
    const Mp3EncoderFormat* format = ChooseMp3Format(rate, channels, formatIndex);
    return format && stream.Open(rate, channels, format->bytesPerSecond);
}

// Takes one piece of at most the capacity from the queue.
std::vector<int16_t> TakePiece(ByteQueue& fifo, int channels, int& consumed)
{
    // Rounded down to whole sample frames, so that the channels never swap: a stereo queue with
    // 4410 bytes gives 4408.
    const int bytes = std::min(fifo.Capacity(), fifo.Fill()) / (2 * channels) * (2 * channels);
    std::vector<int16_t> piece(size_t(bytes) / 2);
    fifo.Read(piece.data(), bytes);
    consumed += bytes / (2 * channels);
    return piece;
}

} // namespace

Mp3EncodeResult EncodeMp3(Mp3EncoderStream& stream, ByteQueue& fifo, bool last, int rate, int frames, int channels,
                          const int16_t* samples, int formatIndex)
{
    Mp3EncodeResult result;
    if (channels < 1 || channels > 2 || !fifo.Exists())
        return result;
    const bool openedNow = !stream.IsOpen();
    if (openedNow) {
        // Only the queue's capacity is used for this, so samples already in it are not disturbed.
        const double delay = MeasureMp3Delay(rate, channels, fifo, formatIndex);
        if (!OpenMp3Stream(stream, rate, channels, formatIndex))
            return result;
        result.delay = int(rate * delay);
    }
    const int frameBytes = 2 * channels;
    // The queue is filled as far as it takes; what it cannot hold is encoded with the pieces before it.
    std::vector<int16_t> pending(samples, samples ? samples + ptrdiff_t(std::max(frames, 0)) * channels : samples);
    // Half a second of silence pushes the sound's end through the encoder's delay.
    if (last)
        pending.resize(pending.size() + size_t(channels) * size_t(rate / 2), 0);
    bool first = openedNow;
    size_t offset = 0;
    // Moves as many whole frames as fit from pending to the queue. Room and bytes count bytes,
    // while offset counts 16-bit values, hence the factor of 2.
    const auto feed = [&] {
        const int room = (fifo.Capacity() - fifo.Fill()) / frameBytes * frameBytes;
        const int bytes = int(std::min<size_t>(size_t(room), (pending.size() - offset) * 2));
        fifo.Write(pending.data() + offset, bytes);
        offset += size_t(bytes) / 2;
    };
    // Full when no further sample frame fits, whatever the capacity.
    const auto full = [&] { return fifo.Capacity() - fifo.Fill() < frameBytes; };
    feed();
    // With an empty stereo queue of 4096 bytes and 3000 frames, two pieces of 1024 frames are
    // encoded and 952 frames wait in the queue for the next call. On the last call the loop also
    // empties a queue that is not full.
    while (full() || (last && fifo.Fill() > 0)) {
        const std::vector<int16_t> piece = TakePiece(fifo, channels, result.consumedFrames);
        feed();
        // Known only after the refill: the piece is the last when neither the queue nor pending
        // holds more, and the encoder is flushed with it.
        const bool final = last && fifo.Fill() == 0 && offset == pending.size();
        result.bytes += stream.Encode(piece.data(), int(piece.size()) / channels, final, first);
        first = false;
        // A queue too small for one frame always counts as full, and the loop would not end
        // without this.
        if (piece.empty())
            break;
    }
    if (last) {
        // When no piece was consumed, the encoder is flushed by itself.
        if (fifo.Fill() == 0 && result.consumedFrames == 0)
            result.bytes += stream.Encode(nullptr, 0, true, first);
        stream.Close();
        fifo.Clear();
    }
    return result;
}

// Returns the delay in seconds, or 0 if it cannot be measured. If no decoded sample is loud
// enough, the result is the length of the whole tone.
double MeasureMp3Delay(int rate, int channels, const ByteQueue& fifo, int formatIndex)
{
    Mp3EncoderStream stream;
    // Room for one frame keeps pieceFrames at 1 or more, without which the loop below would not
    // advance.
    if (channels < 1 || channels > 2 || fifo.Capacity() < 2 * channels ||
        !OpenMp3Stream(stream, rate, channels, formatIndex))
        return 0;
    const int toneFrames = fifo.Capacity() / channels;
    std::vector<int16_t> tone(size_t(toneFrames) * size_t(channels));
    for (int i = 0; i < toneFrames; ++i)
        std::fill_n(tone.begin() + ptrdiff_t(i) * channels, channels, int16_t(std::sin(0.1 * i) * 20000));
    const int pieceFrames = fifo.Capacity() / (2 * channels);
    QByteArray encoded;
    for (int at = 0; at < toneFrames; at += pieceFrames)
        encoded += stream.Encode(tone.data() + ptrdiff_t(at) * channels, std::min(pieceFrames, toneFrames - at), false,
                                 at == 0);
    // Leading zeros are still to be dropped if no piece has given bytes yet.
    encoded += stream.Encode(nullptr, 0, true, encoded.isEmpty());
    stream.Close();
    if (encoded.isEmpty())
        return 0;

    CMp3Decomp decoder;
    // For stereo with rate code 3 the byte is 0x2F.
    const SoundFormatByte format(int(SoundCompression::Mp3) | (Mp3CodeOfRate(rate) << 2) | SoundFormatByte::k16Bit |
                                 (channels == 2 ? SoundFormatByte::kStereo : 0));
    // The descriptor's mp3Delay stays 0, so that the samples to be measured are not dropped.
    decoder.Setup(
        {format, toneFrames, std::span(reinterpret_cast<const uint8_t*>(encoded.constData()), size_t(encoded.size()))},
        true);
    std::vector<int16_t> decoded(size_t(toneFrames) * size_t(channels));
    decoder.Decompress(decoded.data(), toneFrames);
    // The tone itself passes 5000 at its fourth sample, so nearly all of the distance found is
    // delay.
    const auto loud = std::ranges::find_if(decoded, [](int16_t value) { return value > 5000; });
    // The position counts values of all channels: 2205 in stereo at 44100 Hz is 0.025 seconds.
    return double(loud - decoded.begin()) / (double(channels) * rate);
}

} // namespace zanvo
