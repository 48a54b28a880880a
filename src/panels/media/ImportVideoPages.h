#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "framework/form/Form.h"
#include "model/movie/MovieSettings.h"
#include "platform/SmartHandle.h"

#include <QSize>

class QSlider;
class QTimer;

namespace zanvo {

class CDocObj;
class CComponentsTree;
class CMediaObj;
class CPicture;
class CInsertVideoDlg;
enum class FlvPlayerKind;
class CMediaCore;

// Steers the wizard's media in a preview window: Play that pauses too, Stop that rewinds, and a slider over its
// frames. The sound page's window stays hidden; it only plays.
class MediaPreviewBox : public QWidget {
    Q_OBJECT

public:
    MediaPreviewBox(bool showsPicture, const QString& playTip, const QString& stopTip, QWidget* parent = nullptr);
    ~MediaPreviewBox() override;

    void Open(const CMediaCore& core);
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    int GetPositionMs() const;
    CPicture* Window() const { return m_picture; }

signals:
    void Started();

private:
    bool IsOpen() const;
    int DurationMs() const;
    void Tick();
    void ShowState();

    CPicture* m_picture = nullptr;
    CSmartHandle<CMediaObj> m_media;
    const bool m_showsPicture;
    double m_frameRate = 12;
    QSlider* m_position = nullptr;
    class CFlatButton* m_play = nullptr;
    class CFlatButton* m_stop = nullptr;
    std::unique_ptr<QTimer> m_timer;
    // Playback of a sound stops when its position stands still.
    int m_lastPositionMs = -1;
    int m_stillTicks = 0;
};

// The video settings of the wizard's media: display and encoding size, quality, key frames.
class CImportVideoVideoPage : public CXPropertyPage {
public:
    // Display sizes are in percent of the source or in pixels.
    enum Unit : int { kPercent = 0, kPixels = 1 };

    struct Values {
        int displayWidth = 100;
        int displayHeight = 100;
        int widthUnit = kPercent;
        int heightUnit = kPercent;
        bool displayLock = true;
        int encodeWidth = 100;
        int encodeHeight = 100;
        bool encodeLock = true;
        int qualityMode = 0;
        int dataRate = 500;
        int quality = 80;
        int blockWidth = 4;
        int blockHeight = 4;
        double keyFrameSeconds = 15;
        bool deepMotion = false;

        bool operator==(const Values&) const = default;
    };

    explicit CImportVideoVideoPage(CInsertVideoDlg& wizard);

    using CXPropertyPage::Load;
    void Load(bool asNewFile);
    void UpdateDisplay();
    // Brings each value into its range and makes the locked sizes follow.
    static void Validate(Values& values, QSize source);
    void ApplyToCore(CMediaCore& core);
    void StopPreview() { m_preview->Stop(); }
    MediaPreviewBox* Preview() const { return m_preview; }
    const Values& GetValues() const { return m_values; }
    // The display size in pixels.
    QSize DisplayPixels() const;
    QString ExportedVideoText() const;

private:
    bool ShowsBlocks() const;
    bool ShowsQuality() const;

    CInsertVideoDlg& m_wizard;
    Values m_values;
    Form<Values> m_form{this};
    MediaPreviewBox* m_preview = nullptr;
};

// The sound settings of the wizard's media and, for an embedded video, of the movie's soundtrack.
class CImportVideoAudioPage : public CXPropertyPage {
public:
    struct Values {
        // The media's own sound: compression, rate 0..3 (5.5 to 44.1 kHz), stereo, 16 bits, ADPCM bits - 2.
        int compression = 2;
        int rateIndex = 2;
        int channels = 1;
        int sampleSize = 1;
        int adpcmIndex = 3;
        int mp3Format = -1;
        // The soundtrack: rate 0 lowest .. 5 highest, channels 0 lowest .. 3 highest.
        int trackCompression = SoundExportSettings::kMp3;
        int trackRate = SoundExportSettings::kHighestSampleRate;
        int trackChannels = SoundExportSettings::kHighestChannels;
        int trackAdpcmIndex = 3;
        int trackMp3Format = SoundExportSettings::kNoMp3Format;

        bool operator==(const Values&) const = default;
    };

    CImportVideoAudioPage(CInsertVideoDlg& wizard, CDocObj* movie);

    using CXPropertyPage::Load;
    void Load(bool asNewFile);
    void UpdateDisplay();
    // The rates that the MP3 encoders lack and, for an external FLV, ADPCM give way.
    void FixRates(Values& values) const;
    void ApplyToCore(CMediaCore& core);
    void StopPreview() { m_preview->Stop(); }
    MediaPreviewBox* Preview() const { return m_preview; }
    const Values& GetValues() const { return m_values; }
    QString ImportedSoundText() const;
    QString ExportedSoundText() const;

private:
    bool ExternalFlv() const;
    Choices Mp3Rows(const Values& v) const;
    Choices TrackMp3Rows(const Values& v) const;
    void FitMp3Formats(Values& v) const;
    void OpenExportSettings();

    CInsertVideoDlg& m_wizard;
    CDocObj* m_movie;
    // The soundtrack's sample size, which the page carries through.
    SoundExportSettings m_track;
    Values m_values;
    Form<Values> m_form{this};
    MediaPreviewBox* m_preview = nullptr;
};

// The FLV file that an external video or a conversion writes, its frame rate and its navigation points.
class CImportVideoFLVPage : public CXPropertyPage {
public:
    struct Values {
        QString path;
        double frameRate = 12;
        int cuePointMode = 0;
        double cuePointSeconds = 1;

        bool operator==(const Values&) const = default;
    };

    explicit CImportVideoFLVPage(CInsertVideoDlg& wizard);

    using CXPropertyPage::Load;
    void Load(bool asNewFile);
    void ApplyToCore(CMediaCore& core);
    const Values& GetValues() const { return m_values; }
    // The player component chosen for the video, if any.
    std::pair<FlvPlayerKind, QString> GetPlayerChoice() const;
    // The output file made from the folder and the media's name.
    static QString DefaultOutput(const QString& folder, const QString& source);

private:
    void Browse();

    CInsertVideoDlg& m_wizard;
    Values m_values;
    Form<Values> m_form{this};
    CComponentsTree* m_components;
};

} // namespace zanvo
