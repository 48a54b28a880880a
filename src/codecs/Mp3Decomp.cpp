/*
 * Turns the MP3 frames of a sound into signed 16-bit samples with mpg123, as many at a time as the
 * caller asks for. Setup comes first and opens the decoder's feed where needed; Decompress then
 * copies from the last decoded block and calls DecodeMore once that is used up. Both the input and
 * the block are borrowed memory, so the sound data must outlive the reading, and a block is used
 * up before the next decode. Without a working decoder, requests are filled with silence.
 */
#include "codecs/SoundDecomp.h"

#include "codecs/media/Mp3Frames.h"

#include <QtEndian>

#include <mpg123.h>

#include <algorithm>
#include <optional>

namespace zanvo {

namespace {

// A frame borrows bits from those before it, so a skip decodes this many samples ahead of its target.
constexpr int kWarmUpSamples = 10 * 1152;
constexpr size_t kUnframedChunk = 512;

struct FrameSize {
    size_t bytes;
    int samples;
};

// The Layer III frame that begins the data, if one does.
std::optional<FrameSize> Layer3FrameAt(std::span<const uint8_t> data)
{
    if (data.size() < 4)
        return {};
    Mp3FrameInfo info;
    const int samples = DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(data.data()), info);
    if (samples <= 0)
        return {};
    return FrameSize{size_t(info.frameLength), samples};
}

} // namespace

struct CMp3Decomp::Decoder {
    ~Decoder() { mpg123_delete(handle); }

    bool Reset(int channelCount)
    {
        channels = channelCount;
        mpg123_close(handle);
        mpg123_format_none(handle);
        // Rate 0 admits any sample rate, so only the channel count and the encoding are fixed
        // here.
        mpg123_format2(handle, 0, channels == 2 ? MPG123_STEREO : MPG123_MONO, MPG123_ENC_SIGNED_16);
        return mpg123_open_feed(handle) == MPG123_OK;
    }

    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    int channels = 0;
};

CMp3Decomp::CMp3Decomp() : m_decoder(std::make_unique<Decoder>())
{
    if (!m_decoder->handle) {
        m_decoder.reset();
        return;
    }
    // A movie counts the samples of every frame, so none may be trimmed or held back.
    mpg123_param(m_decoder->handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_READAHEAD | MPG123_IGNORE_INFOFRAME, 0);
    mpg123_param(m_decoder->handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS | MPG123_AUTO_RESAMPLE, 0);
    mpg123_param(m_decoder->handle, MPG123_RESYNC_LIMIT, -1, 0);
}

CMp3Decomp::~CMp3Decomp() = default;

void CMp3Decomp::Setup(const SoundDescriptor& sound, bool reset)
{
    m_format = sound.format;
    m_input = sound.data;
    m_output = {};
    // Without a reset or a new channel count the feed stays open, so bits that earlier frames left
    // for later ones carry over to this input. The decoder's count starts at 0, so a first mono or
    // stereo sound opens the feed.
    if (m_decoder && (reset || m_decoder->channels != m_format.Channels()) && !m_decoder->Reset(m_format.Channels()))
        m_decoder.reset();
    Decompress(nullptr, sound.mp3Delay);
}

// Returns the samples that are still to be skipped.
int CMp3Decomp::PassOverFrames(int frames)
{
    for (auto frame = Layer3FrameAt(m_input); frame; frame = Layer3FrameAt(m_input)) {
        // Skipping 20000 samples in frames of 1152 drops seven frames unread and leaves 11936 to
        // be decoded, since an eighth would leave fewer than 11520.
        if (frames - frame->samples < kWarmUpSamples || frame->bytes > m_input.size())
            break;
        m_input = m_input.subspan(frame->bytes);
        frames -= frame->samples;
    }
    return frames;
}

bool CMp3Decomp::DecodeMore()
{
    while (m_decoder) {
        unsigned char* audio = nullptr;
        size_t size = 0;
        const int status = mpg123_decode_frame(m_decoder->handle, nullptr, &audio, &size);
        if (status == MPG123_OK && size > 0) {
            m_output = {audio, size};
            return true;
        }
        // An empty block ends the stream; the decoder starts afresh on the input that is left.
        if (status == MPG123_OK || status == MPG123_DONE) {
            if (!m_decoder->Reset(m_format.Channels()))
                m_decoder.reset();
            return false;
        }
        if (status == MPG123_NEED_MORE) {
            if (m_input.empty())
                return false;
            const auto frame = Layer3FrameAt(m_input);
            // One frame at a time is fed, so that frames not yet needed stay in m_input, where
            // PassOverFrames can still drop them.
            const size_t count = std::min(frame ? frame->bytes : kUnframedChunk, m_input.size());
            mpg123_feed(m_decoder->handle, m_input.data(), count);
            m_input = m_input.subspan(count);
        } else if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            m_decoder.reset();
        }
    }
    return false;
}

void CMp3Decomp::Decompress(void* destination, int frames)
{
    auto* out = static_cast<uint8_t*>(destination);
    if (!out && frames > 0)
        frames = PassOverFrames(frames);
    size_t wanted = size_t(std::max(frames, 0)) * size_t(m_format.Channels()) * sizeof(int16_t);
    while (wanted > 0 && (!m_output.empty() || DecodeMore())) {
        const size_t count = std::min(wanted, m_output.size());
        if (out)
            out = std::copy_n(m_output.begin(), count, out);
        m_output = m_output.subspan(count);
        wanted -= count;
    }
    // Zero is silence, for whatever part the input did not reach.
    if (out)
        std::fill_n(out, wanted, 0);
}

} // namespace zanvo
