#pragma once

#include "geometry/Color.h"
#include "geometry/ColorTransform.h"
#include "geometry/DoublePoint.h"
#include "geometry/DoubleRect.h"
#include "geometry/Matrix3.h"
#include "swf/TagCode.h"
#include "swf/writer/BitCount.h"
#include "swf/writer/SwfBuffer.h"
#include "swf/writer/SwfTypes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>

namespace zanvo {

constexpr int kDefaultSwfVersion = 5;
constexpr int kFirstUnicodeVersion = 6;

// The lowest layer of the generator: its streams, and bits, bytes, shared records and tag headers.
// No writer does anything while output is disabled.
class CSwfWriter {
public:
    static constexpr int kNoTag = -1;

    CSwfWriter() = default;
    CSwfWriter(const CSwfWriter&) = delete;
    CSwfWriter& operator=(const CSwfWriter&) = delete;
    virtual ~CSwfWriter() = default;

    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    bool IsOutputEnabled() const { return m_outputEnabled; }
    void SetOutputEnabled(bool enabled) { m_outputEnabled = enabled; }

    // Streams
    CSwfBuffer& GetStream(StreamId stream);
    CSwfBuffer& GetStream(StreamKind kind) { return GetStream(StreamId{kind}); }
    StreamId GetCurrentStream() const { return m_current; }
    // Selecting the kind that is already current keeps the current frame index.
    void SelectStream(StreamId stream);
    void SelectStream(StreamKind kind, int index = 0) { SelectStream(StreamId{kind, index}); }
    // One stream is remembered at a time; StreamScope nests them.
    void SaveStream() { m_savedStream = m_current; }
    void RestoreSavedStream() { SelectStream(m_savedStream); }
    // One per frame of the main timeline; none without a document.
    int GetFrameBufferCount() const { return m_frameBufferCount; }

    // Positions in the current stream
    QByteArrayView GetCurrentOutputBuffer() const { return m_stream->GetBytes(); }
    QByteArrayView GetStreamBytes(int from) const { return m_stream->GetBytes().sliced(from); }
    int GetWritePosition() const { return m_stream->GetPosition(); }
    qint64 GetStreamPosition(bool inBytes) const;
    int GetAlignedPosition();
    // Capacity is ensured up to that byte.
    std::uint8_t* GetPointerAt(int position);
    // These two ensure no capacity; the next write does.
    void SetWritePosition(int position) { m_stream->SetPosition(position); }
    void Advance(int count) { m_stream->SetPosition(m_stream->GetPosition() + count); }
    void ReserveAt(StreamId stream, int end) { GetStream(stream).Reserve(end); }
    void FlushBits();
    void SeekTo(int position);
    void RestorePosition();
    void PatchAt(int position, int pendingBits);
    void PatchUI16(int position, int value);
    void TruncateTo(int position);

    // Values that do not fit are cut to the field's width, except by WriteBits, which clamps.
    void WriteUI8(int value);
    void WriteUI16(int value);
    void WriteUI32(std::uint32_t value);
    void WriteCharCode(char16_t code, bool wide) { wide ? WriteUI16(code) : WriteUI8(code); }
    void WriteBytes(QByteArrayView bytes);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteBits(qint64 value, int count, bool isSigned = false);
    void WriteString(const QString& text, bool lengthPrefixed = false);
    QByteArray EncodeString(const QString& text) const;

    void WriteRgb(const CColor& color, bool withAlpha);
    void WriteRect(int left, int top, int right, int bottom);
    void WriteRect(const IntRect& rect) { WriteRect(rect.left, rect.top, rect.right, rect.bottom); }
    // Null writes the identity.
    void WriteMatrixRecord(const MatrixRecord* record);
    void WriteMatrix(const CMatrix3* matrix, bool skipCurrent = false);
    void WriteIdentityMatrix() { WriteMatrix(nullptr, true); }
    void WriteCxformRecord(const CXform* record);
    // The flags, the field width, and the terms that are not neutral.
    void WriteCxformFields(const CXform& record, int bits, bool withAlpha);
    // Null writes the current colour transform alone.
    void WriteCxform(const CColorTransform* transform);
    void WriteCurrentCxform() { WriteCxform(nullptr); }

    // Shape edges
    void WriteMoveTo(int dx, int dy);
    void WriteStraightEdge(int dx, int dy);
    void WriteLine(const CDoublePoint& from, const CDoublePoint& to);
    void WriteCurvedEdge(const CDoublePoint& start, const CDoublePoint& control, const CDoublePoint& anchor);
    void WriteCubicCurve(const CDoublePoint& start, const CDoublePoint& control1, const CDoublePoint& control2,
                         const CDoublePoint& end, int scale, int depth = 1);

    // BeginTag returns where the tag starts, EndTag its size with the header.
    int BeginTag(TagCode code);
    int EndTag(bool forceLong = false);
    void WriteEndTag() { BeginTag(TagCode::End); }
    int GetTagStart() const { return m_tagStart; }
    void SetTagStart(int position) { m_tagStart = position; }

    // Folded into every matrix and colour transform that is written.
    const CMatrix3& GetCurrentMatrix() const { return m_matrix; }
    void SetCurrentMatrix(const CMatrix3& matrix) { m_matrix = matrix; }
    const CColorTransform& GetCurrentColorTransform() const { return m_colorTransform; }
    void SetCurrentColorTransform(const CColorTransform& transform) { m_colorTransform = transform; }
    // The given one first, then what is in force already.
    void ConcatMatrix(const CMatrix3& matrix) { m_matrix = matrix.Concatenated(m_matrix); }
    void ConcatColorTransform(const CColorTransform& transform);
    // The point of a character that WriteMatrix places where its origin would go.
    const CDoublePoint& GetOriginOffset() const { return m_originOffset; }
    void SetOriginOffset(const CDoublePoint& offset) { m_originOffset = offset; }

protected:
    static constexpr int kFixedStreamCount = static_cast<int>(StreamKind::PerFrame);

    CSwfBuffer& CurrentBuffer() { return *m_stream; }
    // Only the frames that were written to, in frame order.
    std::map<int, CSwfBuffer>& FrameBuffers() { return m_frameBuffers; }
    // Empty streams, version 5, output on, neutral transforms. The fixed streams start at the largest size that a
    // stream needed before unless `atGrowthHint` is false.
    void ResetWriter(bool atGrowthHint, int frameBufferCount);

private:
    friend class StreamScope;

    template <class T>
    void WriteLittleEndian(T value);
    void WriteSizedPair(int first, int second);

    int m_version = kDefaultSwfVersion;
    bool m_outputEnabled = true;

    std::array<CSwfBuffer, kFixedStreamCount> m_fixedStreams;
    std::map<int, CSwfBuffer> m_frameBuffers;
    int m_frameBufferCount = 0;
    StreamId m_current;
    StreamId m_savedStream;
    CSwfBuffer* m_stream = m_fixedStreams.data();
    int m_pendingBits = 0;
    int m_tagStart = kNoTag;
    int m_seekPosition = 0;
    int m_seekBits = 0;

    CMatrix3 m_matrix;
    CColorTransform m_colorTransform;
    CDoublePoint m_originOffset{0, 0};
};

// Returns to the stream that was current when the scope began; scopes nest, and the stream that SaveStream
// remembered before the scope is remembered again after it.
class StreamScope {
public:
    explicit StreamScope(CSwfWriter& writer) : m_writer(writer), m_outerSaved(writer.m_savedStream)
    {
        writer.SaveStream();
        m_stream = writer.m_savedStream;
    }
    StreamScope(const StreamScope&) = delete;
    StreamScope& operator=(const StreamScope&) = delete;
    ~StreamScope()
    {
        m_writer.m_savedStream = m_stream;
        m_writer.RestoreSavedStream();
        m_writer.m_savedStream = m_outerSaved;
    }

private:
    CSwfWriter& m_writer;
    StreamId m_outerSaved;
    StreamId m_stream;
};

} // namespace zanvo
