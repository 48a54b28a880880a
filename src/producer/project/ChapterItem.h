#pragma once

#include "geometry/Color.h"
#include "platform/JobFile.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zanvo {

class CArchive;
class CChapter;
class CProducerProject;
struct SwfInfo;

enum class ChapterItemType : int { Image = 0, Swf = 1, Background = 2 };

// Over which items an item's soundtrack plays.
enum class SoundtrackPlayMode : int { ThisItem = 0, ToChapterEnd = 1, ThroughTarget = 2, ThroughTargetTwice = 3 };

// What a SWF item's SWFPath holds to play the movie handed to the export, rather than a file.
inline constexpr QStringView kMovieInMemoryPath = u"Pointer";

// One item of a chapter: a still image, a SWF movie or a background, each with a soundtrack of its own.
class CChapterItem {
public:
    CChapterItem(CChapter* chapter, const QString& name, ChapterItemType type);
    virtual ~CChapterItem();
    CChapterItem(const CChapterItem&) = delete;
    CChapterItem& operator=(const CChapterItem&) = delete;

    virtual int GetFrameCount() const { return 0; }
    // The item's section of a job file, after its "Type".
    virtual bool SerializeKeyed(CArchive& ar) = 0;
    virtual int GetAudioDelay() const { return 0; }
    virtual double GetDurationMs() const { return m_totalMsToCapture; }
    virtual bool HasSound() const;
    virtual bool SerializeProfile(CArchive& ar) const = 0;

    ChapterItemType GetType() const { return m_type; }
    CProducerProject* GetProject() const;
    const QString& GetName() const { return m_name; }
    int GetHasSoundtrack() const { return m_hasSoundtrack; }
    int GetLoopSoundtrack() const { return m_loopSoundtrack; }
    const QString& GetSoundtrackPath() const { return m_soundtrackPath; }
    SoundtrackPlayMode GetSoundtrackPlayMode() const { return SoundtrackPlayMode(m_soundtrackPlayMode); }
    int GetChapterItemIndexTarget() const { return m_chapterItemIndexTarget; }
    ColorRef GetBgrColor() const { return m_bgrColor; }
    double GetTotalMsToCapture() const { return m_totalMsToCapture; }
    // Milliseconds of SoundtrackPath, read from the file.
    float GetSoundtrackLengthMs() const;

    // The keys that every kind of item reads inside its section.
    static std::span<const JobKey<CChapterItem>> BaseJobKeys();

protected:
    static const JobKey<CChapterItem> kBaseJobKeys[];

    // Reads the value of a base key; false, reading nothing, for any other key.
    bool SerializeBaseKeys(CArchive& ar, QStringView key);
    void WriteBaseKeys(CArchive& ar) const;

    int m_hasSoundtrack = 0;
    QString m_soundtrackPath;
    int m_loopSoundtrack = 0;
    int m_soundtrackPlayMode = 0;
    int m_chapterItemIndexTarget = -1;
    ColorRef m_bgrColor = 0xFFFFFF;
    ChapterItemType m_type;
    QString m_name;
    double m_totalMsToCapture = 0;
    CChapter* m_chapter;
    float m_soundtrackLength = 0;
};

// What the still-image step asks of a SaveBitmapToFile call.
struct BitmapFrameRequest {
    int frameIndex = 0;
    QString fileName;
    int width = 0;
    int height = 0;
    ColorRef fillColour = 0;
    bool saveAlpha = false;
    int imageType = 0; // 1 BMP, anything else JPEG
    int jpegQuality = 90;
    QString alphaFileName;
    bool swapRedBlue = false;
};

// The part that image and background items share: a picture that is fitted into the frame.
class CBitmapChapterItem : public CChapterItem {
public:
    int GetFrameCount() const override { return m_frameCount; }
    double GetDurationMs() const override;
    bool SerializeProfile(CArchive& ar) const override;

    // Writes the item's picture for one output frame; `done` tells whether the item has had all its frames.
    virtual bool SaveBitmapToFile(const BitmapFrameRequest& request, bool& done);
    virtual int GetImageWidth() const { return m_imageWidth; }
    virtual int GetImageHeight() const { return m_imageHeight; }
    virtual ColorRef GetFillColor() const { return m_resizeFillColor; }
    void SetFrameCount(int count) { m_frameCount = count; }
    void SetFirstFrameIndex(int index) { m_firstFrame = index; }
    int GetFirstFrameIndex() const { return m_firstFrame; }

    bool ReadImageSize(const QString& path);
    bool FitsSafeArea() const;
    const QString& GetBitmapPath() const { return m_bitmapPath; }
    int GetSetTo1FrameLength() const { return m_setTo1FrameLength; }
    int GetResize() const { return m_resize; }
    int GetAllowResizeUp() const { return m_allowResizeUp; }
    ColorRef GetResizeFillColor() const { return m_resizeFillColor; }
    // The writing time of the picture, and a clock mark of the chapter's sound step.
    void SetWriteTime(float value) { m_timings[0] = value; }
    void SetSoundClockMark(float value) { m_timings[2] = value; }
    const std::array<float, 4>& GetTimings() const { return m_timings; }

    static std::span<const JobKey<CBitmapChapterItem>> ImageJobKeys();

protected:
    static const JobKey<CBitmapChapterItem> kImageJobKeys[];

    CBitmapChapterItem(CChapter* chapter, const QString& name, ChapterItemType type);

    // The image part, a section of its own: reads the key it is handed, then the rest up to the part's end.
    void SerializeImageKeys(CArchive& ar, QStringView key);
    void WriteImageKeys(CArchive& ar) const;
    // The frame that ends the item for SaveBitmapToFile, from a duration in milliseconds.
    bool IsLastFrame(int frameIndex, double durationMs) const;

    QString m_bitmapPath;
    int m_setTo1FrameLength = 0;
    int m_resize = 1;
    int m_allowResizeUp = 1;
    ColorRef m_resizeFillColor = 0xFFFFFF;
    int m_durationIsSet = 0;
    int m_firstFrame = 0;
    int m_frameCount = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    std::array<float, 4> m_timings = {};
};

// A still picture shown for a set time.
class CImageChapterItem : public CBitmapChapterItem {
public:
    CImageChapterItem(CChapter* chapter, const QString& name);

    bool SerializeKeyed(CArchive& ar) override;
};

// A plain colour or a picture, whose duration may follow its soundtrack.
class CBackgroundChapterItem : public CBitmapChapterItem {
public:
    CBackgroundChapterItem(CChapter* chapter, const QString& name);

    bool SerializeKeyed(CArchive& ar) override;
    double GetDurationMs() const override;
    bool SaveBitmapToFile(const BitmapFrameRequest& request, bool& done) override;
    int GetImageWidth() const override;
    int GetImageHeight() const override;
    ColorRef GetFillColor() const override;

    int GetBackgroundType() const { return m_backgroundType; }

    static std::span<const JobKey<CBackgroundChapterItem>> BackgroundJobKeys();

private:
    static const JobKey<CBackgroundChapterItem> kBackgroundJobKeys[];

    int m_durationIsSoundLength = 1;
    int m_backgroundType = 0;
};

// One capture tick: the output frame and the movie's time.
struct CaptureSample {
    float time1 = 0;
    float time2 = 0;
    float time3 = 0;
    int frame1 = 0;
    int frame2 = 0;
    float time4 = 0;
};

// A SWF movie that is played and captured frame by frame.
class CSwfChapterItem : public CChapterItem {
public:
    CSwfChapterItem(CChapter* chapter, const QString& name);
    ~CSwfChapterItem() override;

    int GetFrameCount() const override { return m_capturedFrameCount; }
    bool SerializeKeyed(CArchive& ar) override;
    int GetAudioDelay() const override { return m_audioDelay; }
    bool HasSound() const override;
    bool SerializeProfile(CArchive& ar) const override;

    // The header values of a movie file, or of the movie handed to the export; false when it cannot be read.
    bool SetSwfFile(const QString& path);
    bool SetSwfData(const uint8_t* bytes, int length);

    const QString& GetSwfPath() const { return m_swfPath; }
    int GetCaptureSound() const { return m_captureSound; }
    float GetFrameRate() const { return m_frameRate; }
    int GetMovieWidth() const { return m_movieWidth; }
    int GetMovieHeight() const { return m_movieHeight; }
    int GetSourceFrameCount() const { return m_sourceFrameCount; }
    int GetResize() const { return m_resize; }
    int GetAllowResizeUp() const { return m_allowResizeUp; }
    ColorRef GetResizeFillColor() const { return m_resizeFillColor; }
    int GetUseSwfOriginalColor() const { return m_useSwfOriginalColor; }

    void SetFrameCount(int count) { m_capturedFrameCount = count; }
    int GetProfiledFrameMs() const { return m_profiledFrameMs; }
    void SetProfiledFrameMs(int ms) { m_profiledFrameMs = ms; }
    float GetSpeedRatio() const { return m_speedRatio; }
    void SetSpeedRatio(float ratio) { m_speedRatio = ratio; }
    void SetAudioDelay(int ms) { m_audioDelay = ms; }
    // Preparation time, visual-pass ratio, the two sound-warp values and the profiling time.
    void SetTiming(int index, float value);
    const std::array<float, 5>& GetTimings() const { return m_timings; }
    void AddCaptureSample(int a, int b, int c, int d, int e, int f);
    const std::vector<CaptureSample>& GetCaptureSamples() const { return m_captureSamples; }

    static std::span<const JobKey<CSwfChapterItem>> SwfJobKeys();

private:
    static const JobKey<CSwfChapterItem> kSwfJobKeys[];

    // The header values of the movie that a SWFPath just read names.
    void TakeSwfPath();
    void TakeHeader(const SwfInfo& info);

    int m_profiledFrameMs = 0;
    float m_speedRatio = 0;
    int m_capturedFrameCount = 0;
    std::vector<CaptureSample> m_captureSamples;
    int m_audioDelay = 0;
    QString m_swfPath;
    int m_captureSound = 1;
    float m_frameRate = 0;
    int m_movieWidth = 0;
    int m_movieHeight = 0;
    int m_sourceFrameCount = 0;
    int m_warpSoundToMatch = 1;
    int m_resize = 1;
    int m_allowResizeUp = 1;
    int m_useSwfOriginalColor = 1;
    ColorRef m_resizeFillColor = 0xFFFFFF;
    std::array<float, 5> m_timings = {};
};

// A new item of the kind that a job file's "Type" names; null for another type.
std::unique_ptr<CChapterItem> CreateChapterItem(int type, CChapter* chapter);

} // namespace zanvo
