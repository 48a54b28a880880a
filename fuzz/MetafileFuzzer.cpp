/*
 * Gives the input to both metafile parsers in turn and converts whatever either of them accepts.
 */
#include "shapes/metafile/MetafileShapes.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QGuiApplication must outlive this call and serve the inputs that follow.
    static QGuiApplication fontsNeedOne(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto parse : {zanvo::ParseEnhancedMetafile, zanvo::ParseWindowsMetafile}) {
        if (const auto picture = parse(file))
            zanvo::ConvertMetafile(*picture, {0, 0, 8000, 6000}, {});
    }
    return 0;
}
