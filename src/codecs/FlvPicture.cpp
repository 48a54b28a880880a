/*
 * Turns FLV video packets into 32-bit pixels in two steps: one function decodes a packet into the
 * decoder, the other copies the decoder's picture out. The decoder carries all state between them,
 * so packets have to go through it in file order, and the codec given for writing has to be the
 * one last decoded.
 */
#include "codecs/FlvPicture.h"

#include "codecs/FlvFile.h"
#include "codecs/H263PictureDecoder.h"
#include "codecs/PlanarFrame.h"
#include "codecs/ScreenVideo.h"

#include <cstring>

namespace zanvo {

bool DecodeFlvPicture(H263PictureDecoder& decoder, int codec, std::span<const uint8_t> packet)
{
    const int length = int(std::min<size_t>(packet.size(), INT32_MAX));
    if (codec == kFlvCodecScreen)
        return DecodeScreenVideo(decoder, packet.data(), length, false);
    return codec == kFlvCodecH263 && decoder.DecodePicture(packet.data(), length, false);
}

bool WriteFlvPicture(const H263PictureDecoder& decoder, int codec, std::span<uint8_t> pixels, int stride, int width,
                     int height)
{
    // The last row needs its pixels only, not a full stride: two rows of 10 pixels at stride 64
    // need 64 + 40 = 104 bytes.
    if (width <= 0 || height <= 0 || width > decoder.width || height > decoder.height || stride < width * 4 ||
        qsizetype(pixels.size()) < qsizetype(stride) * (height - 1) + width * 4)
        return false;
    if (codec == kFlvCodecH263) {
        const PlanarLayout layout{decoder.LumaStride(), decoder.LumaRows(), decoder.ChromaStride(),
                                  decoder.ChromaRows()};
        return PlanarToRgb(width, height, {decoder.Y(), layout.Size()}, pixels, stride, layout);
    }
    const qsizetype sourceStride = qsizetype(decoder.width) * 4;
    if (codec != kFlvCodecScreen || decoder.screenPicture.size() < sourceStride * decoder.height)
        return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels.data() + qsizetype(row) * stride, decoder.screenPicture.constData() + row * sourceStride,
                    size_t(width) * 4);
    return true;
}

} // namespace zanvo
