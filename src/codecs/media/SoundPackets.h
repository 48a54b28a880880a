#pragma once

#include <cstdint>
#include <span>

namespace zanvo {

// Sample frames in the data of one FLV ADPCM packet, the code-size bits first.
int64_t AdpcmPacketFrames(std::span<const uint8_t> data, int channels);
// Sample frames of the MP3 frames that follow one another from the start of the data. A frame cut short counts
// unless wholeOnly.
int64_t Mp3PacketFrames(std::span<const uint8_t> data, bool wholeOnly);

} // namespace zanvo
