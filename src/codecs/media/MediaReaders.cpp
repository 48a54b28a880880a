/*
 * Prepares cursors that mark which stretch of a media object's tags is to be read. Open first
 * closes the cursor, then clips the times to the media's duration and resets the position; Close
 * drops buffers and decoders and puts the position past the last tag, so nothing remains to be
 * read.
 */
#include "codecs/media/MediaReaders.h"

#include "codecs/media/MediaObj.h"
#include "codecs/media/Mp3Frames.h"

#include <algorithm>

namespace zanvo {

AudioReaderCursor::AudioReaderCursor() = default;
AudioReaderCursor::AudioReaderCursor(const CMediaObj& media, double start, double end)
{
    Open(media, start, end);
}
AudioReaderCursor::~AudioReaderCursor() = default;

void AudioReaderCursor::Open(const CMediaObj& media, double start, double end)
{
    Close();
    m_start = std::max(start, 0.0);
    m_end = std::min(end, media.m_audioDuration);
    m_offset = 0;
    m_channels = 0;
    m_rate = 0;
    m_framesProduced = 0;
    m_framesConsumed = 0;
    m_lastFrame[0] = m_lastFrame[1] = 0;
    m_current = 0;
    // Without tags this is -1, so the current index 0 already lies past the end.
    m_last = int(media.m_audioTags.size()) - 1;
}

void AudioReaderCursor::Close()
{
    m_pending.clear();
    m_decoded.clear();
    m_mp3Decoder.reset();
    m_packetDecoder.reset();
    m_current = m_last + 1;
}

VideoReaderCursor::VideoReaderCursor() = default;
VideoReaderCursor::VideoReaderCursor(const CMediaObj& media, double start, double end)
{
    Open(media, start, end);
}
VideoReaderCursor::~VideoReaderCursor() = default;

void VideoReaderCursor::Open(const CMediaObj& media, double start, double end)
{
    Close();
    m_start = std::max(start, 0.0);
    m_end = std::min(end, media.m_videoDuration);
    m_heldTag = -1;
    m_heldStart = 0;
    m_heldEnd = 0;
    const std::vector<CFLVTag>& tags = media.m_videoTags;
    const int count = int(tags.size());
    // The first tag after tag 0 that lies after a time.
    const auto firstAfter = [&](double time) {
        int index = 1;
        while (index < count && tags[size_t(index)].time <= time)
            ++index;
        return std::min(index, count);
    };
    m_current = 0;
    const int startEnd = firstAfter(m_start);
    // Decoding has to begin at a key frame, so the last one at or before the start is taken. With
    // tags at 0, 2 and 4 s, key frames at 0 and 4, and a start of 3 s, that is tag 0.
    for (int i = 0; i < startEnd; ++i) {
        if (tags[size_t(i)].flags >> 4 == kFrameTypeKey)
            m_current = i;
    }
    // The last tag that starts no later than the end; tag 0 is included in any case.
    m_last = count == 0 ? -1 : firstAfter(m_end) - 1;
    m_nextToSend = m_current;
    m_endSent = false;
    m_ahead.clear();
}

void VideoReaderCursor::Close()
{
    m_frame.clear();
    m_flvDecoder.reset();
    m_packetDecoder.reset();
    m_ahead.clear();
    m_current = m_last + 1;
}

} // namespace zanvo
