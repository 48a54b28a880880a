/*
 * Builds SWF data in memory, appending bits, bytes, shared records and tags to the current stream.
 * While a byte is partly filled, the write position stays on it and m_pendingBits counts its used
 * bits; WriteBytes, and the whole-byte writers built on it, close that byte first. WriteBits ORs
 * into the stream, so the bytes ahead must be zero. Matrices and colour transforms are combined
 * with those in force, then written as records without their neutral terms. EndTag completes the
 * header that BeginTag wrote, so both must run on the same stream.
 */
#include "swf/writer/SwfWriter.h"

#include "geometry/Numbers.h"
#include "platform/CodePage.h"

#include <QtEndian>

#include <cstring>

namespace zanvo {

namespace {

// A width field of n bits can announce at most 2^n - 1 bits: 31 for 5 bits, 15 for 4. Each cap
// must follow its field's size.
constexpr int kSizeFieldBits = 5;
constexpr int kMaxFieldBits = 31;
constexpr int kCxformSizeBits = 4;
constexpr int kMaxCxformBits = 15;
constexpr int kShortHeaderSize = 2;
constexpr int kLongLengthSize = 4;

} // namespace

void CSwfWriter::ResetWriter(bool atGrowthHint, int frameBufferCount)
{
    m_version = kDefaultSwfVersion;
    m_outputEnabled = true;
    m_matrix = {};
    m_colorTransform = {};
    m_originOffset = {0, 0};
    m_tagStart = kNoTag;
    m_seekPosition = m_seekBits = 0;
    for (CSwfBuffer& stream : m_fixedStreams)
        stream.InitOnFirstUse(atGrowthHint);
    // m_stream may point at one of these buffers, so it is set to a fixed stream below before
    // anything is written again.
    m_frameBuffers.clear();
    m_frameBufferCount = std::max(frameBufferCount, 0);
    m_current = m_savedStream = StreamId{};
    m_stream = m_fixedStreams.data();
    m_pendingBits = 0;
}

CSwfBuffer& CSwfWriter::GetStream(StreamId stream)
{
    if (stream.kind != StreamKind::PerFrame)
        return m_fixedStreams[static_cast<int>(stream.kind)];
    // Asking for a frame creates its buffer, and a negative index counts as frame 0. Map entries
    // keep their address, so m_stream stays valid when other frames are added.
    const auto [frame, isNew] = m_frameBuffers.try_emplace(std::max(stream.index, 0));
    if (isNew)
        frame->second.Init(false, true);
    return frame->second;
}

void CSwfWriter::SelectStream(StreamId stream)
{
    // The pending bit count is shared by all streams, so the open byte must be closed while
    // m_stream still points to its stream.
    FlushBits();
    if (stream.kind == m_current.kind)
        return;
    m_current = stream.kind == StreamKind::PerFrame ? stream : StreamId{stream.kind};
    m_stream = &GetStream(m_current);
    m_stream->EnsureBlock();
    FlushBits();
}

qint64 CSwfWriter::GetStreamPosition(bool inBytes) const
{
    const qint64 position = GetWritePosition();
    return inBytes ? position : position * 8 + m_pendingBits;
}

int CSwfWriter::GetAlignedPosition()
{
    FlushBits();
    return GetWritePosition();
}

std::uint8_t* CSwfWriter::GetPointerAt(int position)
{
    m_stream->Reserve(position + 1);
    return m_stream->GetData() + position;
}

void CSwfWriter::FlushBits()
{
    // Steps past the open byte. On a byte boundary nothing moves, so flushing twice adds no byte.
    if (m_pendingBits > 0)
        PatchAt(GetWritePosition() + 1, 0);
}

void CSwfWriter::SeekTo(int position)
{
    if (!m_outputEnabled)
        return;
    m_stream->Reserve(position);
    // Position and bit count are saved together, so that a bit field can go on in mid-byte after
    // RestorePosition. There is one slot: a second SeekTo overwrites it.
    m_seekPosition = GetWritePosition();
    m_seekBits = m_pendingBits;
    PatchAt(position, 0);
}

void CSwfWriter::RestorePosition()
{
    if (m_outputEnabled)
        PatchAt(m_seekPosition, m_seekBits);
}

void CSwfWriter::PatchAt(int position, int pendingBits)
{
    m_stream->Reserve(position);
    SetWritePosition(position);
    m_pendingBits = pendingBits;
}

void CSwfWriter::PatchUI16(int position, int value)
{
    if (!m_outputEnabled || position < 0)
        return;
    qToLittleEndian(static_cast<std::uint16_t>(value), GetPointerAt(position + 1) - 1);
}

void CSwfWriter::TruncateTo(int position)
{
    if (!m_outputEnabled)
        return;
    SetWritePosition(position);
    // WriteBits only sets bits, so leftovers of the dropped bytes would mix with the bits written
    // over them.
    m_stream->ZeroFrom(position);
    m_pendingBits = 0;
}

template <class T>
void CSwfWriter::WriteLittleEndian(T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    WriteBytes(QByteArrayView(bytes, sizeof(T)));
}

void CSwfWriter::WriteUI8(int value)
{
    WriteLittleEndian(static_cast<std::uint8_t>(value));
}

void CSwfWriter::WriteUI16(int value)
{
    WriteLittleEndian(static_cast<std::uint16_t>(value));
}

void CSwfWriter::WriteUI32(std::uint32_t value)
{
    WriteLittleEndian(value);
}

void CSwfWriter::WriteBytes(QByteArrayView bytes)
{
    if (!m_outputEnabled)
        return;
    FlushBits();
    m_stream->Write(bytes);
}

void CSwfWriter::WriteFloat(float value)
{
    WriteUI32(std::bit_cast<std::uint32_t>(value));
}

void CSwfWriter::WriteDouble(double value)
{
    // A pushed double is stored with its high word first.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    WriteUI32(static_cast<std::uint32_t>(bits >> 32));
    WriteUI32(static_cast<std::uint32_t>(bits));
}

void CSwfWriter::WriteBits(qint64 value, int count, bool isSigned)
{
    if (!m_outputEnabled || count <= 0)
        return;
    // For 4 bits the upper limit is 7 when signed and 15 when not. Clamping stops at the nearest
    // limit, where plain masking would wrap.
    const qint64 half = qint64{1} << (count - 1);
    const auto bits = static_cast<std::uint64_t>(std::clamp(value, -half, (isSigned ? half : 2 * half) - 1));

    // Takes the value's highest bits first and fills each byte from its high end. Writing 10 in 5
    // bits with 6 already used puts 01 in the last two places, then 010 at the top of the next
    // byte.
    while (count > 0) {
        const int room = 8 - m_pendingBits;
        const int taken = std::min(room, count);
        count -= taken;
        const auto chunk = (bits >> count) & ((1u << taken) - 1);
        *GetPointerAt(GetWritePosition()) |= static_cast<std::uint8_t>(chunk << (room - taken));
        m_pendingBits += taken;
        if (m_pendingBits == 8)
            FlushBits();
    }
}

QByteArray CSwfWriter::EncodeString(const QString& text) const
{
    if (m_version >= kFirstUnicodeVersion)
        return WideToUtf8(text);
    const bool fitsBytes = std::ranges::all_of(text, [](QChar c) { return c.unicode() < 256; });
    return fitsBytes ? text.toLatin1() : WideToAnsi(text);
}

void CSwfWriter::WriteString(const QString& text, bool lengthPrefixed)
{
    const QByteArray bytes = EncodeString(text);
    if (lengthPrefixed) {
        // The prefix is one byte, and the data is cut to match it: 300 bytes become a length of 44
        // and the first 44 bytes.
        const int length = static_cast<int>(bytes.size() % 256);
        WriteUI8(length);
        WriteBytes(QByteArrayView(bytes).first(length));
    } else {
        // A zero inside the text would end it early and shift every field after it.
        WriteBytes(QByteArrayView(bytes.constData()));
        WriteUI8(0);
    }
}

void CSwfWriter::WriteRgb(const CColor& color, bool withAlpha)
{
    WriteUI8(color.Red());
    WriteUI8(color.Green());
    WriteUI8(color.Blue());
    if (withAlpha)
        WriteUI8(color.Alpha());
}

void CSwfWriter::WriteRect(int left, int top, int right, int bottom)
{
    // Not even the pending bits are flushed: a record skipped while output is off must leave no gap.
    if (!m_outputEnabled)
        return;
    const int bits = std::min(MaxSignedBitCount(left, top, right, bottom), kMaxFieldBits);
    FlushBits();
    WriteBits(bits, kSizeFieldBits);
    for (int value : {left, right, top, bottom})
        WriteBits(value, bits, true);
}

// Nothing is flushed here, because the pair continues right after the preceding flag bit. Values
// that need more than 31 bits are clamped by WriteBits.
void CSwfWriter::WriteSizedPair(int first, int second)
{
    const int bits = std::min(MaxSignedBitCount(first, second), kMaxFieldBits);
    WriteBits(bits, kSizeFieldBits);
    WriteBits(first, bits, true);
    WriteBits(second, bits, true);
}

void CSwfWriter::WriteMatrixRecord(const MatrixRecord* given)
{
    if (!m_outputEnabled)
        return;
    const MatrixRecord record = given ? *given : MatrixRecord();
    FlushBits();
    const bool hasScale = record.scaleX != kFixedOne || record.scaleY != kFixedOne;
    WriteBits(hasScale, 1);
    if (hasScale)
        WriteSizedPair(record.scaleX, record.scaleY);

    const bool hasRotate = record.rotateSkew0 != 0 || record.rotateSkew1 != 0;
    WriteBits(hasRotate, 1);
    if (hasRotate)
        WriteSizedPair(record.rotateSkew0, record.rotateSkew1);

    WriteSizedPair(record.translateX, record.translateY);
}

void CSwfWriter::WriteMatrix(const CMatrix3* given, bool skipCurrent)
{
    CMatrix3 matrix = given ? *given : CMatrix3();
    if (!skipCurrent && !m_matrix.IsIdentity())
        matrix.Concatenate(m_matrix);
    // Comes after the concatenation, so that the offset is scaled and turned like the character.
    // With scale 2, translation 100 and offset 10, the translation becomes 80 and the point at 10
    // lands on 20 + 80 = 100. skipCurrent does not turn this off.
    if (m_originOffset != CDoublePoint(0, 0))
        matrix.SetTranslation(matrix.GetTranslation() - matrix.TransformVector(m_originOffset));
    const MatrixRecord record = MatrixRecord::FromMatrix(matrix);
    WriteMatrixRecord(&record);
}

void CSwfWriter::WriteCxformRecord(const CXform* given)
{
    const CXform record = given ? *given : CXform();
    // One width serves all terms, neutral multipliers included: a transform that only adds still
    // needs room for 256. The identity keeps width 0, as no terms follow.
    int bits = 0;
    if (!record.IsIdentity()) {
        for (std::size_t i = 0; i < record.add.size(); ++i)
            bits = std::max(bits, MaxSignedBitCount(record.multiply[i], record.add[i]));
    }
    WriteCxformFields(record, bits, true);
}

void CSwfWriter::WriteCxformFields(const CXform& record, int bits, bool withAlpha)
{
    if (!m_outputEnabled)
        return;
    bits = std::min(bits, kMaxCxformBits);
    const auto writeTerms = [&](const CXform::Terms& terms) {
        for (int i = 0; i < (withAlpha ? 4 : 3); ++i)
            WriteBits(terms[i], bits, true);
    };

    FlushBits();
    // The add flag precedes the multiply flag, yet the multiply terms are stored first; the CXFORM
    // format fixes both orders.
    WriteBits(record.HasAddTerms(), 1);
    WriteBits(record.HasMultTerms(), 1);
    WriteBits(bits, kCxformSizeBits);
    if (record.HasMultTerms())
        writeTerms(record.multiply);
    if (record.HasAddTerms())
        writeTerms(record.add);
}

void CSwfWriter::WriteCxform(const CColorTransform* transform)
{
    // Concatenation rounds, even with the identity.
    CXform record;
    if (m_colorTransform.IsIdentity())
        record = transform ? CXform::FromColorTransform(*transform) : CXform();
    else
        record = CXform::FromColorTransform(transform ? transform->Concatenate(m_colorTransform) : m_colorTransform);
    WriteCxformRecord(&record);
}

void CSwfWriter::ConcatColorTransform(const CColorTransform& transform)
{
    // Concatenation rounds, so an identity on either side leaves the other as it is.
    if (m_colorTransform.IsIdentity())
        m_colorTransform = transform;
    else if (!transform.IsIdentity())
        m_colorTransform = transform.Concatenate(m_colorTransform);
}

int CSwfWriter::BeginTag(TagCode code)
{
    if (!m_outputEnabled)
        return 0;
    m_tagStart = GetAlignedPosition();
    // The length bits stay zero for EndTag to OR the length into. Only one tag start is kept, so
    // nesting tags means saving and restoring it through GetTagStart and SetTagStart.
    WriteUI16(static_cast<int>(code) << kTagCodeShift);
    return m_tagStart;
}

int CSwfWriter::EndTag(bool forceLong)
{
    if (!m_outputEnabled || m_tagStart == kNoTag)
        return 0;
    const int end = GetAlignedPosition();
    const int bodyStart = m_tagStart + kShortHeaderSize;
    const int length = end - bodyStart;
    const bool isLong = forceLong || length >= kLongTagLength;
    if (isLong) {
        // Room is reserved before the pointer is taken, since growing a buffer may move its data.
        // The body then shifts by 4 bytes to let the length in; memmove copes with the overlap. A
        // 100-byte body moves from offset 2 to 6 and the tag measures 106. Positions noted inside
        // the body before this are 4 too low afterwards.
        m_stream->Reserve(end + kLongLengthSize);
        std::uint8_t* body = GetPointerAt(bodyStart);
        std::memmove(body + kLongLengthSize, body, static_cast<std::size_t>(length));
        qToLittleEndian(static_cast<std::uint32_t>(length), body);
        Advance(kLongLengthSize);
    }
    *GetPointerAt(m_tagStart) |= static_cast<std::uint8_t>(isLong ? kLongTagLength : length);
    return GetWritePosition() - m_tagStart;
}

} // namespace zanvo
