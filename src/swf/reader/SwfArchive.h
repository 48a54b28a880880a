#pragma once

#include "geometry/Color.h"
#include "geometry/DoubleRect.h"
#include "geometry/Matrix3.h"
#include "swf/TagCode.h"
#include "swf/writer/SwfTypes.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QtEndian>

#include <concepts>
#include <optional>

namespace zanvo {

class CObject;

struct TagHeader {
    TagCode code = TagCode::End;
    qint64 length = 0;
};

// Reads SWF data from memory. Every reader returns false when the data, or the tag being read, ends too soon.
class CSwfArchive {
public:
    static constexpr int kZeroTerminated = -1;
    static constexpr int kLengthPrefixed = 0;

    // The owner is the document that imports the movie; bitmap characters take their settings from it.
    explicit CSwfArchive(QByteArray bytes, CObject* owner = nullptr, QString fileName = {});

    CObject* GetOwner() const { return m_owner; }
    const QString& GetFileName() const { return m_fileName; }
    // Decides how text is encoded; 0 until a signature was read.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    bool WantsProgress() const { return m_wantsProgress; }
    void SetWantsProgress(bool wanted) { m_wantsProgress = wanted; }

    qint64 GetPosition() const { return m_position; }
    qint64 GetLength() const { return m_bytes.size(); }
    // Up to the end of the tag being read.
    qint64 BytesLeft() const { return m_end - m_position; }
    bool Seek(qint64 offset, bool relative = false);

    // Byte-aligned values; a partly read byte is dropped first.
    bool ReadBytes(void* destination, qint64 count);
    bool ReadBytes(QByteArray& bytes, qint64 count);
    // `count` little-endian 16-bit or 32-bit values.
    template <std::integral T>
    requires(sizeof(T) == 2) bool ReadWords(T* destination, qint64 count = 1)
    {
        return ReadLittleEndian(destination, count);
    }
    template <std::integral T>
    requires(sizeof(T) == 4) bool ReadDWords(T* destination, qint64 count = 1)
    {
        return ReadLittleEndian(destination, count);
    }
    bool ReadString(QString& text, int length = kZeroTerminated);
    bool ReadCharCode(char16_t& code);
    bool ReadColor(CColor& color, bool withAlpha);
    bool ReadRgb(CColor& color) { return ReadColor(color, false); }
    bool ReadRgba(CColor& color) { return ReadColor(color, true); }

    void ResetBits() { m_bitCount = 0; }
    bool ReadUBits(std::uint32_t& value, int count);
    bool ReadSBits(std::int32_t& value, int count);
    // With 0 bits the field size is read first.
    bool ReadPointPair(QPoint& point, int bits = 0);
    bool ReadRect(IntRect& rect, int bits = 0);
    bool ReadMatrixRecord(MatrixRecord& record);
    bool ReadMatrix(CMatrix3& matrix);
    bool ReadCxform(CXform& transform, bool withAlpha);

    // Nothing unless the whole body is there too.
    std::optional<TagHeader> ReadTagHeader();

    // Finds the movie in an SWF file or behind a projector's program and stops after its first four bytes, which
    // it returns; 0 when there is none.
    std::uint32_t FindSignature();

    // Imported frames each hold a whole display list, so a small file can describe a huge number of placements.
    bool SpendPlacements(qint64 count);

    // Confines reading to a tag's body and leaves the archive behind it.
    class TagBody {
    public:
        TagBody(CSwfArchive& archive, qint64 length);
        TagBody(const TagBody&) = delete;
        TagBody& operator=(const TagBody&) = delete;
        ~TagBody();

        bool IsTooDeep() const { return m_archive.m_tagDepth > kMaxTagDepth; }

    private:
        CSwfArchive& m_archive;
        qint64 m_outerEnd;
    };

private:
    static constexpr int kMaxTagDepth = 32;

    template <class T>
    bool ReadLittleEndian(T* destination, qint64 count)
    {
        if (count < 0 || count > BytesLeft() / qint64{sizeof(T)} || !ReadBytes(destination, count * qint64{sizeof(T)}))
            return false;
        for (qint64 i = 0; i < count; ++i)
            destination[i] = qFromLittleEndian(destination[i]);
        return true;
    }
    static constexpr qint64 kMaxPlacements = 2'000'000;

    bool ReadFieldSize(int& bits);
    bool SkipExecutable();

    QByteArray m_bytes;
    CObject* m_owner;
    QString m_fileName;
    int m_version = 0;
    bool m_wantsProgress = false;

    qint64 m_position = 0;
    qint64 m_end;
    std::uint8_t m_bitBuffer = 0;
    int m_bitCount = 0;
    int m_tagDepth = 0;
    qint64 m_placementsLeft = kMaxPlacements;
};

// The low three bytes of a movie's first word; the high byte is its version.
constexpr std::uint32_t kSignatureMask = 0x00FFFFFF;
constexpr std::uint32_t kPlainSignature = 'F' | 'W' << 8 | 'S' << 16;
constexpr std::uint32_t kCompressedSignature = 'C' | 'W' << 8 | 'S' << 16;

constexpr bool IsSwfSignature(std::uint32_t word)
{
    return (word & kSignatureMask) == kPlainSignature || (word & kSignatureMask) == kCompressedSignature;
}

// Where a projector's trailer says its movie starts, whatever kind of program is in front of it.
std::optional<qint64> FindProjectorMovie(const QByteArray& file);

} // namespace zanvo
