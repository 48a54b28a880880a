#include "codecs/FlvFile.h"
#include "codecs/ScreenVideo.h"

#include <QBuffer>

// The reader of FLV files that users import, with and without their video, and the decoder of their pictures.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool withVideo : {true, false}) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        zanvo::FlvContents contents;
        zanvo::ReadFlvTags(device, withVideo, contents);
        contents.VideoFrameRate();
        zanvo::H263PictureDecoder decoder;
        for (const zanvo::CFLVTag& tag : contents.video)
            if ((tag.flags & 0x0F) == zanvo::kFlvCodecScreen)
                zanvo::DecodeScreenVideo(decoder, reinterpret_cast<const uint8_t*>(tag.data.constData()),
                                         int(tag.data.size()), false);
    }
    return 0;
}
