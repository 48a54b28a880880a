#include "codecs/VideoEncoders.h"

#include "platform/StringTable.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CODEC_UNCOMPRESSED, 7040, "<Uncompressed>");
ZANVO_TEXT(IDS_CODEC_UNKNOWN, 7041, "<Unknown>");

} // namespace

std::vector<VideoEncoder> ListAviEncoders()
{
    std::vector<VideoEncoder> encoders{{0, IDS_CODEC_UNCOMPRESSED}};
    const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        if (codec->type != AVMEDIA_TYPE_VIDEO || !av_codec_is_encoder(codec) || codec->id == AV_CODEC_ID_RAWVIDEO)
            continue;
        const std::uint32_t fourcc = av_codec_get_tag(tags, codec->id);
        if (fourcc == 0 || std::ranges::find(encoders, fourcc, &VideoEncoder::fourcc) != encoders.end())
            continue;
        const QString description = QString::fromUtf8(codec->long_name ? codec->long_name : codec->name);
        encoders.push_back({fourcc, description});
    }
    std::sort(encoders.begin() + 1, encoders.end(), [](const VideoEncoder& a, const VideoEncoder& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return encoders;
}

QString GetCompressorName(std::uint32_t fourcc)
{
    if (fourcc == 0 || fourcc == kUncompressedFourcc)
        return IDS_CODEC_UNCOMPRESSED;
    const std::vector<VideoEncoder> encoders = ListAviEncoders();
    const auto found = std::ranges::find(encoders, fourcc, &VideoEncoder::fourcc);
    return found == encoders.end() ? IDS_CODEC_UNKNOWN() : found->name;
}

} // namespace zanvo
