/*
 * Keeps the settings by which one sound or video goes into a movie, holds its media by shared
 * handle, and works out sizes, rates, durations and display texts from the two. Most setters
 * normalise a value, compare it with m_settings and, on a change, store it and go through
 * OnSettingsChanged or OnSoundSettingsChanged, which tell the owner and drop stale entries of the
 * document's media cache. Two results are held here as well, m_still and m_encodedSound, and code
 * that changes their inputs has to drop them. MP3 formats are looked up from the target rate and
 * channels, so those settings must be in place before ChooseMp3Format runs.
 */
#include "media/MediaCore.h"

#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "geometry/Numbers.h"
#include "media/MediaCache.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/CommonTexts.h"
#include "platform/Settings.h"

namespace zanvo {
namespace {

// The section and entry names used by the setters must match those read in LoadDefaultSettings, or
// a remembered choice is not found again.
constexpr QStringView kSoundSection = u"Sound";
constexpr QStringView kVideoSection = u"Video";

// The value in force serves as the fallback, so an entry that was never written leaves the setting
// as it was.
int ReadChoice(QStringView section, QStringView entry, int current)
{
    return GetProfileInt(section, entry, current);
}

// Keeps the index within kSampleRates: -1 becomes 2 (22050 Hz), 7 becomes 3 (44100 Hz), and 0 to 3
// stay as they are.
int NormalRateIndex(int index)
{
    return index < 0 ? 2 : std::min(index, 3);
}

// Whether the still picture of the poster frame, made at the display size over the background, stays as it is.
bool SameStillPicture(const MediaCoreSettings& a, const MediaCoreSettings& b)
{
    // A further setting that affects the still picture must be compared here too, or ApplySettings
    // would keep an outdated m_still.
    return a.backgroundColour == b.backgroundColour && a.displayWidthInPixels == b.displayWidthInPixels &&
           a.displayHeightInPixels == b.displayHeightInPixels && a.displayWidth == b.displayWidth &&
           a.displayHeight == b.displayHeight;
}

} // namespace

CMediaCore::CMediaCore() : CMediaCore(nullptr) {}

// The media starts as an empty object rather than a null handle, and the other methods here that
// replace it keep to that.
CMediaCore::CMediaCore(CDocObj* document, TagCode code)
    : CCharacter(code), m_ownerDocument(document), m_media(std::make_shared<CMediaObj>())
{
    LoadDefaultSettings();
}

CMediaCore::~CMediaCore() = default;

// Works in two steps: fields go back to fixed defaults, then the remembered choices replace some
// of them. Fields not named here, such as the text and the background colour, keep their value.
// Everything is assigned directly, so no setter runs and nothing is written back to the registry.
void CMediaCore::LoadDefaultSettings()
{
    const MediaCoreSettings defaults;
    m_settings.cuePointSeconds = defaults.cuePointSeconds;
    m_settings.displayLinkSwitch = defaults.displayLinkSwitch;
    m_settings.encodeLinkSwitch = defaults.encodeLinkSwitch;
    m_settings.displayWidthInPixels = m_settings.displayHeightInPixels = false;
    m_settings.displayWidth = m_settings.displayHeight = 100;
    m_settings.encodeWidthPercent = m_settings.encodeHeightPercent = 100;
    m_settings.cuePointMode = defaults.cuePointMode;
    m_settings.soundCompression = defaults.soundCompression;
    m_settings.adpcmBits = defaults.adpcmBits;
    m_settings.sound8Bit = m_settings.mono = m_settings.useLame = false;
    m_settings.sampleRateIndex = defaults.sampleRateIndex;
    m_settings.videoQualityMode = defaults.videoQualityMode;
    m_settings.videoBitRate = defaults.videoBitRate;

    MediaCoreSettings& s = m_settings;
    s.soundCompression = ReadChoice(kSoundSection, u"Compression", s.soundCompression);
    // The registry can hold any number, so values with a range are brought into it here just as
    // their setters do.
    s.adpcmBits = std::clamp(ReadChoice(kSoundSection, u"BitsADPCM", s.adpcmBits), 2, 5);
    s.sound8Bit = ReadChoice(kSoundSection, u"Sound8Bit", s.sound8Bit) != 0;
    s.mono = ReadChoice(kSoundSection, u"Mono", s.mono) != 0;
    s.sampleRateIndex = NormalRateIndex(ReadChoice(kSoundSection, u"SampleIndex", s.sampleRateIndex));
    s.videoQuality = std::clamp(ReadChoice(kVideoSection, u"Quality", s.videoQuality), 0, 100);
    s.videoQualityMode = ReadChoice(kVideoSection, u"QualityMode", s.videoQualityMode);
    s.videoBitRate = ReadChoice(kVideoSection, u"BitRate", s.videoBitRate);
    s.deepMotion = ReadChoice(kVideoSection, u"DeepMotion", s.deepMotion) != 0;
    s.useLame = false;
    SetPlacementKind(PlacementKind::FromOwner);
    // Comes last because the search reads the sample rate and channels set above. The registry
    // holds a format's byte rate, driver name and flags instead of its index, and the index is
    // looked up anew from them.
    ChooseMp3Format(GetProfileInt(kSoundSection, u"MP3ByteRate", 0), GetProfileString(kSoundSection, u"MP3DriverName"),
                    static_cast<uint32_t>(GetProfileInt(kSoundSection, u"MP3Flags", -1)));
}

// Sets the index without notice to the owner and without remembering it; SetMp3FormatIndex is the
// way for a choice by the user.
void CMediaCore::ChooseMp3Format(int bytesPerSecond, const QString& driverName, uint32_t flags)
{
    m_settings.mp3FormatIndex =
        FindBestMp3Format(GetTargetSampleRate(true), GetTargetChannels(true), bytesPerSecond, driverName, flags);
}

void CMediaCore::SetOwnerDocument(CDocObj* document)
{
    m_ownerDocument = document;
}

// Tries the direct owner first, then the owner of a character found among the ancestors. The
// result is null when neither is a CZanvoObj, and callers have to check for that.
CZanvoObj* CMediaCore::GetOwnerObject() const
{
    if (auto* owner = dynamic_cast<CZanvoObj*>(GetOwner()))
        return owner;
    const auto* character = FindAncestor<CCharacter>();
    return character ? dynamic_cast<CZanvoObj*>(character->GetOwner()) : nullptr;
}

CDocObj* CMediaCore::GetOwnerDocument() const
{
    if (CDocObj* document = m_ownerDocument.Get())
        return document;
    if (const CZanvoObj* owner = GetOwnerObject()) {
        if (CDocObj* document = owner->GetDocObj()) {
            // Remembered even though the method is const, which is why the member is mutable;
            // later calls then skip the search through the owners.
            m_ownerDocument = document;
            return document;
        }
    }
    // The active document is not remembered, since it is a stand-by: a core that gets an owner
    // later must still find that owner's document.
    return CDocObj::GetActive();
}

// The sound settings decide the DefineSound body and every stream that mixes this sound.
template <class T>
void CMediaCore::SetSoundSetting(T MediaCoreSettings::*field, T value, QStringView entry)
{
    // An unchanged value ends here, so an encoded sound that is still valid survives and the audio
    // cache is not emptied for nothing.
    if (m_settings.*field == value)
        return;
    OnSoundSettingsChanged();
    // These bytes were encoded with the old value and must not be written for the new one.
    m_encodedSound.clear();
    m_settings.*field = value;
    // Flags are stored as 0 or 1, which LoadDefaultSettings turns back with a comparison to zero.
    WriteProfileInt(kSoundSection, entry, static_cast<int>(value));
}

// Differs from the sound variant in that the encoded sound stays and the cache loses just this
// core's video entries. The value is stored before the notice, so whoever is told already reads
// the new one.
template <class T>
void CMediaCore::SetVideoSetting(T MediaCoreSettings::*field, T value, QStringView entry)
{
    if (m_settings.*field == value)
        return;
    m_settings.*field = value;
    OnSettingsChanged();
    WriteProfileInt(kVideoSection, entry, static_cast<int>(value));
}

// For settings that belong to this one sound or video, such as its codec, sizes and text: they are
// not remembered for the next core.
template <class T>
void CMediaCore::SetPlainSetting(T MediaCoreSettings::*field, T value)
{
    if (m_settings.*field == value)
        return;
    m_settings.*field = value;
    OnSettingsChanged();
}

void CMediaCore::SetSoundCompression(int compression)
{
    // Limited before the comparison, so a request for 9 while 2 is in force counts as no change.
    SetSoundSetting(&MediaCoreSettings::soundCompression, std::clamp(compression, 0, 2), u"Compression");
}

void CMediaCore::SetAdpcmBits(int bits)
{
    SetSoundSetting(&MediaCoreSettings::adpcmBits, std::clamp(bits, 2, 5), u"BitsADPCM");
}

void CMediaCore::SetSampleRateIndex(int index)
{
    SetSoundSetting(&MediaCoreSettings::sampleRateIndex, NormalRateIndex(index), u"SampleIndex");
}

void CMediaCore::SetSound8Bit(bool on)
{
    SetSoundSetting(&MediaCoreSettings::sound8Bit, on, u"Sound8Bit");
}

void CMediaCore::SetMono(bool on)
{
    SetSoundSetting(&MediaCoreSettings::mono, on, u"Mono");
}

void CMediaCore::SetUseLame(bool on)
{
    SetSoundSetting(&MediaCoreSettings::useLame, on, u"UseLame");
}

void CMediaCore::SetMp3FormatIndex(int index)
{
    // Does not go through SetSoundSetting, because a format is remembered by three properties and
    // not by its index.
    if (m_settings.mp3FormatIndex == index)
        return;
    m_settings.mp3FormatIndex = index;
    OnSettingsChanged();
    OnSoundSettingsChanged();
    m_encodedSound.clear();
    // When the index has no format, the three entries keep describing the last real choice.
    if (const Mp3EncoderFormat* format = GetMp3Format(index)) {
        WriteProfileString(kSoundSection, u"MP3DriverName", format->driver ? format->driver->shortName : QString());
        WriteProfileInt(kSoundSection, u"MP3ByteRate", format->bytesPerSecond);
        WriteProfileInt(kSoundSection, u"MP3Flags", static_cast<int>(format->flags));
    }
}

void CMediaCore::SetVideoQualityMode(int mode)
{
    SetVideoSetting(&MediaCoreSettings::videoQualityMode, mode, u"QualityMode");
}

void CMediaCore::SetVideoBitRate(int kbits)
{
    SetVideoSetting(&MediaCoreSettings::videoBitRate, std::max(kbits, 0), u"BitRate");
}

void CMediaCore::SetVideoQuality(int quality)
{
    SetVideoSetting(&MediaCoreSettings::videoQuality, std::clamp(quality, 0, 100), u"Quality");
}

void CMediaCore::SetDeepMotion(bool on)
{
    SetVideoSetting(&MediaCoreSettings::deepMotion, on, u"DeepMotion");
}

void CMediaCore::SetMediaFlags(uint8_t flags)
{
    if (m_settings.mediaFlags == flags)
        return;
    // The flags switch both the sound and the video part on or off, so both kinds of cache entries
    // go stale.
    m_settings.mediaFlags = flags;
    OnSettingsChanged();
    OnSoundSettingsChanged();
}

void CMediaCore::SetVideoCodec(int codec)
{
    SetPlainSetting(&MediaCoreSettings::videoCodec, codec);
}

void CMediaCore::SetScreenBlockSize(int width, int height)
{
    SetPlainSetting(&MediaCoreSettings::screenBlockWidth, std::clamp(width, 0, 255));
    SetPlainSetting(&MediaCoreSettings::screenBlockHeight, std::clamp(height, 0, 255));
}

void CMediaCore::SetBackgroundColour(ColorRef colour)
{
    // Must be checked before SetPlainSetting, which overwrites the old colour and leaves nothing
    // to compare.
    if (colour != m_settings.backgroundColour)
        m_still.reset();
    SetPlainSetting(&MediaCoreSettings::backgroundColour, colour);
}

void CMediaCore::SetKeyFrameSeconds(double seconds)
{
    SetPlainSetting(&MediaCoreSettings::keyFrameSeconds, std::max(seconds, 0.0));
}

void CMediaCore::SetKeyFrameInterval(int frames, double frameRate)
{
    // A rate of zero or less gives no usable time, so the setting stays. Otherwise 12 frames at 24
    // frames per second become 0.5 seconds, and GetKeyFrameInterval(24) turns that back into 12.
    if (frameRate > 0)
        SetKeyFrameSeconds(frames / frameRate);
}

void CMediaCore::SetDisplaySize(bool widthInPixels, bool heightInPixels, int width, int height)
{
    // The still picture is made at the display size.
    const MediaCoreSettings& s = m_settings;
    // All four values are compared before the first is stored, so a change in any one of them
    // drops the picture.
    if (widthInPixels != s.displayWidthInPixels || heightInPixels != s.displayHeightInPixels ||
        width != s.displayWidth || height != s.displayHeight)
        m_still.reset();
    SetPlainSetting(&MediaCoreSettings::displayWidthInPixels, widthInPixels);
    SetPlainSetting(&MediaCoreSettings::displayHeightInPixels, heightInPixels);
    SetPlainSetting(&MediaCoreSettings::displayWidth, width);
    SetPlainSetting(&MediaCoreSettings::displayHeight, height);
}

void CMediaCore::SetDisplayLinkSwitch(int on)
{
    SetPlainSetting(&MediaCoreSettings::displayLinkSwitch, on);
}

void CMediaCore::SetEncodePercent(int width, int height)
{
    // At least 1 percent, so that a zero or negative request cannot make the encoding size factor
    // vanish.
    SetPlainSetting(&MediaCoreSettings::encodeWidthPercent, std::max(width, 1));
    SetPlainSetting(&MediaCoreSettings::encodeHeightPercent, std::max(height, 1));
}

void CMediaCore::SetEncodeLinkSwitch(int on)
{
    SetPlainSetting(&MediaCoreSettings::encodeLinkSwitch, on);
}

void CMediaCore::SetCuePointMode(int mode)
{
    m_settings.cuePointMode = mode;
}

void CMediaCore::SetCuePointSeconds(double seconds)
{
    m_settings.cuePointSeconds = std::max(seconds, 0.0);
}

void CMediaCore::SetText(const QString& text)
{
    SetPlainSetting(&MediaCoreSettings::text, text);
}

void CMediaCore::ApplySettings(const MediaCoreSettings& settings)
{
    // The sound setters run first and do their own notices, registry entries and clearing of the
    // encoded sound for each value that differs.
    SetSoundCompression(settings.soundCompression);
    SetAdpcmBits(settings.adpcmBits);
    SetSampleRateIndex(settings.sampleRateIndex);
    SetMono(settings.mono);
    SetUseLame(settings.useLame);
    SetSound8Bit(settings.sound8Bit);
    SetMp3FormatIndex(settings.mp3FormatIndex);
    SetMediaFlags(settings.mediaFlags);
    MediaCoreSettings next = settings;
    // Takes back the values the setters have limited. With 9 ADPCM bits given, the setter stored
    // 5; without this step the assignment below would bring the 9 back.
    for (auto field : {&MediaCoreSettings::soundCompression, &MediaCoreSettings::adpcmBits,
                       &MediaCoreSettings::sampleRateIndex, &MediaCoreSettings::mp3FormatIndex})
        next.*field = m_settings.*field;
    // The sound part is equal by now, so a difference here lies in the video, size, cue point or
    // text fields. Those are stored in one assignment, with one notice for all of them.
    if (next == m_settings)
        return;
    // Has to compare while m_settings still holds the old values.
    if (!SameStillPicture(next, m_settings))
        m_still.reset();
    m_settings = next;
    OnSettingsChanged();
}

void CMediaCore::TakeStoredSettings(const MediaCoreSettings& settings)
{
    m_settings = settings;
    // A record may hold values outside the ranges, and the rate index must be sound before
    // GetTargetSampleRate reads it below.
    m_settings.sampleRateIndex = NormalRateIndex(settings.sampleRateIndex);
    m_settings.adpcmBits = std::clamp(settings.adpcmBits, 2, 5);
    m_settings.soundCompression = std::clamp(settings.soundCompression, 0, 2);
    const Mp3EncoderFormat* format = GetMp3Format(m_settings.mp3FormatIndex);
    // The stored index may name a format of another rate or channel count, say 44100 Hz stereo
    // while the settings ask for mono. Such a format is replaced by a new search without a wanted
    // byte rate or driver.
    if (!format || format->sampleRate != GetTargetSampleRate(true) || format->channels != GetTargetChannels(true))
        ChooseMp3Format(0, {}, static_cast<uint32_t>(-1));
    m_still.reset();
    m_encodedSound.clear();
    OnSettingsChanged();
    OnSoundSettingsChanged();
}

void CMediaCore::SetMedia(CSmartHandle<CMediaObj> media)
{
    m_still.reset();
    // A null handle becomes an empty media object, so the core reports no streams instead of
    // holding nothing.
    m_media = media ? std::move(media) : std::make_shared<CMediaObj>();
    m_encodedSound.clear();
}

int CMediaCore::LoadFromFile(const QString& path, bool withVideo, bool makeWaveform)
{
    m_still.reset();
    // The file is opened into a new object, so a failure leaves the current media and its encoded
    // sound in place.
    auto media = std::make_shared<CMediaObj>();
    const int result = media->OpenMediaFile(path, withVideo, makeWaveform, true);
    if (result != 0)
        return result;
    m_media = std::move(media);
    m_encodedSound.clear();
    ShareIdenticalMedia();
    // Needs the new media in m_media, as it reads the source's rate, channels and sample size from
    // there.
    FitSoundSettingsToSource();
    return 0;
}

void CMediaCore::FitSoundSettingsToSource()
{
    // A source without sound reports 0 for both values, which gives 16 bit stereo.
    m_settings.sound8Bit = GetTargetSampleBytes(false) == 1;
    m_settings.mono = GetTargetChannels(false) == 1;
    m_settings.sampleRateIndex = SoundRateIndex(GetTargetSampleRate(false));
    m_settings.displayWidth = m_settings.displayHeight = 100;
    m_settings.encodeWidthPercent = m_settings.encodeHeightPercent = 100;
    m_settings.displayWidthInPixels = m_settings.displayHeightInPixels = false;
    m_settings.displayLinkSwitch = m_settings.encodeLinkSwitch = 1;
    // Turns kilobits into bytes per second: 128 gives 128 * 1000 * 0.125 = 16000.
    ChooseMp3Format(RoundToInt(m_media->m_mp3BitRate * 1000 * 0.125), {}, static_cast<uint32_t>(-1));
    m_settings.soundCompression = kSoundMp3;
    // Index 0 is 5512 Hz, a rate SWF does not offer for MP3, so the setting moves up to 11025 Hz.
    if (m_settings.sampleRateIndex == 0)
        m_settings.sampleRateIndex = 1;
    m_settings.useLame = false;
    OnSettingsChanged();
    OnSoundSettingsChanged();
}

void CMediaCore::ShareIdenticalMedia()
{
    // Afterwards the object may belong to several cores; call DetachMedia before changing its
    // content.
    if (m_media)
        m_media = CMediaObj::Intern(m_media);
}

void CMediaCore::ResetMedia(bool keepShared)
{
    m_still.reset();
    m_encodedSound.clear();
    m_media = std::make_shared<CMediaObj>();
    // With keepShared the new empty object stays this core's own; without it, an equal object
    // already known to the program may take its place.
    if (!keepShared)
        ShareIdenticalMedia();
}

void CMediaCore::DetachMedia()
{
    // The content stays the same, so the still picture and the encoded sound remain valid and are
    // not dropped.
    auto copy = std::make_shared<CMediaObj>();
    if (m_media)
        copy->Assign(*m_media);
    m_media = std::move(copy);
}

bool CMediaCore::HasMediaStreams() const
{
    // Asks for sound alone, in spite of the broader name; a video without sound gives false. The
    // getters below rely on it before they read stream 0.
    return m_media && m_media->HasAudio();
}

bool CMediaCore::HasVideoStreams() const
{
    return m_media && m_media->HasVideo();
}

int CMediaCore::GetSoundFormatCode(int streamIndex) const
{
    return m_media ? m_media->GetSoundFormat(streamIndex) : kSoundCodePcm;
}

int CMediaCore::GetTargetSampleRate(bool target) const
{
    // The target value comes from the settings alone and is there even without media.
    if (target)
        return kSampleRates[NormalRateIndex(m_settings.sampleRateIndex)];
    return HasMediaStreams() ? m_media->GetSampleRate(0) : 0;
}

int CMediaCore::GetTargetChannels(bool target) const
{
    if (target)
        return m_settings.mono ? 1 : 2;
    return HasMediaStreams() ? m_media->GetChannels(0) : 0;
}

int CMediaCore::GetTargetSampleBytes(bool target) const
{
    if (target)
        return m_settings.sound8Bit ? 1 : 2;
    return HasMediaStreams() ? m_media->GetBytesPerSample(0) : 0;
}

int CMediaCore::GetBitsPerPixel(bool target) const
{
    if (!HasVideoStreams())
        return 0;
    if (!target)
        return m_media->GetVideoBitDepth(0);
    return m_settings.videoCodec == kMediaCodecH263 ? 12 : m_settings.videoCodec == kMediaCodecScreen ? 24 : 0;
}

QSize CMediaCore::GetVideoSize() const
{
    return HasVideoStreams() ? m_media->GetVideoFrameSize(0) : QSize(0, 0);
}

double CMediaCore::GetVideoDuration() const
{
    return m_media ? m_media->m_videoDuration : 0;
}

double CMediaCore::GetSoundDuration() const
{
    return m_media ? m_media->m_audioDuration : 0;
}

double CMediaCore::GetVideoFrames() const
{
    const CDocObj* document = GetOwnerDocument();
    // The result may be a fraction: 2.51 seconds at 10 frames per second are 25.1 frames. Without
    // a document there is no frame rate, and the result is 0.
    return document ? GetVideoDuration() * document->GetFrameRate() : 0;
}

double CMediaCore::GetSoundFrames() const
{
    const CDocObj* document = GetOwnerDocument();
    return document ? GetSoundDuration() * document->GetFrameRate() : 0;
}

int CMediaCore::GetDisplayWidth(bool usePoster) const
{
    // A size in pixels is returned as it is, so neither the poster nor the video is looked at.
    if (m_settings.displayWidthInPixels)
        return m_settings.displayWidth;
    const int source = usePoster && m_media ? m_media->GetThumbnail().width() : GetVideoSize().width();
    // The product is formed in 64 bits so that a large percentage cannot overflow, and the
    // division cuts off: 50 percent of 321 gives 160.
    return static_cast<int>(int64_t(source) * m_settings.displayWidth / 100);
}

int CMediaCore::GetDisplayHeight(bool usePoster) const
{
    if (m_settings.displayHeightInPixels)
        return m_settings.displayHeight;
    const int source = usePoster && m_media ? m_media->GetThumbnail().height() : GetVideoSize().height();
    return static_cast<int>(int64_t(source) * m_settings.displayHeight / 100);
}

QSize CMediaCore::GetEncodeSize() const
{
    // Starts from the video's own size and not from the display size, so the two scalings do not
    // build on each other.
    const QSize size = GetVideoSize();
    return {static_cast<int>(int64_t(size.width()) * m_settings.encodeWidthPercent / 100),
            static_cast<int>(int64_t(size.height()) * m_settings.encodeHeightPercent / 100)};
}

int CMediaCore::EstimateSoundSize(int compression, int rate, int channels, int bits, int adpcmBits,
                                  int mp3FormatIndex) const
{
    // Each negative argument is replaced by the core's setting, except the MP3 format, where -1
    // leads to the estimate by rate and channels below.
    compression = compression < 0 ? m_settings.soundCompression : compression;
    rate = rate < 0 ? GetTargetSampleRate(true) : rate;
    channels = channels < 0 ? GetTargetChannels(true) : channels;
    bits = bits < 0 ? GetTargetSampleBytes(true) * 8 : bits;
    adpcmBits = adpcmBits < 0 ? m_settings.adpcmBits : adpcmBits;
    double bytesPerSecond = 0;
    if (compression == kSoundRaw) {
        // For 22050 Hz, stereo and 16 bits this is 88200 bytes per second, so 10 seconds come to
        // 861 kilobytes.
        bytesPerSecond = double(rate) * channels * bits / 8;
    } else if (compression == kSoundAdpcm) {
        bytesPerSecond = double(rate) * channels * adpcmBits / 8;
    } else if (const Mp3EncoderFormat* format = GetMp3Format(mp3FormatIndex)) {
        bytesPerSecond = format->bytesPerSecond;
    } else {
        // Without a format, the share of 128 kbit/s at 44100 Hz stereo that the rate and channels take.
        bytesPerSecond = 16000.0 * rate / 44100 * channels / 2;
    }
    // Never below 1, so a very short or missing sound is still shown as one kilobyte.
    return std::max(1, static_cast<int>(GetSoundDuration() * bytesPerSecond / 1024));
}

QString CMediaCore::GetVideoCodecName(bool target) const
{
    if (!target)
        return HasVideoStreams() ? m_media->GetVideoFormatName(0) : QString();
    // The target name also requires that the video part is in use, while the source name above
    // needs just a video stream.
    if (!HasFlaggedMediaData())
        return {};
    return m_settings.videoCodec == kMediaCodecH263     ? QString(IDS_MEDIA_CODEC_H263)
           : m_settings.videoCodec == kMediaCodecScreen ? QString(IDS_MEDIA_CODEC_SCREEN)
                                                        : QString();
}

QString CMediaCore::GetSoundCodecName(bool target) const
{
    if (!target)
        return HasMediaStreams() ? m_media->GetSoundFormatName(0) : QString();
    // The target codec is read from the export settings of the timeline being edited, not from
    // this core's soundCompression. Without a document, timeline or settings the name is empty.
    const CDocObj* document = GetOwnerDocument();
    const CSceneObj* timeline = document ? document->GetEditingTimelineWithFrames() : nullptr;
    const SoundExportSettings* settings = timeline ? timeline->GetSoundSettings() : nullptr;
    if (!settings)
        return {};
    // The order must follow MediaSoundCompression, whose values serve as the index.
    constexpr const char16_t* kNames[] = {u"PCM", u"ADPCM", u"MP3"};
    return QString::fromUtf16(kNames[std::clamp(settings->compression, 0, 2)]);
}

QString CMediaCore::GetSoundInfoText(bool target) const
{
    if (!HasUsableMedia())
        return IDS_NONE;
    // The arguments follow the placeholder numbers, not their place in the text, which starts with
    // %4. A result reads like "MP3 16 bit stereo 44.1 kHz 2.00 s 48.0 frames".
    return IDS_MEDIA_SOUND_INFO(QString::number(GetTargetSampleRate(target) * 0.001, 'f', 1),
                                GetTargetChannels(target) == 1 ? QString(IDS_MEDIA_MONO) : QString(IDS_MEDIA_STEREO),
                                GetTargetSampleBytes(target) * 8, GetSoundCodecName(target),
                                QString::number(GetSoundDuration(), 'f', 2), QString::number(GetSoundFrames(), 'f', 1));
}

QString CMediaCore::GetVideoInfoText(bool target) const
{
    if (!HasFlaggedMediaData())
        return IDS_NONE;
    const QSize size = GetVideoSize();
    // The lower limits keep a video of unknown or zero length from being shown with 0.00 s and 0.0
    // frames.
    return IDS_MEDIA_VIDEO_INFO(size.width(), size.height(), GetBitsPerPixel(target), GetVideoCodecName(target),
                                QString::number(std::max(GetVideoDuration(), 0.01), 'f', 2),
                                QString::number(std::max(GetVideoFrames(), 1.0), 'f', 1));
}

int CMediaCore::GetKeyFrameInterval(double frameRate) const
{
    return RoundToInt(frameRate * m_settings.keyFrameSeconds);
}

int CMediaCore::GetVideoByteRate() const
{
    switch (m_settings.videoQualityMode) {
    // 100 kbit/s give 100 * 1000 / 8 = 12500 bytes per second; the 64-bit product keeps large
    // rates from overflowing before the division. The other modes ignore videoBitRate.
    case 1: return static_cast<int>(int64_t(m_settings.videoBitRate) * 1000 / 8);
    case 2: return 7000;
    case 3: return 8000;
    case 4: return 64000;
    case 5: return 192000;
    case 6: return 384000;
    default: return 0;
    }
}

void CMediaCore::OnSettingsChanged()
{
    if (CZanvoObj* owner = GetOwnerObject())
        owner->NotifyChanged();
    // Without a document of its own the core falls back to the active one, whose cache is then
    // cleared of this core's video entries.
    if (CDocObj* document = GetOwnerDocument())
        document->GetMediaCache().RemoveCoreEntries(MediaCacheKind::Video, this);
}

// Any timeline may mix this sound into its stream, so every stream is worked out again.
void CMediaCore::OnSoundSettingsChanged()
{
    // Leaves m_encodedSound alone: a caller whose change alters the encoded bytes clears it
    // itself, as SetSoundSetting does.
    if (CZanvoObj* owner = GetOwnerObject())
        owner->NotifyContentChanged();
    if (CDocObj* document = GetOwnerDocument())
        document->GetMediaCache().RemoveAllAudio();
}

} // namespace zanvo
