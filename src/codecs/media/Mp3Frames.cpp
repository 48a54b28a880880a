/*
 * Reads MPEG audio frame headers and decodes MP3 data through mpg123 in feed mode. SetInput takes
 * a batch of bytes, Decode copies finished samples out, and Refill sits between them: it asks
 * mpg123 for one frame at a time and feeds the batch when mpg123 runs short. Samples that a Decode
 * call has no room for wait in m_decoded, so callers may ask for sizes unrelated to the frame
 * size.
 */
#include "codecs/media/Mp3Frames.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

namespace zanvo {

namespace {

constexpr int kMpeg1 = 3;
constexpr int kMpeg2 = 2;
constexpr int kMpeg25 = 0;
constexpr int kLayer3 = 1;
// Kilobits per second, the first row for MPEG-2 and 2.5, the second for MPEG-1. Zero marks the
// indexes that are refused.
constexpr int kBitRates[2][16] = {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                                  {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
constexpr int kSampleRates[3] = {44100, 48000, 32000};
constexpr int kMonoMode = 3;

} // namespace

int DecodeMp3FrameHeader(uint32_t header, Mp3FrameInfo& info)
{
    // The sync bits are the top 11, so a plain comparison tests them all at once.
    if (header < 0xFFE00000u)
        return 0;
    const int version = int(header >> 19) & 3;
    const int layer = int(header >> 17) & 3;
    if (layer != kLayer3 || (version != kMpeg1 && version != kMpeg2 && version != kMpeg25))
        return -1;
    const bool mpeg1 = version == kMpeg1;
    const int bitRate = kBitRates[mpeg1 ? 1 : 0][(header >> 12) & 15];
    const int rateIndex = int(header >> 10) & 3;
    // Nothing is written to info before this point, so a refused header leaves it unchanged.
    if (bitRate == 0 || rateIndex == 3)
        return -1;
    // MPEG-2 halves the rates and MPEG-2.5 quarters them: 44,100 becomes 22,050 or 11,025.
    const int rate = kSampleRates[rateIndex] >> (mpeg1 ? 0 : version == kMpeg2 ? 1 : 2);
    info.stereo = (int(header >> 6) & 3) != kMonoMode;
    info.sampleRate = rate;
    info.bitRate = bitRate;
    // Example: 0xFFFB9000 is MPEG-1 at 128 kbit/s and 44,100 Hz without padding, so 128 * 144,000
    // / 44,100 gives 417 bytes; the padding bit would make it 418. The later versions carry half
    // the samples per frame, hence the doubled divisor.
    info.frameLength = int((header >> 9) & 1) + bitRate * 144000 / (rate * (mpeg1 ? 1 : 2));
    return mpeg1 ? 1152 : 576;
}

struct Mp3StreamDecoder::Handle {
    ~Handle() { mpg123_delete(decoder); }
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
};

// Constructor and destructor are defined here because the unique_ptr needs the complete Handle to
// delete it.
Mp3StreamDecoder::Mp3StreamDecoder() = default;
Mp3StreamDecoder::~Mp3StreamDecoder() = default;

bool Mp3StreamDecoder::Open(bool stereo)
{
    m_channels = stereo ? 2 : 1;
    m_handle = std::make_unique<Handle>();
    mpg123_handle* decoder = m_handle->decoder;
    if (!decoder) {
        m_handle.reset();
        return false;
    }
    // Every frame's samples are wanted, none trimmed as the gap of an encoder.
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
    mpg123_param(decoder, MPG123_REMOVE_FLAGS, MPG123_GAPLESS | MPG123_AUTO_RESAMPLE, 0);
    // All output formats are cleared first, then one is allowed at any rate: 16-bit with the
    // chosen channels. Decode computes its frame size from exactly this format.
    mpg123_format_none(decoder);
    if (mpg123_format2(decoder, 0, stereo ? MPG123_STEREO : MPG123_MONO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(decoder) != MPG123_OK) {
        m_handle.reset();
        return false;
    }
    return true;
}

void Mp3StreamDecoder::SetInput(const uint8_t* bytes, int length)
{
    // Replaces the previous batch, including bytes not yet fed to mpg123. A negative length counts
    // as empty.
    m_input = QByteArray(reinterpret_cast<const char*>(bytes), std::max(length, 0));
    m_inputPosition = 0;
}

bool Mp3StreamDecoder::Refill()
{
    m_decoded.clear();
    m_decodedPosition = 0;
    while (m_handle) {
        unsigned char* audio = nullptr;
        size_t size = 0;
        off_t frame = 0;
        const int status = mpg123_decode_frame(m_handle->decoder, &frame, &audio, &size);
        // The audio is copied because the buffer belongs to mpg123 and is reused. A new format
        // reported without samples just goes round the loop again.
        if ((status == MPG123_OK || status == MPG123_NEW_FORMAT) && size > 0) {
            m_decoded = QByteArray(reinterpret_cast<const char*>(audio), qsizetype(size));
            return true;
        }
        if (status == MPG123_NEED_MORE) {
            // The batch is fed whole, so a second request for data means that it is used up and
            // the caller must bring the next one.
            if (m_inputPosition >= m_input.size())
                return false;
            const qsizetype count = m_input.size() - m_inputPosition;
            mpg123_feed(m_handle->decoder,
                        reinterpret_cast<const unsigned char*>(m_input.constData()) + m_inputPosition, size_t(count));
            m_inputPosition += count;
        } else if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            return false;
        }
    }
    return false;
}

int Mp3StreamDecoder::Decode(int frames, int16_t* output)
{
    const qsizetype frameBytes = qsizetype(m_channels) * 2;
    int written = 0;
    while (written < frames) {
        if (m_decodedPosition >= m_decoded.size() && !Refill())
            break;
        const qsizetype available = (m_decoded.size() - m_decodedPosition) / frameBytes;
        const int count = int(std::min<qsizetype>(available, frames - written));
        // A remainder smaller than one sample frame is dropped; otherwise the loop would never
        // reach Refill again.
        if (count <= 0) {
            m_decoded.clear();
            m_decodedPosition = 0;
            continue;
        }
        std::memcpy(output + qsizetype(written) * m_channels, m_decoded.constData() + m_decodedPosition,
                    size_t(count * frameBytes));
        // Example: with 1152 mono frames decoded and 1000 wanted, 2000 bytes are taken and 304
        // stay for the next call.
        m_decodedPosition += count * frameBytes;
        written += count;
    }
    return written;
}

} // namespace zanvo
