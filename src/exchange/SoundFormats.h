#pragma once

#include <span>

namespace zanvo {

// One way of encoding the soundtrack as MP3; the movie keeps its index in kMp3Formats.
struct Mp3Format {
    int sampleRate; // Hz
    int channels;
    int kilobitsPerSecond;
};

extern const std::span<const Mp3Format> kMp3Formats;

// The sample rates of the soundtrack choices "5.5125 kHz" to "44.100 kHz", in order.
inline constexpr int kSoundtrackSampleRates[] = {5512, 11025, 22050, 44100};

bool HasMp3FormatAt(int sampleRate);

} // namespace zanvo
