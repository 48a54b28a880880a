#include "exchange/SoundFormats.h"

#include <algorithm>
#include <array>

namespace zanvo {

namespace {

// What the encoder takes at each rate, from the smallest file to the best sound.
constexpr std::array kFormats = std::to_array<Mp3Format>({
    {11025, 1, 8},
    {11025, 1, 16},
    {11025, 2, 16},
    {11025, 2, 32},
    {22050, 1, 16},
    {22050, 1, 32},
    {22050, 1, 48},
    {22050, 2, 32},
    {22050, 2, 64},
    {22050, 2, 96},
    {44100, 1, 48},
    {44100, 1, 64},
    {44100, 1, 96},
    {44100, 2, 64},
    {44100, 2, 96},
    {44100, 2, 128},
    {44100, 2, 160},
    {44100, 2, 192},
});

} // namespace

const std::span<const Mp3Format> kMp3Formats = kFormats;

bool HasMp3FormatAt(int sampleRate)
{
    return std::ranges::any_of(kFormats,
                               [sampleRate](const Mp3Format& format) { return format.sampleRate == sampleRate; });
}

} // namespace zanvo
