#pragma once

#include "geometry/Color.h"
#include "platform/ObjectId.h"
#include "platform/SmartHandle.h"
#include "platform/StringTable.h"
#include "swf/MovieSource.h"
#include "swf/records/Tag.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace zanvo {

class CBitsJPEG;
class CDocObj;
class CMediaObj;
class CZanvoObj;

ZANVO_TEXT(IDS_MEDIA_MONO, 7403, "mono");
ZANVO_TEXT(IDS_MEDIA_STEREO, 7404, "stereo");
ZANVO_TEXT(IDS_MEDIA_SOUND_INFO, 6000, "%4 %3!d! bit %2 %1 kHz %5 s %6 frames");
ZANVO_TEXT(IDS_MEDIA_VIDEO_INFO, 6184, "%4 %1!d!x%2!d! %3!d! bit %5 s %6 frames");
ZANVO_TEXT(IDS_MEDIA_MP3_TRUNCATES, 6217,
           "The selected sound bitrate will cause an event sound '%1' to be encoded incorrectly and could result in "
           "truncation or may not play at all.\nPlease select a different bitrate.");
ZANVO_TEXT(IDS_MEDIA_MP3_FAILED, 7610,
           "The sound '%1' could not be encoded as MP3 with the chosen format, so it goes into the movie without "
           "sound data.\nPlease select a different format.");

enum MediaSoundCompression : int { kSoundRaw = 0, kSoundAdpcm = 1, kSoundMp3 = 2 };

enum MediaVideoCodec : int { kMediaCodecH263 = 2, kMediaCodecScreen = 3 };
enum MediaFlags : uint8_t { kMediaUsesSound = 1, kMediaUsesVideo = 2 };

// The settings by which one sound or video goes into a movie. Copying and comparing cores take all of them.
struct MediaCoreSettings {
    // Sound
    int soundCompression = kSoundMp3;
    int adpcmBits = 5;       // 2..5
    int sampleRateIndex = 2; // 5512, 11025, 22050, 44100 Hz
    bool sound8Bit = false;  // raw sound only
    bool mono = false;
    bool useLame = false; // kept for older files; encoding does not read it
    int mp3FormatIndex = -1;
    // Video
    int videoQualityMode = 4; // see GetVideoByteRate
    int videoBitRate = 100;   // kbit/s, for quality mode 1
    int screenBlockWidth = 64;
    int screenBlockHeight = 64;
    int videoQuality = 80; // 0..100
    uint8_t mediaFlags = kMediaUsesSound | kMediaUsesVideo;
    int videoCodec = kMediaCodecH263;
    int videoOption = 3;
    bool deepMotion = false;
    ColorRef backgroundColour = 0xFFFFFF; // under transparent pixels of the poster frame
    double keyFrameSeconds = 0;
    // Sizes: the display size in pixels or in percent of the source, the encoding size in percent.
    bool displayWidthInPixels = false;
    bool displayHeightInPixels = false;
    int displayWidth = 100;
    int displayHeight = 100;
    int displayLinkSwitch = 1;
    int encodeWidthPercent = 100;
    int encodeHeightPercent = 100;
    int encodeLinkSwitch = 1;
    // 0: navigation points at the key frames; 1: one every cuePointSeconds.
    int cuePointMode = 0;
    double cuePointSeconds = 0;
    QString text;

    bool operator==(const MediaCoreSettings&) const = default;
};

// The one character behind every imported sound or video: a shared handle to the decoded media and the settings by
// which it goes into a movie. It writes one DefineSound or DefineVideoStream, or, in a still picture, the poster
// frame. Library items, placed sounds and videos, sound statements and the stream writer share it by handle.
class CMediaCore : public CCharacter, public VideoSource {
public:
    static constexpr int kSchema = 12;
    static constexpr int kSampleRates[] = {5512, 11025, 22050, 44100};

    CMediaCore();
    explicit CMediaCore(CDocObj* document, TagCode code = TagCode::End);
    CMediaCore(const CMediaCore&) = delete;
    CMediaCore& operator=(const CMediaCore&) = delete;
    ~CMediaCore() override;

    const UObjectId& GetId() const { return m_id; }
    // From the registry's last choices, which the setters keep.
    void LoadDefaultSettings();
    const MediaCoreSettings& GetSettings() const { return m_settings; }

    // Each setter does nothing for the value in force. Sound setters drop the encoded sound and remember the choice.
    void SetSoundCompression(int compression);
    void SetAdpcmBits(int bits);
    void SetSampleRateIndex(int index);
    void SetSound8Bit(bool on);
    void SetMono(bool on);
    void SetUseLame(bool on);
    void SetMp3FormatIndex(int index);
    void SetVideoQualityMode(int mode);
    void SetVideoBitRate(int kbits);
    void SetVideoQuality(int quality);
    void SetDeepMotion(bool on);
    void SetMediaFlags(uint8_t flags);
    void SetVideoCodec(int codec);
    void SetScreenBlockSize(int width, int height);
    void SetBackgroundColour(ColorRef colour);
    void SetKeyFrameSeconds(double seconds);
    // A key frame every so many frames of a movie at this rate.
    void SetKeyFrameInterval(int frames, double frameRate);
    void SetDisplaySize(bool widthInPixels, bool heightInPixels, int width, int height);
    void SetDisplayLinkSwitch(int on);
    void SetEncodePercent(int width, int height);
    void SetEncodeLinkSwitch(int on);
    void SetCuePointMode(int mode);
    void SetCuePointSeconds(double seconds);
    void SetText(const QString& text);
    // Every setting: those of the sound through their setters, so that the registry keeps them.
    void ApplySettings(const MediaCoreSettings& settings);
    // Settings read from an older record: taken as they are, not remembered as the user's last choice.
    void TakeStoredSettings(const MediaCoreSettings& settings);

    // The media
    const CSmartHandle<CMediaObj>& GetMedia() const { return m_media; }
    void SetMedia(CSmartHandle<CMediaObj> media);
    // 0 on success, else the number of the message for the user. The sound settings follow the source's.
    int LoadFromFile(const QString& path, bool withVideo = true, bool makeWaveform = true);
    // Takes the program's equal media object, if there is one, in place of this core's.
    void ShareIdenticalMedia();
    void ResetMedia(bool keepShared);
    // A private copy of the media, so that changes reach no other core.
    void DetachMedia();

    bool HasMediaStreams() const;
    bool HasVideoStreams() const;
    bool UsesSound() const { return m_settings.mediaFlags & kMediaUsesSound; }
    bool UsesVideo() const { return m_settings.mediaFlags & kMediaUsesVideo; }
    // The sound part is used and there is sound.
    bool HasUsableMedia() const { return UsesSound() && HasMediaStreams(); }
    // The video part is used and there is video.
    bool HasFlaggedMediaData() const { return UsesVideo() && HasVideoStreams(); }
    // As FLV has it in the high nibble: 0x20 MP3, 0x30 PCM; 0x30 without media.
    int GetSoundFormatCode(int streamIndex = 0) const;

    // With target, what the settings make of the source; else the source's own value (0 without media).
    int GetTargetSampleRate(bool target) const;
    int GetTargetChannels(bool target) const;
    int GetTargetSampleBytes(bool target) const;
    int GetBitsPerPixel(bool target) const;
    QSize GetVideoSize() const;
    double GetVideoDuration() const;
    double GetSoundDuration() const;
    // The durations in frames of the owner's movie.
    double GetVideoFrames() const;
    double GetSoundFrames() const;
    int GetDisplayWidth(bool usePoster = false) const;
    int GetDisplayHeight(bool usePoster = false) const;
    QSize GetEncodeSize() const;
    // Kilobytes; -1 stands for the core's own setting, and an MP3 format of -1 for none.
    int EstimateSoundSize(int compression = -1, int rate = -1, int channels = -1, int bits = -1, int adpcmBits = -1,
                          int mp3FormatIndex = -1) const;
    QString GetVideoCodecName(bool target) const;
    QString GetSoundCodecName(bool target) const;
    QString GetSoundInfoText(bool target) const;
    QString GetVideoInfoText(bool target) const;
    int GetLastSampleCount() const { return m_lastSampleCount; }
    const QByteArray& GetEncodedSound() const { return m_encodedSound; }

    // Copying takes the media by handle; copying the settings takes a private copy of its content.
    void CopyFrom(const CChild& other) override;
    void CopySettingsFrom(const CMediaCore& other);
    bool IsEqual(const CChild& other) const override;
    // The same settings over the same media.
    bool HasSameSettings(const CMediaCore& other) const;
    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
    void Serialize(CArchive& ar) override;
    // An older project's library sound becomes this core's media and settings.
    void ConvertLegacySound(class CSoundObj& sound);

    void WriteSwf(CSwf& swf) override;
    void WriteVideoDefinition(CSwf& swf);
    // The name is that of the library item, for the warnings.
    void WriteSoundDefinition(CSwf& swf, const QString& name);
    DefinitionKind GetDefinitionKind() const override;
    VideoSource* GetVideoSource() override;
    // Made by the video export (VideoExporter.cpp).
    std::unique_ptr<VideoStreamExporter> CreateExporter(CSwf& swf, CharacterId id, CharacterOwner* owner,
                                                        StreamId stream, int frameCountPosition) override;

    // The movie of the core: the one given, else that of its owner (remembered), else the movie being worked on.
    CDocObj* GetOwnerDocument() const;
    void SetOwnerDocument(CDocObj* document);
    CZanvoObj* GetOwnerObject() const;

    int GetKeyFrameInterval(double frameRate) const;
    // Bytes per second; 0 leaves the rate to the quality.
    int GetVideoByteRate() const;

    // What a changed setting makes stale in the movie's media cache.
    void OnSettingsChanged();
    void OnSoundSettingsChanged();

private:
    template <class T>
    void SetSoundSetting(T MediaCoreSettings::*field, T value, QStringView entry);
    template <class T>
    void SetVideoSetting(T MediaCoreSettings::*field, T value, QStringView entry);
    template <class T>
    void SetPlainSetting(T MediaCoreSettings::*field, T value);
    void FitSoundSettingsToSource();
    void ChooseMp3Format(int bytesPerSecond, const QString& driverName, uint32_t flags);
    void SerializeMedia(CArchive& ar);
    bool WritePassThroughSound(CSwf& swf);
    void EncodeSoundBody(CSwf& swf, const QString& name);
    void WriteStill(CSwf& swf);

    mutable WeakPtr<CDocObj> m_ownerDocument;
    MediaCoreSettings m_settings;
    // The DefineVideoStream size when there is no poster frame to take it from.
    int m_fallbackWidth = 0;
    int m_fallbackHeight = 0;
    int m_lastSampleCount = 0;
    CSmartHandle<CMediaObj> m_media;
    // The poster frame over the background colour, as the still picture shows it.
    CSmartHandle<CBitsJPEG> m_still;
    // The DefineSound body that the last encoding wrote, from its format byte on.
    QByteArray m_encodedSound;
    UObjectId m_id;
};

} // namespace zanvo
