/*
 * Reads and writes screen video, a picture cut into blocks that are deflated one by one, and feeds
 * frames to the H.263 encoder. Both directions walk the blocks from the bottom left, row by row,
 * and an empty block means that its pixels stay as they were. The decoder therefore keeps its
 * picture between calls, and the encoder keeps the previous frame to compare with. Open must
 * succeed for H.263 before EncodeH263 can work, while EncodeScreenVideo takes its size with each
 * call.
 */
#include "codecs/ScreenVideo.h"

#include "codecs/AviWriter.h"
#include "codecs/FlvFile.h"
#include "codecs/FlvVideoEncoder.h"
#include "platform/Compression.h"

#include <algorithm>
#include <cstring>

namespace zanvo {

namespace {

// Codes 0..15 of the header's four bits stand for sides of 16..256.
int BlockSide(int code)
{
    return (code + 1) * 16;
}

// What an FLV video tag costs beyond its picture, which the rate control sets aside for each frame.
constexpr int kFrameHeaderBudget = 16;

// Gives a side that the four-bit code can express: 40 becomes 32, 0 becomes 16 and 300 becomes
// 256.
int LimitBlockSide(int side)
{
    return std::clamp(side / 16 * 16, 16, 256);
}

} // namespace

bool DecodeScreenVideo(H263PictureDecoder& decoder, const uint8_t* data, int length, bool headerOnly)
{
    // Four bytes of header and the two-byte size of the first block are the least that is
    // accepted, even for the header alone.
    if (!data || length < 6)
        return false;
    // Each pair of bytes holds four bits of block code and twelve bits of size: 0x31 0x40 means
    // blocks 64 wide and a picture 320 wide.
    const int blockWidth = BlockSide(data[0] >> 4);
    const int width = (data[0] & 0x0F) << 8 | data[1];
    const int blockHeight = BlockSide(data[2] >> 4);
    const int height = (data[2] & 0x0F) << 8 | data[3];
    decoder.width = width;
    decoder.height = height;
    if (headerOnly)
        return true;

    const qsizetype rowBytes = qsizetype(width) * 4;
    const qsizetype pictureBytes = rowBytes * height;
    // The picture is kept when its byte count is unchanged, because blocks that are left out rely
    // on the pixels of earlier calls.
    if (decoder.screenPicture.size() != pictureBytes)
        decoder.screenPicture.resize(pictureBytes, '\0');
    uint8_t* picture = reinterpret_cast<uint8_t*>(decoder.screenPicture.data());
    const int columns = (width + blockWidth - 1) / blockWidth;
    const int rows = (height + blockHeight - 1) / blockHeight;
    int at = 4;
    for (int r = 0; r < rows; ++r) {
        const int y0 = r * blockHeight;
        // The last row and column of blocks may be cut off: with a height of 240 and blocks of 64,
        // the fourth row has 48 lines.
        const int lines = std::min(blockHeight, height - y0);
        for (int col = 0; col < columns; ++col) {
            const int x0 = col * blockWidth;
            const int pixels = std::min(blockWidth, width - x0);
            if (length - at < 2)
                return true; // the rest of the picture did not change
            int size = data[at] << 8 | data[at + 1];
            at += 2;
            // A size that runs past the data is cut to what is left, so the read stays within
            // length.
            size = std::min(size, length - at);
            if (size == 0)
                continue;
            const qsizetype blockBytes = qsizetype(pixels) * lines * 3;
            // The limit is that of a whole block, but a block at the edge needs to fill only its
            // visible part. On failure the blocks already written stay in the picture.
            const std::optional<QByteArray> block =
                ZlibInflate(QByteArrayView(data + at, size), qsizetype(blockWidth) * blockHeight * 3);
            at += size;
            if (!block || block->size() < blockBytes)
                return false;
            const uint8_t* source = reinterpret_cast<const uint8_t*>(block->constData());
            for (int k = 0; k < lines; ++k) {
                uint8_t* target = picture + (height - 1 - y0 - k) * rowBytes + qsizetype(x0) * 4;
                for (int x = 0; x < pixels; ++x, source += 3, target += 4) {
                    target[0] = source[0];
                    target[1] = source[1];
                    target[2] = source[2];
                    target[3] = 255;
                }
            }
        }
    }
    return true;
}

// Defined here and not in the header, where FlvVideoEncoder is only declared and unique_ptr could
// not delete it.
FlvVideoFrameEncoder::FlvVideoFrameEncoder() = default;
FlvVideoFrameEncoder::~FlvVideoFrameEncoder() = default;

bool FlvVideoFrameEncoder::Open(int codec, int width, int height, int frameCount, int keyFrameInterval,
                                int bytesPerFrame, int quality, bool deepMotion)
{
    Close();
    m_width = width;
    m_height = height;
    // Other codecs need no encoder object, so Open succeeds and EncodeH263 will answer false.
    if (codec != kFlvCodecH263)
        return true;
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    auto encoder = std::make_unique<FlvVideoEncoder>();
    encoder->Create(header, keyFrameInterval, frameCount, bytesPerFrame, quality, deepMotion);
    if (encoder->GetState() != FlvVideoEncoder::State::Ready)
        return false;
    // The encoder is stored only when it is ready and the row buffer has its size, so a set
    // m_encoder implies a usable m_rgb.
    m_rgb.assign(size_t(header.Stride()) * size_t(height), 0);
    m_encoder = std::move(encoder);
    return true;
}

// Output and LastWasKeyFrame keep their values. Dropping the previous frame makes the next
// screen-video frame with pixels a key frame.
void FlvVideoFrameEncoder::Close()
{
    m_encoder.reset();
    m_rgb.clear();
    m_rgb.shrink_to_fit();
    m_previousFrame.clear();
    m_width = 0;
    m_height = 0;
}

bool FlvVideoFrameEncoder::EncodeH263(const uint8_t* bgraPixels, bool keyFrame)
{
    if (!m_encoder || !bgraPixels)
        return false;
    // The stride comes from the buffer that Open sized, so it matches the header given to the
    // encoder. Bytes of a row beyond width * 3 keep their zeros.
    const size_t stride = m_rgb.size() / size_t(m_height);
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* source = bgraPixels + size_t(y) * size_t(m_width) * 4;
        uint8_t* target = m_rgb.data() + size_t(m_height - 1 - y) * stride;
        for (int x = 0; x < m_width; ++x, source += 4, target += 3) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
        }
    }
    bool coded = keyFrame;
    // The flag goes in as the caller's wish and is read again after the call, so m_lastWasKeyFrame
    // takes what EncodeFrame leaves in it.
    const std::span<const uint8_t> picture = m_encoder->EncodeFrame(m_rgb.data(), coded, kFrameHeaderBudget);
    if (picture.empty())
        return false;
    // The bytes are copied, so Output does not depend on the encoder's buffer.
    m_output = QByteArray(reinterpret_cast<const char*>(picture.data()), qsizetype(picture.size()));
    m_lastWasKeyFrame = coded;
    return true;
}

void FlvVideoFrameEncoder::SetQuality(int quality, bool deepMotion)
{
    if (m_encoder)
        m_encoder->SetQuality(quality, deepMotion);
}

void FlvVideoFrameEncoder::SkipFrame()
{
    if (m_encoder)
        m_encoder->SkipFrame();
}

bool FlvVideoFrameEncoder::EncodeScreenVideo(const uint8_t* bgraPixels, int width, int height, bool forceKeyFrame,
                                             int blockWidth, int blockHeight)
{
    // The header has twelve bits for each side, hence the limit of 4095.
    width = std::clamp(width, 0, kScreenVideoMaxSize);
    height = std::clamp(height, 0, kScreenVideoMaxSize);
    blockWidth = LimitBlockSide(blockWidth);
    blockHeight = LimitBlockSide(blockHeight);
    m_output.clear();
    m_output.append(char((blockWidth / 16 - 1) << 4 | width >> 8));
    m_output.append(char(width & 0xFF));
    m_output.append(char((blockHeight / 16 - 1) << 4 | height >> 8));
    m_output.append(char(height & 0xFF));

    const qsizetype rowBytes = qsizetype(width) * 4;
    const qsizetype frameBytes = rowBytes * height;
    // Decided before the blocks are read: on a key frame every block starts as changed, so the
    // previous frame, which may be empty, is not compared.
    const bool keyFrame = forceKeyFrame || m_previousFrame.size() != frameBytes;
    if (!bgraPixels)
        return false;

    const uint8_t* previous = reinterpret_cast<const uint8_t*>(m_previousFrame.constData());
    const int columns = (width + blockWidth - 1) / blockWidth;
    const int rows = (height + blockHeight - 1) / blockHeight;
    bool anyChanged = false;
    QByteArray scratch;
    for (int r = 0; r < rows; ++r) {
        const int y0 = r * blockHeight;
        const int lines = std::min(blockHeight, height - y0);
        for (int col = 0; col < columns; ++col) {
            const int x0 = col * blockWidth;
            const int pixels = std::min(blockWidth, width - x0);
            bool changed = keyFrame;
            scratch.resize(qsizetype(pixels) * lines * 3);
            char* target = scratch.data();
            for (int k = 0; k < lines; ++k) {
                const qsizetype offset = (height - 1 - y0 - k) * rowBytes + qsizetype(x0) * 4;
                const uint8_t* source = bgraPixels + offset;
                // Comparing stops at the first difference, but the copy goes on, since a changed
                // block is stored whole.
                if (!changed && std::memcmp(source, previous + offset, size_t(pixels) * 4) != 0)
                    changed = true;
                for (int x = 0; x < pixels; ++x, source += 4) {
                    *target++ = char(source[0]);
                    *target++ = char(source[1]);
                    *target++ = char(source[2]);
                }
            }
            if (!changed) {
                // A size of 0 tells the decoder to keep the block's pixels.
                m_output.append(2, '\0');
                continue;
            }
            const QByteArray packed = ZlibCompress(scratch, kBestCompression);
            if (packed.isEmpty()) {
                m_output.clear();
                return false;
            }
            // The size field has 16 bits, and a larger block would be read back as another one: the frame is coded
            // again in blocks half the size, down to 16 x 16, which always fit.
            if (packed.size() > 0xFFFF) {
                if (blockWidth >= blockHeight)
                    blockWidth /= 2;
                else
                    blockHeight /= 2;
                // The new call starts m_output afresh, and m_previousFrame is still untouched, so
                // the same key-frame decision results. The larger side is halved first: 64 x 64
                // becomes 32 x 64, then 32 x 32. A side of 48 becomes 24, which is rounded down to
                // 16.
                return EncodeScreenVideo(bgraPixels, width, height, forceKeyFrame, blockWidth, blockHeight);
            }
            m_output.append(char(packed.size() >> 8));
            m_output.append(char(packed.size() & 0xFF));
            m_output.append(packed);
            anyChanged = true;
        }
    }
    // Without a changed block the stored frame already equals this one, so the copy is saved. A
    // failed frame never gets here, and the next one is compared with the last that succeeded.
    if (anyChanged)
        m_previousFrame = QByteArray(reinterpret_cast<const char*>(bgraPixels), frameBytes);
    m_lastWasKeyFrame = keyFrame;
    return true;
}

} // namespace zanvo
