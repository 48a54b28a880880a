#pragma once

#include "codecs/Pixels.h"
#include "platform/Object.h"

#include <QRect>

#include <memory>

namespace zanvo {

// A 32-bit bottom-up device-independent bitmap with the rectangle it covers. Only archives that hold one need it.
class CDib : public CObject {
public:
    CDib() = default;
    explicit CDib(const QRect& rect) { Create(rect); }

    // Replaces the buffer by one of the rectangle's size, contents undefined.
    std::uint8_t* Create(const std::optional<QRect>& rect = std::nullopt);
    bool IsValid() const { return m_bits && m_info.biWidth > 0 && m_info.biHeight > 0; }
    const BitmapInfoHeader& GetInfo() const { return m_info; }
    const QRect& GetRect() const { return m_rect; }
    std::uint8_t* GetBits() const { return m_bits.get(); }

    void Serialize(CArchive& ar) override;

private:
    std::unique_ptr<std::uint8_t[]> m_bits;
    BitmapInfoHeader m_info{.biSize = 0, .biPlanes = 0};
    QRect m_rect;
};

} // namespace zanvo
