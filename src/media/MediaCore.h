#pragma once

#include "geometry/Color.h"
#include "platform/ObjectId.h"
#include "platform/SmartHandle.h"
#include "platform/StringTable.h"
#include "swf/records/Tag.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace zanvo {

class CDocObj;
class CMediaObj;
class CZanvoObj;

ZANVO_TEXT(IDS_MEDIA_NONE, 7323, "None");
ZANVO_TEXT(IDS_MEDIA_MONO, 7403, "mono");
ZANVO_TEXT(IDS_MEDIA_STEREO, 7404, "stereo");
ZANVO_TEXT(IDS_MEDIA_SOUND_INFO, 6000, "%4 %3!d! bit %2 %1 kHz %5 s %6 frames");
ZANVO_TEXT(IDS_MEDIA_VIDEO_INFO, 6184, "%4 %1!d!x%2!d! %3!d! bit %5 s %6 frames");
ZANVO_TEXT(IDS_MEDIA_CODEC_H263, 7237, "ST Video");
ZANVO_TEXT(IDS_MEDIA_CODEC_SCREEN, 7393, "Screen Video");
ZANVO_TEXT(IDS_MEDIA_MP3_TRUNCATES, 6217,
           "The selected sound bitrate will cause an event sound '%1' to be encoded incorrectly and could result in "
           "truncation or may not play at all.\nPlease select a different bitrate.");
ZANVO_TEXT(IDS_MEDIA_MP3_FAILED, 7610,
           "The sound '%1' could not be encoded as MP3 with the chosen format, so it goes into the movie as ADPCM.");

enum SoundCompression : int { kSoundRaw = 0, kSoundAdpcm = 1, kSoundMp3 = 2 };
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
class CMediaCore : public CCharacter, public std::enable_shared_from_this<CMediaCore> {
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
    void SetVideoOption(int option);
    void SetScreenBlockSize(int width, int height);
    void SetBackgroundColour(ColorRef colour);
    void SetKeyFrameSeconds(double seconds);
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

    // The movie of the core, found through its owner when not given.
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

    WeakPtr<CDocObj> m_ownerDocument;
    MediaCoreSettings m_settings;
    // The DefineSound body that the last encoding wrote, from its format byte on.
    QByteArray m_encodedSound;
    UObjectId m_id;
};

} // namespace zanvo
