#pragma once

#include "geometry/Color.h"
#include "swf/TagCode.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace zanvo {

bool IsSoundTag(TagCode code);

// What the producer needs of a movie's header.
struct SwfInfo {
    float frameRate = 0;
    int frameCount = 0;
    int width = 0;  // pixels
    int height = 0; // pixels
};

// A little-endian byte and bit reader over SWF data that never reads or writes outside it: at the end every read
// yields 0 and the position stays.
class CSwfBitReader {
public:
    CSwfBitReader(uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
    CSwfBitReader(const uint8_t* data, uint32_t size)
        : m_data(const_cast<uint8_t*>(data)), m_size(size), m_readOnly(true)
    {
    }

    uint8_t ReadUI8();
    uint16_t ReadUI16();
    uint32_t ReadUI32();
    // Only inside a tag body that lies wholly within the data, and never through a read-only reader.
    void WriteUI16(uint16_t value);
    uint32_t ReadBits(int count);
    int32_t ReadSignedBits(int count);
    void ReadRect(int32_t& xMin, int32_t& xMax, int32_t& yMin, int32_t& yMax);
    // Reads the header of the next tag and answers its code.
    TagCode ReadTagHeader();
    void SkipTag() { m_position = m_tagEnd; }
    uint32_t GetBytePos() const { return m_position; }
    uint32_t GetTagStart() const { return m_tagStart; }
    uint32_t GetTagEnd() const { return m_tagEnd; }
    bool AtEnd() const { return m_position >= m_size; }
    // Skips the signature, length, frame rectangle, rate and count.
    void SkipHeader();

    // The colour of the first top-level SetBackgroundColor; false at the End tag or the end of the data.
    bool FindBackgroundColor(ColorRef& colour);
    // From the first tag of a support movie: its definitions and placements up to its first frame, with ids and
    // depths moved up by 20000. False when the data holds none or a tag runs past its end.
    bool CollectSupportTags(QByteArray& tags);

private:
    bool TagLiesWithinData() const { return m_tagEnd <= m_size && m_tagStart < m_tagEnd; }
    // Adds to the 16-bit field at an offset into the current tag's body, when it lies inside the body.
    void ShiftField(uint32_t offset);

    uint32_t m_position = 0;
    int m_bitsLeft = 0;
    uint32_t m_bitBuffer = 0;
    uint8_t* m_data;
    uint32_t m_size;
    bool m_readOnly = false;
    uint32_t m_tagEnd = 0;
    uint32_t m_tagLength = 0;
    uint32_t m_tagStart = 0;
};

// Movies in memory. The operations that read a movie inflate a compressed one first and answer false when that
// fails or the movie is shorter than its header.
bool UncompressSwf(QByteArrayView movie, QByteArray& uncompressed);
bool RemoveSoundTags(QByteArray& movie);
bool GetSwfBackgroundColor(QByteArrayView movie, ColorRef& colour);
bool SetSwfFrameRate(QByteArrayView movie, float frameRate, QByteArray& result);
bool GetSwfInfo(QByteArrayView movie, SwfInfo& info);
// The movie must be uncompressed.
bool InsertTagsIntoSwf(const QString& supportPath, QByteArrayView movie, QByteArray& result);
// The 8.8 fixed-point rate field; rates of 256 and more are written as the largest rate it holds.
uint16_t SwfFrameRateField(float frameRate);

// Movie files, which are read whole and changed in memory.
bool GetSwfFileInfo(const QString& path, SwfInfo& info);
bool CollectSupportTagsFromFile(const QString& supportPath, QByteArray& tags);

} // namespace zanvo
