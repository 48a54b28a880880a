#pragma once

#include "player/fixed/PlayerCxform.h"
#include "swf/TagCode.h"

#include <QByteArrayView>

#include <optional>
#include <span>

namespace zanvo {

struct SoundInfo;
struct SwfTag;

// A cursor over bytes of a movie, cheap to copy. It never fails: what lies past the limit reads as zero.
class SwfReader {
public:
    SwfReader() = default;
    SwfReader(const uint8_t* data, size_t position, size_t limit) : m_data(data), m_position(position), m_limit(limit)
    {
    }
    explicit SwfReader(std::span<const uint8_t> bytes) : SwfReader(bytes.data(), 0, bytes.size()) {}

    size_t Position() const { return m_position; }
    size_t Limit() const { return m_limit; }
    bool AtEnd() const { return m_position >= m_limit; }
    std::span<const uint8_t> Rest() const { return {m_data + m_position, m_limit - m_position}; }
    void Seek(size_t position);
    void Skip(size_t count) { ReadBytes(count); }
    // A cursor over the same bytes at another position.
    SwfReader At(size_t position) const;

    // Every whole-byte read drops the rest of a partly read byte.
    uint8_t ReadU8() { return uint8_t(ReadLittleEndian(1)); }
    uint16_t ReadU16() { return uint16_t(ReadLittleEndian(2)); }
    int16_t ReadS16() { return int16_t(ReadU16()); }
    uint32_t ReadU32() { return ReadLittleEndian(4); }
    // Fewer bytes when the data ends.
    std::span<const uint8_t> ReadBytes(size_t count);
    // The text in place, without its terminator.
    QByteArrayView ReadString();

    void InitBits() { m_bitCount = 0; }
    uint32_t ReadUBits(int count);
    int32_t ReadSBits(int count);
    bool ReadFlag() { return ReadUBits(1) != 0; }

    TwipRect ReadRect();
    FixedMatrix ReadMatrix();
    PlayerCxform ReadCxform(bool withAlpha);
    ColorQuad16 ReadColor(bool withAlpha);
    SoundInfo ReadSoundInfo();

    // Moves past the next tag, unless it is not all there.
    std::optional<SwfTag> GetTag();

private:
    uint32_t ReadLittleEndian(size_t size);

    const uint8_t* m_data = nullptr;
    size_t m_position = 0;
    size_t m_limit = 0;
    uint64_t m_bitBuffer = 0;
    int m_bitCount = 0;
};

struct SwfTag {
    TagCode code;
    // The position of the tag's header.
    size_t start;
    // Limited to the tag.
    SwfReader body;
};

} // namespace zanvo
