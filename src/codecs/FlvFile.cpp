/*
 * Writes FLV files and reads them back into packets. On the writing side, Open resets totals and
 * positions, WriteOnMetaData puts zeros where totals will go and remembers their offsets, the tag
 * writers add up sizes and latest times, and Close seeks back to fill in the zeros before it
 * commits. The metadata tag stays open after WriteOnMetaData so that cue points can join its
 * array, which is why EndMetadataTag has to run before the first audio or video tag. On the
 * reading side, a header check is followed by a loop that takes tags until the data ends and sorts
 * scripts, sound and pictures into separate lists.
 */
#include "codecs/FlvFile.h"

#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>

namespace zanvo {

namespace {

// Type 1, data size 3, time 3 + 1 and stream id 3 bytes. The size field after a tag counts these
// and the data, but not itself.
constexpr int kTagHeaderSize = 11;

// Packs format, rate, sample width and channels into the byte that starts an audio tag's data.
// Format codes other than 0 and 1 all become 2, which is MP3 in FLV: code 2 at 44100 Hz with 2
// bytes per sample in stereo gives 2 << 4 | 3 << 2 | 2 | 1 = 0x2F.
uint8_t AudioFirstByte(int formatCode, int sampleRate, int bytesPerSample, int channels)
{
    const int format = formatCode == 0 ? 0 : formatCode == 1 ? 1 : 2;
    // A rate between two codes takes the higher one, and all above 22050 Hz take code 3: 8000 Hz
    // is stored as code 1.
    const int rate = sampleRate <= 5512 ? 0 : sampleRate <= 11025 ? 1 : sampleRate <= 22050 ? 2 : 3;
    return uint8_t(format << 4 | rate << 2 | (bytesPerSample > 1 ? 2 : 0) | (channels > 1 ? 1 : 0));
}

// "Mon Jan  5 09:03:07 2026\n", always in English.
QByteArray CreationDateText(const QDateTime& time)
{
    // QDate counts weekdays from 1 for Monday and months from 1, hence the - 1 at both lookups. An
    // invalid date answers 0 for both, so the time passed in has to be valid.
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = time.date();
    const QTime clock = time.time();
    return QByteArray(kDays[date.dayOfWeek() - 1]) + ' ' + kMonths[date.month() - 1] + ' ' +
           QByteArray::number(date.day()).rightJustified(2, ' ') + ' ' +
           clock.toString(QStringLiteral("hh:mm:ss")).toLatin1() + ' ' +
           QByteArray::number(date.year()).rightJustified(4, '0') + '\n';
}

} // namespace

// Adding 0.5 before the cut rounds to the nearest millisecond: 0.0336 s gives 34.1 and is stored
// as 34.
uint32_t FlvTimeMilliseconds(double seconds)
{
    const double milliseconds = seconds * 1000 + 0.5;
    // Written as a negation so that a NaN, which fails every comparison, also ends as 0.
    if (!(milliseconds >= 0))
        return 0;
    // The time sticks at the largest 32-bit value, about 49.7 days; converting a larger double
    // would be undefined.
    return milliseconds >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(milliseconds);
}

FlvFileWriter::FlvFileWriter(const QString& path)
{
    (void)Open(path);
}

// Finishes a file that is still open, then clears the positions and totals, so that one writer can
// produce several files in turn.
FileStatus FlvFileWriter::Open(const QString& path)
{
    // This patches and commits the earlier file but drops its status; a caller who needs that
    // status calls Close first.
    if (m_open)
        (void)Close();
    // 0 stands for a field that was not written. No patchable field can start at offset 0, where
    // the signature goes, so the patch methods take it as a reason to do nothing.
    m_sizePosition = m_dataPosition = 0;
    m_lastTimestampPosition = m_lastKeyFramePosition = m_fileSizePosition = m_videoSizePosition = 0;
    m_audioSizePosition = m_dataSizePosition = m_videoRatePosition = m_audioRatePosition = 0;
    m_duration = m_lastTimestamp = m_lastKeyFrameTimestamp = 0;
    m_fileSize = m_videoSize = m_audioSize = m_dataSize = 0;
    m_videoDataRate = m_audioDataRate = 0;
    m_metadata = m_cuePoints = {};
    FileStatus status = m_file.Open(path);
    m_open = bool(status);
    return status;
}

// The cast only serves to reach the device from a const method; asking for the position changes
// nothing.
int64_t FlvFileWriter::Offset() const
{
    return const_cast<AtomicFile&>(m_file).Device().pos();
}

void FlvFileWriter::WriteRaw(QByteArrayView bytes)
{
    WriteBytes(m_file.Device(), bytes.data(), bytes.size());
}

void FlvFileWriter::WriteBigEndian(uint64_t value, int count)
{
    // The qualifier is needed: without it, name lookup would stop at this member, which takes no
    // device.
    zanvo::WriteBigEndian(m_file.Device(), value, count);
}

// AMF0 numbers are IEEE doubles, most significant byte first. bit_cast hands over the bit pattern
// unchanged, so 1.0 becomes 3F F0 and six zero bytes.
void FlvFileWriter::WriteDoubleBE(double value)
{
    WriteBigEndian(std::bit_cast<uint64_t>(value), 8);
}

void FlvFileWriter::WriteBoolByte(bool flag)
{
    WriteBigEndian(flag ? 1 : 0, 1);
}

// The position is taken between marker and value, so that PatchDouble can later overwrite the
// eight value bytes and leave the marker alone.
void FlvFileWriter::WriteAmfNumber(double value, int64_t* position)
{
    WriteBigEndian(0x00, 1);
    if (position)
        *position = Offset();
    WriteDoubleBE(value);
}

void FlvFileWriter::WriteAmfBoolean(bool flag, int64_t* position)
{
    WriteBigEndian(0x01, 1);
    if (position)
        *position = Offset();
    WriteBoolByte(flag);
}

// Property names carry a 16-bit length but no type marker, so WriteAmfString writes its marker and
// then comes here for the rest.
void FlvFileWriter::WriteKey(QByteArrayView key)
{
    // The cut at 65535 bytes keeps the length field and the bytes after it in agreement; a wrapped
    // length would make a reader take the rest of the text for further properties.
    const QByteArrayView text = key.first(std::min<qsizetype>(key.size(), 0xFFFF));
    WriteBigEndian(uint64_t(text.size()), 2);
    WriteRaw(text);
}

void FlvFileWriter::WriteAmfString(QByteArrayView text)
{
    WriteBigEndian(0x02, 1);
    WriteKey(text);
}

// Lays down 13 bytes: signature, version 1, flags with video in bit 0 and audio in bit 2, the
// header length 9, and the zero size field that stands before the first tag. It has to come before
// any tag.
void FlvFileWriter::WriteFileHeader(bool hasVideo, bool hasAudio)
{
    WriteRaw("FLV");
    WriteBigEndian(1, 1);
    WriteBigEndian((hasVideo ? 0x01 : 0) | (hasAudio ? 0x04 : 0), 1);
    WriteBigEndian(9, 4);
    WriteBigEndian(0, 4);
}

// Writes a tag header whose size is still zero and notes where size and data lie. One pair of
// fields holds these offsets, so tags cannot nest: EndTag has to come before the next BeginTag.
void FlvFileWriter::BeginTag(uint8_t type, double time)
{
    const uint32_t milliseconds = FlvTimeMilliseconds(time);
    WriteBigEndian(type, 1);
    m_sizePosition = Offset();
    WriteBigEndian(0, 3);
    // The time is split into its low 24 bits and then its high 8: 20,000,000 ms is 0x1312D00,
    // stored as 31 2D 00 followed by 01.
    WriteBigEndian(milliseconds & 0xFFFFFF, 3);
    WriteBigEndian(milliseconds >> 24, 1);
    // The stream id, which is 0 in FLV.
    WriteBigEndian(0, 3);
    m_dataPosition = Offset();
}

// Takes the data size from the file position, so whatever was written since BeginTag counts. It
// goes into the tag's header and, with the header's length added, behind the tag: 100 bytes of
// data end with the number 111.
uint32_t FlvFileWriter::EndTag()
{
    const uint32_t dataSize = uint32_t(Offset() - m_dataPosition);
    PatchU24(m_sizePosition, dataSize);
    WriteBigEndian(dataSize + kTagHeaderSize, 4);
    return dataSize;
}

// Overwrites eight bytes at an earlier offset, then returns to where writing stood so that the
// next write still appends.
void FlvFileWriter::PatchDouble(int64_t position, double value)
{
    if (position == 0)
        return;
    QIODevice& device = m_file.Device();
    const int64_t back = device.pos();
    device.seek(position);
    WriteDoubleBE(value);
    device.seek(back);
}

// Serves the element counts of arrays, which are known only after the last property.
void FlvFileWriter::PatchU32(int64_t position, uint32_t value)
{
    if (position == 0)
        return;
    QIODevice& device = m_file.Device();
    const int64_t back = device.pos();
    device.seek(position);
    WriteBigEndian(value, 4);
    device.seek(back);
}

// Keeps the low 24 bits of value, so a tag's data has to stay below 16 MiB for its size to be
// recorded whole.
void FlvFileWriter::PatchU24(int64_t position, uint32_t value)
{
    if (position == 0)
        return;
    QIODevice& device = m_file.Device();
    const int64_t back = device.pos();
    device.seek(position);
    WriteBigEndian(value & 0xFFFFFF, 3);
    device.seek(back);
}

// Counts the property in memory; the count reaches the file in EndArray. The bytes go to the
// current end of the file, so array has to be the innermost one still open.
void FlvFileWriter::AddStringProperty(AmfArrayContext& array, QByteArrayView key, QByteArrayView text)
{
    ++array.count;
    WriteKey(key);
    WriteAmfString(text);
}

// With a patchPosition the value is a placeholder that can be overwritten later; with null it is
// final.
void FlvFileWriter::AddNumberProperty(AmfArrayContext& array, QByteArrayView key, double value, int64_t* patchPosition)
{
    ++array.count;
    WriteKey(key);
    WriteAmfNumber(value, patchPosition);
}

void FlvFileWriter::AddBooleanProperty(AmfArrayContext& array, QByteArrayView key, bool flag)
{
    ++array.count;
    WriteKey(key);
    WriteAmfBoolean(flag, nullptr);
}

// An AMF0 date is marker 0x0B, the milliseconds since 1970 as a double, and a signed 16-bit zone.
void FlvFileWriter::AddDateProperty(AmfArrayContext& array, QByteArrayView key, double secondsSince1970,
                                    int16_t zoneOffset)
{
    ++array.count;
    WriteKey(key);
    WriteBigEndian(0x0B, 1);
    WriteDoubleBE(secondsSince1970 * 1000.0);
    // Goes out in two's complement: -60 becomes FF C4.
    WriteBigEndian(uint16_t(zoneOffset), 2);
}

// Opens an array inside another. The outer one counts it as a single property, while inner starts
// from zero with a count field of its own.
void FlvFileWriter::BeginArrayProperty(AmfArrayContext& array, QByteArrayView key, AmfArrayContext& inner)
{
    ++array.count;
    WriteKey(key);
    WriteBigEndian(0x08, 1);
    // The offset has to be read after the marker and before the count, as it is the place that
    // EndArray patches.
    inner = {0, Offset()};
    WriteBigEndian(0, 4);
}

// An empty key followed by marker 0x09 ends an AMF0 array. Only then does the final count go back
// to the front.
void FlvFileWriter::EndArray(AmfArrayContext& array)
{
    WriteBigEndian(0, 2);
    WriteBigEndian(0x09, 1);
    PatchU32(array.countPosition, array.count);
}

// Starts the script tag and leaves both the tag and its array open for cue points or further
// properties. The eight totals that are not known yet are written as 0, with their positions kept
// for Close.
void FlvFileWriter::WriteOnMetaData(double frameRate, double duration, int width, int height, int videoCodecId,
                                    int audioCodecId, bool canSeekToEnd)
{
    BeginTag(kFlvScriptTag, 0);
    WriteAmfString("onMetaData");
    WriteBigEndian(0x08, 1);
    m_metadata = {0, Offset()};
    WriteBigEndian(0, 4);

    // One reading of the clock serves both date properties, so they name the same moment.
    const QDateTime now = CurrentDateTime();
    AddStringProperty(m_metadata, "metadatacreator", kOptionFlvMetadataCreator.Get().toLatin1());
    AddDateProperty(m_metadata, "metadatadate", double(now.toSecsSinceEpoch()), 0);
    AddStringProperty(m_metadata, "creationdate", CreationDateText(now.toLocalTime()));
    AddNumberProperty(m_metadata, "duration", duration);
    AddNumberProperty(m_metadata, "width", width);
    AddNumberProperty(m_metadata, "height", height);
    AddNumberProperty(m_metadata, "framerate", frameRate);
    AddNumberProperty(m_metadata, "videocodecid", videoCodecId);
    AddNumberProperty(m_metadata, "audiocodecid", audioCodecId);
    AddBooleanProperty(m_metadata, "canSeekToEnd", canSeekToEnd);
    AddNumberProperty(m_metadata, "lasttimestamp", 0, &m_lastTimestampPosition);
    AddNumberProperty(m_metadata, "lastkeyframetimestamp", 0, &m_lastKeyFramePosition);
    AddNumberProperty(m_metadata, "filesize", 0, &m_fileSizePosition);
    AddNumberProperty(m_metadata, "videosize", 0, &m_videoSizePosition);
    AddNumberProperty(m_metadata, "audiosize", 0, &m_audioSizePosition);
    AddNumberProperty(m_metadata, "datasize", 0, &m_dataSizePosition);
    AddNumberProperty(m_metadata, "videodatarate", 0, &m_videoRatePosition);
    AddNumberProperty(m_metadata, "audiodatarate", 0, &m_audioRatePosition);
    // Close divides by this to get the data rates.
    m_duration = duration;
}

// Opens an array within the metadata array. EndArray has to be called on CuePointsArray() before
// EndMetadataTag, which closes the outer array only.
void FlvFileWriter::BeginCuePoints()
{
    BeginArrayProperty(m_metadata, "cuePoints", m_cuePoints);
}

void FlvFileWriter::AddCuePoint(double time, QByteArrayView name, QByteArrayView type)
{
    AmfArrayContext entry;
    // The key is built from the count before BeginArrayProperty raises it, so the entries are
    // named 0, 1, 2 and so on.
    BeginArrayProperty(m_cuePoints, QByteArray::number(m_cuePoints.count), entry);
    AddStringProperty(entry, "name", name);
    // Rounded by way of milliseconds, so that a cue point agrees with the tag at the same time:
    // 1.23456 s becomes 1.235.
    AddNumberProperty(entry, "time", FlvTimeMilliseconds(time) / 1000.0);
    AddStringProperty(entry, "type", type);
    EndArray(entry);
}

void FlvFileWriter::AddNavigationCuePoint(double time)
{
    AddCuePoint(time, "", "navigation");
}

// The array's end marker belongs to the tag's data, so it has to be written before EndTag measures
// them.
void FlvFileWriter::EndMetadataTag()
{
    EndArray(m_metadata);
    m_dataSize += EndTag();
}

// The flags byte goes in front of the data, so the answer and the running total grow by size + 1.
// Null data or a size of 0 or less still writes a tag, holding the flags byte alone.
uint32_t FlvFileWriter::WriteAudioTag(double time, int formatCode, int sampleRate, int bytesPerSample, int channels,
                                      const uint8_t* data, int size)
{
    const double t = FlvTimeMilliseconds(time) / 1000.0;
    BeginTag(kFlvAudioTag, time);
    // The maximum keeps the latest time even when tags come out of order, and t is rounded as in
    // the tag, so metadata and tag agree.
    m_lastTimestamp = std::max(m_lastTimestamp, t);
    WriteBigEndian(AudioFirstByte(formatCode, sampleRate, bytesPerSample, channels), 1);
    if (data && size > 0)
        WriteRaw(QByteArrayView(data, size));
    const uint32_t dataSize = EndTag();
    m_audioSize += dataSize;
    return dataSize;
}

uint32_t FlvFileWriter::WriteVideoTag(double time, bool isKeyFrame, int codecId, const uint8_t* data, int size)
{
    const double t = FlvTimeMilliseconds(time) / 1000.0;
    BeginTag(kFlvVideoTag, time);
    m_lastTimestamp = std::max(m_lastTimestamp, t);
    if (isKeyFrame)
        m_lastKeyFrameTimestamp = std::max(m_lastKeyFrameTimestamp, t);
    // The frame type fills the high half: an H.263 key frame starts with 0x12, an inter frame with
    // 0x22.
    WriteBigEndian((isKeyFrame ? 0x10 : 0x20) | (codecId & 0x0F), 1);
    // For VP6, FLV has one more byte here, the amount to crop at the edges; 0 crops nothing. It
    // counts towards the data size.
    if (codecId == kFlvCodecVp6)
        WriteBigEndian(0, 1);
    if (data && size > 0)
        WriteRaw(QByteArrayView(data, size));
    const uint32_t dataSize = EndTag();
    m_videoSize += dataSize;
    return dataSize;
}

FileStatus FlvFileWriter::Close()
{
    if (!m_open)
        return {};
    // Cleared before the commit, so a second Close or a new Open does not try a failed commit
    // again.
    m_open = false;
    // Each patch puts the position back, so the device stands at the end of the file here.
    m_fileSize = uint32_t(Offset());
    // The totals are known whatever the duration; only the data rates need one.
    if (m_duration > 0) {
        // Bytes become kilobits per second: 1,000,000 bytes over 10 s give 800.
        m_videoDataRate = m_videoSize * 8.0 / m_duration / 1000;
        m_audioDataRate = m_audioSize * 8.0 / m_duration / 1000;
    }
    // WriteOnMetaData sets all eight positions together, so one of them tells whether there is
    // anything to patch.
    if (m_fileSizePosition != 0) {
        PatchDouble(m_lastTimestampPosition, m_lastTimestamp);
        PatchDouble(m_lastKeyFramePosition, m_lastKeyFrameTimestamp);
        PatchDouble(m_fileSizePosition, m_fileSize);
        PatchDouble(m_videoSizePosition, m_videoSize);
        PatchDouble(m_audioSizePosition, m_audioSize);
        PatchDouble(m_dataSizePosition, m_dataSize);
        PatchDouble(m_videoRatePosition, m_videoDataRate);
        PatchDouble(m_audioRatePosition, m_audioDataRate);
    }
    return m_file.Commit();
}

// Searches the raw bytes of the whole file, held in memory, without following its tags. -1 marks a
// number not found yet, and until both are there a later match replaces an earlier one.
bool ReadFlvFrameSize(const QString& path, int& width, int& height)
{
    width = -1;
    height = -1;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A key too close to the end of the file to have nine bytes after it leaves value as it was.
    const auto numberAfter = [&](qsizetype keyEnd, int& value) {
        // The AMF0 marker, then a big-endian double.
        if (keyEnd + 9 > bytes.size())
            return;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | uint8_t(bytes[keyEnd + 1 + i]);
        const double number = std::bit_cast<double>(bits);
        // A NaN, an infinity or a huge number counts as found, with the value 0; converting it to
        // int would be undefined.
        value = std::isfinite(number) && std::abs(number) < 1e9 ? int(number) : 0;
    };
    // end is the offset just past a possible key; 5 is the length of the shorter one.
    for (qsizetype end = 5; end <= bytes.size(); ++end) {
        if (end >= 6 && QByteArrayView(bytes).sliced(end - 6, 6) == "height")
            numberAfter(end, height);
        else if (QByteArrayView(bytes).sliced(end - 5, 5) == "width")
            numberAfter(end, width);
        if (width != -1 && height != -1)
            return true;
    }
    return false;
}

double FlvContents::VideoDuration() const
{
    return video.empty() ? 0 : video.back().time + 0.001;
}

double FlvContents::VideoFrameRate() const
{
    if (video.empty())
        return 0;
    const double last = video.back().time;
    // Tags that all share one time give no rate of their own; take them as one frame per millisecond's span.
    if (video.size() == 1 || last <= 0)
        return 1 / (last + 0.001);
    // There is one interval fewer than there are tags: 31 tags with the last at 1.0 s give 30. The
    // span is counted from time 0, not from the first tag.
    return double(video.size() - 1) / last;
}

// value is written only on success. A read that comes up short has still used up the bytes it got.
bool ReadFlvNumber(QIODevice& device, int count, uint32_t& value)
{
    char bytes[4];
    if (count < 1 || count > 4 || device.read(bytes, count) != count)
        return false;
    value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | uint8_t(bytes[i]);
    return true;
}

bool ReadFlvFileHeader(QIODevice& device)
{
    // Three bytes of signature, then version and flags, which are read past without a test.
    char header[5];
    uint32_t dataOffset = 0;
    uint32_t previousSize = 0;
    // The order of the conditions is the order of the file. A header longer than 9 bytes passes,
    // because the seek goes to where the header says the tags begin.
    return device.read(header, 5) == 5 && QByteArrayView(header, 3) == "FLV" && ReadFlvNumber(device, 4, dataOffset) &&
           dataOffset >= 9 && device.seek(dataOffset) && ReadFlvNumber(device, 4, previousSize);
}

// Takes the 11 bytes in file order. On failure the type and the size in header may already have
// been replaced.
bool ReadFlvTagHeader(QIODevice& device, FlvTagHeader& header)
{
    uint32_t timestamp = 0;
    uint32_t extended = 0;
    uint32_t streamId = 0;
    if (!ReadFlvNumber(device, 1, header.type) || !ReadFlvNumber(device, 3, header.dataSize) ||
        !ReadFlvNumber(device, 3, timestamp) || !ReadFlvNumber(device, 1, extended) ||
        !ReadFlvNumber(device, 3, streamId))
        return false;
    // The extended byte holds the top 8 bits, so the times run on past 16,777,215 ms without a
    // break.
    header.time = extended << 24 | timestamp;
    return true;
}

// Each turn of the loop takes a tag header, the flags byte, the rest of the data and the size
// field behind the tag. A path that went on without reading that last field would take the next
// header four bytes too early.
int ReadFlvTags(QIODevice& device, bool withVideo, FlvContents& contents, const FlvProgress& progress)
{
    const auto readBig = [&](int count, uint32_t& value) { return ReadFlvNumber(device, count, value); };
    if (!ReadFlvFileHeader(device))
        return IDS_UNREADABLE_FILE.id;

    contents = FlvContents();
    // At least 1, because the progress fraction divides by it and a device may report a size of 0.
    const double length = std::max<double>(1, double(device.size()));
    uint32_t previousSize = 0;
    for (;;) {
        if (progress && !progress(std::min(1.0, double(device.pos()) / length)))
            return IDS_UNREADABLE_FILE.id;
        FlvTagHeader tagHeader;
        if (!ReadFlvTagHeader(device, tagHeader))
            break;
        const uint32_t type = tagHeader.type;
        const uint32_t dataSize = tagHeader.dataSize;
        const double time = double(tagHeader.time) * 0.001;
        // An empty tag still has its size field, which has to be read to reach the next header.
        if (dataSize == 0) {
            // No flags byte to keep: skipped.
            if (!readBig(4, previousSize))
                break;
            continue;
        }
        uint32_t flags = 0;
        if (!readBig(1, flags))
            break;
        // Tested whether or not video is wanted, so a packet of VP6 or a later codec ends the read
        // even when only sound was asked for.
        if (type == kFlvVideoTag && (flags & 0x0F) >= kFlvCodecVp6)
            return IDS_FLV_CANNOT_REENCODE.id;

        // A tag with nothing but its flags byte holds no packet and is dropped.
        const bool keep =
            dataSize > 1 && (type == kFlvAudioTag || type == kFlvScriptTag || (type == kFlvVideoTag && withVideo));
        bool complete = true;
        if (keep) {
            CFLVTag tag;
            tag.time = time;
            tag.flags = uint8_t(flags);
            tag.data = device.read(dataSize - 1);
            // A short read means that the file ends inside this tag. The part that was read is
            // still stored, and the loop ends further down.
            complete = tag.data.size() == qsizetype(dataSize - 1);
            // Uncompressed sound is in the byte order of the machines that write FLV files: little-endian.
            if (type == kFlvAudioTag && (tag.flags & 0xF0) == 0)
                tag.flags |= 0x30;
            // Counts the flags byte too, so the largest sizes are those of the tags' data, one
            // more than the packet's.
            const int size = int(dataSize);
            if (type == kFlvScriptTag) {
                // Script tags have no flags byte: what was taken for one is the first byte of the
                // AMF0 data, so it goes back in front and flags is left 0.
                tag.data.prepend(char(std::exchange(tag.flags, 0)));
                contents.scripts.push_back(std::move(tag));
            } else if (type == kFlvAudioTag) {
                contents.audio.push_back(std::move(tag));
                contents.largestAudioPacket = std::max(contents.largestAudioPacket, size);
            } else {
                contents.video.push_back(std::move(tag));
                contents.largestVideoPacket = std::max(contents.largestVideoPacket, size);
            }
        } else if (dataSize > 1) {
            complete = device.skip(dataSize - 1) == qint64(dataSize - 1);
        }
        // Data that ends here is no error: the loop stops, and the answer is still 0.
        if (!complete || !readBig(4, previousSize))
            break;
    }
    return 0;
}

int ReadFlvFile(const QString& path, bool withVideo, FlvContents& contents, QString* error, const FlvProgress& progress)
{
    // A device or pipe, which might never end, is refused like a missing file.
    QFile file(path);
    const bool regular = QFileInfo(path).isFile();
    if (!regular || !file.open(QIODevice::ReadOnly)) {
        // For a path that is no regular file, open was never tried and errorString has no reason
        // to give, so the system's text for a missing file stands in.
        if (error)
            *error = IDS_FILE_READ_ERROR(path, regular ? file.errorString() : qt_error_string(ENOENT));
        return IDS_UNREADABLE_FILE.id;
    }
    return ReadFlvTags(file, withVideo, contents, progress);
}

} // namespace zanvo
