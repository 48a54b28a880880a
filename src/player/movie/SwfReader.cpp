/*
 * Decodes the basic values and records of the format from a range of bytes. Whole-byte reads go
 * through ReadBytes and Seek, which stop at the limit and drop leftover bits; bit fields go
 * through ReadUBits, which keeps unused bits for the next call. Records made of bit fields
 * therefore call InitBits before and after, so that they start and end on a byte. GetTag splits
 * the bytes into tags, each with a reader that can't leave its body.
 */
#include "player/movie/SwfReader.h"

#include "player/sound/SoundChannel.h"

#include <algorithm>

namespace zanvo {

void SwfReader::Seek(size_t position)
{
    m_position = std::min(position, m_limit);
    InitBits();
}

SwfReader SwfReader::At(size_t position) const
{
    return {m_data, std::min(position, m_limit), m_limit};
}

std::span<const uint8_t> SwfReader::ReadBytes(size_t count)
{
    // Compares with what is left instead of adding to the position, so a huge count can't
    // overflow.
    const auto bytes = Rest().first(std::min(count, m_limit - m_position));
    Seek(m_position + bytes.size());
    return bytes;
}

uint32_t SwfReader::ReadLittleEndian(size_t size)
{
    const auto bytes = ReadBytes(size);
    uint32_t value = 0;
    // A value cut off by the end reads as 0, not as its lower part, and the position still moves
    // to the limit. The bytes 34 12 give 0x1234.
    for (size_t i = 0; i < size && bytes.size() == size; ++i)
        value |= uint32_t(bytes[i]) << 8 * i;
    return value;
}

QByteArrayView SwfReader::ReadString()
{
    const auto rest = Rest();
    const auto length = std::ranges::find(rest, 0) - rest.begin();
    // Without a terminator the text runs to the limit, and the extra 1 is cut off by ReadBytes.
    Skip(size_t(length) + 1);
    return {rest.data(), length};
}

uint32_t SwfReader::ReadUBits(int count)
{
    // Bits come from the top of each byte. From 0x6C, or 01101100, a read of 3 gives 3 and leaves
    // 5 bits; a read of 2 then gives 1. Past the end, zero bits are added.
    for (; m_bitCount < count; m_bitCount += 8)
        m_bitBuffer = m_bitBuffer << 8 | (AtEnd() ? 0 : m_data[m_position++]);
    m_bitCount -= count;
    // Used bits stay in the buffer above m_bitCount, and the mask hides them. That is why InitBits
    // only has to reset the count.
    return uint32_t((m_bitBuffer >> m_bitCount) & ((uint64_t(1) << count) - 1));
}

int32_t SwfReader::ReadSBits(int count)
{
    // Moves the sign bit to the top and back: 11110 in 5 bits becomes -2. A count of 0 is handled
    // apart because a shift by 32 is undefined.
    return count == 0 ? 0 : int32_t(ReadUBits(count) << (32 - count)) >> (32 - count);
}

TwipRect SwfReader::ReadRect()
{
    InitBits();
    const int bits = int(ReadUBits(5));
    const TwipRect rect{ReadSBits(bits), ReadSBits(bits), ReadSBits(bits), ReadSBits(bits)};
    InitBits();
    return rect;
}

FixedMatrix SwfReader::ReadMatrix()
{
    FixedMatrix matrix;
    const auto readPair = [this](int32_t& first, int32_t& second) {
        const int bits = int(ReadUBits(5));
        first = ReadSBits(bits);
        second = ReadSBits(bits);
    };
    InitBits();
    // Each pair has its own width. A pair whose flag is off keeps the default of FixedMatrix; the
    // translation has no flag.
    if (ReadFlag())
        readPair(matrix.a, matrix.d);
    if (ReadFlag())
        readPair(matrix.b, matrix.c);
    readPair(matrix.tx, matrix.ty);
    InitBits();
    return matrix;
}

PlayerCxform SwfReader::ReadCxform(bool withAlpha)
{
    PlayerCxform cxform;
    InitBits();
    const bool hasOffsets = ReadFlag();
    const bool hasMultipliers = ReadFlag();
    const int bits = int(ReadUBits(4));
    const auto readTerms = [&](int16_t CxformChannel::*term) {
        for (CxformChannel* channel : {&cxform.red, &cxform.green, &cxform.blue})
            channel->*term = int16_t(ReadSBits(bits));
        if (withAlpha)
            cxform.alpha.*term = int16_t(ReadSBits(bits));
    };
    // The multipliers come first in the data although the flag for the offsets does.
    if (hasMultipliers)
        readTerms(&CxformChannel::multiplier);
    if (hasOffsets)
        readTerms(&CxformChannel::offset);
    InitBits();
    return cxform;
}

ColorQuad16 SwfReader::ReadColor(bool withAlpha)
{
    ColorQuad16 color;
    color.red = ReadU8();
    color.green = ReadU8();
    color.blue = ReadU8();
    color.alpha = withAlpha ? ReadU8() : 255;
    return color;
}

SoundInfo SwfReader::ReadSoundInfo()
{
    enum Flag {
        HasInPoint = 0x01,
        HasOutPoint = 0x02,
        HasLoops = 0x04,
        HasEnvelope = 0x08,
        NoMultiple = 0x10,
        Stop = 0x20
    };
    const uint8_t flags = ReadU8();
    SoundInfo info{.noMultiple = (flags & NoMultiple) != 0, .stop = (flags & Stop) != 0};
    if (flags & HasInPoint)
        info.inPoint = ReadU32();
    if (flags & HasOutPoint)
        info.outPoint = ReadU32();
    if (flags & HasLoops)
        info.loopCount = ReadU16();
    for (int count = flags & HasEnvelope ? ReadU8() : 0; count > 0; --count) {
        const EnvelopePoint point{ReadU32(), ReadU16(), ReadU16()};
        // Points over the maximum are still read, so the reader ends up behind the whole list.
        if (info.envelope.size() < SoundInfo::kMaxEnvelopePoints)
            info.envelope.push_back(point);
    }
    return info;
}

std::optional<SwfTag> SwfReader::GetTag()
{
    // Works on a copy, so each early return leaves this reader in front of the incomplete tag, to
    // be tried again with more data.
    SwfReader cursor = *this;
    if (cursor.Rest().size() < 2)
        return {};
    const uint16_t header = cursor.ReadU16();
    // The low 6 bits are the length and the rest is the code: 0x0243 is code 9 with 3 bytes. A
    // length of 63 means that a 32-bit one follows.
    size_t length = header & kLongTagLength;
    if (length == kLongTagLength) {
        if (cursor.Rest().size() < 4)
            return {};
        length = cursor.ReadU32();
    }
    if (length > cursor.Rest().size())
        return {};
    const SwfTag tag{
        TagCode(header >> kTagCodeShift), m_position, {m_data, cursor.m_position, cursor.m_position + length}};
    // Comes after m_position is stored as the tag's start, and skips the body whether or not a
    // handler reads it.
    Seek(tag.body.m_limit);
    return tag;
}

} // namespace zanvo
