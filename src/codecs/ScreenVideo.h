#pragma once

#include "codecs/H263PictureDecoder.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace zanvo {

class FlvVideoEncoder;

constexpr int kScreenVideoMaxSize = 4095;

// Reads the size of a screen-video picture into the decoder and, unless headerOnly, its changed blocks into the
// decoder's screen picture. False for data too short for the header or a block that does not inflate to its size.
bool DecodeScreenVideo(H263PictureDecoder& decoder, const uint8_t* data, int length, bool headerOnly);

// Encodes the frames of one FLV video stream into the picture data of its video tags, flags byte excluded.
class FlvVideoFrameEncoder {
public:
    FlvVideoFrameEncoder();
    ~FlvVideoFrameEncoder();
    FlvVideoFrameEncoder(const FlvVideoFrameEncoder&) = delete;
    FlvVideoFrameEncoder& operator=(const FlvVideoFrameEncoder&) = delete;

    // Closes first, then takes the size of the frames to come. For Sorenson H.263 (kFlvCodecH263) it starts an
    // H.263 encoder with the other values (see FlvVideoEncoder::Create); a negative key-frame interval leaves
    // the key frames to the caller. False when that encoder cannot be made for the size.
    bool Open(int codec, int width, int height, int frameCount, int keyFrameInterval, int bytesPerFrame, int quality,
              bool deepMotion);
    void Close();

    // bgraPixels: width * 4 bytes per row, top row first, of the size given to Open. False, output unchanged, when
    // no H.263 encoder is open or it coded nothing.
    bool EncodeH263(const uint8_t* bgraPixels, bool keyFrame);
    // Changes the H.263 encoder's quality and motion search for the frames to come.
    void SetQuality(int quality, bool deepMotion);
    // Tells the H.263 encoder that a frame was left out, so that its budget and key-frame spacing stay in step.
    void SkipFrame();

    // bgraPixels: width * 4 bytes per row, top row first; null only tells the header. Sizes are limited to
    // kScreenVideoMaxSize, block sizes rounded down to multiples of 16 within 16..256. A block that does not deflate
    // into the 65535 bytes that its size field holds makes the frame use smaller blocks. False without pixels, or
    // when compression fails (output emptied). A frame whose size differs from the previous one is a key frame.
    bool EncodeScreenVideo(const uint8_t* bgraPixels, int width, int height, bool forceKeyFrame, int blockWidth,
                           int blockHeight);
    // Whether the last encoded frame, of either codec, was a key frame.
    bool LastWasKeyFrame() const { return m_lastWasKeyFrame; }

    const QByteArray& Output() const { return m_output; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    QByteArray m_output;
    int m_width = 0;
    int m_height = 0;
    QByteArray m_previousFrame;
    bool m_lastWasKeyFrame = false;
    std::unique_ptr<FlvVideoEncoder> m_encoder;
    std::vector<uint8_t> m_rgb; // bottom-up 24-bit rows for the H.263 encoder
};

} // namespace zanvo
