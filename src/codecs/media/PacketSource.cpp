/*
 * Hands out stored packets as timed samples from one of two kinds of source: tag lists borrowed
 * from their owner, or a table of positions in an open FLV file. PacketSource fills the two pins,
 * and a consumer then asks a pin for its type and buffer size, moves the index if it likes, and
 * pulls samples with FillBuffer until none comes. A pin's index, the type and description it sent
 * last, and its sound decoder carry over from one pull to the next, so a jump has to clear them.
 * Reset, SetDuration, IsSync and StartOf take no lock themselves.
 */
#include "codecs/media/PacketSource.h"

#include "codecs/FlvFile.h"
#include "codecs/H263PictureDecoder.h"
#include "codecs/ScreenVideo.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/PacketDecoders.h"
#include "codecs/media/SoundPackets.h"
#include "platform/Prompts.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

constexpr int64_t kUnitsPerMillisecond = 10'000;
constexpr double kUnitsPerSecond = 1e7;
constexpr int kQuickTimeCountSize = 4;

int64_t TagTime(double seconds)
{
    return MediaTimeUnits(seconds);
}

// The sample frames of one FLV audio tag body, flags byte first; 0 for formats whose length the body does not tell.
int64_t FlvTagSamples(const QByteArray& body)
{
    // Bit 0 of the flags means stereo and bit 1 means 16-bit samples. Uncompressed stereo in 16
    // bits takes 4 bytes a frame, so 4096 bytes of data give 1024 frames, and a partial frame at
    // the end is not counted.
    if (body.isEmpty())
        return 0;
    const uint8_t flags = uint8_t(body[0]);
    const int channels = flags & 1 ? 2 : 1;
    const auto* data = reinterpret_cast<const uint8_t*>(body.constData()) + 1;
    const qsizetype size = body.size() - 1;
    switch (flags & 0xF0) {
    case kSoundCodeRaw:
    case kSoundCodePcm: return size / (channels * (flags & 2 ? 2 : 1));
    case kSoundCodeAdpcm: return AdpcmPacketFrames({data, size_t(size)}, channels);
    case kSoundCodeMp3: return Mp3PacketFrames({data, size_t(size)}, false);
    default: return 0;
    }
}

} // namespace

PacketPin::PacketPin() = default;
PacketPin::~PacketPin() = default;

void PacketPin::Reset()
{
    m_tags = nullptr;
    m_types = nullptr;
    m_descriptions = nullptr;
    m_file = nullptr;
    m_table.clear();
    m_type.reset();
    m_first = 0;
    m_current = 0;
    // A last index below the first makes the range empty, so FillBuffer returns nothing until a
    // source is set.
    m_last = -1;
    m_largest = 0;
    m_lastTypeIndex = -1;
    m_lastDescription = nullptr;
    m_soundDecoder.reset();
    SetDuration(0);
}

void PacketPin::SetDuration(double seconds)
{
    m_duration = seconds;
    // Rounds up to a whole 100 ns unit, so that the stop time does not fall before the true end:
    // 1.5 units become 2. A negative duration counts as 0.
    m_stop = MediaTimeUnits(std::ceil(std::max(0.0, seconds) * kUnitsPerSecond) / kUnitsPerSecond);
}

PacketPin::Result PacketPin::GetMediaType(int position, CMediaTypeObj& type) const
{
    const std::scoped_lock lock(m_lock);
    // Only a file's stream sets this one type; pins that play tags look in their list instead.
    if (m_type) {
        if (position > 0)
            return Result::NoMoreItems;
        type = *m_type;
        return Result::Ok;
    }
    if (!m_types)
        return Result::Unexpected;
    if (position < 0)
        return Result::InvalidArgument;
    if (size_t(position) >= m_types->size())
        return Result::NoMoreItems;
    const CMediaTypeObj& listed = (*m_types)[size_t(position)];
    if (listed.subtype != kSubtypeQuickTimeAudio) {
        type = listed;
        return Result::Ok;
    }
    // QuickTime sound is handed out decoded, always in 16 bits.
    const auto stored = listed.WaveFormat();
    // The format is rebuilt from the stored channels and rate, whatever the stored sample size.
    // Stereo at 44100 Hz gives a block of 4 bytes and 176400 bytes a second; without a stored
    // format it is mono with a rate of 0.
    WaveFormatFields wave;
    wave.formatTag = 1;
    wave.channels = stored ? stored->channels : 1;
    wave.samplesPerSecond = stored ? stored->samplesPerSecond : 0;
    wave.bitsPerSample = 16;
    wave.blockAlign = uint16_t(wave.channels * 2);
    wave.averageBytesPerSecond = wave.blockAlign * wave.samplesPerSecond;
    type = CMediaTypeObj::Audio(kSubtypePcm, wave);
    return Result::Ok;
}

bool PacketPin::CheckMediaType(const CMediaTypeObj& type) const
{
    const std::scoped_lock lock(m_lock);
    if (m_type)
        return m_type->IsEqual(type);
    if (!m_types)
        return false;
    return std::any_of(m_types->begin(), m_types->end(), [&](const CMediaTypeObj& listed) {
        return listed.subtype == kSubtypeQuickTimeAudio || listed.IsEqual(type);
    });
}

int PacketPin::BufferSize() const
{
    const std::scoped_lock lock(m_lock);
    // A source whose largest packet is 0 still reports 1, because 0 means that there is no source.
    return HasSource() ? std::max(m_largest, 1) : 0;
}

int PacketPin::CurrentIndex() const
{
    const std::scoped_lock lock(m_lock);
    return m_current;
}

void PacketPin::SetStartIndex(int index)
{
    const std::scoped_lock lock(m_lock);
    // The inner maximum keeps the bounds in order for an empty range, as std::clamp requires. In a
    // range of 5 to 9, index 2 becomes 5 and index 12 becomes 9.
    m_current = std::clamp(index, m_first, std::max(m_first, m_last));
}

bool PacketPin::IsSync(int index) const
{
    if (m_tags) {
        const CFLVTag& tag = (*m_tags)[size_t(index)];
        // Imported packets keep their sync flag in the header at the front of their data. Without
        // a readable header the packet does not count as a sync point.
        if ((tag.flags & 0x0F) == kVideoCodeDemuxed || (tag.flags & 0xF0) == kSoundCodeDemuxed) {
            const auto header = MediaSampleHeader::Read(tag.data);
            return header && (header->sampleFlags & MediaSampleHeader::kSyncPoint);
        }
        // For other tags only video depends on earlier frames, so sound can start at any tag,
        // while video needs the key frame type in the upper four bits of the flags.
        return !m_types || m_types->empty() || m_types->front().majorType != kMediaTypeVideo ||
               tag.flags >> 4 == kFrameTypeKey;
    }
    // The table of a file holds no flags, so SeekTo reads them from the file when the stream is
    // video.
    return true;
}

int64_t PacketPin::StartOf(int index) const
{
    if (m_tags)
        return TagTime((*m_tags)[size_t(index)].time);
    return m_table[size_t(index)].time * kUnitsPerMillisecond;
}

void PacketPin::SeekTo(int64_t time)
{
    const std::scoped_lock lock(m_lock);
    int target = m_first;
    // The scan ends at the first start beyond the time, so it relies on starts that do not
    // decrease. With starts 40 ms apart and sync samples at 0 and 5, a seek to 280 ms passes index
    // 7 and settles on 5. If no sync sample is found, the target stays at the first index.
    for (int i = m_first; i <= m_last && StartOf(i) <= time; ++i) {
        if (IsSync(i) || !m_tags)
            target = i;
    }
    if (m_file && m_type && m_type->majorType == kMediaTypeVideo) {
        // Key frames of a file's video are told by the first byte of each tag.
        target = m_first;
        for (int i = m_first; i <= m_last && StartOf(i) <= time; ++i) {
            char flags = 0;
            if (m_file->seek(m_table[size_t(i)].position) && m_file->getChar(&flags) &&
                uint8_t(flags) >> 4 == kFrameTypeKey)
                target = i;
        }
    }
    m_current = target;
    // After a jump the next sample must again carry its media type or its whole description. For
    // QuickTime sound this also makes the next tag with a description build a new decoder, which
    // drops the state from before the jump.
    m_lastTypeIndex = -1;
    m_lastDescription = nullptr;
}

std::optional<MediaSample> PacketPin::FillBuffer()
{
    const std::scoped_lock lock(m_lock);
    if (!HasSource() || m_current > m_last)
        return {};
    // The index moves on before anything is read, so an entry that cannot be read is passed over
    // and not tried again.
    const int index = m_current++;
    MediaSample sample;
    sample.start = StartOf(index);
    // A sample lasts until the next one starts. The last in the range has no successor and ends at
    // the stop time of the pin.
    sample.stop = index < m_last ? StartOf(index + 1) : m_stop;

    if (m_file) {
        const Entry& entry = m_table[size_t(index)];
        // When the seek fails, the sample still goes out with its times but without bytes, and in
        // a video stream it is then no sync point.
        if (m_file->seek(entry.position))
            sample.bytes = m_file->read(entry.size);
        sample.syncPoint = !m_type || m_type->majorType != kMediaTypeVideo ||
                           (!sample.bytes.isEmpty() && uint8_t(sample.bytes[0]) >> 4 == kFrameTypeKey);
        return sample;
    }

    const CFLVTag& tag = (*m_tags)[size_t(index)];
    // The first listed type decides how all tags of the list are laid out.
    const MediaGuid subtype = m_types && !m_types->empty() ? m_types->front().subtype : MediaGuid{};
    if (subtype == kSubtypeFlvVideo || subtype == kSubtypeFlvAudio) {
        // The flags byte goes back in front of the data, which gives the same layout as a tag read
        // from a file. With a largest size of 500, at most 499 bytes of data follow it.
        sample.bytes = char(tag.flags) + tag.data.left(std::max(0, m_largest - 1));
        sample.syncPoint = subtype == kSubtypeFlvAudio || tag.flags >> 4 == kFrameTypeKey;
        return sample;
    }
    const CSampleDescriptionObj* description =
        m_descriptions && size_t(index) < m_descriptions->size() ? (*m_descriptions)[size_t(index)].get() : nullptr;
    if (subtype == kSubtypeQuickTimeVideo) {
        // A description that the one before already gave is sent as its bare size field.
        if (description && description != m_lastDescription)
            sample.bytes = description->blob;
        else
            sample.bytes = QByteArray::fromHex("00000004");
        m_lastDescription = description;
        sample.bytes += tag.data;
        sample.syncPoint = tag.flags >> 4 == kFrameTypeKey;
        return sample;
    }
    if (subtype == kSubtypeQuickTimeAudio) {
        // The decoder lives on across tags that share a description, and a tag without one
        // continues with the decoder at hand.
        if (description && description != m_lastDescription) {
            m_soundDecoder = PacketAudioDecoder::ForQuickTime(*description);
            m_lastDescription = description;
        }
        std::vector<int16_t> samples;
        if (m_soundDecoder && tag.data.size() > kQuickTimeCountSize)
            m_soundDecoder->Decode(reinterpret_cast<const uint8_t*>(tag.data.constData()) + kQuickTimeCountSize,
                                   int(tag.data.size()) - kQuickTimeCountSize, samples);
        // Each value takes 2 bytes, so 1000 decoded values make 2000 bytes, cut to the size that
        // BufferSize promises. Without a decoder the sample is empty but keeps its times.
        const qsizetype bytes = std::min<qsizetype>(qsizetype(samples.size()) * 2, m_largest);
        sample.bytes = QByteArray(reinterpret_cast<const char*>(samples.data()), bytes);
        sample.syncPoint = true;
        return sample;
    }
    // Packets of the import carry how their container delivered them.
    const auto header = MediaSampleHeader::Read(tag.data);
    if (header) {
        sample.bytes = tag.data.mid(MediaSampleHeader::kSize);
        sample.syncPoint = header->sampleFlags & MediaSampleHeader::kSyncPoint;
        sample.preroll = header->sampleFlags & MediaSampleHeader::kPreroll;
        sample.discontinuity = header->sampleFlags & MediaSampleHeader::kDiscontinuity;
        // Times from the container replace those derived from the tags. If only the start is
        // known, the stop equals it and the sample has no length.
        if (header->sampleFlags & MediaSampleHeader::kTimeValid) {
            sample.start = header->start;
            sample.stop = header->sampleFlags & MediaSampleHeader::kStopValid ? header->stop : header->start;
        }
        // The remembered index starts at -1, so the first sample after a reset or a seek carries
        // its type if the index is in the list.
        if (int(header->mediaTypeIndex) != m_lastTypeIndex && m_types && header->mediaTypeIndex < m_types->size())
            sample.mediaType = (*m_types)[header->mediaTypeIndex];
        m_lastTypeIndex = int(header->mediaTypeIndex);
    }
    return sample;
}

PacketSource::PacketSource() = default;
PacketSource::~PacketSource() = default;

void PacketSource::SetPinSource(int pin, const std::vector<CFLVTag>& tags, const std::vector<CMediaTypeObj>& types,
                                const std::vector<std::shared_ptr<CSampleDescriptionObj>>& descriptions, int largest,
                                double duration, int first, int last)
{
    // A source set from outside replaces a movie that this source read.
    if (m_movie && &tags != &m_movie->m_videoTags && &tags != &m_movie->m_audioTags) {
        m_pins[0].Reset();
        m_pins[1].Reset();
        m_movie.reset();
    }
    m_file.close();
    for (PacketPin& each : m_pins) {
        if (each.m_file) {
            const std::scoped_lock lock(each.m_lock);
            each.Reset();
        }
    }
    PacketPin& target = Pin(pin);
    const std::scoped_lock lock(target.m_lock);
    target.Reset();
    // Types and descriptions are held by address just as the tags are, so the caller's lists must
    // stay in place while the pin plays.
    target.m_tags = &tags;
    target.m_types = &types;
    target.m_descriptions = &descriptions;
    target.m_largest = largest;
    target.SetDuration(duration);
    target.m_first = std::max(first, 0);
    // With 10 tags a last index of 20 becomes 9, and an empty list gives -1, the empty range.
    target.m_last = std::min(last, int(tags.size()) - 1);
    target.m_current = target.m_first;
}

bool PacketSource::LoadFlvFile(const QString& path, QString* error)
{
    // The pins let go of the old tags and file before the movie is destroyed and the file closed.
    // A load that fails from here on leaves both pins without a source.
    for (PacketPin& pin : m_pins) {
        const std::scoped_lock lock(pin.m_lock);
        pin.Reset();
    }
    m_movie.reset();
    m_file.close();
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile() || !m_file.open(QIODevice::ReadOnly)) {
        const QString text = IDS_FILE_READ_ERROR(QFileInfo(path).fileName(), m_file.errorString());
        // A caller that passes a string gets the text there and no message is shown.
        if (error)
            *error = text;
        else
            ShowError(text);
        return false;
    }
    if (!ReadFlvFileHeader(m_file)) {
        m_file.close();
        return false;
    }
    PacketPin& video = m_pins[0];
    PacketPin& audio = m_pins[1];
    FlvTagHeader tag;
    uint32_t previous = 0;
    while (ReadFlvTagHeader(m_file, tag)) {
        const int64_t position = m_file.pos();
        // Tags of other types get no entry, but their data is still stepped over below.
        PacketPin* pin = tag.type == kFlvAudioTag ? &audio : tag.type == kFlvVideoTag ? &video : nullptr;
        // A tag without data has not even the byte that tells its format.
        if (pin && tag.dataSize > 0) {
            pin->m_table.push_back({position, int(tag.dataSize), int64_t(tag.time)});
            pin->m_largest = std::max(pin->m_largest, int(tag.dataSize));
        }
        // The 4 bytes after the data are read only to reach the next tag. The entry is already in
        // the table by then, so a break here keeps it.
        if (!m_file.seek(position + tag.dataSize) || !ReadFlvNumber(m_file, 4, previous))
            break;
    }
    const auto body = [&](const PacketPin::Entry& entry) {
        return m_file.seek(entry.position) ? m_file.read(entry.size) : QByteArray();
    };
    if (!video.m_table.empty()) {
        const QByteArray first = body(video.m_table.front());
        const int codec = first.isEmpty() ? 0 : uint8_t(first[0]) & 0x0F;
        BitmapInfoHeader header;
        H263PictureDecoder decoder;
        const auto* picture = reinterpret_cast<const uint8_t*>(first.constData()) + 1;
        const int length = int(first.size()) - 1;
        // The picture size is learned by decoding the first frame. With another codec, or when
        // decoding fails, the header keeps its default size and compression.
        if ((codec == kFlvCodecH263 && decoder.DecodePicture(picture, length, true)) ||
            (codec == kFlvCodecScreen && DecodeScreenVideo(decoder, picture, length, true))) {
            header.biWidth = decoder.width;
            header.biHeight = decoder.height;
            header.biCompression = uint32_t(codec);
        }
        video.m_type = CMediaTypeObj::Video(kSubtypeFlvVideo, header, 0);
        // The last frame gets 1 ms to show: a last time of 4000 ms gives a duration of 4.001 s.
        video.SetDuration(double(video.m_table.back().time + 1) / 1000);
    }
    if (!audio.m_table.empty()) {
        const QByteArray first = body(audio.m_table.front());
        const uint8_t flags = first.isEmpty() ? 0 : uint8_t(first[0]);
        audio.m_type = CMediaTypeObj::StoredAudio(kSubtypeFlvAudio, flags & 1 ? 2 : 1,
                                                  SoundRateFromIndex((flags >> 2) & 3), flags & 2 ? 16 : 8, 0);
        const QByteArray last = body(audio.m_table.back());
        const int rate = SoundRateFromIndex(last.isEmpty() ? 0 : (uint8_t(last[0]) >> 2) & 3);
        // The end is the start of the last tag plus its length, rounded up to a millisecond. With
        // 1152 frames at 44100 Hz, about 26.1 ms, a tag at 1000 ms ends at 1027 ms. A format of
        // unknown length adds nothing.
        const double lastMs = double(audio.m_table.back().time) + std::ceil(FlvTagSamples(last) * 1000.0 / rate);
        audio.SetDuration(lastMs / 1000);
    }
    for (PacketPin* pin : {&video, &audio}) {
        // Only now does HasSource become true, also for a stream without tags, whose last index of
        // -1 makes FillBuffer return nothing.
        pin->m_file = &m_file;
        pin->m_first = 0;
        pin->m_current = 0;
        pin->m_last = int(pin->m_table.size()) - 1;
    }
    return true;
}

bool PacketSource::LoadQuickTimeMovie(const QString& path)
{
    // The movie is opened on the side, so a failure leaves the pins and the current movie as they
    // were.
    auto movie = std::make_unique<CMediaObj>();
    movie->m_showProgress = false;
    if (movie->OpenWithFFmpeg(path, true, false) != 0)
        return false;
    // The pins may still point into the old movie, which the assignment below destroys.
    for (PacketPin& pin : m_pins) {
        const std::scoped_lock lock(pin.m_lock);
        pin.Reset();
    }
    m_movie = std::move(movie);
    const CMediaObj& media = *m_movie;
    SetPinSource(kVideoPin, media.m_videoTags, media.m_videoMediaTypes, media.m_videoTagDescriptions,
                 media.m_largestVideoPacket, media.m_videoDuration, 0, int(media.m_videoTags.size()) - 1);
    SetPinSource(kAudioPin, media.m_audioTags, media.m_audioMediaTypes, media.m_audioTagDescriptions,
                 media.m_largestAudioPacket, media.m_audioDuration, 0, int(media.m_audioTags.size()) - 1);
    return true;
}

} // namespace zanvo
