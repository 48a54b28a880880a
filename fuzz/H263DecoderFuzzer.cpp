#include "codecs/H263PictureDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Sorenson H.263 pictures in sequence, as the packets of one FLV stream: two bytes give the length of each picture,
// so that inter pictures meet the frames that earlier ones left, of whatever size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zanvo::H263PictureDecoder decoder;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        decoder.DecodePicture(data + at + 2, int(length), false);
        at += 2 + length;
    }
    decoder.DecodePicture(data, int(size), false);
    return 0;
}
