/*
 * Copies, compares, saves and loads a media core, and turns older sound objects into one. A core
 * is a shared media object plus a settings struct; the still picture and the encoded sound are
 * derived from those two and become stale when either is replaced. Serialize runs in both
 * directions: the storing half writes the newest layout, the loading half also accepts older ones
 * by version. The media passes through SerializeMedia, which writes it in place or leaves it to an
 * undo snapshot found for the archive.
 */
#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "media/LegacySound.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/undo/UndoAssets.h"

namespace zanvo {
namespace {

int TargetChannels(const MediaCoreSettings& settings)
{
    return settings.mono ? 1 : 2;
}

} // namespace

ZANVO_SERIAL_CLASS(CMediaCore, CMediaCore::kSchema);

std::unique_ptr<CChild> CMediaCore::CreateEmpty(CChild* parent) const
{
    return CreateWithParent<CMediaCore>(parent);
}

// Shares the other core's media object by pointer rather than duplicating it, so both cores refer
// to the same CMediaObj afterwards. The cached audio of the whole document goes, not just this
// core's.
void CMediaCore::CopyFrom(const CChild& other)
{
    const auto* core = CopySource<CMediaCore>(other);
    if (!core)
        return;
    ResetMedia(true);
    CCharacter::CopyFrom(other);
    m_media = core->m_media;
    ApplySettings(core->m_settings);
    if (CDocObj* document = GetOwnerDocument())
        document->GetMediaCache().RemoveAllAudio();
}

// Unlike CopyFrom, this gives the core a CMediaObj of its own, filled by Assign. A source without
// media leaves an empty object here, not a null pointer.
void CMediaCore::CopySettingsFrom(const CMediaCore& other)
{
    if (&other == this)
        return;
    // The still and, further down, the encoded sound were made from the old media and settings; if
    // kept, the next export would write them again.
    m_still.reset();
    CCharacter::CopyFrom(other);
    auto media = std::make_shared<CMediaObj>();
    if (other.m_media)
        media->Assign(*other.m_media);
    m_media = std::move(media);
    ApplySettings(other.m_settings);
    m_encodedSound.clear();
    if (CDocObj* document = GetOwnerDocument())
        document->GetMediaCache().RemoveAllAudio();
}

// Media is compared by pointer here, so a core filled by CopySettingsFrom does not match its
// source even when the contents agree. IsEqual is the test that looks into the media.
bool CMediaCore::HasSameSettings(const CMediaCore& other) const
{
    return m_settings == other.m_settings && m_media == other.m_media;
}

bool CMediaCore::IsEqual(const CChild& other) const
{
    const auto* core = dynamic_cast<const CMediaCore*>(&other);
    if (!core || !CCharacter::IsEqual(other) || m_settings != core->m_settings)
        return false;
    // The same pointer settles it without comparing contents, and covers two cores that both have
    // no media. If just one has media, the line below answers false.
    if (m_media == core->m_media)
        return true;
    return m_media && core->m_media && m_media->IsEqual(*core->m_media);
}

// A leading int tells the loader which form follows: 1 for media kept by the undo snapshot, 0 for
// media written in full. Without a snapshot m_media must not be null when storing.
void CMediaCore::SerializeMedia(CArchive& ar)
{
    if (ar.IsStoring()) {
        UndoAssets* snapshot = FindUndoAssets(ar);
        ar.WriteInt(snapshot ? 1 : 0);
        if (snapshot)
            snapshot->Serialize(ar, m_media);
        else
            m_media->Serialize(ar);
        return;
    }
    const bool shared = ar.ReadInt() != 0;
    // Media stored through a snapshot can be restored only with one at hand, so a missing
    // snapshot, or one that yields no media, fails the load instead of leaving a core without
    // media.
    if (shared) {
        UndoAssets* snapshot = FindUndoAssets(ar);
        if (!snapshot)
            CArchive::Fail(CArchiveException::Cause::BadIndex);
        snapshot->Serialize(ar, m_media);
        if (!m_media)
            CArchive::Fail(CArchiveException::Cause::BadIndex);
        return;
    }
    // Read into a new object first: if reading throws, m_media still holds what it had.
    auto media = std::make_shared<CMediaObj>();
    media->Serialize(ar);
    m_media = std::move(media);
    ShareIdenticalMedia();
}

// The two halves must name the same fields in the same order. A new field needs a higher kSchema
// and a version test in the loading half, or older files would be read out of step.
void CMediaCore::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        if (CDocObj* movie = GetArchiveDocObj(ar))
            SetOwnerDocument(movie);
    }
    CCharacter::Serialize(ar);
    MediaCoreSettings& s = m_settings;
    if (ar.IsStoring()) {
        ar.WriteByte(kSchema);
        // SerializeMedia dereferences the media when there is no snapshot, so a core without media
        // stores an empty object.
        if (!m_media)
            m_media = std::make_shared<CMediaObj>();
        SerializeMedia(ar);
        ar.WriteInt(s.soundCompression);
        ar.WriteInt(s.adpcmBits);
        ar.WriteInt(s.sampleRateIndex);
        ar.WriteByte(s.sound8Bit);
        // The format is stored as byte rate, driver name and flags, not as its index, and the
        // loader searches for it by these. With no format they are 0, an empty string and -1.
        const Mp3EncoderFormat* format = GetMp3Format(s.mp3FormatIndex);
        ar.WriteInt(format ? format->bytesPerSecond : 0);
        ar.WriteString(format && format->driver ? format->driver->shortName : QString());
        ar.WriteInt(format ? static_cast<int>(format->flags) : -1);
        for (const bool flag : {s.mono, s.useLame})
            ar.WriteByte(flag);
        for (const int value : {int(s.mediaFlags), s.videoCodec, s.videoQuality, s.videoOption})
            ar.WriteByte(static_cast<uint8_t>(value));
        ar.WriteByte(s.deepMotion);
        for (const int value :
             {int(s.displayWidthInPixels), int(s.displayHeightInPixels), s.displayWidth, s.displayHeight,
              s.displayLinkSwitch, s.encodeWidthPercent, s.encodeHeightPercent, s.encodeLinkSwitch, s.cuePointMode})
            ar.WriteInt(value);
        ar.WriteDouble(s.cuePointSeconds);
        ar.WriteByte(static_cast<uint8_t>(s.videoQualityMode));
        ar.WriteInt(s.videoBitRate);
        ar.WriteByte(static_cast<uint8_t>(s.screenBlockWidth));
        ar.WriteByte(static_cast<uint8_t>(s.screenBlockHeight));
        ar.WriteDouble(s.keyFrameSeconds);
        ar.WriteInt(static_cast<int>(s.backgroundColour));
        ar.WriteString(s.text);
        m_id.Serialize(ar);
        return;
    }

    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kSchema);
    m_still.reset();
    m_encodedSound.clear();
    SerializeMedia(ar);
    s.soundCompression = std::clamp(ar.ReadInt(), 0, 2);
    s.adpcmBits = std::clamp(ar.ReadInt(), 2, 5);
    // A negative index becomes 2 and one above 3 becomes 3, so -1 loads as 2 and 7 as 3.
    s.sampleRateIndex = ar.ReadInt();
    if (s.sampleRateIndex < 0)
        s.sampleRateIndex = 2;
    s.sampleRateIndex = std::min(s.sampleRateIndex, 3);
    s.sound8Bit = ar.ReadByte() != 0;
    int bytesPerSecond = 0;
    QString driverName;
    uint32_t flags = static_cast<uint32_t>(-1);
    // Version 10 has a single int here that is read and dropped; from version 11 on, three values
    // describe the format.
    if (version == 10)
        ar.ReadInt();
    if (version >= 11) {
        bytesPerSecond = ar.ReadInt();
        driverName = ar.ReadString();
        flags = static_cast<uint32_t>(ar.ReadInt());
    }
    // Mono has to be known before the format search, because TargetChannels derives the channel
    // count from it.
    s.mono = ar.ReadByte() != 0;
    const int rateFilter = s.sampleRateIndex + 1;
    s.mp3FormatIndex = version >= 11
                           ? FindMp3FormatByName(driverName, bytesPerSecond, flags, rateFilter, TargetChannels(s))
                           : FindFirstMp3Format(rateFilter, TargetChannels(s));
    s.useLame = ar.ReadByte() != 0;
    s.mediaFlags = ar.ReadByte();
    s.videoCodec = ar.ReadByte();
    // The format found may be missing or not fit the rate and channels just loaded; then another
    // is chosen from the stored description, which is still 0, empty and -1 for versions below 11.
    const Mp3EncoderFormat* format = GetMp3Format(s.mp3FormatIndex);
    if (!format || format->sampleRate != GetTargetSampleRate(true) || format->channels != TargetChannels(s))
        ChooseMp3Format(bytesPerSecond, driverName, flags);
    if (version <= 6) {
        ar.ReadByte();
        ar.ReadInt();
    }
    s.videoQuality = std::min<int>(ar.ReadByte(), 100);
    if (version <= 6)
        ar.ReadByte();
    s.videoOption = ar.ReadByte();
    s.deepMotion = ar.ReadByte() != 0;
    // Fields that an old version lacks keep the value the settings already had, here and in the
    // later version tests. The cue point is the exception, as it is reset first.
    if (version >= 6) {
        s.displayWidthInPixels = ar.ReadInt() != 0;
        s.displayHeightInPixels = ar.ReadInt() != 0;
        s.displayWidth = ar.ReadInt();
        s.displayHeight = ar.ReadInt();
        s.displayLinkSwitch = ar.ReadInt();
    }
    if (version >= 12) {
        // At least 1 percent, so a stored zero or negative value cannot give an empty encoding
        // size.
        s.encodeWidthPercent = std::max(ar.ReadInt(), 1);
        s.encodeHeightPercent = std::max(ar.ReadInt(), 1);
        s.encodeLinkSwitch = ar.ReadInt();
    }
    s.cuePointMode = 0;
    s.cuePointSeconds = 0;
    if (version >= 9) {
        s.cuePointMode = ar.ReadInt();
        s.cuePointSeconds = std::max(ar.ReadDouble(), 0.0);
    }
    if (version >= 2) {
        s.videoQualityMode = ar.ReadByte();
        // Versions 2 to 4 carry an extra int before the bit rate, which must be consumed to stay
        // in step.
        if (version <= 4)
            ar.ReadInt();
        s.videoBitRate = std::max(ar.ReadInt(), 0);
    }
    s.screenBlockWidth = ar.ReadByte();
    s.screenBlockHeight = ar.ReadByte();
    if (version < 8)
        s.keyFrameSeconds = ar.ReadWord() * 30.0;
    else
        s.keyFrameSeconds = std::max(ar.ReadDouble(), 0.0);
    s.backgroundColour = static_cast<ColorRef>(ar.ReadInt());
    if (version >= 4)
        s.text = ar.ReadString();
    if (version >= 3)
        m_id.Serialize(ar);
    SetPlacementKind(PlacementKind::FromOwner);
}

// Builds settings and media from the sound's concrete type, MP3 or PCM. For another type m_media
// becomes an empty object, and the settings keep their values apart from the format index.
void CMediaCore::ConvertLegacySound(CSoundObj& sound)
{
    m_still.reset();
    m_encodedSound.clear();
    SetPlacementKind(static_cast<PlacementKind>(std::clamp(sound.GetMediaSetting(), 0, 5)));
    auto media = std::make_shared<CMediaObj>();
    MediaCoreSettings& s = m_settings;
    // Without a chosen format the encoder takes the best one for the rate and channels.
    s.mp3FormatIndex = kNoMp3Format;
    const int rate = sound.GetSampleRate(false);
    const int channels = std::clamp(sound.GetChannels(false), 1, 2);
    // For example, 88200 samples at 44100 Hz last 2 seconds; an unknown rate gives 0 instead of a
    // division by zero.
    const double duration = rate > 0 ? double(sound.GetSampleCount()) / rate : 0;
    if (auto* mp3 = dynamic_cast<CSoundMP3*>(&sound)) {
        int length = 0;
        int delay = 0;
        int mp3Rate = 0;
        int mp3Channels = 0;
        const QByteArray* data = mp3->GetSoundData(length, delay, mp3Rate, mp3Channels);
        s.soundCompression = kSoundMp3;
        s.adpcmBits = 5;
        s.sampleRateIndex = RateIndexOf(rate);
        s.sound8Bit = false;
        s.mono = channels == 1;
        s.useLame = false;
        // The media takes the rate and channels reported with the MP3 data, while the settings
        // above follow those reported by the sound object.
        media->CreateFromMp3Data(*data, mp3Rate, std::clamp(mp3Channels, 1, 2), true, duration);
        media->SetPath(sound.GetName());
    } else if (const auto* pcm = dynamic_cast<const CSoundPCM*>(&sound)) {
        s.soundCompression = std::clamp(pcm->GetCompression(), 0, 2);
        s.adpcmBits = std::clamp(pcm->GetAdpcmBits(), 2, 5);
        // A negative index means that the sound names no rate of its own, so the index is derived
        // from the actual rate.
        s.sampleRateIndex = pcm->GetRateIndex() < 0 ? RateIndexOf(rate) : std::min(pcm->GetRateIndex(), 3);
        s.sound8Bit = pcm->IsEightBit();
        s.mono = pcm->IsMono();
        s.useLame = pcm->GetUseLame();
        const std::vector<int16_t>& samples = pcm->GetSamples();
        // The length is in bytes, two for each 16-bit sample. QByteArray copies them, so the media
        // does not depend on the sound's buffer.
        const QByteArray bytes(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()) * 2);
        media->CreateFromPcmData(bytes, rate, false, channels, duration, sound.GetName(), true);
    }
    m_media = std::move(media);
}

} // namespace zanvo
