#pragma once

#include "codecs/SwfBitmapEncoding.h"
#include "images/BitsObj.h"
#include "images/ProcessingCache.h"
#include "platform/Object.h"
#include "shapes/FillAssets.h"
#include "swf/records/Tag.h"

#include <QImage>
#include <QString>

namespace zanvo {

class CDocObj;
class CZanvoObj;

// How a bitmap goes into a movie, as the compression menu of the image dialog chooses it.
enum BitmapCompression : int {
    kCompressionJpeg = 0,
    kCompressionLossless8 = 3,
    kCompressionLossless16 = 4,
    kCompressionLossless32 = 5,
    kCompressionAsImported = 254,
    kCompressionAutomatic = 255,
};

// One picture as the movie uses it: an SWF character whose pixels are shared pixel data, with the settings of this
// use of the picture. It makes the processed pixels and their SWF encoding, writes its definition tag, reads the
// SWF bitmap tags, draws itself plainly or as exported, and can burn its settings into the pixels.
class CBitsCore : public CCharacter, public FillImage, public std::enable_shared_from_this<CBitsCore> {
public:
    static constexpr int kDefaultPreload = 4;

    explicit CBitsCore(CDocObj* documentRoot = nullptr, TagCode code = TagCode::End);
    CBitsCore(const CBitsCore&) = delete;
    CBitsCore& operator=(const CBitsCore&) = delete;
    ~CBitsCore() override;

    // The pixel data
    const CSmartHandle<CBitsObj>& GetBitsObj() const { return m_pixels; }
    // Drops the encoding first, for a caller that changes the pixels.
    CBitsObj& GetBitsObjForChange();
    int GetWidth() const { return m_pixels ? m_pixels->GetWidth() : 0; }
    int GetHeight() const { return m_pixels ? m_pixels->GetHeight() : 0; }
    void NewPixelData();
    // Holds a private copy of the pixel data, so that changes to the pixels reach no other character.
    void DetachPixels();
    void MergePixelData();
    void SetPixelsFromArray(const PixelArray& pixels, int width, int height);
    void CopyPixelsTo(PixelArray& pixels, int& width, int& height) const;
    void SetSourcePath(const QString& path);
    bool LoadFile(const QString& path, PictureType type = PictureType::Choose);
    bool LoadGifFrame(const QString& path, int frame, int* frameCount);

    // Settings
    const BitmapSettings& GetSettings() const { return m_settings; }
    // Each change drops the encoding; channel bits outside 1..8 become 8, and a transparent colour alone changes
    // nothing while transparency is off.
    void SetSettings(BitmapSettings settings);
    // Neutral while the picture goes into the movie as it was imported.
    BitmapSettings ReadSettings() const;
    int GetQuality() const { return m_quality; }
    void SetQuality(int quality);
    bool GetTiled() const { return m_tiled; }
    void SetTiled(bool tiled);
    bool GetIgnoreReductions() const { return m_ignoreReductions; }
    void SetIgnoreReductions(bool ignore);
    // No transparency, no smoothing or tiling, neutral adjustments and quality 100; compression stays.
    void ResetAdjustments();

    // The movie and the object whose scene and movie reduce the quality and resolution
    void SetDocumentRoot(CDocObj* root);
    CDocObj* GetDocumentRoot() const;
    const CZanvoObj* GetReductionOwner() const;
    int EffectiveResolution(const CZanvoObj* owner = nullptr) const;
    int EffectiveQuality(const CZanvoObj* owner = nullptr) const;

    // Processing and encoding
    void InvalidateCaches();
    void GetProcessedPixels(PixelArray& pixels, int& width, int& height, const CZanvoObj* owner = nullptr) const;
    void EnsureSwfEncoding(const CZanvoObj* owner = nullptr) const;
    SwfBitmapFormat GetSwfFormat(const CZanvoObj* owner = nullptr) const;
    int GetEncodedWidth(const CZanvoObj* owner = nullptr) const;
    int GetEncodedHeight(const CZanvoObj* owner = nullptr) const;
    qsizetype GetEncodedSize(const CZanvoObj* owner = nullptr) const;
    // The encoding as the movie shows it, premultiplied.
    QImage GetExportedImage(const CZanvoObj* owner = nullptr) const;
    void BakeSettings();

    // SWF
    DefinitionKind GetDefinitionKind() const override { return DefinitionKind::Bitmap; }
    void WriteSwf(CSwf& swf) override;
    // Answers the character id, or −1 when there is nothing to write.
    int WriteDefinition(CSwf& swf, const CZanvoObj* owner);
    bool ReadSwf(CSwfArchive& archive) override;
    bool ReloadFromSwfFile(const QString& path, int characterId);

    // Drawing and texts
    void Draw(QPainter& painter, const QRect& rect, bool keepAspect, bool asExported) const;
    void DrawAsExported(QPainter& painter, const QRect& rect, bool keepAspect) const
    {
        Draw(painter, rect, keepAspect, true);
    }
    QString DescribeExported(const CZanvoObj* owner, bool plainNames) const;
    QString DescribeEncodedSize(const CZanvoObj* owner, bool exact) const;
    QString DescribeExportedFull(const CZanvoObj* owner) const;
    QString DescribeSourcePixels() const;

    // What a bitmap fill needs
    QSize GetNominalSize() const override;
    QImage GetStageImage() const override;
    bool IsSmoothed() const override { return m_settings.smoothing; }
    QString GetSourceName() const override;
    Definition DefineIn(CSwf& swf) override;
    CSmartHandle<FillImage> ShareImage() override;

    void Assign(const CBitsCore& other);
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

    const QString& GetExtraText() const { return m_extraText; }

private:
    struct Encoding {
        int width = 0;
        int height = 0;
        SwfEncoding swf;
        bool hasAlpha = false;
        QImage image; // made when first asked for
    };

    ProcessingKey MakeKey(int quality, int width, int height) const;
    void LoadStoredSettings(CArchive& ar, int version);
    void LoadOldForm(CArchive& ar, int version);
    bool ReadBitmapTag(CSwfArchive& archive);

    WeakPtr<CDocObj> m_documentRoot;
    mutable std::optional<Encoding> m_encoding;
    BitmapSettings m_settings;
    bool m_tiled = false;
    CSmartHandle<CBitsObj> m_pixels;
    int m_quality = 100;
    bool m_ignoreReductions = false;
    std::uint8_t m_extraFlag = 0;
    QString m_extraText;
    CSmartHandle<CBitsCore> m_sharedCopy; // for a character that no handle holds
};

// The class that pictures are made of; bitmap tags read from movies become one.
class CBitsJPEG : public CBitsCore {
public:
    explicit CBitsJPEG(CDocObj* documentRoot = nullptr, TagCode code = TagCode::End) : CBitsCore(documentRoot, code) {}

    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
    void Serialize(CArchive& ar) override;
};

} // namespace zanvo
