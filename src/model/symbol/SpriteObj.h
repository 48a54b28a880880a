#pragma once

#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"

namespace zanvo {

ZANVO_TEXT(IDS_DEVICE_FONT_CANNOT_MASK, 6014,
           "WARNING: The bottom object of Movie Clip '%1' is a device font text. It cannot be used as a mask.");

// Names an MP3 encoding in a form that can be stored.
struct Mp3Choice {
    int byteRate = 0;
    QString driverName;
    int flags = -1;

    bool operator==(const Mp3Choice&) const = default;
};

// How a movie clip encodes its sound when it is exported outside a movie.
struct ClipSoundSettings {
    SoundExportSettings encoding;
    Mp3Choice mp3;
    bool useParentSettings = true;

    bool operator==(const ClipSoundSettings&) const = default;
};

// A movie clip: a placed object with a timeline of its own. An instance takes most options from its library symbol.
class CSpriteObj : public CSceneObj {
public:
    CSpriteObj();
    explicit CSpriteObj(CZanvoObj* parent, bool expanded = true);

    void Init(bool expanded, bool useDefaults);
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;

    bool IsSceneObj() const override { return false; }
    bool IsSpriteObj() const override { return true; }
    bool HasOwnTimeline() const override { return IsExpanded(); }
    bool HasScriptScopeDefault() const override { return true; }
    bool HasNoScriptScope() const override { return false; }
    bool IsTargetable() const override { return CSymbolObj::IsTargetable(); }
    void SetTargetable(bool targetable) override { CSymbolObj::SetTargetable(targetable); }
    bool CanHaveEffects() const override { return CSymbolObj::CanHaveEffects(); }
    CEffectObj* AddEffectAsking(int command, bool silent) override
    {
        return CSymbolObj::AddEffectAsking(command, silent);
    }
    bool CanSnapRefPoint() const override { return !HasLinkName(); }
    bool SupportsFrameEvents() const override { return TakesHandlers(); }
    void SetName(const QString& name) override;
    QString GetTypeName() const override;
    QString GetLoadEventName() const override { return {}; }
    int GetTreeIconId() const override;
    int GetContextMenuId() const override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    int GetChangeCount() const override { return CSymbolObj::GetChangeCount(); }
    void NotifyContentChanged() override;
    void UnregisterTimelines(MediaCache& cache) override;
    void ApplyOffset(const CDoublePoint& offset) override { CSymbolObj::ApplyOffset(offset); }
    void OnDocumentLoaded() override;
    void PrepareChildren() override;
    int GetSwfFrame() const override { return 0; }
    // A clip keeps its origin, whatever its reference point.
    bool HasScriptFor(const CSwf*) const override { return false; }

    // Options. Some are remembered for new clips.
    bool GetStopAtEnd() const override { return GetOptionSource().m_options.stopAtEnd; }
    void SetStopAtEnd(bool on) override;
    void SetLoop(bool loop) { SetStopAtEnd(!loop); }
    bool IsMasked() const { return GetOptionSource().m_clip.masked; }
    void SetMasked(bool on);
    bool GetShowAsIcon() const { return GetOptionSource().m_clip.showAsIcon; }
    void SetShowAsIcon(bool on) { SetSharedOption(&ClipOptions::showAsIcon, on); }
    bool GetShowFirstFrame() const { return GetOptionSource().m_clip.showFirstFrame; }
    void SetShowFirstFrame(bool on) { SetSharedOption(&ClipOptions::showFirstFrame, on); }
    virtual bool GetShowCheckerboard() const { return m_clip.showCheckerboard; }
    void SetShowCheckerboard(bool on);
    void SetBackgroundColor(const CColor& color) override;
    // Zoom and scroll of the stage while the clip is edited; CMatrix3::Invalid() until the view sets it.
    virtual CMatrix3& GetOwnMatrix() { return m_ownMatrix; }

    // Masking, which is done by the bottom object.
    bool UsesMask() const { return IsMasked() && CanMaskWithBottom(); }
    bool CanMaskWithBottom() const;
    CSymbolObj* GetBottomObject() const;
    std::optional<std::array<CDoublePoint, 3>> GetTriangle() const override;
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;
    CDoubleRect GetBoundsWithMatrix(int frame, const CMatrix3& matrix, bool useBaseMatrices) const override;
    CDoubleRect GetStageBounds(int frame, bool withLineWidths, bool useDragMatrix) const override;

    // Opening and closing.
    bool IsTimelineShown() const override { return m_clip.timelineShown; }
    void SetTimelineShown(bool shown) override;
    void Expand() override;
    void ExpandForEdit() override;
    void Collapse() override;

    // Sound. Inside a movie the movie's settings hold.
    const ClipSoundSettings& GetOwnSoundSettings() const { return m_sound; }
    void SetOwnSoundSettings(const ClipSoundSettings& settings) { m_sound = settings; }
    bool UsesParentSettings() const { return m_sound.useParentSettings; }
    // The nearest clip, from this one outwards, that has settings of its own.
    const CSpriteObj* FindSettingsOwner() const;
    const SoundExportSettings* GetSoundSettings() const override;
    int GetSampleRateIndex() const { return GetSoundSettings()->sampleRateIndex; }
    int GetChannelsIndex() const { return GetSoundSettings()->channelsIndex; }
    int GetBytesPerSampleIndex() const { return GetSoundSettings()->bytesPerSampleIndex; }
    int ResolveSampleRate(int choice, const CMediaCore* leftOut = nullptr) const override;
    int ResolveChannels(int choice, const CMediaCore* leftOut = nullptr) const override;
    bool IsEightBitSound() const override;
    // The clip whose options and frames this one shows: for an instance its library symbol, else itself.
    const CSpriteObj& GetOptionSource() const;
    CSpriteObj& GetOptionSource();

protected:
    bool TakesHandlers() const override { return !HasLinkName(); }
    void OnExpandedChanged() override;
    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;
    void WritePlaceObject(CSwf& swf, PlaceObjectFields fields) override;

private:
    struct ClipOptions {
        bool showCheckerboard = true;
        bool masked = false;
        bool showAsIcon = false;
        bool showFirstFrame = false;
        bool timelineShown = false;

        bool operator==(const ClipOptions&) const = default;
    };

    void SetSharedOption(bool ClipOptions::*option, bool on);
    void ResetClip(bool expanded);
    bool WriteInstanceDefinition(CSwf& swf, CSymbolObj& master, int frame);
    bool WriteStageDefinition(CSwf& swf);
    void WriteTimelineSprite(CSwf& swf, int frame);
    void TakeUserDefaults();
    CSymbolObj* SelectMaster();
    void ShowTimelineWithUndo(bool shown);
    void OnCollapsed();
    int ResolveAmongMedia(int SoundFormat::*value, int choice, int least, int most, const CMediaCore* leftOut) const;
    void SerializeClipOptions(CArchive& ar, int version);
    // The installed format nearest to the stored choice, at the rate and channels in force.
    void FitMp3Format();
    void LoadSoundSettings(CArchive& ar, int version);
    void StoreSoundSettings(CArchive& ar) const;

    ClipOptions m_clip;
    ClipSoundSettings m_sound;
    CMatrix3 m_ownMatrix = CMatrix3::Invalid();
    // Of the record that the clip was read from, until its movie has been loaded; none for an undo snapshot.
    std::optional<int> m_loadedVersion;
    mutable WeakPtr<CSymbolObj> m_lastWarnedText;
    mutable bool m_askingMaster = false;
    mutable bool m_measuringStage = false;
    // Set while this instance has its library symbol written.
    bool m_definitionGuard = false;
};

} // namespace zanvo
