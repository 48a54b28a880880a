/*
 * Reads the basic SWF data types from a byte array in memory and finds a movie inside a Windows
 * program. Seek is the one place that checks a move against m_end, and the byte readers move
 * through it before they copy. TagBody lowers m_end for its lifetime, which confines the reads to
 * one tag. Bit fields draw on a one-byte buffer that Seek discards, so bit reads must follow each
 * other without a byte read between them.
 */
#include "swf/reader/SwfArchive.h"

#include "platform/CodePage.h"
#include "swf/writer/SwfWriter.h"

#include <cstring>

namespace zanvo {

namespace {

// The characters in file order, as a little-endian read returns them: 0x5A4D.
constexpr std::uint16_t kDosMagic = 'M' | 'Z' << 8;
constexpr std::uint32_t kPeMagic = 'P' | 'E' << 8;
constexpr std::uint16_t kPe32Magic = 267;
constexpr std::uint16_t kPe64Magic = 523;
constexpr int kPeOffsetPosition = 60;
// The file header has 20 bytes, of which the machine and the section count, 4 bytes, have been
// read.
constexpr int kRestOfFileHeader = 16;
// From behind the optional header's magic to the first section's raw size, and on to the next section's.
constexpr int kToFirstSection32 = 238;
// The 64-bit optional header has 240 bytes: less 2 for its magic, plus the 16 in front of a
// section's raw size, that makes 254. The 32-bit one has 224, hence 238.
constexpr int kToFirstSection64 = 254;
// A section header has 40 bytes, of which the raw size and offset, 8 bytes, have been read.
constexpr int kToNextSection = 32;

} // namespace

// The end comes from m_bytes, as the parameter has been moved from; m_bytes must therefore be
// declared before m_end.
CSwfArchive::CSwfArchive(QByteArray bytes, CObject* owner, QString fileName)
    : m_bytes(std::move(bytes)), m_owner(owner), m_fileName(std::move(fileName)), m_end(m_bytes.size())
{
}

CSwfArchive::TagBody::TagBody(CSwfArchive& archive, qint64 length) : m_archive(archive), m_outerEnd(archive.m_end)
{
    // A body never reaches beyond the one around it: at position 100 with the end at 150, a length
    // of 80 still ends at 150.
    archive.m_end = archive.m_position + std::clamp<qint64>(length, 0, archive.BytesLeft());
    ++archive.m_tagDepth;
}

CSwfArchive::TagBody::~TagBody()
{
    // Skips what was left unread in the body. This has to precede the restoring of m_end, which
    // still marks the body's end here.
    m_archive.Seek(m_archive.m_end);
    m_archive.m_end = m_outerEnd;
    --m_archive.m_tagDepth;
}

// The end itself is a valid position. A refused move changes nothing; an accepted one, even by 0
// bytes, drops the bits left in the current byte.
bool CSwfArchive::Seek(qint64 offset, bool relative)
{
    const qint64 position = relative ? m_position + offset : offset;
    if (position < 0 || position > m_end)
        return false;
    ResetBits();
    m_position = position;
    return true;
}

bool CSwfArchive::ReadBytes(void* destination, qint64 count)
{
    // Seeking first checks the range, so a failed read leaves both the position and the
    // destination untouched. The data then lies just behind the new position.
    if (count < 0 || !Seek(count, true))
        return false;
    if (count > 0)
        std::memcpy(destination, m_bytes.constData() + m_position - count, count);
    return true;
}

bool CSwfArchive::ReadBytes(QByteArray& bytes, qint64 count)
{
    if (count < 0 || !Seek(count, true))
        return false;
    bytes = m_bytes.sliced(m_position - count, count);
    return true;
}

// A negative length reads up to a terminator, kLengthPrefixed takes the count from a leading byte,
// and any other length is the number of bytes.
bool CSwfArchive::ReadString(QString& text, int length)
{
    qint64 count = length;
    if (length < 0) {
        // For "abc" and its terminator this gives 3 + 1 = 4. A missing terminator gives -1 + 1 =
        // 0. The search stops at the end of the current tag body.
        count = QByteArrayView(m_bytes).sliced(m_position, BytesLeft()).indexOf('\0') + 1;
        if (count == 0)
            return false;
    } else if (length == kLengthPrefixed) {
        std::uint8_t prefix = 0;
        if (!ReadBytes(&prefix, 1))
            return false;
        count = prefix;
    }

    QByteArray bytes;
    if (!ReadBytes(bytes, count))
        return false;
    // Many writers count a terminator into a length-prefixed name.
    const QByteArrayView content(bytes.constData());
    text = m_version >= kFirstUnicodeVersion ? Utf8ToWide(content) : AnsiToWide(content);
    return true;
}

bool CSwfArchive::ReadCharCode(char16_t& code)
{
    if (!ReadWords(&code))
        return false;
    if (m_version < kFirstUnicodeVersion)
        code = AnsiCharToWide(code);
    return true;
}

bool CSwfArchive::ReadColor(CColor& color, bool withAlpha)
{
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    const bool complete =
        ReadBytes(&red, 1) && ReadBytes(&green, 1) && ReadBytes(&blue, 1) && (!withAlpha || ReadBytes(&alpha, 1));
    // Assigned even after a failed read, with 0 for missing colour parts. Without alpha the colour
    // is opaque.
    color = CColor(red, green, blue, alpha);
    return complete;
}

// Takes the highest bits first: from the byte 10110100 a read of 3 bits gives 5, and the next 5
// bits give 20. A count of 0 gives 0 and reads nothing.
bool CSwfArchive::ReadUBits(std::uint32_t& value, int count)
{
    value = 0;
    if (count > 32)
        return false;
    while (count > 0) {
        if (m_bitCount == 0) {
            if (!ReadBytes(&m_bitBuffer, 1))
                return false;
            // Must follow ReadBytes, whose Seek has just reset the bit state.
            m_bitCount = 8;
        }
        const int taken = std::min(count, m_bitCount);
        m_bitCount -= taken;
        count -= taken;
        value = value << taken | ((m_bitBuffer >> m_bitCount) & ((1u << taken) - 1));
    }
    return true;
}

bool CSwfArchive::ReadSBits(std::int32_t& value, int count)
{
    std::uint32_t bits = 0;
    const bool complete = ReadUBits(bits, count);
    // Shifting up and back down copies the sign bit: the 5 bits 11110 become -2. A count of 0 is
    // kept out because a shift by 32 is undefined.
    value = complete && count > 0 ? static_cast<std::int32_t>(bits << (32 - count)) >> (32 - count) : 0;
    return complete;
}

// A width of 0 on entry means that it is stored in the next 5 bits; any other width is used as
// given. A stored width of 0 makes the fields that follow 0.
bool CSwfArchive::ReadFieldSize(int& bits)
{
    std::uint32_t size = bits;
    if (bits == 0 && !ReadUBits(size, 5))
        return false;
    bits = static_cast<int>(size);
    return true;
}

bool CSwfArchive::ReadPointPair(QPoint& point, int bits)
{
    return ReadFieldSize(bits) && ReadSBits(point.rx(), bits) && ReadSBits(point.ry(), bits);
}

bool CSwfArchive::ReadRect(IntRect& rect, int bits)
{
    // Rectangles start on a byte boundary. Their order is left, right, top, bottom.
    ResetBits();
    return ReadFieldSize(bits) && ReadSBits(rect.left, bits) && ReadSBits(rect.right, bits) &&
           ReadSBits(rect.top, bits) && ReadSBits(rect.bottom, bits);
}

bool CSwfArchive::ReadMatrixRecord(MatrixRecord& record)
{
    const auto readOptionalPair = [this](QPoint& pair) {
        std::uint32_t present = 0;
        return ReadUBits(present, 1) && (!present || ReadPointPair(pair));
    };
    // An absent scale stands for 1 and an absent skew for 0; the translation has no presence bit
    // and is always read.
    QPoint scale(kFixedOne, kFixedOne), skew, translation;
    ResetBits();
    if (!readOptionalPair(scale) || !readOptionalPair(skew) || !ReadPointPair(translation))
        return false;
    record = {scale.x(), skew.x(), skew.y(), scale.y(), translation.x(), translation.y()};
    return true;
}

bool CSwfArchive::ReadMatrix(CMatrix3& matrix)
{
    MatrixRecord record;
    if (!ReadMatrixRecord(record))
        return false;
    constexpr double one = kFixedOne;
    // Scale and skew are fixed-point numbers with kFixedOne as 1; the translation stays in the
    // units of the file.
    matrix = CMatrix3(record.scaleX / one, record.rotateSkew0 / one, record.rotateSkew1 / one, record.scaleY / one,
                      record.translateX, record.translateY);
    return true;
}

bool CSwfArchive::ReadCxform(CXform& transform, bool withAlpha)
{
    std::uint32_t hasAdd = 0, hasMultiply = 0, bits = 0;
    const auto readTerms = [&](CXform::Terms& terms) {
        // Without alpha the last term is not in the file and keeps its default.
        return std::all_of(terms.begin(), terms.end() - (withAlpha ? 0 : 1),
                           [&](std::int32_t& term) { return ReadSBits(term, static_cast<int>(bits)); });
    };
    transform = {};
    ResetBits();
    // The flag for the add terms comes first, but the multiply terms are stored first.
    return ReadUBits(hasAdd, 1) && ReadUBits(hasMultiply, 1) && ReadUBits(bits, 4) &&
           (!hasMultiply || readTerms(transform.multiply)) && (!hasAdd || readTerms(transform.add));
}

std::optional<TagHeader> CSwfArchive::ReadTagHeader()
{
    std::uint16_t word = 0;
    if (!ReadWords(&word))
        return std::nullopt;
    std::uint32_t length = word & kLongTagLength;
    // The largest short length announces a 32-bit one. For example, the word 0x0243 is code 9 with
    // 3 bytes. A body longer than the bytes left is refused.
    if ((length == kLongTagLength && !ReadDWords(&length)) || length > BytesLeft())
        return std::nullopt;
    return TagHeader{static_cast<TagCode>(word >> kTagCodeShift), length};
}

bool CSwfArchive::SpendPlacements(qint64 count)
{
    // The budget is shared by all calls on this archive and is not refunded, so once it is
    // overdrawn later calls fail too.
    m_placementsLeft -= count;
    return m_placementsLeft >= 0;
}

// Moves behind the last section of a Windows program.
bool CSwfArchive::SkipExecutable()
{
    std::uint32_t headerOffset = 0, magic = 0;
    std::uint16_t machine = 0, sectionCount = 0, optionalMagic = 0;
    if (!Seek(kPeOffsetPosition) || !ReadDWords(&headerOffset) || !Seek(headerOffset) ||
        !(ReadDWords(&magic) && ReadWords(&machine) && ReadWords(&sectionCount)) || !Seek(kRestOfFileHeader, true) ||
        !ReadWords(&optionalMagic))
        return false;
    if (magic != kPeMagic || sectionCount == 0 || (optionalMagic != kPe32Magic && optionalMagic != kPe64Magic))
        return false;

    qint64 dataEnd = 0;
    int skip = optionalMagic == kPe32Magic ? kToFirstSection32 : kToFirstSection64;
    for (int section = 0; section < sectionCount; ++section, skip = kToNextSection) {
        std::uint32_t size = 0, offset = 0;
        if (!Seek(skip, true) || !(ReadDWords(&size) && ReadDWords(&offset)))
            return false;
        // Sections need not be in file order, so the furthest end counts. The sum is made in 64
        // bits, as two 32-bit values can overflow.
        dataEnd = std::max(dataEnd, qint64{offset} + size);
    }
    return Seek(dataEnd);
}

std::optional<qint64> FindProjectorMovie(const QByteArray& file)
{
    CSwfArchive archive(file);
    // The trailer directly follows the movie: with the trailer at 992 and a size of 300, the movie
    // starts at 692. In a file shorter than the trailer this is negative and Seek refuses it.
    const qint64 trailer = file.size() - kProjectorTrailerSize;
    std::uint32_t mark = 0, movieSize = 0, signature = 0;
    if (archive.Seek(trailer) && archive.ReadDWords(&mark) && archive.ReadDWords(&movieSize) &&
        mark == kProjectorMark && archive.Seek(trailer - movieSize) && archive.ReadDWords(&signature) &&
        IsSwfSignature(signature))
        return trailer - movieSize;
    return std::nullopt;
}

std::uint32_t CSwfArchive::FindSignature()
{
    const qint64 start = m_position;
    std::uint32_t word = 0;
    if (!ReadDWords(&word))
        return 0;
    const std::optional<qint64> appended = IsSwfSignature(word) ? std::nullopt : FindProjectorMovie(m_bytes);
    const bool isExecutable = static_cast<std::uint16_t>(word) == kDosMagic;
    // A movie named by a trailer is preferred to walking the sections. In other files this goes
    // back to the start, so that the loop sees the first word again.
    if (!(isExecutable && !appended ? SkipExecutable() : Seek(appended.value_or(start))))
        return 0;

    while (ReadDWords(&word)) {
        if (IsSwfSignature(word)) {
            m_version = static_cast<int>(word >> 24);
            // Leaves the archive right behind the signature.
            return word;
        }
    }
    return 0;
}

} // namespace zanvo
