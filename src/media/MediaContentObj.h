#pragma once

#include "model/library/ContentObj.h"

namespace zanvo {

class CSoundObj;

// The library item of one imported sound or video. The media, its settings and even the linkage attributes live in
// the media core, which placed objects and statements share; the item names it and keeps its bindings right.
class CMediaContentObj : public CContentObj {
public:
    static constexpr int kSchema = 2;
    static constexpr int kSoundIcon = 516;
    static constexpr int kVideoIcon = 696;

    explicit CMediaContentObj(CZanvoObj* parent = nullptr);
    // Takes the place of a library sound of an older file.
    explicit CMediaContentObj(CSoundObj& sound);
    ~CMediaContentObj() override;

    void ResetToDefaults(bool full);
    CSmartHandle<CMediaCore> GetMedia() const { return m_core; }
    // Takes the core, which the item then owns, and the name of its file.
    void AttachCore(CSmartHandle<CMediaCore> core);
    // Stands for a core that a placed object owns, as a list of the movie's content shows it.
    void ShowCore(CSmartHandle<CMediaCore> core)
    {
        m_core = std::move(core);
        m_showsOnly = true;
    }
    bool HasVideo() const;
    bool HasSound() const;

    LibraryKind GetLibraryKind() const override { return LibraryKind::Media; }
    int GetTreeIconId() const override;
    QString GetDisplayName() const override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;
    void SetParent(CZanvoObj* parent) override;
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;
    void RegisterTimelines(MediaCache& cache) override;
    void UnregisterTimelines(MediaCache& cache) override;

    QString GetSourcePath() const override;
    void SetSourcePath(const QString& path) override;
    bool LoadFromFile(const QString& path, quint32 attributeWord) override;
    // 0, or the number of the message that tells the user why the file could not be read.
    int LoadMediaFile(const QString& path, quint32 attributeWord, bool withVideo = true);

    std::unique_ptr<ScriptSound> MakeScriptSound(CSymbolObj* user) override;
    CSmartHandle<CMediaCore> GetSoundHandle() const override;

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
    void LoadOldLayout(CArchive& ar);

    CSmartHandle<CMediaCore> m_core;
    // The core belongs to someone else.
    bool m_showsOnly = false;
};

// Where a poster of the size goes in the rectangle: as wide or as tall as the rectangle, keeping its aspect ratio,
// and centred on the other axis.
QRect FitPosterInto(const QRect& rect, const QSize& poster);

} // namespace zanvo
