#pragma once

#include <QByteArray>

#include <cstdint>

namespace zanvo {

// One FLV tag with its framing and the size of it after.
inline QByteArray FlvTagBytes(uint8_t type, uint32_t milliseconds, const QByteArray& data)
{
    QByteArray tag;
    tag += char(type);
    for (int shift : {16, 8, 0})
        tag += char(data.size() >> shift);
    for (int shift : {16, 8, 0, 24})
        tag += char(milliseconds >> shift);
    tag += QByteArray(3, '\0');
    tag += data;
    for (int shift : {24, 16, 8, 0})
        tag += char((data.size() + 11) >> shift);
    return tag;
}

} // namespace zanvo
