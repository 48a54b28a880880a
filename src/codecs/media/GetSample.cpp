/*
 * Appends delivered samples to a media object's packet list as a sample header followed by the
 * bytes, and a media type to the type list when it differs from the last one.
 */
#include "codecs/media/GetSample.h"

#include "codecs/media/MediaObj.h"

#include <algorithm>

namespace zanvo {

void CGetSample::Attach(std::vector<CFLVTag>& tags, std::vector<CMediaTypeObj>& types, bool video)
{
    m_tags = &tags;
    m_types = &types;
    m_video = video;
    m_largest = 0;
}

void CGetSample::Deliver(double time, MediaSampleHeader header, const uint8_t* bytes, int size,
                         const CMediaTypeObj& type)
{
    // Nothing is stored before Attach.
    if (!m_tags || size < 0)
        return;
    if (m_types->empty() || !m_types->back().IsEqual(type))
        m_types->push_back(type);
    // Index and size must be set before ToBytes writes the header into the packet.
    header.mediaTypeIndex = uint32_t(m_types->size() - 1);
    header.dataSize = uint32_t(size);
    CFLVTag tag;
    // Packets stay in the order of their delivery, which their times follow.
    tag.time = std::max(time, m_tags->empty() ? 0.0 : m_tags->back().time);
    tag.data = header.ToBytes();
    tag.data.append(reinterpret_cast<const char*>(bytes), size);
    if (m_video)
        tag.flags =
            uint8_t((header.sampleFlags & MediaSampleHeader::kSyncPoint ? kFrameTypeKey : kFrameTypeInter) << 4 |
                    kVideoCodeDemuxed);
    else
        tag.flags = m_audioFlags;
    // Counts the sample header along with the bytes.
    m_largest = std::max(m_largest, int(tag.data.size()));
    m_tags->push_back(std::move(tag));
}

} // namespace zanvo
