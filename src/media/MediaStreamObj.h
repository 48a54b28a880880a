#pragma once

#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"

namespace zanvo {

class CMediaContentObj;

ZANVO_TEXT(IDS_AUDIO_TYPE_NAME, 7406, "Soundtrack");

// A sound or video placed in a movie. It plays a media item of the library by name or, without a name, its own media
// core, which then holds media and settings that belong to it alone.
class CMediaStreamObj : public CSymbolObj {
public:
    static constexpr int kSchema = 7;

    explicit CMediaStreamObj(CZanvoObj* parent = nullptr);
    // Takes the item's settings into a core of its own and the item's file name as its name.
    CMediaStreamObj(CZanvoObj* parent, const CMediaContentObj& item);
    ~CMediaStreamObj() override;

    // Holds nothing to open, so it never shows as expanded.
    bool AllowsExpand() const override { return false; }
    // Releases the own core and forgets the name.
    void ResetMedia();
    const QString& GetMediaName() const { return m_mediaName; }
    // A name must name a library item with a core; an empty one gives the object a copy of the settings it used.
    // False when nothing changed.
    bool SetMediaName(const QString& name);
    bool UsesMediaCore(const CMediaCore* core) const override;
    // The library item's core for the name, or the own one for an empty name. Empty for a missing item.
    CSmartHandle<CMediaCore> ResolveMedia(const QString& name) const;
    CSmartHandle<CMediaCore> GetMediaHandle() const override { return ResolveMedia(m_mediaName); }
    const CSmartHandle<CMediaCore>& GetOwnMedia() const { return m_media; }
    void SetOwnMedia(CSmartHandle<CMediaCore> core);
    void EnsureOwnMediaCore(CDocObj* document = nullptr);
    void SetSettingsFrom(CDocObj* document, const CMediaCore& core);
    // The item of that core goes away: the object keeps a copy of its own.
    bool DetachMedia(const CSmartHandle<CMediaCore>& core);

    bool HasUsableMedia() const override;
    double GetVideoDuration() const override;
    double GetSoundDuration() const override;
    std::optional<SoundFormat> GetSoundFormat(const CMediaCore* leftOut) const override;
    bool HasScriptFor(const CSwf* swf) const override;
    void RenameReferences(LibraryKind kind, const QString& oldName, const QString& newName) override;
    void RegisterTimelines(MediaCache& cache) override;
    void UnregisterTimelines(MediaCache& cache) override;
    void Serialize(CArchive& ar) override;

protected:
    void UnlinkAsset(const AssetRef& asset) override;
    // A sound or video that scripts reach plays in a sprite of its own: its sound as the sprite's stream and, with
    // a video stream character, that video frame by frame. The sprite becomes the object's character.
    void WriteOwnTimeline(CSwf& swf, int videoId);

private:
    void LoadOldForm(CArchive& ar, int version);

    CSmartHandle<CMediaCore> m_media;
    QString m_mediaName;
};

// A sound placed in a movie: it is heard, not seen, and plays in the stream of the timeline that holds it.
class CAudioObj : public CMediaStreamObj {
public:
    static constexpr int kSchema = 1;
    static constexpr int kTreeIcon = 516;

    using CMediaStreamObj::CMediaStreamObj;

    bool IsAudioObj() const override { return true; }
    bool IsVisual() const override { return false; }
    bool IsSelectableOnStage() const override { return false; }
    QString GetTypeName() const override;
    int GetTreeIconId() const override { return kTreeIcon; }
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;
    bool HitTestPoint(int frame, const CDoublePoint& point, bool precise) const override;
    void Serialize(CArchive& ar) override;

protected:
    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;
};

} // namespace zanvo
