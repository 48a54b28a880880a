#pragma once

#include "codecs/media/MediaType.h"
#include "codecs/media/SampleDescription.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

namespace zanvo {

class PacketVideoDecoder;

// Decodes the QuickTime video samples that a packet pin hands out: each is an image description, or only its
// size field of 4 for the description before, followed by one compressed frame. Pictures are 32-bit, top row first.
class CQTVideoDecoder {
public:
    CQTVideoDecoder();
    ~CQTVideoDecoder();

    // Accepts only QuickTime video in a video-info format whose compression says so.
    bool CheckInputType(const CMediaTypeObj& type);
    std::optional<CMediaTypeObj> GetMediaType() const;
    uint32_t BufferSize() const { return uint32_t(m_outputWidth) * uint32_t(m_outputHeight) * 4; }
    // What the output type that the consumer chose says of its rows.
    void SetOutputSize(int width, int height);

    // False when the sample is damaged, its codec unknown, or the frame gave no picture; the frame is then dropped.
    bool Transform(const QByteArray& sample, QByteArray& output);

private:
    std::unique_ptr<PacketVideoDecoder> m_decoder;
    CSampleDescriptionObj m_description;
    bool m_connected = false;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
};

} // namespace zanvo
