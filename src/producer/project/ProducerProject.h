#pragma once

#include "geometry/Color.h"
#include "platform/JobFile.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zanvo {

class CArchive;
class CChapter;
class CChapterItem;
class CDVDButton;

enum class OutputFormat : int { ImageSequence = 0, Avi = 1, Vcd = 2, Mpeg = 3, Dvd = 4, Gif = 5 };

// The sound capture device; the null GUID stands for the default device.
struct SoundDeviceGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4 = {};

    bool IsNull() const { return *this == SoundDeviceGuid(); }
    bool operator==(const SoundDeviceGuid&) const = default;
};

struct DvdColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

inline constexpr int kDvdColourCount = 16;
inline constexpr int kChapterTargetNext = -1;
inline constexpr int kChapterTargetPrevious = -2;
inline constexpr int kChapterTargetEnd = -3;
// The NTSC rate that every output uses, rather than 30000/1001.
inline constexpr double kNtscFramesPerSecond = 29.9703;
// The default pattern of DVD menu buttons, which every run puts into its temporary folder.
inline constexpr QStringView kDefaultButtonFile = u"/defaultButton.gif";

// What the last successful burn of a disc used; kept in the project's binary file.
struct BurnRecord {
    int done = 0;
    QString drive;
    float rate = 0;
};

// Everything one production run needs: the output format and the settings of every format, the watermark, the
// soundtrack, the capture options and the chapters. The export creates one per run and loads it from the job file.
class CProducerProject {
public:
    CProducerProject();
    virtual ~CProducerProject();
    CProducerProject(const CProducerProject&) = delete;
    CProducerProject& operator=(const CProducerProject&) = delete;

    // Every default, except the chapters, the working folder and the two drives.
    void Reset();
    // Reads a job file over the defaults. False when the file cannot be read or breaks off; what was read before
    // the break stays. The movie bytes are kept, not copied: the caller keeps them alive for the run.
    bool Load(const QString& path, const uint8_t* movie, int movieLength);
    // The same for the bytes of a job file.
    bool LoadData(const QByteArray& job, const uint8_t* movie, int movieLength);
    // The measured timings of the run.
    bool SaveBinary(const QString& path) const;
    bool Serialize(CArchive& ar) const;
    // The project's section of a job file; true when its "EndSection" was read or written.
    virtual bool SerializeKeyed(CArchive& ar);
    bool IsModified() const { return m_modified != 0; }
    void MarkModified() { m_modified = 1; }

    // Sizes and rates that follow from the format.
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    int GetEncodeWidth() const;
    int GetEncodeHeight() const;
    float GetEncodeScaleX() const;
    float GetEncodeScaleY() const;
    int GetSafeWidth() const;
    int GetSafeHeight() const;
    double GetOutputFps() const;
    bool ShouldProduceSound(const CChapterItem* item) const;
    bool ProducesAlpha() const;
    // The top left of the watermark in the frame; the picture's size is read from its file on every call.
    QPoint GetWatermarkPlace() const;
    int GetWatermarkX() const { return GetWatermarkPlace().x(); }
    int GetWatermarkY() const { return GetWatermarkPlace().y(); }

    int GetNumChapters() const { return int(m_chapters.size()); }
    CChapter* GetChapterAt(int index) const;
    int GetChapterIndex(const CChapter* chapter) const;
    void AppendChapter(std::unique_ptr<CChapter> chapter);
    bool ClearChapters();
    // One cursor per project: two iterations cannot run interleaved.
    CChapter* GetFirstChapter();
    CChapter* GetNextChapter();
    CChapter* GetFirstChapterWithItems();
    CChapter* GetNextChapterWithItems();
    int GetInteractiveChapterIndex(const CChapter* chapter) const;
    int GetPlainChapterIndex(const CChapter* chapter) const;
    // A target is a chapter position or one of kChapterTargetNext, kChapterTargetPrevious and kChapterTargetEnd.
    bool IsChapterTargetValid(const CChapter* chapter, int target) const;
    QString GetChapterTargetId(const CChapter* chapter, int target) const;
    QString GetNextChapterId(const CChapter* chapter) const;

    // A menu button's rectangle in pixels of the captured frame, edges included, from its place on the chapter's
    // menu picture, its first item.
    void GetButtonRect(const CChapter* chapter, const CDVDButton* button, int& left, int& top, int& right,
                       int& bottom) const;
    // The highlight mask of a chapter's menu buttons at the encoded size, as a BMP file; false when a pattern
    // cannot be loaded or the file not saved.
    bool SaveMenuButtonMask(const CChapter* chapter, const QString& path) const;
    // The user-button index of the nearest menu button in a direction (0 up, 1 down, 2 left, 3 right); the button's
    // own index when there is none.
    int FindAdjacentButton(const CChapter* chapter, const CDVDButton* button, int direction) const;

    OutputFormat GetOutputFormat() const { return OutputFormat(m_outputFormat); }
    const QString& GetPublishPrefix() const { return m_publishPrefix; }
    int GetVCDOutputFormat() const { return m_vcdOutputFormat; }
    const QString& GetVCDLocalOutputPath() const { return m_vcdLocalOutputPath; }
    const QString& GetVCDAlbumID() const { return m_vcdAlbumId; }
    const QString& GetMPEGOutputPath() const { return m_mpegOutputPath; }
    float GetMPEGFPS() const { return m_mpegFps; }
    int GetMPEGWidth() const { return m_mpegWidth; }
    int GetMPEGHeight() const { return m_mpegHeight; }
    int GetMPEGVersion() const { return m_mpegVersion; }
    int GetMPEGPAL() const { return m_mpegPal; }
    int GetMPEGSVCD() const { return m_mpegSvcd; }
    ColorRef GetBgrColor() const { return m_bgrColor; }
    int GetSafetyMarginTop() const { return m_safetyMarginTop; }
    int GetSafetyMarginLeft() const { return m_safetyMarginLeft; }
    int GetSafetyMarginBottom() const { return m_safetyMarginBottom; }
    int GetSafetyMarginRight() const { return m_safetyMarginRight; }
    const QString& GetImageOutputFolder() const { return m_imageOutputFolder; }
    int GetImageOutputType() const { return m_imageOutputType; }
    int GetImageOutputQuality() const { return m_imageOutputQuality; }
    const QString& GetAVIOutputPath() const { return m_aviOutputPath; }
    uint32_t GetAVIOutputCodec() const { return m_aviOutputCodec; }
    uint32_t GetAVIOutputCodecQuality() const { return m_aviOutputCodecQuality; }
    uint32_t GetAVIOutputCodecDataRate() const { return m_aviOutputCodecDataRate; }
    uint32_t GetAVIOutputCodecKeyRate() const { return m_aviOutputCodecKeyRate; }
    int GetGIFNumLoops() const { return m_gifNumLoops; }
    bool GetGIFHaveLoops() const { return m_gifHaveLoops != 0; }
    int GetGIFNumColors() const { return m_gifNumColors; }
    bool GetGIFHaveTransparency() const { return m_gifHaveTransparency != 0; }
    const QString& GetGIFOutputPath() const { return m_gifOutputPath; }
    int GetDVDOutputFormat() const { return m_dvdOutputFormat; }
    const QString& GetDVDLocalOutputPath() const { return m_dvdLocalOutputPath; }
    const QString& GetDVDAlbumID() const { return m_dvdAlbumId; }
    int GetDVDPAL() const { return m_dvdPal; }
    int GetDVDMode() const { return m_dvdMode; }
    void GetDVDColor(int index, int& red, int& green, int& blue) const;
    // A drive is named by its device file; a drive letter, as other systems name one, is kept with its colon.
    QString GetDVDDriveName() const
    {
        return m_dvdrDriveLetter.startsWith(u'/') ? m_dvdrDriveLetter : m_dvdrDriveLetter + u':';
    }
    const QString& GetTemporaryPath() const { return m_temporaryPath; }
    const QString& GetWatermarkImagePath() const { return m_watermarkImagePath; }
    int GetHaveWatermark() const { return m_haveWatermark; }
    int GetWatermarkTransparencyMode() const { return m_watermarkTransparencyMode; }
    ColorRef GetWatermarkTransColor() const { return m_watermarkTransColor; }
    int GetWatermarkTransTolerance() const { return m_watermarkTransTolerance; }
    int GetWatermarkHasAlpha() const { return m_watermarkHasAlpha; }
    const QString& GetSoundtrackPath() const { return m_soundtrackPath; }
    int GetHaveSoundtrack() const { return m_haveSoundtrack; }
    int GetCaptureImageType() const { return m_captureImageType; }
    int GetCaptureImageQuality() const { return m_captureImageQuality; }
    int GetCanSpeedUpCapture() const { return m_canSpeedUpCapture; }
    int GetProduceSound() const { return m_produceSound; }
    const QString& GetCDRDAODriveID() const { return m_cdrdaoDriveId; }
    int GetCDRDAOGenericDrive() const { return m_cdrdaoGenericDrive; }
    const uint8_t* GetMovieBytes() const { return m_movie; }
    int GetMovieLength() const { return m_movieLength; }
    SoundDeviceGuid GetSoundDeviceGuid() const { return m_soundDevice; }
    const BurnRecord& GetLastCDBurn() const { return m_lastCdBurn; }
    const BurnRecord& GetLastDVDBurn() const { return m_lastDvdBurn; }

    // The output folders mark the project modified when they change.
    void SetImageOutputFolder(const QString& folder);
    void SetAVIOutputPath(const QString& folder);
    void SetMPEGOutputPath(const QString& folder);
    void SetVCDLocalOutputPath(const QString& folder);
    void SetDVDLocalOutputPath(const QString& folder);
    // A run moves into a private folder of the one that the job names.
    void SetTemporaryPath(const QString& folder) { m_temporaryPath = folder; }
    void SetLastCDBurnDone(int done) { m_lastCdBurn.done = done; }
    void SetLastCDBurnDrive(const QString& drive) { m_lastCdBurn.drive = drive; }
    void SetLastCDBurnRate(float rate) { m_lastCdBurn.rate = rate; }
    void SetLastDVDBurnDone(int done) { m_lastDvdBurn.done = done; }
    void SetLastDVDBurnDrive(const QString& drive) { m_lastDvdBurn.drive = drive; }
    void SetLastDVDBurnRate(float rate) { m_lastDvdBurn.rate = rate; }

    // The project section's plain keys, in the order in which they are written.
    static std::span<const JobKey<CProducerProject>> JobKeys();

private:
    static const JobKey<CProducerProject> kJobKeys[];

    bool IsVcd() const { return GetOutputFormat() == OutputFormat::Vcd; }
    bool IsDvd() const { return GetOutputFormat() == OutputFormat::Dvd; }
    bool IsSvcd() const { return IsVcd() && m_mpegSvcd != 0; }
    bool IsPal() const;
    void SetOutputFolder(QString& field, const QString& folder);
    bool ReadKey(CArchive& ar, QStringView key);
    void WriteKeyed(CArchive& ar) const;
    void ReadChapters(CArchive& ar);
    int IndexAmong(const CChapter* chapter, bool interactive) const;
    int ResolveChapterTarget(const CChapter* chapter, int target) const;

    std::vector<std::unique_ptr<CChapter>> m_chapters;
    size_t m_chapterCursor = 0;
    uint8_t m_modified = 0;
    const uint8_t* m_movie = nullptr;
    int m_movieLength = 0;

    int m_outputFormat = 0;
    QString m_publishPrefix;
    float m_mpegFps = 0;
    float m_aviFps = 0;
    float m_imagesFps = 0;
    int m_aviWidth = 0;
    int m_aviHeight = 0;
    int m_mpegWidth = 0;
    int m_mpegHeight = 0;
    int m_imagesWidth = 0;
    int m_imagesHeight = 0;
    int m_dvdOutputFormat = 0;
    QString m_dvdLocalOutputPath;
    QString m_dvdAlbumId;
    int m_dvdPal = 0;
    int m_dvdMode = 0;
    int m_vcdOutputFormat = 0;
    QString m_vcdLocalOutputPath;
    QString m_vcdAlbumId;
    QString m_mpegOutputPath;
    int m_mpegVersion = 0;
    int m_mpegPal = 0;
    int m_mpegSvcd = 0;
    ColorRef m_bgrColor = 0;
    int m_safetyMarginTop = 0;
    int m_safetyMarginLeft = 0;
    int m_safetyMarginBottom = 0;
    int m_safetyMarginRight = 0;
    QString m_imageOutputFolder;
    int m_imageOutputType = 0;
    int m_imageOutputQuality = 0;
    QString m_aviOutputPath;
    uint32_t m_aviOutputCodec = 0;
    uint32_t m_aviOutputCodecQuality = 0;
    uint32_t m_aviOutputCodecDataRate = 0;
    uint32_t m_aviOutputCodecKeyRate = 0;
    int m_gifOutputWidth = 0;
    int m_gifOutputHeight = 0;
    float m_gifOutputFps = 0;
    int m_gifNumLoops = 0;
    int m_gifHaveLoops = 0;
    int m_gifNumColors = 0;
    int m_gifHaveTransparency = 0;
    QString m_gifOutputPath;
    QString m_temporaryPath;
    QString m_watermarkImagePath;
    int m_haveWatermark = 0;
    int m_watermarkTransparencyMode = 0;
    int m_watermarkPosition = 0;
    int m_watermarkCustomPosX = 0;
    int m_watermarkCustomPosY = 0;
    ColorRef m_watermarkTransColor = 0;
    int m_watermarkHasAlpha = 0;
    int m_watermarkTransTolerance = 0;
    QString m_soundtrackPath;
    int m_haveSoundtrack = 0;
    int m_soundTrackLoop = 0;
    int m_captureImageType = 0;
    int m_captureImageQuality = 0;
    int m_canSpeedUpCapture = 0;
    int m_produceSound = 0;
    QString m_cdrdaoDriveId;
    int m_cdrdaoGenericDrive = 0;
    SoundDeviceGuid m_soundDevice;
    QString m_dvdrDriveLetter;
    int m_produceAviAlpha = 0;
    int m_produceImageAlpha = 0;
    double m_bitmapDefaultDuration = 0;
    ColorRef m_defaultBitmapBorderColor = 0;
    ColorRef m_defaultSwfBorderColor = 0;
    ColorRef m_defaultSwfBgrColor = 0;
    int m_defaultAllowResizeBitmap = 0;
    int m_defaultAllowResizeBitmapUp = 0;
    int m_defaultAllowResizeSwfUp = 0;
    std::array<DvdColour, kDvdColourCount> m_dvdColours = {};
    BurnRecord m_lastCdBurn;
    BurnRecord m_lastDvdBurn;
};

} // namespace zanvo
