#include "codecs/FlvFile.h"
#include "codecs/H263PictureDecoder.h"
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
        for (const zanvo::CFLVTag& tag : contents.video) {
            const auto* picture = reinterpret_cast<const uint8_t*>(tag.data.constData());
            if ((tag.flags & 0x0F) == zanvo::kFlvCodecScreen)
                zanvo::DecodeScreenVideo(decoder, picture, int(tag.data.size()), false);
            else
                decoder.DecodePicture(picture, int(tag.data.size()), false);
        }
    }
    // The bytes as one picture of each codec, so that short inputs reach the decoders as well.
    zanvo::H263PictureDecoder decoder;
    decoder.DecodePicture(data, int(size), false);
    zanvo::DecodeScreenVideo(decoder, data, int(size), false);
    return 0;
}
