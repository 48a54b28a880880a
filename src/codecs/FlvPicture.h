#pragma once

#include <cstdint>
#include <span>

namespace zanvo {

class H263PictureDecoder;

// Decodes the picture of an FLV video packet, without its flags byte, into the decoder, which keeps the picture
// before it. False for a codec other than Sorenson H.263 and screen video, or a packet that breaks its format.
bool DecodeFlvPicture(H263PictureDecoder& decoder, int codec, std::span<const uint8_t> packet);

// Writes the top left `width` by `height` pixels of the picture last decoded in that codec as 32-bit pixels, top row
// first, in rows `stride` bytes apart. False when they do not fit the picture or the output.
bool WriteFlvPicture(const H263PictureDecoder& decoder, int codec, std::span<uint8_t> pixels, int stride, int width,
                     int height);

} // namespace zanvo
