#pragma once

#include <QByteArray>

#include <cstdint>

namespace zanvo {

// The decoder of one FLV video stream. Screen-video pictures are kept as BGRA, top row first, and carry over from
// one frame to the next, since a block that did not change is not stored again.
// TODO(codecs): the Sorenson H.263 pictures come with "codecs: reading, decoding and encoding sound and video".
class H263PictureDecoder {
public:
    int width = 0;
    int height = 0;
    // width * 4 bytes per row, height rows.
    QByteArray screenPicture;
};

} // namespace zanvo
