#pragma once

#include "codecs/FlvTag.h"
#include "platform/CommonTexts.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace zanvo {

ZANVO_TEXT(IDS_FLV_CANNOT_REENCODE, 7608,
           "This type of FLV video (not Flash MX format) can only be imported without re-encoding. Do you want to "
           "import this video as it is without re-encoding?");

// Named as "metadatacreator" in the files that the program writes.
inline constexpr Option<QString> kOptionFlvMetadataCreator{u"Options", u"FlvMetadataCreator", u"Zanvoworks"};

enum FlvTagType : uint8_t { kFlvAudioTag = 8, kFlvVideoTag = 9, kFlvScriptTag = 18 };
enum FlvCodecId : uint8_t { kFlvCodecH263 = 2, kFlvCodecScreen = 3, kFlvCodecVp6 = 4 };
// In the high half of a video tag's flags byte.
enum FlvFrameType : uint8_t { kFlvKeyFrame = 1, kFlvInterFrame = 2 };

// The milliseconds that an FLV tag stores for a time in seconds: rounded, and 0 for a negative or unknown time.
uint32_t FlvTimeMilliseconds(double seconds);

// Writes one FLV file: header, onMetaData, then audio and video tags in time order. The totals in the metadata are
// patched in by Close; without it nothing is written.
class FlvFileWriter {
public:
    struct AmfArrayContext {
        uint32_t count = 0;
        int64_t countPosition = 0;
    };

    FlvFileWriter() = default;
    // Opens at once; IsOpen tells whether that worked.
    explicit FlvFileWriter(const QString& path);

    FileStatus Open(const QString& path);
    bool IsOpen() const { return m_open; }

    void WriteFileHeader(bool hasVideo, bool hasAudio);
    void WriteOnMetaData(double frameRate, double duration, int width, int height, int videoCodecId, int audioCodecId,
                         bool canSeekToEnd);
    AmfArrayContext& MetadataArray() { return m_metadata; }
    AmfArrayContext& CuePointsArray() { return m_cuePoints; }
    void AddStringProperty(AmfArrayContext& array, QByteArrayView key, QByteArrayView text);
    void AddNumberProperty(AmfArrayContext& array, QByteArrayView key, double value, int64_t* patchPosition = nullptr);
    void AddBooleanProperty(AmfArrayContext& array, QByteArrayView key, bool flag);
    void AddDateProperty(AmfArrayContext& array, QByteArrayView key, double secondsSince1970, int16_t zoneOffset);
    void BeginArrayProperty(AmfArrayContext& array, QByteArrayView key, AmfArrayContext& inner);
    void BeginCuePoints();
    void AddCuePoint(double time, QByteArrayView name, QByteArrayView type);
    void AddNavigationCuePoint(double time);
    void EndArray(AmfArrayContext& array);
    void EndMetadataTag();

    // Each answers the DataSize of the tag written.
    uint32_t WriteAudioTag(double time, int formatCode, int sampleRate, int bytesPerSample, int channels,
                           const uint8_t* data, int size);
    uint32_t WriteVideoTag(double time, bool isKeyFrame, int codecId, const uint8_t* data, int size);

    // Patches the totals and puts the file in place. Does nothing, successfully, when no file is open.
    FileStatus Close();

    // The AMF0 primitives. A position asked for is that of the value bytes after the marker.
    void WriteDoubleBE(double value);
    void WriteBoolByte(bool flag);
    void WriteAmfNumber(double value, int64_t* position);
    void WriteAmfBoolean(bool flag, int64_t* position);

    void BeginTag(uint8_t type, double time);
    uint32_t EndTag();
    void PatchDouble(int64_t position, double value);
    void PatchU32(int64_t position, uint32_t value);
    void PatchU24(int64_t position, uint32_t value);

    uint32_t AudioSize() const { return m_audioSize; }

private:
    void WriteBigEndian(uint64_t value, int count);
    void WriteRaw(QByteArrayView bytes);
    void WriteKey(QByteArrayView key);
    void WriteAmfString(QByteArrayView text);
    int64_t Offset() const;

    AtomicFile m_file;
    bool m_open = false;
    int64_t m_sizePosition = 0;
    int64_t m_dataPosition = 0;
    int64_t m_lastTimestampPosition = 0;
    int64_t m_lastKeyFramePosition = 0;
    int64_t m_fileSizePosition = 0;
    int64_t m_videoSizePosition = 0;
    int64_t m_audioSizePosition = 0;
    int64_t m_dataSizePosition = 0;
    int64_t m_videoRatePosition = 0;
    int64_t m_audioRatePosition = 0;
    double m_duration = 0;
    double m_lastTimestamp = 0;
    double m_lastKeyFrameTimestamp = 0;
    uint32_t m_fileSize = 0;
    uint32_t m_videoSize = 0;
    uint32_t m_audioSize = 0;
    uint32_t m_dataSize = 0;
    double m_videoDataRate = 0;
    double m_audioDataRate = 0;
    AmfArrayContext m_metadata;
    AmfArrayContext m_cuePoints;
};

// Finds the "width" and "height" numbers of an FLV's metadata wherever they are. False when either is missing.
bool ReadFlvFrameSize(const QString& path, int& width, int& height);

// The audio and video tags of an FLV file, in file order.
struct FlvContents {
    std::vector<CFLVTag> audio;
    std::vector<CFLVTag> video;
    // The data tags, such as onMetaData, each whole in `data`: a name and a value in AMF0.
    std::vector<CFLVTag> scripts;
    int largestAudioPacket = 0;
    int largestVideoPacket = 0;

    // Last video time + 1 ms; 0 without video.
    double VideoDuration() const;
    // Frames per second over the video tags' times; 0 without video.
    double VideoFrameRate() const;
};

// Told the fraction read so far; answers false to cancel.
using FlvProgress = std::function<bool(double fraction)>;

// A big-endian number of 1 to 4 bytes, as FLV files hold them. False at the end of the device.
bool ReadFlvNumber(QIODevice& device, int count, uint32_t& value);

// Checks the signature and the data offset of an FLV and moves past the size field before the first tag. False for a
// device that holds no FLV.
bool ReadFlvFileHeader(QIODevice& device);

// The fixed part in front of each tag's data.
struct FlvTagHeader {
    uint32_t type = 0;
    uint32_t dataSize = 0;
    // Milliseconds, the extended byte included.
    uint32_t time = 0;
};
// False at the end of the device.
bool ReadFlvTagHeader(QIODevice& device, FlvTagHeader& header);

// Reads the tags of an FLV into contents, which is cleared first. Answers 0, or the number of the message for the
// user: IDS_UNREADABLE_FILE for a device that holds no FLV or a cancelled read, which leave contents as they were
// or cleared; IDS_FLV_CANNOT_REENCODE at the first video tag of a codec that cannot be re-encoded, keeping the tags
// read before it. A file that ends inside a tag keeps the tags read so far. Video tags are kept only when wanted.
int ReadFlvTags(QIODevice& device, bool withVideo, FlvContents& contents, const FlvProgress& progress = {});
// The same for a file; one that cannot be read sets error to the text of IDS_FILE_READ_ERROR.
int ReadFlvFile(const QString& path, bool withVideo, FlvContents& contents, QString* error = nullptr,
                const FlvProgress& progress = {});

} // namespace zanvo
