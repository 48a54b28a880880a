/*
 * Opens the module by entry name and interface version, and hands out its library object.
 */
#include "codecs/ffmpeg/FFmpegLibrary.h"

#include "platform/Modules.h"

namespace zanvo {

const FFmpegLibrary* FFmpeg()
{
    static constexpr ModuleEntry kEntry{u"zanvo-ffmpeg", u"FFmpeg", "ZanvoFFmpegLibrary", FFmpegLibrary::kVersion};
    return OpenModule<FFmpegLibrary>(kEntry);
}

} // namespace zanvo
