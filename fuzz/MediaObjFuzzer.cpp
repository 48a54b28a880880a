/*
 * Loads a media object from the input, then uses it as a reader would: it queries the packets and
 * pulls pictures and samples through cursors. Nothing is compared, so a finding is a crash or an
 * exception that escapes.
 */
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "platform/Archive.h"

#include <cstddef>
#include <cstdint>

// A media object as a project file stores it: loaded, asked about each packet, and decoded at a few times.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zanvo::CArchive ar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    ar.SetFilePath(QStringLiteral("fuzz.zvo"));
    zanvo::CMediaObj media;
    try {
        media.Serialize(ar);
    } catch (const zanvo::CArchiveException&) {
        // Only the archive's own exception counts as a refusal of the input.
        return 0;
    }
    // The input decides how many packets there are, so the queries stop after 64 to keep a run
    // short.
    for (int i = 0; i < int(media.m_audioTags.size()) && i < 64; ++i) {
        media.GetSoundFormatName(i);
        media.GetTagSampleCount(i);
        media.GetSampleRate(i);
    }
    for (int i = 0; i < int(media.m_videoTags.size()) && i < 64; ++i) {
        media.GetVideoFormatName(i);
        media.GetVideoFrameSize(i);
        media.GetVideoBitDepth(i);
    }
    zanvo::VideoReaderCursor video(media, 0, media.m_videoDuration);
    // The last step goes back from 1.0 to 0.5, so the cursor must also serve a time before one it
    // has passed.
    for (const double time : {0.0, 1.0, 0.5}) {
        int width = 0;
        int height = 0;
        bool keyFramePassed = false;
        QByteArray pixels;
        media.ReadVideoFrame(video, time, width, height, &pixels, keyFramePassed);
    }
    zanvo::AudioReaderCursor audio(media, 0, media.m_audioDuration);
    std::vector<int16_t> samples;
    bool atEnd = false;
    for (int i = 0; i < 8 && !atEnd; ++i)
        media.ReadAudioSamples(audio, 4096, samples, 22050, 2, atEnd);
    return 0;
}
