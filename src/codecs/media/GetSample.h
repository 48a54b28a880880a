#pragma once

#include "codecs/FlvTag.h"
#include "codecs/media/MediaType.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace zanvo {

struct MediaSampleHeader;

// Turns the samples that a reader delivers for one stream into packets of a media object: each keeps its sample
// header, and a media type is added to the list whenever it changes.
class CGetSample {
public:
    // The lists must outlive the delivery.
    void Attach(std::vector<CFLVTag>& tags, std::vector<CMediaTypeObj>& types, bool video);
    // The flags of sound packets: rate, size and channels of the stream.
    void SetAudioFlags(uint8_t flags) { m_audioFlags = flags; }

    // Time in seconds by which packets are ordered, and the sample with the type in force.
    void Deliver(double time, MediaSampleHeader header, const uint8_t* bytes, int size, const CMediaTypeObj& type);

    int LargestSample() const { return m_largest; }

private:
    std::vector<CFLVTag>* m_tags = nullptr;
    std::vector<CMediaTypeObj>* m_types = nullptr;
    bool m_video = false;
    uint8_t m_audioFlags = 0xF0;
    int m_largest = 0;
};

} // namespace zanvo
