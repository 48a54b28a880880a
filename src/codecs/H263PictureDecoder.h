#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace zanvo {

struct VideoKernels;

// The decoder of one FLV video stream: Sorenson H.263 pictures into planar YUV 4:2:0, each inter picture predicted
// from the picture decoded before it. Screen-video pictures (see ScreenVideo.h) are kept as BGRA, top row first, and
// carry over from one frame to the next, since a block that did not change is not stored again.
class H263PictureDecoder {
public:
    // Larger pictures are refused rather than allocated.
    static constexpr int kMaxSide = 4096;

    // With the kernels of this processor.
    H263PictureDecoder();
    // Chooses the block kernels by processor features (see VideoKernels.h); 0 picks the plain ones.
    void SelectKernels(uint32_t featureMask);

    // Finds the picture start code within the length bytes, reads the header and, unless headerOnly, decodes the
    // picture into the current frame. False for data without a picture, a size code of 7 or a size beyond kMaxSide,
    // or a bit stream that breaks the format; the macroblocks decoded before such an error stay in the frame.
    bool DecodePicture(const uint8_t* data, int length, bool headerOnly);

    // The picture: width and height from the last header, planes of whole macroblocks.
    int width = 0;
    int height = 0;
    int version = 0;
    int pictureType = 0; // 0 intra, 1 inter, 2 disposable inter
    bool deblockingFlag = false;
    int quantiser = 1;
    int temporalReference = 0;
    int LumaStride() const { return m_lumaStride; }
    int LumaRows() const { return m_lumaRows; }
    int ChromaStride() const { return m_lumaStride / 2; }
    int ChromaRows() const { return m_lumaRows / 2; }
    const uint8_t* Y() const { return m_current.data(); }
    const uint8_t* U() const { return Y() + qsizetype(m_lumaStride) * m_lumaRows; }
    const uint8_t* V() const { return U() + qsizetype(ChromaStride()) * ChromaRows(); }

    // width * 4 bytes per row, height rows.
    QByteArray screenPicture;

private:
    struct Vector {
        int x = 0;
        int y = 0;
    };
    class BitReader;

    bool Allocate(int newWidth, int newHeight);
    bool DecodeMacroblocks(BitReader& bits);
    bool DecodeBlock(BitReader& bits, int16_t* block, bool intra, bool coded);
    Vector& BlockVector(int bx, int by) { return m_vectors[size_t(by) * m_blockColumns + size_t(bx)]; }
    Vector Predict(int bx, int by, int aboveRightOffset);
    void Predict8x8(uint8_t* target, int stride, const uint8_t* reference, int planeWidth, int planeHeight, int x,
                    int y, Vector halfPel);

    int m_lumaStride = 0;
    int m_lumaRows = 0;
    int m_blockColumns = 0;
    std::vector<uint8_t> m_current;
    std::vector<uint8_t> m_previous;
    std::vector<Vector> m_vectors; // one per 8 x 8 luma block
    const VideoKernels* m_kernels = nullptr;
};

} // namespace zanvo
