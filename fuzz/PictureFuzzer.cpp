#include "codecs/JpegCodec.h"
#include "codecs/JpegTables.h"
#include "codecs/Pixels.h"

// Every reader of picture bytes: the files that users import, and the JPEG data and tables that movies hold.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    zanvo::CPixels pixels;
    pixels.ReadBmpBytes(bytes);
    pixels.ReadPngBytes(bytes);
    QByteArray jpeg;
    pixels.ReadJpegBytes(bytes, &jpeg);
    int frames = 0;
    pixels.ReadGifBytes(bytes, 1, &frames);
    zanvo::JpegTableSet tables;
    tables.ReadTables(bytes);
    int width = 0;
    int height = 0;
    zanvo::ReadJpegSize(bytes, width, height);
    return 0;
}
