#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace zanvo {

struct BitmapInfoHeader;
struct VideoKernels;

// One picture in planar 4:2:0 on a grid of whole macroblocks: Y, then Cb, then Cr in one allocation.
class YuvFrameBuffer {
public:
    void Allocate(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int PaddedWidth() const { return m_paddedWidth; }
    int PaddedHeight() const { return m_paddedHeight; }
    int LumaStride() const { return m_paddedWidth; }
    int ChromaStride() const { return m_paddedWidth / 2; }
    uint8_t* Y() { return m_samples.data(); }
    uint8_t* Cb() { return Y() + size_t(m_paddedWidth) * size_t(m_paddedHeight); }
    uint8_t* Cr() { return Cb() + size_t(m_paddedWidth / 2) * size_t(m_paddedHeight / 2); }
    const uint8_t* Y() const { return m_samples.data(); }
    const uint8_t* Cb() const { return Y() + size_t(m_paddedWidth) * size_t(m_paddedHeight); }
    const uint8_t* Cr() const { return Cb() + size_t(m_paddedWidth / 2) * size_t(m_paddedHeight / 2); }

    // Fills the planes from interleaved Y, Cb, Cr samples, top row first, three bytes a pixel. Edges beyond the
    // picture repeat its last column and row; chroma is the rounded mean of each 2 x 2 group.
    void FillFromInterleaved(const uint8_t* samples);

    void Swap(YuvFrameBuffer& other) noexcept;

private:
    int m_width = 0;
    int m_height = 0;
    int m_paddedWidth = 0;
    int m_paddedHeight = 0;
    std::vector<uint8_t> m_samples;
};

// Codes pictures of one size as Sorenson H.263: motion search, transform, quantisation, variable-length codes, and
// the reconstruction that the next picture predicts from. All of it is integer arithmetic.
class H263FrameCoder {
public:
    H263FrameCoder(int width, int height);
    ~H263FrameCoder();
    H263FrameCoder(const H263FrameCoder&) = delete;
    H263FrameCoder& operator=(const H263FrameCoder&) = delete;

    // Clamped to 1..31; inter pictures use at least 2.
    void SetQuantiser(int quantiser);
    int IntraQuantiser() const { return m_intraQuantiser; }
    int InterQuantiser() const { return m_interQuantiser; }
    // The kernels it works with: those of this processor.
    const VideoKernels& Kernels() const { return *m_kernels; }
    // Half pixels; limited to 31.
    void SetSearchRange(int halfPixels) { m_searchRange = halfPixels; }
    void SetDeblockingFlag(bool flag) { m_deblocking = flag; }

    // frame: interleaved Y, Cb, Cr, top row first. Transforms every macroblock; predicted pictures search first.
    void PrepareFrame(const uint8_t* frame, bool keyFrame);
    // Writes the prepared picture at the current quantiser; answers its size in bytes. With a limit it may stop as
    // soon as the picture is larger, answering a size above the limit; the output is then no picture.
    int EncodePicture(int64_t limit = INT64_MAX);
    // Whether the output holds the whole picture last encoded.
    bool HasWholePicture() const { return m_whole; }
    // Makes the written picture the reference of the next one.
    void ReconstructPicture();
    // Prepare, encode and reconstruct at the current quantiser.
    int EncodeFixed(const uint8_t* frame, bool keyFrame);
    std::span<const uint8_t> GetOutput() const;

    // The picture that the next one is predicted from.
    const YuvFrameBuffer& Reference() const { return m_reference; }

private:
    static constexpr int kIntraPicture = 0;
    static constexpr int kInterPicture = 1;
    struct Macroblock;
    struct Vector {
        int x = 0; // half pixels
        int y = 0;
    };
    class BitWriter;

    void Upsample();
    void SearchMotion();
    void TransformIntra(int mx, int my, Macroblock& macroblock);
    void TransformInter(int mx, int my, Macroblock& macroblock);
    void PredictMacroblock(int mx, int my, Vector vector, uint8_t* luma, uint8_t* cb, uint8_t* cr) const;
    void QuantiseIntra(Macroblock& macroblock, int quantiser);
    void QuantiseInter(Macroblock& macroblock, int quantiser);
    Vector PredictVector(int mx, int my) const;

    int m_width;
    int m_height;
    int m_interQuantiser = 8;
    int m_intraQuantiser = 8;
    YuvFrameBuffer m_current;
    YuvFrameBuffer m_reference;
    YuvFrameBuffer m_reconstruction;
    // The reference luma at half-pixel positions, as four planes of phase (x & 1, y & 1).
    std::vector<uint8_t> m_upsampled;
    std::vector<Macroblock> m_macroblocks;
    int m_mbRows;
    int m_mbColumns;
    int m_temporalReference = 0;
    int m_pictureType = kIntraPicture;
    int m_searchRange = 2;
    bool m_deblocking = false;
    std::vector<Vector> m_vectors; // found by the search
    std::vector<Vector> m_chosen;  // as coded: zero for intra macroblocks
    int m_codedQuantiser = 8;
    bool m_whole = false;
    std::unique_ptr<BitWriter> m_bits;
    const VideoKernels* m_kernels;
};

// The Sorenson H.263 encoder of one stream of 24-bit frames: input checks, colour conversion, key-frame
// choice and rate control around an H263FrameCoder.
class FlvVideoEncoder {
public:
    enum class State { Ready, Unsupported, OutOfMemory };

    FlvVideoEncoder();
    ~FlvVideoEncoder();
    FlvVideoEncoder(const FlvVideoEncoder&) = delete;
    FlvVideoEncoder& operator=(const FlvVideoEncoder&) = delete;

    // The header must describe uncompressed 24-bit pixels in one plane, 1..65535 each way. A positive key-frame
    // interval lets the encoder place key frames; a negative one takes the caller's key flag and only spreads the
    // budget over groups of that length. bytesPerFrame 0 codes every frame at the quantiser of the quality (0..100).
    void Create(const BitmapInfoHeader& header, int keyFrameInterval, int frameCount, int bytesPerFrame, int quality,
                bool deepMotion);
    // dibPixels: bottom-up rows of blue, green, red, padded to whole 32-bit words. keyFrame is the caller's wish
    // and, on return, what was coded; overhead is what each frame costs beyond its picture, in bytes. Empty when
    // the encoder is not ready or the key-frame interval is 0; the bytes last until the next call.
    std::span<const uint8_t> EncodeFrame(const uint8_t* dibPixels, bool& keyFrame, int overhead);
    // For the frames to come; quality as for Create.
    void SetQuality(int quality, bool deepMotion);
    // A frame left out: the budget and the frame count move on as though it had been coded.
    void SkipFrame();
    void Release();

    State GetState() const { return m_state; }
    // Of the last frame coded.
    int LastQuantiser() const { return m_lastQuantiser; }

private:
    int RateControlledFrame(bool keyFrame, int overhead);

    State m_state = State::Unsupported;
    std::unique_ptr<H263FrameCoder> m_coder;
    std::vector<uint8_t> m_work;
    int m_keyFrameInterval = 0;
    int m_frameCount = 0;
    int m_bytesPerFrame = 0;
    int64_t m_surplus = 0;
    int m_frameNumber = 0;
    int m_width = 0;
    int m_height = 0;
    int m_quality = 0;
    int m_quantiserSum = 1;
    int m_quantiserCount = 1;
    int m_lastQuantiser = 0;
};

} // namespace zanvo
