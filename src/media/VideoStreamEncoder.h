#pragma once

#include "platform/StringTable.h"
#include "swf/Swf.h"

#include <memory>

namespace zanvo {

class CVideoObj;
class VideoStreamExporter;

ZANVO_TEXT(IDS_ENCODING_VIDEO, 7196, "Encoding Video");
ZANVO_TEXT(IDS_ENCODING_AUDIO, 7609, "Encoding Audio");

// Encodes the frames of a placed video into its movie's media cache ahead of the exports and previews that take
// them from there, one at a time, so that a long encoding can show its progress and be cancelled.
class CVideoStreamEncoder {
public:
    explicit CVideoStreamEncoder(CVideoObj& video);
    ~CVideoStreamEncoder();
    CVideoStreamEncoder(const CVideoStreamEncoder&) = delete;
    CVideoStreamEncoder& operator=(const CVideoStreamEncoder&) = delete;

    // The media's duration at the movie's frame rate, rounded up; 0 without video.
    int GetFrameCount() const { return m_frameCount; }
    void EncodeFrame(int index);

private:
    CSwf m_swf;
    std::unique_ptr<VideoStreamExporter> m_exporter;
    double m_frameRate = 12;
    int m_frameCount = 0;
};

} // namespace zanvo
