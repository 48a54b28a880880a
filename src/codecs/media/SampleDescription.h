#pragma once

#include "platform/Object.h"

#include <QByteArray>

#include <cstdint>

namespace zanvo {

// One stored QuickTime sample description, sound or image: its first 32-bit big-endian word is its size.
class CSampleDescriptionObj : public CObject {
public:
    CSampleDescriptionObj() = default;
    explicit CSampleDescriptionObj(QByteArray bytes) : blob(std::move(bytes)) {}

    bool IsEqual(const CSampleDescriptionObj& other) const { return this == &other || blob == other.blob; }
    void Serialize(CArchive& ar) override;

    // Fields of the common head and of the sound and image descriptions; 0 past the blob.
    uint32_t DataFormat() const { return BigEndian(4, 4); }
    int ImageWidth() const { return int(BigEndian(32, 2)); }
    int ImageHeight() const { return int(BigEndian(34, 2)); }
    int ImageDepth() const { return int(BigEndian(82, 2)); }
    int SoundChannels() const { return int(BigEndian(24, 2)); }
    int SoundSampleSize() const { return int(BigEndian(26, 2)); }
    int SoundSampleRate() const { return int(BigEndian(32, 4) >> 16); }

    QByteArray blob;

private:
    uint32_t BigEndian(int offset, int count) const;
};

} // namespace zanvo
