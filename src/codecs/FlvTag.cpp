/*
 * Fills, compares and archives single media packets; a schema byte in front of each record tells
 * which of two time formats follows when it is read back.
 */
#include "codecs/FlvTag.h"

#include "platform/Archive.h"

#include <cstring>

namespace zanvo {

namespace {

constexpr int kTagSchema = 1;
// Records of schema 2 hold the time as a count of 100 ns.
constexpr int kHighestTagSchema = 2;

} // namespace

ZANVO_SERIAL_CLASS(CFLVTag, kTagSchema);

CFLVTag::CFLVTag(int size, const uint8_t* bytes)
{
    SetData(bytes, size);
}

void CFLVTag::SetData(const uint8_t* bytes, int size)
{
    if (size <= 0) {
        data.clear();
        return;
    }
    if (bytes)
        data = QByteArray(reinterpret_cast<const char*>(bytes), size);
    else
        data = QByteArray(size, '\0');
}

void CFLVTag::SetAudioFlags(int rate, int channels, int bitsPerSample, uint8_t fallbackCode)
{
    uint8_t rateCode = fallbackCode;
    switch (rate) {
    case 5512: rateCode = 0; break;
    case 11025: rateCode = 4; break;
    case 22050: rateCode = 8; break;
    case 44100: rateCode = 12; break;
    default: break;
    }
    // Replaces the whole byte, so a sound format has to be put in afterwards. 44100 Hz, two
    // channels and 16 bits give 12 | 1 | 2 = 15.
    flags = uint8_t(rateCode | (channels == 2 ? 1 : 0) | (bitsPerSample != 8 ? 2 : 0));
}

void CFLVTag::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(kTagSchema);
        ar.WriteByteArray(data);
        ar.WriteDouble(time);
        ar.WriteByte(flags);
        return;
    }
    const int schema = ar.ReadByte();
    // Has to come before the fields, because the schema decides how the time is read.
    CheckArchiveVersion(ar, schema, kHighestTagSchema);
    data = ar.ReadByteArray();
    // In schema 2 a count of 15,000,000 becomes 1.5 s.
    if (schema <= 1)
        time = ar.ReadDouble();
    else
        time = double(int64_t(ar.ReadQword())) * 1e-7;
    flags = ar.ReadByte();
}

bool CFLVTag::DataEquals(const CFLVTag& a, const CFLVTag& b)
{
    // Copies that still share one buffer are equal without comparing bytes.
    return a.data.isSharedWith(b.data) || a.data == b.data;
}

bool CFLVTag::TagEquals(const CFLVTag& a, const CFLVTag& b)
{
    return DataEquals(a, b) && a.time == b.time && a.flags == b.flags;
}

} // namespace zanvo
