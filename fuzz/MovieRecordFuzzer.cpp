#include "model/DocObj.h"

// Goes in behind the checksum, which would stop nearly every input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zanvo::CDocObj movie;
    try {
        zanvo::CArchive in(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        movie.SerializeBody(in, nullptr);
    } catch (const zanvo::CArchiveException&) {
        return 0;
    }
    zanvo::CArchive out;
    movie.Serialize(out);
    return 0;
}
