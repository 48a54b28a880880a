#include "media/MediaCore.h"

#include "geometry/Numbers.h"
#include "media/MediaCache.h"
#include "model/DocObj.h"
#include "platform/Settings.h"

namespace zanvo {
namespace {

constexpr QStringView kSoundSection = u"Sound";
constexpr QStringView kVideoSection = u"Video";

int ReadChoice(QStringView section, QStringView entry, int current)
{
    return GetProfileInt(section, entry, current);
}

int NormalRateIndex(int index)
{
    return index < 0 ? 2 : std::min(index, 3);
}

} // namespace

CMediaCore::CMediaCore() : CMediaCore(nullptr) {}

CMediaCore::CMediaCore(CDocObj* document, TagCode code) : CCharacter(code), m_ownerDocument(document)
{
    LoadDefaultSettings();
}

CMediaCore::~CMediaCore() = default;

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
    // TODO(codecs): choose mp3FormatIndex from "MP3ByteRate", "MP3Flags" and "MP3DriverName" with "codecs: reading,
    // decoding and encoding sound and video".
}

void CMediaCore::SetOwnerDocument(CDocObj* document)
{
    m_ownerDocument = document;
}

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
    const CZanvoObj* owner = GetOwnerObject();
    return owner ? owner->GetDocObj() : nullptr;
}

// The sound settings decide the DefineSound body and every stream that mixes this sound.
template <class T>
void CMediaCore::SetSoundSetting(T MediaCoreSettings::*field, T value, QStringView entry)
{
    if (m_settings.*field == value)
        return;
    OnSoundSettingsChanged();
    m_encodedSound.clear();
    m_settings.*field = value;
    WriteProfileInt(kSoundSection, entry, static_cast<int>(value));
}

template <class T>
void CMediaCore::SetVideoSetting(T MediaCoreSettings::*field, T value, QStringView entry)
{
    if (m_settings.*field == value)
        return;
    m_settings.*field = value;
    OnSettingsChanged();
    WriteProfileInt(kVideoSection, entry, static_cast<int>(value));
}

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
    if (m_settings.mp3FormatIndex == index)
        return;
    m_settings.mp3FormatIndex = index;
    OnSettingsChanged();
    OnSoundSettingsChanged();
    m_encodedSound.clear();
    // TODO(codecs): remember the format's "MP3DriverName", "MP3ByteRate" and "MP3Flags" with "codecs: reading,
    // decoding and encoding sound and video".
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
    m_settings.mediaFlags = flags;
    OnSettingsChanged();
    OnSoundSettingsChanged();
}

void CMediaCore::SetVideoCodec(int codec)
{
    SetPlainSetting(&MediaCoreSettings::videoCodec, codec);
}

void CMediaCore::SetVideoOption(int option)
{
    SetPlainSetting(&MediaCoreSettings::videoOption, option);
}

void CMediaCore::SetScreenBlockSize(int width, int height)
{
    SetPlainSetting(&MediaCoreSettings::screenBlockWidth, std::clamp(width, 0, 255));
    SetPlainSetting(&MediaCoreSettings::screenBlockHeight, std::clamp(height, 0, 255));
}

void CMediaCore::SetBackgroundColour(ColorRef colour)
{
    SetPlainSetting(&MediaCoreSettings::backgroundColour, colour);
}

void CMediaCore::SetKeyFrameSeconds(double seconds)
{
    SetPlainSetting(&MediaCoreSettings::keyFrameSeconds, std::max(seconds, 0.0));
}

void CMediaCore::SetKeyFrameInterval(int frames, double frameRate)
{
    if (frameRate > 0)
        SetKeyFrameSeconds(frames / frameRate);
}

void CMediaCore::SetDisplaySize(bool widthInPixels, bool heightInPixels, int width, int height)
{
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
    SetSoundCompression(settings.soundCompression);
    SetAdpcmBits(settings.adpcmBits);
    SetSampleRateIndex(settings.sampleRateIndex);
    SetMono(settings.mono);
    SetUseLame(settings.useLame);
    SetSound8Bit(settings.sound8Bit);
    SetMp3FormatIndex(settings.mp3FormatIndex);
    SetMediaFlags(settings.mediaFlags);
    MediaCoreSettings next = settings;
    for (auto field : {&MediaCoreSettings::soundCompression, &MediaCoreSettings::adpcmBits,
                       &MediaCoreSettings::sampleRateIndex, &MediaCoreSettings::mp3FormatIndex})
        next.*field = m_settings.*field;
    if (next == m_settings)
        return;
    m_settings = next;
    OnSettingsChanged();
}

int CMediaCore::GetKeyFrameInterval(double frameRate) const
{
    return RoundToInt(frameRate * m_settings.keyFrameSeconds);
}

int CMediaCore::GetVideoByteRate() const
{
    switch (m_settings.videoQualityMode) {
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
    if (CDocObj* document = GetOwnerDocument())
        document->GetMediaCache().RemoveCoreEntries(MediaCacheKind::Video, this);
}

// Any timeline may mix this sound into its stream, so every stream is worked out again.
void CMediaCore::OnSoundSettingsChanged()
{
    if (CZanvoObj* owner = GetOwnerObject())
        owner->NotifyContentChanged();
    if (CDocObj* document = GetOwnerDocument())
        document->GetMediaCache().RemoveAllAudio();
}

} // namespace zanvo
