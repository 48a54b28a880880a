#include "codecs/H263PictureDecoder.h"
#include "codecs/ScreenVideo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Screen-video pictures in sequence: the first two bytes give the length of each picture, so that later pictures
// update the blocks of earlier ones, whatever their sizes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zanvo::H263PictureDecoder decoder;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        zanvo::DecodeScreenVideo(decoder, data + at + 2, int(length), false);
        at += 2 + length;
    }
    zanvo::DecodeScreenVideo(decoder, data, int(size), false);
    return 0;
}
