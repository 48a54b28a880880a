/*
 * Implements the module's interface on top of the FFmpeg libraries and finds codecs by name or
 * tag. The Library object holds no state and passes the opening of decoders, compressors and files
 * on to free functions. Decoders reach their codec through FindCodec, compressors through
 * FindAviEncoder, and both rely on the tag tables of libavformat. The exported function at the end
 * hands the object to the program.
 */
#include "codecs/ffmpeg/module/FFmpegModule.h"

#include "platform/Modules.h"

#include <cstring>

namespace zanvo::ffmpeg {
namespace {

constexpr int kNameBytes = 12;

class Library final : public FFmpegLibrary {
public:
    bool CanReadVideo() const override
    {
        // The iterators keep their place in this pointer, which must start as null.
        void* demuxers = nullptr;
        if (!av_demuxer_iterate(&demuxers))
            return false;
        void* codecs = nullptr;
        while (const AVCodec* codec = av_codec_iterate(&codecs)) {
            if (codec->type == AVMEDIA_TYPE_VIDEO && av_codec_is_decoder(codec))
                return true;
        }
        return false;
    }

    std::vector<VideoEncoder> AviEncoders() const override
    {
        std::vector<VideoEncoder> encoders;
        const AVCodecTag* const tags[] = {TableOf(CodecTable::kRiffVideo), nullptr};
        void* position = nullptr;
        while (const AVCodec* codec = av_codec_iterate(&position)) {
            if (codec->type != AVMEDIA_TYPE_VIDEO || !av_codec_is_encoder(codec) || codec->id == AV_CODEC_ID_RAWVIDEO)
                continue;
            // The tag belongs to the codec, not the encoder, so two encoders of one codec give the
            // same code twice. 0 means that AVI has no tag for it.
            const std::uint32_t fourcc = av_codec_get_tag(tags, codec->id);
            if (fourcc != 0)
                encoders.push_back({fourcc, QString::fromUtf8(codec->long_name ? codec->long_name : codec->name)});
        }
        return encoders;
    }

    bool HasAviEncoder(uint32_t fourcc) const override { return FindAviEncoder(fourcc) != nullptr; }

    std::unique_ptr<VideoCompressor> OpenCompressor(const CompressorSetup& setup) const override
    {
        // The namespace is needed: the bare name would find this method and call it without end.
        return ffmpeg::OpenCompressor(setup);
    }

    std::unique_ptr<PacketVideoDecoder> OpenVideoDecoder(const DecoderSetup& setup) const override
    {
        return ffmpeg::OpenVideoDecoder(setup);
    }

    std::unique_ptr<PacketAudioDecoder> OpenAudioDecoder(const DecoderSetup& setup) const override
    {
        return ffmpeg::OpenAudioDecoder(setup);
    }

    std::unique_ptr<MediaDemuxer> OpenDemuxer(const QString& path) const override { return ffmpeg::OpenDemuxer(path); }
};

// An exact match comes first. A name of 12 characters or more may be one that was cut off, so it
// is then compared by its first 12: "pcm_s16le_pl" finds pcm_s16le_planar. Shorter names get no
// such second try, as they cannot have been cut there.
AVCodecID CodecFromName(const std::string& name)
{
    if (name.empty())
        return AV_CODEC_ID_NONE;
    if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get_by_name(name.c_str()))
        return descriptor->id;
    if (name.size() < size_t(kNameBytes))
        return AV_CODEC_ID_NONE;
    for (const AVCodecDescriptor* descriptor = avcodec_descriptor_next(nullptr); descriptor;
         descriptor = avcodec_descriptor_next(descriptor)) {
        if (std::strncmp(descriptor->name, name.c_str(), kNameBytes) == 0)
            return descriptor->id;
    }
    return AV_CODEC_ID_NONE;
}

} // namespace

const AVCodecTag* TableOf(CodecTable table)
{
    switch (table) {
    case CodecTable::kRiffVideo: return avformat_get_riff_video_tags();
    case CodecTable::kRiffAudio: return avformat_get_riff_audio_tags();
    case CodecTable::kMovVideo: return avformat_get_mov_video_tags();
    case CodecTable::kMovAudio: return avformat_get_mov_audio_tags();
    }
    return nullptr;
}

AVCodecID CodecFromTag(CodecTable table, uint32_t tag)
{
    // The null marks the end of the list for the library.
    const AVCodecTag* const tables[] = {TableOf(table), nullptr};
    return av_codec_get_id(tables, tag);
}

AVCodecID FindCodec(const CodecQuery& query)
{
    AVCodecID id = CodecFromName(query.name);
    // The loop does not start when the name was found, and stops at the first tag that is known.
    for (auto tag = query.tags.begin(); id == AV_CODEC_ID_NONE && tag != query.tags.end(); ++tag)
        id = CodecFromTag(tag->first, tag->second);
    return id;
}

// Raw video is refused here as in AviEncoders, so both agree on what can be compressed.
const AVCodec* FindAviEncoder(uint32_t fourcc)
{
    const AVCodecID id = CodecFromTag(CodecTable::kRiffVideo, fourcc);
    return id == AV_CODEC_ID_NONE || id == AV_CODEC_ID_RAWVIDEO ? nullptr : avcodec_find_encoder(id);
}

} // namespace zanvo::ffmpeg

// The name must match the one in the entry that FFmpeg() opens. The object is static and belongs
// to the module, so the caller must not delete it.
ZANVO_MODULE_ENTRY void* ZanvoFFmpegLibrary(int version)
{
    static zanvo::ffmpeg::Library library;
    // The cast comes before the loss of the type, so the bare pointer holds the address of the
    // interface. Another version gets null instead of an object with a different set of methods.
    return version == zanvo::FFmpegLibrary::kVersion ? static_cast<zanvo::FFmpegLibrary*>(&library) : nullptr;
}
