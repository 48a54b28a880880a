#include "codecs/FlvFile.h"

#include <QBuffer>

// The reader of FLV files that users import, with and without their video.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool withVideo : {true, false}) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        zanvo::FlvContents contents;
        zanvo::ReadFlvTags(device, withVideo, contents);
        contents.VideoFrameRate();
    }
    return 0;
}
