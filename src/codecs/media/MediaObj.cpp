/*
 * Manages a CMediaObj from creation to storage: emptying, copying, comparing, sharing and
 * serializing it, with small conversions for packet headers, times and sound rates. Intern looks
 * for an equal object in a process-wide list of weak references under a lock, and the destructor
 * takes the object out of that list. Serialize uses one field order for both directions, so each
 * read must match its write. On loading it empties the object first, reads the fields, derives
 * what older schemas lack, and then checks the per-tag lists before a waveform is made.
 */
#include "codecs/media/MediaObj.h"

#include "platform/Archive.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zanvo {

namespace {

// The version byte that Serialize writes. A field added to the stream needs a higher number here
// and a threshold like those below, so that older data is still read in its own layout.
constexpr int kMediaSchema = 6;
constexpr int kFirstSchemaWithoutOldWords = 3;
constexpr int kFirstSchemaWithBothDurations = 3;
constexpr int kFirstSchemaWithFrameRate = 5;
constexpr int kFirstSchemaWithMp3Fields = 6;
// Must stay in ascending order, since SoundRateIndex takes the first entry that is large enough.
constexpr int kRates[] = {5512, 11025, 22050, 44100};

// Every interned media object, so that equal imports share one.
struct MediaRegistry {
    // Held for every look at or change to the list, so two threads interning equal objects cannot
    // both add theirs.
    std::mutex lock;
    // Weak references, so being listed does not keep an object alive.
    std::vector<std::weak_ptr<CMediaObj>> media;
};

MediaRegistry& Registry()
{
    static MediaRegistry registry;
    return registry;
}

// The four-iterator form of std::equal also compares lengths, so lists of different size are
// unequal and neither is read past its end.
template <class T>
bool ListsEqual(const std::vector<T>& a, const std::vector<T>& b, bool (*equal)(const T&, const T&))
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), equal);
}

// Two nulls are equal, a null and a description are not, and a shared pointer spares the
// comparison by content.
bool DescriptionsEqual(const std::shared_ptr<CSampleDescriptionObj>& a, const std::shared_ptr<CSampleDescriptionObj>& b)
{
    return a == b || (a && b && a->IsEqual(*b));
}

bool MediaTypesEqual(const CMediaTypeObj& a, const CMediaTypeObj& b)
{
    return a.IsEqual(b);
}

// A 32-bit length and then the bytes; an empty block is just a zero length. On loading, the length
// goes through CheckCount before it is used to read.
void ExchangeBlock(CArchive& ar, QByteArray& block)
{
    if (ar.IsStoring()) {
        ar.WriteDword(uint32_t(block.size()));
        ar.Write(block);
    } else {
        block = ar.Read(ar.CheckCount(ar.ReadDword()));
    }
}

void ExchangeDescriptionReferences(CArchive& ar, std::vector<std::shared_ptr<CSampleDescriptionObj>>& list)
{
    ar.Array(list, [&](std::shared_ptr<CSampleDescriptionObj>& description) { ar.Object(description); });
}

void ExchangeThumbnail(CArchive& ar, QImage& thumbnail)
{
    // A null image is stored as width 0 and height 0 with no rows, which the loading half turns
    // back into a null image.
    if (ar.IsStoring()) {
        const QImage image = thumbnail.convertToFormat(QImage::Format_ARGB32);
        ar.WriteDword(uint32_t(image.isNull() ? 0 : image.width()));
        ar.WriteDword(uint32_t(image.isNull() ? 0 : image.height()));
        for (int y = 0; y < image.height(); ++y)
            ar.Write(image.constScanLine(y), qsizetype(image.width()) * 4);
        return;
    }
    const uint32_t width = ar.ReadDword();
    const uint32_t height = ar.ReadDword();
    if (width == 0 || height == 0) {
        thumbnail = QImage();
        return;
    }
    // The two side limits are tested first and keep the product small: at most 16384 * 16384 * 4,
    // or 1,073,741,824 bytes. Comparing that with the bytes left avoids allocating a picture the
    // archive cannot fill.
    if (width > 16384 || height > 16384 || qsizetype(width) * height * 4 > ar.BytesLeft())
        CArchive::Fail(CArchiveException::Cause::BadData);
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        ar.Read(image.scanLine(y), qsizetype(width) * 4);
    thumbnail = image;
}

} // namespace

ZANVO_SERIAL_CLASS(CMediaObj, kMediaSchema);

int64_t MediaTimeUnits(double seconds)
{
    // About 29,000 years either way.
    constexpr double kLimit = 9e18;
    // Example: 1.5 seconds give 15,000,000 units. The limit of 9e18 lies below the int64_t maximum
    // of about 9.22e18, so the rounding cannot overflow, and NaN, which clamping would let
    // through, becomes 0.
    const double units = seconds * 1e7;
    return std::isnan(units) ? 0 : std::llround(std::clamp(units, -kLimit, kLimit));
}

int ClampedFrameCount(double frames)
{
    // Rounds up, but first takes off a tiny amount so that floating-point noise adds no frame:
    // 1024.0000000001 gives 1024, while 1024.2 gives 1025. Negative counts become 0.
    return std::isnan(frames) ? 0 : int(std::clamp(std::ceil(frames - 1e-9), 0.0, double(INT32_MAX)));
}

// Picks the lowest listed rate that is not below the given one: 8000 gives index 1 (11025).
// Anything above 22050 ends at index 3, so 48000 is mapped down to 44100.
int SoundRateIndex(int rate)
{
    for (int index = 0; index < 3; ++index) {
        if (kRates[index] >= rate)
            return index;
    }
    return 3;
}

int SoundRateFromIndex(int index)
{
    // Indexes outside the table take the nearest end: -1 gives 5512 and 7 gives 44100.
    return kRates[std::clamp(index, 0, 3)];
}

QByteArray MediaSampleHeader::ToBytes() const
{
    // The zero fill matters: bytes 4 to 7, 32 to 35 and 40 to 43 are not written below and stay
    // zero.
    QByteArray bytes(kSize, '\0');
    char* out = bytes.data();
    qToLittleEndian<uint32_t>(dataSize, out);
    qToLittleEndian<uint32_t>(sampleFlags, out + 8);
    // The data size is stored three times, at offsets 0, 12 and 44; Read takes it from offset 0.
    qToLittleEndian<int32_t>(int32_t(dataSize), out + 12);
    qToLittleEndian<int64_t>(start, out + 16);
    qToLittleEndian<int64_t>(stop, out + 24);
    qToLittleEndian<uint32_t>(mediaTypeIndex, out + 36);
    qToLittleEndian<int32_t>(int32_t(dataSize), out + 44);
    qToLittleEndian<int64_t>(mediaStart, out + 48);
    qToLittleEndian<int64_t>(mediaStop, out + 56);
    return bytes;
}

std::optional<MediaSampleHeader> MediaSampleHeader::Read(const QByteArray& packet)
{
    // A longer packet is normal, as the payload follows the header. The fields are returned as
    // stored, without comparing dataSize with the packet's length.
    if (packet.size() < kSize)
        return {};
    const char* in = packet.constData();
    MediaSampleHeader header;
    header.dataSize = qFromLittleEndian<uint32_t>(in);
    header.sampleFlags = qFromLittleEndian<uint32_t>(in + 8);
    header.start = qFromLittleEndian<int64_t>(in + 16);
    header.stop = qFromLittleEndian<int64_t>(in + 24);
    header.mediaTypeIndex = qFromLittleEndian<uint32_t>(in + 36);
    header.mediaStart = qFromLittleEndian<int64_t>(in + 48);
    header.mediaStop = qFromLittleEndian<int64_t>(in + 56);
    return header;
}

CMediaObj::~CMediaObj()
{
    Unregister();
}

// Leaves the path, frame rate, AVI video handler, largest packet sizes and waveform as they are.
// Serialize overwrites or empties those itself; another caller has to do the same if it wants a
// blank object.
void CMediaObj::Clear()
{
    m_videoTags.clear();
    m_audioTags.clear();
    m_sampleDescriptions.clear();
    m_videoTagDescriptions.clear();
    m_audioTagDescriptions.clear();
    m_videoMediaTypes.clear();
    m_audioMediaTypes.clear();
    m_aviVideoFormat.clear();
    m_aviAudioFormat.clear();
    m_aviPaletteChanges.clear();
    m_aviPaletteFrames.clear();
    m_audioDuration = 0;
    m_videoDuration = 0;
    m_sampleRate = 0;
    m_mp3BitRate = 0;
    m_mp3FrameLength = 0;
    m_thumbnail = QImage();
}

// The busy, cancel and progress flags belong to a running read and are not copied. The copy is not
// registered either; that takes a call to Intern.
void CMediaObj::Assign(const CMediaObj& other)
{
    if (&other == this)
        return;
    m_path = other.m_path;
    m_videoTags = other.m_videoTags;
    m_audioTags = other.m_audioTags;
    m_videoDuration = other.m_videoDuration;
    m_audioDuration = other.m_audioDuration;
    m_frameRate = other.m_frameRate;
    m_thumbnail = other.m_thumbnail.copy();
    m_waveformMaxima = other.m_waveformMaxima;
    m_waveformMinima = other.m_waveformMinima;
    // The tags' descriptions are shared and never written, so the copy keeps them alive with its own list.
    m_sampleDescriptions = other.m_sampleDescriptions;
    m_videoTagDescriptions = other.m_videoTagDescriptions;
    m_audioTagDescriptions = other.m_audioTagDescriptions;
    m_aviVideoFormat = other.m_aviVideoFormat;
    m_aviAudioFormat = other.m_aviAudioFormat;
    m_aviVideoHandler = other.m_aviVideoHandler;
    m_aviPaletteChanges = other.m_aviPaletteChanges;
    m_aviPaletteFrames = other.m_aviPaletteFrames;
    m_sampleRate = other.m_sampleRate;
    m_mp3BitRate = other.m_mp3BitRate;
    m_mp3FrameLength = other.m_mp3FrameLength;
    m_videoMediaTypes = other.m_videoMediaTypes;
    m_audioMediaTypes = other.m_audioMediaTypes;
    m_largestAudioPacket = other.m_largestAudioPacket;
    m_largestVideoPacket = other.m_largestVideoPacket;
}

// Thumbnail and waveform are left out, so an object without them can equal one that has them. The
// path counts, so the same packets imported from two paths stay separate. Durations and frame rate
// must match exactly.
bool CMediaObj::IsEqual(const CMediaObj& other) const
{
    return m_path == other.m_path && ListsEqual(m_videoTags, other.m_videoTags, &CFLVTag::TagEquals) &&
           ListsEqual(m_audioTags, other.m_audioTags, &CFLVTag::TagEquals) &&
           m_videoDuration == other.m_videoDuration && m_audioDuration == other.m_audioDuration &&
           m_frameRate == other.m_frameRate &&
           ListsEqual(m_videoTagDescriptions, other.m_videoTagDescriptions, &DescriptionsEqual) &&
           ListsEqual(m_audioTagDescriptions, other.m_audioTagDescriptions, &DescriptionsEqual) &&
           m_aviVideoFormat == other.m_aviVideoFormat && m_aviAudioFormat == other.m_aviAudioFormat &&
           m_aviVideoHandler == other.m_aviVideoHandler && m_aviPaletteFrames == other.m_aviPaletteFrames &&
           m_aviPaletteChanges == other.m_aviPaletteChanges && m_sampleRate == other.m_sampleRate &&
           m_mp3BitRate == other.m_mp3BitRate && m_mp3FrameLength == other.m_mp3FrameLength &&
           ListsEqual(m_videoMediaTypes, other.m_videoMediaTypes, &MediaTypesEqual) &&
           ListsEqual(m_audioMediaTypes, other.m_audioMediaTypes, &MediaTypesEqual) &&
           m_largestAudioPacket == other.m_largestAudioPacket && m_largestVideoPacket == other.m_largestVideoPacket;
}

// Callers must go on with the returned handle, which may be another object than the one passed in.
// Null comes back unchanged and is not registered.
CSmartHandle<CMediaObj> CMediaObj::Intern(CSmartHandle<CMediaObj> media)
{
    if (!media)
        return media;
    MediaRegistry& registry = Registry();
    const std::scoped_lock lock(registry.lock);
    std::erase_if(registry.media, [](const std::weak_ptr<CMediaObj>& entry) { return entry.expired(); });
    for (const std::weak_ptr<CMediaObj>& entry : registry.media) {
        // The identity test makes interning the same object twice harmless: it is found here and
        // gets no second entry.
        if (CSmartHandle<CMediaObj> known = entry.lock(); known == media || (known && known->IsEqual(*media)))
            return known;
    }
    registry.media.push_back(media);
    return media;
}

// On an object still in use, this removes its entry so that later Intern calls do not return it;
// handles already given out stay valid.
void CMediaObj::Unregister()
{
    MediaRegistry& registry = Registry();
    const std::scoped_lock lock(registry.lock);
    // This object's own entry has expired by the time its destructor runs; others may go at the same time.
    std::erase_if(registry.media, [this](const std::weak_ptr<CMediaObj>& entry) {
        const CSmartHandle<CMediaObj> known = entry.lock();
        return !known || known.get() == this;
    });
}

void CMediaObj::Serialize(CArchive& ar)
{
    // Copies, undo states and the clipboard carry what would take long to make again.
    const bool inMemory = ar.FilePath().isEmpty();
    // Storing keeps this value, so every schema test below takes its newest branch when writing.
    int schema = kMediaSchema;
    if (ar.IsStoring()) {
        ar.WriteByte(kMediaSchema);
    } else {
        schema = ar.ReadByte();
        CheckArchiveVersion(ar, schema, kMediaSchema);
        Clear();
        m_waveformMaxima.clear();
        m_waveformMinima.clear();
    }
    // Nothing in the stream records this choice. Data written without a file path must also be
    // read without one, or the thumbnail's bytes would be taken for the path.
    if (inMemory) {
        ExchangeThumbnail(ar, m_thumbnail);
        ar.ByteArray(m_waveformMaxima);
        ar.ByteArray(m_waveformMinima);
    }
    ar.String(m_path);
    ar.Array(m_videoTags, [&](CFLVTag& tag) { tag.Serialize(ar); });
    ar.Array(m_audioTags, [&](CFLVTag& tag) { tag.Serialize(ar); });
    ExchangeDescriptionReferences(ar, m_sampleDescriptions);
    ExchangeDescriptionReferences(ar, m_videoTagDescriptions);
    ExchangeDescriptionReferences(ar, m_audioTagDescriptions);
    // Schemas before 3 hold a counted list of four-byte words here. It is skipped to reach the
    // next field: a count of 5 passes over 20 bytes.
    if (ar.IsLoading() && schema < kFirstSchemaWithoutOldWords) {
        const int count = ar.ReadCount(4);
        ar.Skip(qsizetype(count) * 4);
    }
    ExchangeBlock(ar, m_aviVideoFormat);
    ExchangeBlock(ar, m_aviAudioFormat);
    ar.Dword(m_aviVideoHandler);
    if (ar.IsStoring()) {
        ar.WriteDword(uint32_t(m_aviPaletteChanges.size()));
        for (QByteArray& change : m_aviPaletteChanges)
            ExchangeBlock(ar, change);
    } else {
        // Each block takes at least the four bytes of its own length, which matches the 4 given to
        // CheckCount.
        m_aviPaletteChanges.resize(size_t(ar.CheckCount(ar.ReadDword(), 4)));
        for (QByteArray& change : m_aviPaletteChanges)
            ExchangeBlock(ar, change);
    }
    ar.Array(m_aviPaletteFrames, [&](int& frame) { ar.Int(frame); });
    ar.Dword(m_sampleRate);
    if (schema >= kFirstSchemaWithMp3Fields) {
        ar.Dword(m_mp3BitRate);
        ar.Dword(m_mp3FrameLength);
    }
    ar.Array(m_videoMediaTypes, [&](CMediaTypeObj& type) { type.Serialize(ar); });
    ar.Array(m_audioMediaTypes, [&](CMediaTypeObj& type) { type.Serialize(ar); });
    ar.Dword(m_largestAudioPacket);
    ar.Dword(m_largestVideoPacket);
    // Schema 2 has one duration, given to each kind that has tags, so the tag lists must be read
    // before this. Anything older has none, and both keep the 0 set by Clear.
    if (schema >= kFirstSchemaWithBothDurations) {
        ar.Double(m_videoDuration);
        ar.Double(m_audioDuration);
    } else if (schema == kFirstSchemaWithBothDurations - 1) {
        const double duration = ar.ReadDouble();
        m_videoDuration = m_videoTags.empty() ? 0 : duration;
        m_audioDuration = m_audioTags.empty() ? 0 : duration;
    }
    if (schema >= kFirstSchemaWithFrameRate) {
        ar.Double(m_frameRate);
    } else {
        // Clear does not reset the rate, so it is zeroed here. It is then derived as intervals
        // over the last tag's time: 31 tags ending at 1.25 give 30 / 1.25 = 24. A single tag uses
        // the duration instead: 0.04 gives 25.
        m_frameRate = 0;
        if (m_videoTags.size() > 1 && m_videoTags.back().time > 0)
            m_frameRate = double(m_videoTags.size() - 1) / m_videoTags.back().time;
        else if (m_videoTags.size() == 1 && m_videoDuration > 0)
            m_frameRate = 1 / m_videoDuration;
    }
    if (ar.IsStoring())
        return;
    // Both methods work from the object's own members, so they run after the lists have been
    // loaded.
    if (schema < kFirstSchemaWithMp3Fields) {
        m_mp3BitRate = ReadMp3BitRate();
        m_mp3FrameLength = ReadMp3FrameLength();
    }
    // The per-tag lists index the tags; a file that breaks that is damaged.
    if ((!m_videoTagDescriptions.empty() && m_videoTagDescriptions.size() != m_videoTags.size()) ||
        (!m_audioTagDescriptions.empty() && m_audioTagDescriptions.size() != m_audioTags.size()))
        CArchive::Fail(CArchiveException::Cause::BadData);
    // Archives with a file path carry no waveform, so it is made anew, after the list sizes have
    // been checked; in-memory data brought its own above.
    if (!inMemory)
        GenerateWaveform(false);
}

} // namespace zanvo
