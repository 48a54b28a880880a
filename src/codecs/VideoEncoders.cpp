/*
 * Lists the codecs offered for AVI output and turns a four-character code into a name. Both start
 * from the uncompressed entry, so the list has one item even without FFmpeg.
 */
#include "codecs/VideoEncoders.h"

#include "codecs/ffmpeg/FFmpegLibrary.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CODEC_UNCOMPRESSED, 7040, "<Uncompressed>");
ZANVO_TEXT(IDS_CODEC_UNKNOWN, 7041, "<Unknown>");

} // namespace

std::vector<VideoEncoder> ListAviEncoders()
{
    std::vector<VideoEncoder> encoders{{0, IDS_CODEC_UNCOMPRESSED}};
    const FFmpegLibrary* ffmpeg = FFmpeg();
    for (VideoEncoder& encoder : ffmpeg ? ffmpeg->AviEncoders() : std::vector<VideoEncoder>()) {
        // The first encoder seen for a code keeps it.
        if (std::ranges::find(encoders, encoder.fourcc, &VideoEncoder::fourcc) == encoders.end())
            encoders.push_back(std::move(encoder));
    }
    // Starts after the first entry, which keeps the uncompressed choice on top.
    std::sort(encoders.begin() + 1, encoders.end(), [](const VideoEncoder& a, const VideoEncoder& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return encoders;
}

QString GetCompressorName(std::uint32_t fourcc)
{
    // The list holds this choice under 0, so 'DIB ' needs its own check.
    if (fourcc == 0 || fourcc == kUncompressedFourcc)
        return IDS_CODEC_UNCOMPRESSED;
    const std::vector<VideoEncoder> encoders = ListAviEncoders();
    const auto found = std::ranges::find(encoders, fourcc, &VideoEncoder::fourcc);
    return found == encoders.end() ? IDS_CODEC_UNKNOWN() : found->name;
}

} // namespace zanvo
