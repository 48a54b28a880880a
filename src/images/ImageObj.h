#pragma once

#include "model/library/ContentObj.h"

namespace zanvo {

class CBitsJPEG;

// The library item of one imported picture. It names a shared bitmap character and gives it an icon, a preview and a
// place in the project file; the pixels, their settings and the linkage attributes live in the character, so that
// every fill of the same picture shares them.
class CImageObj : public CContentObj {
public:
    static constexpr int kTreeIcon = 585;

    using CContentObj::CContentObj;
    ~CImageObj() override;

    const CSmartHandle<CBitsJPEG>& GetBitmap() const { return m_bitmap; }
    void SetBitmap(CSmartHandle<CBitsJPEG> bitmap);
    void CreateEmptyBitmap();

    LibraryKind GetLibraryKind() const override { return LibraryKind::Image; }
    int GetTreeIconId() const override { return kTreeIcon; }
    QString GetDisplayName() const override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;
    void SetParent(CZanvoObj* parent) override;
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;

    QString GetSourcePath() const override;
    void SetSourcePath(const QString& path) override;
    // Loads a BMP, PNG, JPEG or GIF file, the reader chosen by the extension; the name becomes the file's name.
    // On failure the image keeps a new empty bitmap.
    bool LoadFromFile(const QString& path, quint32 attributeWord) override;

    bool SupportsLinkage() const override { return true; }
    bool HasFixedLinkage() const override { return false; }
    bool GetLinkageExport() const override;
    void SetLinkageExport(bool exported) override;
    QString GetLinkageIdentifier() const override;
    void SetLinkageIdentifier(const QString& identifier) override;
    int GetLinkageExportFrame() const override;
    void SetLinkageExportFrame(int frame) override;
    QString GetLinkageClassName() const override;
    void SetLinkageClassName(const QString& name) override;
    bool GetLinkageImport() const override;
    void SetLinkageImport(bool imported) override;
    QString GetLinkageUrl() const override;
    void SetLinkageUrl(const QString& url) override;
    QString GetLinkageImportName() const override;
    void SetLinkageImportName(const QString& name) override;
    bool WriteSwfAsset(CSwf& swf) override;

private:
    void Attach();
    void LoadRawPixels(CArchive& ar, int version);

    CSmartHandle<CBitsJPEG> m_bitmap;
};

} // namespace zanvo
