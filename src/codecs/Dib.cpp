/*
 * Holds a 32-bit bitmap with its place as a rectangle, and stores both in an archive. Create sets
 * up the header and the memory for either use, and loading checks the stored edges before it calls
 * Create and fills the pixels.
 */
#include "codecs/Dib.h"

#include "platform/Archive.h"

namespace zanvo {

namespace {

constexpr int kSchema = 1;
constexpr qint64 kMaxDibBytes = CPixels::kMaxPixels * 4;

qint64 ByteSize(const BitmapInfoHeader& info)
{
    return qint64(info.biWidth) * info.biHeight * 4;
}

} // namespace

ZANVO_SERIAL_CLASS(CDib, kSchema);

// Without a rectangle the present one is used again. An empty or too large one gives null, though
// the header and rectangle are already set. New pixels are zero.
std::uint8_t* CDib::Create(const std::optional<QRect>& rect)
{
    if (rect)
        m_rect = *rect;
    m_info = {};
    m_info.biWidth = m_rect.width();
    m_info.biHeight = m_rect.height();
    m_info.biBitCount = 32;
    const qint64 size = std::max<qint64>(0, ByteSize(m_info));
    m_info.biSizeImage = std::uint32_t(std::min(size, kMaxDibBytes));
    m_bits = size > 0 && size <= kMaxDibBytes ? std::make_unique<std::uint8_t[]>(std::size_t(size)) : nullptr;
    return m_bits.get();
}

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(IsValid() ? 1 : 0);
        if (!IsValid())
            return;
        // The far edges are exclusive, unlike QRect::right(): left 10 and width 5 store 15.
        for (int value : {m_rect.left(), m_rect.top(), m_rect.left() + m_rect.width(), m_rect.top() + m_rect.height()})
            ar.WriteDword(std::uint32_t(value));
        ar.Write(m_bits.get(), ByteSize(m_info));
        return;
    }
    if (ar.GetObjectSchema() >= 0)
        CheckArchiveVersion(ar, ar.GetObjectSchema(), kSchema);
    if (ar.ReadByte() == 0)
        return;
    const int left = ar.ReadInt();
    const int top = ar.ReadInt();
    const int right = ar.ReadInt();
    const int bottom = ar.ReadInt();
    const qint64 width = qint64(right) - left;
    const qint64 height = qint64(bottom) - top;
    // Divided rather than multiplied: two sides near 2^32 would overflow the product.
    if (width <= 0 || height <= 0 || height > std::min<qint64>(kMaxDibBytes, ar.BytesLeft()) / 4 / width)
        throw CArchiveException(CArchiveException::Cause::BadData);
    // The check above has bounded the size, so Create allocates.
    Create(QRect(left, top, int(width), int(height)));
    ar.Read(m_bits.get(), width * height * 4);
}

} // namespace zanvo
