#include "producer/swf/SwfBytes.h"
#include "producer/support/FileHelpers.h"

#include "platform/Compression.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace zanvo {

namespace {

constexpr uint32_t kSwfHeaderPrefixSize = 8;
// Signature, length, the smallest rectangle, rate and count.
constexpr uint32_t kSmallestSwfHeader = kSwfHeaderPrefixSize + 2 + 4;
constexpr int kSupportIdShift = 20000;
// The info operations look only at the start of a movie.
constexpr qsizetype kInfoBytes = 100;
constexpr int kBitsInRectFieldSize = 5;

bool IsCompressed(QByteArrayView movie)
{
    return !movie.isEmpty() && movie[0] == 'C';
}

uint32_t ReadLengthField(QByteArrayView movie)
{
    uint32_t length = 0;
    if (movie.size() >= qsizetype(kSwfHeaderPrefixSize))
        std::memcpy(&length, movie.data() + 4, 4);
    return length;
}

CSwfBitReader ReaderOf(QByteArrayView bytes)
{
    return CSwfBitReader(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
}

CSwfBitReader ReaderOf(QByteArray& bytes)
{
    return CSwfBitReader(reinterpret_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()));
}

// The uncompressed movie, refusing one shorter than its header or larger than a whole file may be.
bool Uncompressed(QByteArrayView movie, QByteArray& bytes)
{
    if (movie.size() < qsizetype(kSmallestSwfHeader) || movie.size() > kMaxWholeFileSize)
        return false;
    return UncompressSwf(movie, bytes) && bytes.size() >= qsizetype(kSmallestSwfHeader);
}

bool ReadMovieFile(const QString& path, QByteArray& bytes)
{
    return bool(ReadWholeFile(path, bytes));
}

// Enough of a movie file for its header, even where it is compressed.
bool ReadMovieStart(const QString& path, QByteArray& bytes)
{
    constexpr qint64 kHeaderBytes = 64 << 10;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.read(kHeaderBytes);
    return !bytes.isEmpty();
}

} // namespace

bool IsSoundTag(TagCode code)
{
    switch (code) {
    case TagCode::DefineSound:
    case TagCode::StartSound:
    case TagCode::SoundStreamHead:
    case TagCode::SoundStreamBlock:
    case TagCode::SoundStreamHead2: return true;
    default: return false;
    }
}

uint8_t CSwfBitReader::ReadUI8()
{
    return m_position < m_size ? m_data[m_position++] : 0;
}

// A value that begins inside the data and ends past it takes zeros for its missing bytes.
uint16_t CSwfBitReader::ReadUI16()
{
    if (m_position >= m_size)
        return 0;
    const uint16_t low = ReadUI8();
    return uint16_t(low | ReadUI8() << 8);
}

uint32_t CSwfBitReader::ReadUI32()
{
    if (m_position >= m_size)
        return 0;
    const uint32_t low = ReadUI16();
    return low | uint32_t(ReadUI16()) << 16;
}

void CSwfBitReader::WriteUI16(uint16_t value)
{
    const bool insideTag = TagLiesWithinData() && m_position >= m_tagStart && uint64_t(m_position) + 2 <= m_tagEnd;
    if (m_readOnly || !insideTag)
        return;
    m_data[m_position] = uint8_t(value);
    m_data[m_position + 1] = uint8_t(value >> 8);
}

uint32_t CSwfBitReader::ReadBits(int count)
{
    uint32_t value = 0;
    for (int bit = 0; bit < count; ++bit) {
        if (m_bitsLeft == 0) {
            m_bitBuffer = ReadUI8();
            m_bitsLeft = 8;
        }
        --m_bitsLeft;
        value = value << 1 | (m_bitBuffer >> m_bitsLeft & 1);
    }
    return value;
}

int32_t CSwfBitReader::ReadSignedBits(int count)
{
    if (count <= 0)
        return 0;
    const uint32_t value = ReadBits(count);
    if (count < 32 && (value >> (count - 1) & 1))
        return int32_t(value | ~((uint32_t(1) << count) - 1));
    return int32_t(value);
}

void CSwfBitReader::ReadRect(int32_t& xMin, int32_t& xMax, int32_t& yMin, int32_t& yMax)
{
    m_bitsLeft = 0;
    const int size = int(ReadBits(kBitsInRectFieldSize));
    xMin = ReadSignedBits(size);
    xMax = ReadSignedBits(size);
    yMin = ReadSignedBits(size);
    yMax = ReadSignedBits(size);
    m_bitsLeft = 0;
}

TagCode CSwfBitReader::ReadTagHeader()
{
    m_tagStart = m_position;
    const uint16_t header = ReadUI16();
    uint32_t length = header & kLongTagLength;
    if (length == kLongTagLength)
        length = m_position < m_size ? ReadUI32() : 0;
    m_tagLength = length;
    // A length that runs past the data ends the tag at the end of the data, so that every walk ends.
    m_tagEnd = uint32_t(std::min<uint64_t>(uint64_t(m_position) + length, uint64_t(m_size) + 1));
    return TagCode(header >> 6);
}

void CSwfBitReader::SkipHeader()
{
    int32_t bounds[4];
    ReadUI32();
    ReadUI32();
    ReadRect(bounds[0], bounds[1], bounds[2], bounds[3]);
    ReadUI32();
}

bool CSwfBitReader::FindBackgroundColor(ColorRef& colour)
{
    for (;;) {
        const TagCode code = ReadTagHeader();
        if (code == TagCode::SetBackgroundColor)
            break;
        if (code == TagCode::End)
            return false;
        SkipTag();
    }
    const uint32_t red = ReadUI8();
    const uint32_t green = ReadUI8();
    colour = red | green << 8 | uint32_t(ReadUI8()) << 16;
    return true;
}

void CSwfBitReader::ShiftField(uint32_t offset)
{
    const uint32_t body = m_tagEnd - m_tagLength;
    if (!TagLiesWithinData() || offset + 2 > m_tagLength)
        return;
    const uint32_t saved = m_position;
    m_position = body + offset;
    const uint16_t value = uint16_t(m_data[m_position] | m_data[m_position + 1] << 8);
    WriteUI16(uint16_t(value + kSupportIdShift));
    m_position = saved;
}

bool CSwfBitReader::CollectSupportTags(QByteArray& tags)
{
    uint32_t start = m_position;
    uint32_t stop = m_position;
    bool whole = true;
    for (;;) {
        const TagCode code = ReadTagHeader();
        if (code == TagCode::ShowFrame || code == TagCode::End) {
            stop = m_tagStart;
            break;
        }
        whole = whole && TagLiesWithinData();
        switch (code) {
        case TagCode::SetBackgroundColor: start = std::min(m_tagEnd, m_size); break;
        case TagCode::PlaceObject:
        case TagCode::RemoveObject: ShiftField(2); break;
        case TagCode::JPEGTables: ShiftField(0); break;
        case TagCode::PlaceObject2:
            ShiftField(1);
            ShiftField(3);
            break;
        case TagCode::DefineSprite: {
            ShiftField(0);
            if (!TagLiesWithinData())
                break;
            const uint32_t spriteEnd = m_tagEnd;
            m_position = m_tagEnd - m_tagLength + 4;
            while (m_position < spriteEnd) {
                const TagCode inner = ReadTagHeader();
                if (inner == TagCode::End)
                    break;
                if (inner == TagCode::PlaceObject2) {
                    ShiftField(1);
                    ShiftField(3);
                }
                SkipTag();
            }
            m_tagEnd = spriteEnd;
            break;
        }
        default: break;
        }
        SkipTag();
    }
    if (!whole || start > stop)
        return false;
    tags = QByteArray(reinterpret_cast<const char*>(m_data) + start, qsizetype(stop - start));
    return true;
}

bool UncompressSwf(QByteArrayView movie, QByteArray& uncompressed)
{
    if (!IsCompressed(movie)) {
        uncompressed = movie.toByteArray();
        return true;
    }
    const uint32_t length = ReadLengthField(movie);
    if (movie.size() < qsizetype(kSwfHeaderPrefixSize) || length < kSwfHeaderPrefixSize ||
        qint64(length) > kMaxWholeFileSize)
        return false;
    std::optional<QByteArray> inflated = ZlibInflate(movie.sliced(kSwfHeaderPrefixSize), length - kSwfHeaderPrefixSize);
    if (!inflated)
        return false;
    uncompressed = movie.first(kSwfHeaderPrefixSize).toByteArray() + *inflated;
    uncompressed[0] = 'F';
    return true;
}

bool RemoveSoundTags(QByteArray& movie)
{
    QByteArray bytes;
    if (!Uncompressed(movie, bytes))
        return false;
    CSwfBitReader reader = ReaderOf(QByteArrayView(bytes));
    reader.SkipHeader();
    QByteArray kept;
    uint32_t copyFrom = 0;
    for (;;) {
        const TagCode code = reader.ReadTagHeader();
        if (code == TagCode::End) {
            const uint32_t end = std::min<uint32_t>(reader.GetBytePos(), uint32_t(bytes.size()));
            kept += QByteArrayView(bytes).sliced(copyFrom, end - copyFrom);
            break;
        }
        if (IsSoundTag(code)) {
            kept += QByteArrayView(bytes).sliced(copyFrom, reader.GetTagStart() - copyFrom);
            copyFrom = std::min<uint32_t>(reader.GetTagEnd(), uint32_t(bytes.size()));
        }
        reader.SkipTag();
    }
    movie = kept;
    return true;
}

bool GetSwfBackgroundColor(QByteArrayView movie, ColorRef& colour)
{
    QByteArray bytes;
    if (!Uncompressed(movie, bytes))
        return false;
    CSwfBitReader reader = ReaderOf(QByteArrayView(bytes));
    reader.SkipHeader();
    return reader.FindBackgroundColor(colour);
}

uint16_t SwfFrameRateField(float frameRate)
{
    const float rate = std::clamp(frameRate, 0.0f, 255.99609375f);
    const int whole = std::min(int(rate), 255);
    return uint16_t(whole * 256 + int((rate - float(whole)) * 256));
}

bool SetSwfFrameRate(QByteArrayView movie, float frameRate, QByteArray& result)
{
    QByteArray bytes;
    if (!Uncompressed(movie, bytes))
        return false;
    CSwfBitReader reader = ReaderOf(QByteArrayView(bytes));
    reader.ReadUI32();
    reader.ReadUI32();
    int32_t bounds[4];
    reader.ReadRect(bounds[0], bounds[1], bounds[2], bounds[3]);
    const uint32_t field = reader.GetBytePos();
    if (field + 2 > uint32_t(bytes.size()))
        return false;
    const uint16_t rate = SwfFrameRateField(frameRate);
    bytes[field] = char(rate & 0xFF);
    bytes[field + 1] = char(rate >> 8);
    result = bytes;
    return true;
}

bool GetSwfInfo(QByteArrayView movie, SwfInfo& info)
{
    QByteArray start;
    if (IsCompressed(movie)) {
        if (movie.size() < qsizetype(kSwfHeaderPrefixSize))
            return false;
        const InflateResult inflated =
            ZlibInflatePartial(movie.sliced(kSwfHeaderPrefixSize), kInfoBytes - kSwfHeaderPrefixSize);
        if (inflated.status == InflateStatus::Corrupt)
            return false;
        start = movie.first(kSwfHeaderPrefixSize).toByteArray() + inflated.data;
    } else {
        start = movie.first(std::min(movie.size(), kInfoBytes)).toByteArray();
    }
    if (start.size() < qsizetype(kSmallestSwfHeader))
        return false;
    CSwfBitReader reader = ReaderOf(QByteArrayView(start));
    reader.ReadUI32();
    reader.ReadUI32();
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
    reader.ReadRect(xMin, xMax, yMin, yMax);
    info.frameRate = float(reader.ReadUI16()) / 256.0f;
    info.frameCount = reader.ReadUI16();
    info.width = int(std::abs(int64_t(xMax) - xMin) / 20);
    info.height = int(std::abs(int64_t(yMax) - yMin) / 20);
    return true;
}

bool InsertTagsIntoSwf(const QString& supportPath, QByteArrayView movie, QByteArray& result)
{
    QByteArray tags;
    if (!CollectSupportTagsFromFile(supportPath, tags) || movie.size() < qsizetype(kSmallestSwfHeader))
        return false;
    CSwfBitReader reader = ReaderOf(movie);
    const uint32_t signature = reader.ReadUI32();
    const uint64_t length = uint64_t(reader.ReadUI32()) + uint64_t(tags.size());
    int32_t bounds[4];
    reader.ReadRect(bounds[0], bounds[1], bounds[2], bounds[3]);
    reader.ReadUI32();
    const uint32_t firstTag = reader.GetBytePos();
    if (firstTag > uint32_t(movie.size()) || length > UINT32_MAX)
        return false;
    result.clear();
    result.reserve(movie.size() + tags.size());
    AppendLittleEndian(result, signature, 4);
    AppendLittleEndian(result, uint32_t(length), 4);
    result += movie.sliced(kSwfHeaderPrefixSize, firstTag - kSwfHeaderPrefixSize);
    result += tags;
    result += movie.sliced(firstTag);
    return true;
}

bool GetSwfFileInfo(const QString& path, SwfInfo& info)
{
    QByteArray movie;
    return ReadMovieStart(path, movie) && GetSwfInfo(movie, info);
}

bool CollectSupportTagsFromFile(const QString& supportPath, QByteArray& tags)
{
    QByteArray support;
    if (!ReadMovieFile(supportPath, support) || support.size() < qsizetype(kSmallestSwfHeader) || IsCompressed(support))
        return false;
    CSwfBitReader reader = ReaderOf(support);
    reader.SkipHeader();
    return reader.CollectSupportTags(tags);
}

} // namespace zanvo
