/*
 * Reads big-endian fields out of a stored sample description and saves or loads its bytes in an
 * archive.
 */
#include "codecs/media/SampleDescription.h"

#include "platform/Archive.h"

namespace zanvo {

namespace {

constexpr int kDescriptionSchema = 1;

} // namespace

ZANVO_SERIAL_CLASS(CSampleDescriptionObj, kDescriptionSchema);

uint32_t CSampleDescriptionObj::BigEndian(int offset, int count) const
{
    // A field must lie wholly inside the blob: 2 bytes at offset 32 need a blob of at least 34
    // bytes.
    if (offset < 0 || offset + count > blob.size())
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | uint8_t(blob[offset + i]);
    return value;
}

void CSampleDescriptionObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(kDescriptionSchema);
        ar.WriteDword(uint32_t(blob.size()));
        ar.Write(blob);
        return;
    }
    // Reading follows the order of writing: version byte, 32-bit length, then the bytes.
    CheckArchiveVersion(ar, ar.ReadByte(), kDescriptionSchema);
    const int length = ar.CheckCount(ar.ReadDword());
    // A stored length of 0 keeps the description the object already has.
    if (length > 0)
        blob = ar.Read(length);
}

} // namespace zanvo
