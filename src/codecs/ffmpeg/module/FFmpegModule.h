#pragma once

#include "codecs/ffmpeg/FFmpegLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zanvo::ffmpeg {

// Larger pictures are refused rather than allocated.
inline constexpr int kMaxSide = 16384;

const AVCodecTag* TableOf(CodecTable table);
AVCodecID CodecFromTag(CodecTable table, uint32_t tag);
AVCodecID FindCodec(const CodecQuery& query);
// The encoder behind a FourCC of an AVI file; none for raw pictures.
const AVCodec* FindAviEncoder(uint32_t fourcc);

std::unique_ptr<PacketVideoDecoder> OpenVideoDecoder(const DecoderSetup& setup);
std::unique_ptr<PacketAudioDecoder> OpenAudioDecoder(const DecoderSetup& setup);
std::unique_ptr<VideoCompressor> OpenCompressor(const CompressorSetup& setup);
std::unique_ptr<MediaDemuxer> OpenDemuxer(const QString& path);

} // namespace zanvo::ffmpeg
