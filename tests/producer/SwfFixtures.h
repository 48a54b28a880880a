#pragma once

#include "platform/Compression.h"
#include "swf/TagCode.h"

#include <QByteArray>

#include <cstdint>

namespace zanvo {

// A tag with its short or long header.
inline QByteArray SwfTag(TagCode code, const QByteArray& body = {}, bool longHeader = false)
{
    QByteArray tag;
    const auto append = [&tag](uint32_t value, int size) {
        for (int index = 0; index < size; ++index)
            tag.append(char(value >> (8 * index) & 0xFF));
    };
    if (longHeader || body.size() >= 0x3F) {
        append(uint32_t(code) << 6 | 0x3F, 2);
        append(uint32_t(body.size()), 4);
    } else {
        append(uint32_t(code) << 6 | uint32_t(body.size()), 2);
    }
    return tag + body;
}

// A movie of the size in pixels, with its rate and frame count, holding the tags and an End tag.
inline QByteArray SwfMovie(int width, int height, double frameRate, int frameCount, const QByteArray& tags,
                           bool compressed = false)
{
    // A rectangle with 16-bit fields: 0 to width by 0 to height, in twips.
    const uint32_t fields[] = {16, 0, uint32_t(width * 20), 0, uint32_t(height * 20)};
    QByteArray rect;
    int used = 8;
    for (size_t index = 0; index < std::size(fields); ++index) {
        const int size = index == 0 ? 5 : 16;
        for (int bit = size - 1; bit >= 0; --bit) {
            if (used == 8) {
                rect.append('\0');
                used = 0;
            }
            if (fields[index] >> bit & 1)
                rect.back() = char(rect.back() | 0x80 >> used);
            ++used;
        }
    }
    const auto rate = uint16_t(frameRate * 256);
    QByteArray body = rect;
    body.append(char(rate & 0xFF)).append(char(rate >> 8));
    body.append(char(frameCount & 0xFF)).append(char(frameCount >> 8 & 0xFF));
    body += tags + SwfTag(TagCode::End);
    const uint32_t length = uint32_t(8 + body.size());
    QByteArray movie(compressed ? "CWS" : "FWS");
    movie.append(char(6));
    for (int index = 0; index < 4; ++index)
        movie.append(char(length >> (8 * index) & 0xFF));
    return movie + (compressed ? ZlibCompress(body) : body);
}

} // namespace zanvo
