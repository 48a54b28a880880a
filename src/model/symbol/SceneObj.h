#pragma once

#include "model/output/KeptStill.h"
#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"

namespace zanvo {

ZANVO_TEXT(IDS_SCENE_TYPE_NAME, 5134, "Scene");

// Shared by the guides of the movie and those of its timelines.
ZANVO_TEXT(IDS_UNDO_ADD_GUIDELINE, 0, "Add guideline to %1");
ZANVO_TEXT(IDS_UNDO_REMOVE_GUIDELINE, 0, "Remove guideline from %1");
ZANVO_TEXT(IDS_UNDO_REMOVE_ALL_GUIDELINES, 0, "Remove all guidelines from %1");

// A line that helps with placing things.
struct CGuideLine {
    bool horizontal = true;
    // In twips: y for a horizontal line, x for a vertical one.
    double position = -1.0;

    bool operator==(const CGuideLine&) const = default;
};

// The settings that two equal scenes share.
struct SceneOptions {
    QString clickLinkUrl;
    QString clickLinkFrame;
    bool clickAdvance = false;
    bool stopAtEnd = false;
    bool labelScene = false;
    bool anchor = false;
    // The scene's objects stay while later scenes play.
    bool background = false;
    // Frames at the end that play together with the next scene.
    int overlap = 0;
    int sharedFonts = kFontsSharingInherited;
    int textDefinedAs = kTextDefinitionInherited;
    // Per cent taken off the full quality.
    double imageQualityOffset = 0;
    double shapeQualityOffset = 0;
    double imageResolutionOffset = 0;
    // Its alpha says how much of the movie's background it covers.
    CColor backgroundColor{0, 0, 0, 0};

    bool operator==(const SceneOptions&) const = default;
};

// How the timeline panel shows a scene.
struct TimelineView {
    int firstFrame = 0;
    int firstRow = 0;
    // The frame at which the selected range began, and the one to which it was dragged.
    int selectionStart = kNoFrame;
    int selectionEnd = kNoFrame;
};

// Where the last export put a scene.
struct SceneOutput {
    int swfFrame = kNoFrame;
    int firstDepth = 0;
    int backgroundDepth = 0;
    int finalDepth = 0;
    bool backgroundPlaced = false;
    bool clipPlaced = false;
    // The first depth above the rectangle, events sprite and button of the scene itself.
    int firstChildDepth = 0;
    int frameCount = 0;
};

// Which frames of a timeline to write into the movie, and where.
struct FrameRequest {
    // A movie clip within the timeline, whose frames are written in its place while all around it stands still.
    const CSymbolObj* focus = nullptr;
    // One frame, counted from the start of the movie and written without its ShowFrame; else all.
    int frame = kNoFrame;
    int firstDepth = 1;
    int backgroundDepth = 0;
    bool forceStop = false;
    // Frames outside these jump to the first of them.
    int loopStart = kNoFrame;
    int loopEnd = kNoFrame;
    // For a caller that closes the last frame itself.
    bool omitLastShowFrame = false;
    // Unless the generator has had the whole movie prepare its scripts, the timeline prepares its own first.
    bool prepareScripts = true;
};

struct FrameLabelMatch {
    int frame = kNoFrame;
    bool unique = true;
};

// A timeline. It has no keyframes of its own: its length follows from its objects' effects and its frame events.
class CSceneObj : public CSymbolObj {
public:
    // Shows another frame, silently, for as long as it lives. The scene may be null.
    class FrameOverride {
    public:
        FrameOverride(const CSceneObj* scene, int frame);
        FrameOverride(const FrameOverride&) = delete;
        FrameOverride& operator=(const FrameOverride&) = delete;
        ~FrameOverride();

    private:
        const CSceneObj* m_scene;
        int m_savedFrame = 0;
    };

    explicit CSceneObj(CZanvoObj* parent = nullptr);
    CSceneObj(const CSceneObj& source, CZanvoObj* parent);

    void Init(bool full);
    void CopySettingsFrom(const CSceneObj& source, bool withScript);
    // Copies the children, effects and script of another object; false when that leaves this one empty.
    virtual bool TakeContentFrom(const CSymbolObj& source);
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;

    bool IsSceneObj() const override { return true; }
    bool IsTimelineObj() const override { return true; }
    bool HasOwnTimeline() const override { return true; }
    bool IsTimelineShown() const override { return true; }
    bool HasFrames() const override { return true; }
    bool HasFrameTimeline() const override { return true; }
    bool HasContent() const override { return true; }
    bool HasScriptScopeOwn() const override { return true; }
    bool IsTargetable() const override { return false; }
    void SetTargetable(bool) override { CSymbolObj::SetTargetable(false); }
    bool CanHaveEffects() const override { return false; }
    CEffectObj* AddEffectAsking(int, bool) override { return nullptr; }
    bool CanSnapRefPoint() const override { return false; }
    void SetName(const QString& name) override;
    QString GetLabelName() const override;
    QString GetTypeName() const override;
    QString GetLoadEventName() const override;
    int GetTreeIconId() const override;
    int GetContextMenuId() const override;
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    int GetChangeCount() const override;
    void NotifyContentChanged() override;
    void Invalidate() override;
    int CountStreamingMedia() const override;
    void ApplyOffset(const CDoublePoint& offset) override;
    void PrepareExport(CSwf* swf) override;

    // Options. No setter records undo.
    const SceneOptions& GetOptions() const { return m_options; }
    void SetClickLinkUrl(const QString& url) { m_options.clickLinkUrl = url; }
    void SetClickLinkFrame(const QString& window) { m_options.clickLinkFrame = window; }
    void SetClickAdvance(bool on) { m_options.clickAdvance = on; }
    bool HasClickAction() const;
    virtual bool GetStopAtEnd() const { return m_options.stopAtEnd; }
    virtual void SetStopAtEnd(bool on) { m_options.stopAtEnd = on; }
    void SetLabelScene(bool on) { m_options.labelScene = on; }
    void SetAnchor(bool on) { m_options.anchor = on; }
    void SetOverlap(int frames) { m_options.overlap = frames; }
    void SetBackground(bool on);
    void SetSharedFonts(int mode) { m_options.sharedFonts = mode; }
    void SetTextDefinedAs(int mode) { m_options.textDefinedAs = mode; }
    void SetImageQualityOffset(double percent) { m_options.imageQualityOffset = percent; }
    void SetShapeQualityOffset(double percent) { m_options.shapeQualityOffset = percent; }
    void SetImageResolutionOffset(double percent) { m_options.imageResolutionOffset = percent; }
    // Blended, it is the opaque colour that results over the movie's background.
    virtual CColor GetBackgroundColor(bool blend) const;
    virtual void SetBackgroundColor(const CColor& color) { m_options.backgroundColor = color; }
    int ResolveTextDefinedAs(bool forLetterEffects) const;
    int ResolveSharedFonts() const;

    // Frames.
    int GetCurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int frame, bool refresh);
    TimelineView& GetTimelineView() { return m_view; }
    const TimelineView& GetTimelineView() const { return m_view; }
    int ComputeFrameCount() const;
    int GetFrameCount() const override;
    // Whether the selected objects may be moved at the current frame.
    bool CheckCurrentFrameEffects() const;
    bool IsCurrentFrameBeforeEffects() const;
    virtual int GetSwfFrame() const { return m_sceneOutput.swfFrame; }
    SceneOutput& GetSceneOutput() { return m_sceneOutput; }
    const SceneOutput& GetSceneOutput() const { return m_sceneOutput; }

    // Editing the time axis (structure/SceneTimeAxis.cpp).
    // At the current frame, and recording undo. With a selection, only the selected objects change.
    void InsertFrames(int count);
    void DeleteFrames(int count);
    // Into scenes that follow this one. Both answer the number of scenes; with less than two nothing changes.
    int CountSplitScenes() const;
    int SplitIntoScenes();
    // The two steps of a split: the children from position `from` up to `stop`, with the frame events of their
    // frames, go to a new scene after this one, numbered; a scene's frames are then made to begin at firstFrame.
    void MoveRangeToNewScene(int number, int from, int stop, int firstFrame, int lastFrame, int overlap);
    void RebaseScene(int firstFrame, int lastFrame, int overlap);
    // Takes over the objects and events of the other scene, from the given frame on.
    void MergeScene(CSceneObj& other, int frameOffset);
    bool AddFramesFromImport(std::span<const ImportedFrame> frames, bool keepEmptyFrames) override;

    // SWF output (output/SceneOutput.cpp). For the stage it is the current frame, without a ShowFrame.
    // False when the export has to stop.
    bool WriteFrames(CSwf& swf, const FrameRequest& request);
    void RemoveSceneObjects(CSwf& swf);
    // The child that is or holds the object, if that child is a movie clip with frames to play: its own, or for an
    // instance those of its library symbol.
    CSpriteObj* FindClipHolding(const CSymbolObj* object) const;
    // Whether a preview made for the object writes this timeline standing still: the object lies inside it. Only a
    // clip found by FindClipHolding then plays, in place.
    bool StandsStillFor(const CSymbolObj* object) const;
    // What the last stage picture wrote of the timeline's shapes.
    KeptStill& GetKeptStill() const { return m_keptStill; }
    bool IsExportable(const CSwf*) const override { return false; }
    bool NeedsStateSprite(const CSwf*) const override { return false; }
    bool IsButtonLike(const CSwf*) const override { return NeedsButtonWrapper(); }
    bool NeedsButtonWrapper() const;

    // What the frame scripts say.
    FrameLabelMatch FindFrameLabel(const QString& label) const;
    // Whether a frame script that the movie writes before `script` sets the label: one of an earlier frame, or of
    // the same frame and earlier in the list.
    bool IsFrameLabelSetBefore(const QString& label, const CEventObj& script) const;
    // For a scene, among all scenes and counted from the start of the movie.
    FrameLabelMatch FindMovieFrameLabel(const QString& label) const;
    std::vector<int> GetStopFrames() const { return FindFramesWhose(&ScriptLabelScan::callsStop); }
    std::vector<int> GetJumpFrames() const { return FindFramesWhose(&ScriptLabelScan::callsFrameNavigation); }
    void InvalidateFrameScripts();

    // Guides. Their addresses stay the same while others come and go.
    int GetGuideLineCount() const { return static_cast<int>(m_guides.size()); }
    CGuideLine* GetGuideLine(int index) const;
    CGuideLine* AddGuideLine(bool horizontal, double position, bool recordUndo);
    CGuideLine* AppendGuideLine(const CGuideLine& guide);
    void RemoveGuideLine(int index, bool recordUndo);
    void RemoveAllGuideLines(bool recordUndo);
    void DeleteGuideLines() { m_guides.clear(); }

    // The object that a click at the window pixel picks, looking from the innermost open object outwards.
    CSymbolObj* FindObjectAtPoint(const CDoublePoint& pixels) const;
    using CSymbolObj::FindObjectAtPoint;

    // The sound settings in force. A scene has none of its own and answers 0 outside a movie.
    virtual const SoundExportSettings* GetSoundSettings() const;
    virtual int ResolveSampleRate(int choice, const CMediaCore* leftOut = nullptr) const;
    virtual int ResolveChannels(int choice, const CMediaCore* leftOut = nullptr) const;
    virtual bool IsEightBitSound() const;
    int GetSampleRate() const;
    int GetChannels() const;
    int GetSoundCompression() const;
    int GetAdpcmBits() const;
    bool GetUseLame() const;
    int GetMp3Format() const;

protected:
    void WriteExtraButtonConditions(CSwf& swf, int& lastRecord) override;
    void WriteButtonExtras(CSwf& swf, int& lastRecord) override;
    CDoubleRect GetHitRectangle() const override;
    // The events sprite and the button. Returns the next free depth.
    int WriteOwnLayers(CSwf& swf, int depth);
    // Everything of one frame but its sound and its ShowFrame.
    bool WriteFrameContent(CSwf& swf, int frame, bool stop);

    // The named properties that movie clips share with scenes.
    bool GetTimelineProperty(const QString& name, CZSValue& value);
    bool SetTimelineProperty(const QString& name, const CZSValue& value);

    SceneOptions m_options;

private:
    void ResetScene();
    std::vector<int> FindFramesWhose(bool ScriptLabelScan::*script) const;
    // Defines the background or clip rectangle; returns its id, or 0 when the scene needs neither.
    int WriteSceneRectangles(CSwf& swf, const FrameRequest& request);
    void PlaceSceneRectangles(CSwf& swf, int id);
    bool WritesOwnSoundStream(const CSwf& swf) const;
    bool WriteStillFrame(CSwf& swf, const FrameRequest& request, CSpriteObj* focusClip);
    bool WriteKeepingChild(CSwf& swf, CSymbolObj& child);
    // Also lists, when asked, the children that the still frame writes in the order that it writes them: all but
    // those left out and the clip in focus.
    int AssignStillDepths(const CSwf& swf, int depth, const CSymbolObj* focus,
                          std::vector<CSymbolObj*>* written = nullptr);
    bool WriteFrameRange(CSwf& swf, const FrameRequest& request, int first, int last);
    void WriteSceneLabel(CSwf& swf);
    // False when the user has cancelled.
    bool WriteFrameEvents(CSwf& swf, int frame, bool afterPlacements);
    bool WriteChildFrames(CSwf& swf, int frame);
    void WriteMadeUpHandler(CSwf& swf, quint32 conditions, const CActionObj& statement, int& lastRecord);
    void WriteClickAction(CSwf& swf, int& lastRecord);
    void WriteLabelButtonEvents(CSwf& swf, int& lastRecord);
    // A handler for the conditions that goes to the label and stops there, when the timeline has the label.
    void WriteLabelButtonEvent(CSwf& swf, const QString& label, quint32 conditions, int& lastRecord);
    void SerializeView(CArchive& ar, int version);
    void SerializeOptions(CArchive& ar, int version);
    void SerializeGuides(CArchive& ar);
    void LoadOldSceneEvents(CArchive& ar);

    mutable int m_currentFrame = 0;
    TimelineView m_view;
    SceneOutput m_sceneOutput;
    mutable KeptStill m_keptStill;
    std::vector<std::unique_ptr<CGuideLine>> m_guides;
};

// Has the stage and the panels that show placements read the selection again. Unless `always`, the panels do so only
// while the stage shows frames.
void RefreshTransformPanels(const CZanvoObj& object, bool always);

} // namespace zanvo
