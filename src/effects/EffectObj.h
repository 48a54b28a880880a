#pragma once

#include "effects/EffectSettings.h"
#include "geometry/DoublePointArray.h"
#include "model/ZanvoObj.h"
#include "model/symbol/PlaceInfo.h"

#include <QColor>

#include <limits>

namespace zanvo {

class CZSObjectWithExpressions;
class EffectPageData;
class ParameterTable;
enum class EffectPageId;
struct EffectSheetHeader;

using EffectPageList = std::vector<EffectPageId>;

// A matrix taken apart: twips, scale factors, and the angles of the two axes in degrees.
struct TransformParts {
    CDoublePoint position;
    CDoublePoint scale;
    CDoublePoint angles;

    static TransformParts Of(const CMatrix3& matrix);
    TransformParts With(const EffectTransformSet& set) const;
    CMatrix3 ToMatrix() const;
};

// The geometry of the target at the two ends of an effect.
struct EffectParts {
    TransformParts start;
    TransformParts end;
};

struct EffectColors {
    CColorTransform start;
    CColorTransform end;
};

// The way of the target's reference point through its parent's space.
struct MotionPath {
    // A line, or a quadratic or cubic curve.
    CDoublePointArray curve;
    // In the target's own space.
    CDoublePoint refPoint;
    CDoublePoint startTangent;
    CDoublePoint endTangent;
};

// Base of every effect: changes one placed object, its target, over a run of frames.
class CEffectObj : public CZanvoObj {
public:
    // The settled frame of an effect that never takes over an edit made on the stage.
    static constexpr int kNeverSettles = std::numeric_limits<int>::min();
    // Stored starts and lengths beyond this are damage; it keeps all sums of frames within an int.
    static constexpr int kMaxFrame = 1 << 24;

    explicit CEffectObj(CZanvoObj* parent = nullptr);

    void Reset(bool full);
    // Everything of the other effect's own but its expressions and whether a page has changed it.
    void CopySettings(const CEffectObj& other);
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;
    // Converts what was stored differently in scenes of before version 15.
    virtual void UpgradeFromOldScene() {}

    bool IsEffectObj() const override { return true; }
    bool CanHaveParent(const CZanvoObj* parent) const override;
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    CSymbolObj* GetTarget() const { return FindSymbolAncestor(); }
    CEffectObj* GetPreviousEffect() const { return GetNeighbour(-1); }
    CEffectObj* GetNextEffect() const { return GetNeighbour(1); }

    // What kind of effect it is.
    virtual bool RemovesTarget() const { return false; }
    virtual bool PlacesTarget() const { return false; }
    virtual bool RepeatsFrames() const { return false; }
    // Whether it draws the target in parts, such as letter by letter.
    virtual bool IsComplex() const { return false; }
    // Whether it is of a kind that can do so; such an effect applies the target's flattenedParent by itself.
    virtual bool IsTextEffect() const { return false; }
    virtual bool CanChangeDuration() const { return true; }
    virtual bool IsInstant() const { return GetDuration() <= 1 && !CanChangeDuration(); }
    virtual bool HasNoStartState() const { return false; }
    virtual bool IsVisibleAtEnd() const;
    virtual bool AlwaysRemoveAtEnd() const { return false; }
    virtual bool HasSettingsPages() const { return true; }
    // Whether the kind has a page of its own, which then comes before the transform pages.
    virtual bool HidesTransformPages() const { return true; }
    // Depths that the effect needs below the target, for the target's parts, and above it.
    virtual int GetExtraDepthCount(const CSwf*) const { return 0; }
    virtual int GetExtraOffset(const CSwf*) const { return 0; }
    // The target's parts beyond its own depth when the effect writes it in parts, plus the depths of its own.
    int GetFrameOffset(const CSwf* swf) const;

    // Names and looks.
    virtual int GetTypeNameId() const;
    virtual int GetDisplayNameId() const;
    // The name by which preset files know the kind.
    QString GetTypeName() const;
    virtual QString GetDescriptiveName() const;
    QString GetName() const override;
    void SetName(const QString& name) override;
    QString GetDisplayName() const override;
    int GetTreeIconId() const override;
    // Of its bar in the timeline; an invalid colour leaves the choice to the palette.
    virtual QColor GetBarColor() const { return {}; }
    virtual QColor GetBarTextColor() const { return {}; }
    bool IsTargetSoundMono() const;

    // Timing.
    int GetStartFrame() const { return m_startFrame; }
    void SetStartFrame(int frame);
    virtual int GetDuration() const { return m_duration; }
    virtual void SetDuration(int frames);
    void SetDurationRaw(int frames);
    // The first frame after the effect.
    int GetEndFrame() const { return GetStartFrame() + GetDuration(); }
    int GetLastFrame() const { return GetEndFrame() - 1; }
    bool CoversFrame(int frame) const { return frame >= GetStartFrame() && frame <= GetLastFrame(); }
    // The frame at which moving the target on the stage changes this effect's end state.
    virtual int GetSettledFrame() const { return GetLastFrame(); }

    // Settings.
    const EffectSettings& GetSettings() const { return m_settings; }
    // For a change that is made at once: the target forgets the frame that it has worked out.
    EffectSettings& EditSettings();
    bool IsStartSetDefault() const { return m_settings.start.IsDefault(); }
    bool IsEndSetDefault() const { return m_settings.end.IsDefault(); }
    bool IsEasingDefault() const;
    void ResetStartSet() { EditSettings().start = {}; }
    void ResetEndSet() { EditSettings().end = {}; }
    void ResetEasing() { EditSettings().easing = {}; }
    void CopyStartToEnd() { EditSettings().end = m_settings.start; }
    void ScaleEasingAmounts(double factor);
    void SetEasing(EasedQuantity quantity, const EffectEasing& easing);
    // A change of the audio or video easing also drops what was encoded with the old one.
    void SetEasingAmountAudio(double amount);
    void SetEasingStartAudio(bool on);
    void SetEasingEndAudio(bool on);
    void SetEasingAmountVideo(double amount);
    void SetEasingStartVideo(bool on);
    void SetEasingEndVideo(bool on);
    void SetContinueFromPrevious(bool on);
    // For a change that the effect panel makes; these answer whether the flag changed, and the panel asks GetPages
    // again afterwards.
    bool ChangeContinueFromPrevious(bool on);
    void SetResetAtStart(bool on) { m_settings.resetAtStart = on; }
    void SetOnlyCustomPage(bool on) { m_settings.onlyCustomPage = on; }
    // Cuts the custom rows at the first one, from `numberedRows` on, whose prompt, name and value text are all empty;
    // the rows before `numberedRows` have their type and range and are always kept.
    void TrimCustomParameters(size_t numberedRows);
    bool ChangeOnlyCustomPage(bool on);
    quint32 GetStartAlphaMode() const { return m_settings.start.alphaMode; }
    double GetStartAlpha() const { return m_settings.start.alphaPercent; }
    quint32 GetEndAlphaMode() const { return m_settings.end.alphaMode; }
    double GetEndAlpha() const { return m_settings.end.alphaPercent; }
    bool UsesStartSet() const { return !IsInstant() && !m_settings.continueFromPrevious && !HasNoStartState(); }
    // Positions are twips. With `onlySetAxes`, an axis that is kept or relative stays so.
    void SetStartPosition(const CDoublePoint& position, bool onlySetAxes);
    void SetEndPosition(const CDoublePoint& position, bool onlySetAxes);
    void SetStartFromMatrix(const CMatrix3& matrix, bool onlySetAxes);
    void SetEndFromMatrix(const CMatrix3& matrix, bool onlySetAxes);
    void SetStartColorTransform(const CColorTransform& color);
    void SetEndColorTransform(const CColorTransform& color);
    bool RestartsMedia() const { return m_settings.videoEncoding.restart; }
    bool HasVideoAdjustments() const;
    // Set when a page has stored a new value; taking it clears it.
    void MarkSettingsChanged() { m_settingsChanged = true; }
    bool TakeSettingsChanged() { return std::exchange(m_settingsChanged, false); }
    void MarkTargetChanged() const;
    void MarkTargetTimelineChanged() const;
    void MarkTargetVideoChanged() const;

    // Parameters as the effect's expressions see them.
    CZSObjectWithExpressions& GetExpressions() const;
    QString GetExpression(const QString& key) const;
    // A kind adds its own fields after those of its base. Expressions, its pages and IsEqual need nothing else.
    virtual void ListParameters(ParameterTable&) {}
    virtual void PublishScriptProperties();
    virtual void ReadScriptProperties();
    // Runs those two, which leaves the result of each expression in its field.
    void EvaluateExpressions();

    // The effect panel (pages/). An apply answers whether it has changed anything; so may GetPages have then.
    EffectPageList GetPages() const;
    void AddCustomPages(EffectPageList& pages) const;
    // A kind adds its own page before those of its base.
    virtual void AddPages(EffectPageList& pages) const;
    EffectSheetHeader GetSheetHeader() const;
    bool ApplySheetHeader(const EffectSheetHeader& header);
    // False for a page of another kind of effect.
    virtual bool LoadPage(EffectPageData& page);
    // Also corrects values of the page that are out of range.
    virtual bool ApplyPage(EffectPageData& page);
    // The library item of which the target is an instance, else the target.
    const CSymbolObj* GetTargetMedia() const;
    // In pixels in the timeline being edited; (0, 0) without a target.
    CDoublePoint GetTargetRefPoint() const;

    // Presets (EffectPresets.h). Saving names the effect after the file, and reports a failure.
    bool SaveAsPreset(const QString& path);
    // The presets of this kind are kept in a folder named after it, below the root; it ends in "/".
    QString GetPresetFolder(bool create) const;

    // The two ends. Without an argument they build on the placement that the earlier effects have left the target in.
    EffectParts ComputeParts(const CMatrix3& incoming) const;
    EffectColors ComputeColorParts(const CColorTransform& incoming) const;
    // On the target's current placement, which without a target is at the origin at the least scale.
    CDoublePoint GetStartPosition() const;
    CDoublePoint GetStartScale() const;
    CDoublePoint GetStartAngles() const;
    CDoublePoint GetEndPosition() const;
    CDoublePoint GetEndScale() const;
    CDoublePoint GetEndAngles() const;
    CDoublePoint GetEndScaleFrom(const CDoublePoint& startScale) const;
    CDoublePoint GetEndAnglesFrom(const CDoublePoint& startAngles) const;
    TransformParts GetStartParts() const;
    TransformParts GetEndParts() const;
    // A position that is not a number, as damaged settings can give, stands at the origin.
    CMatrix3 GetStartMatrix() const;
    CMatrix3 GetEndMatrix() const;
    CColorTransform GetStartColorTransform() const;
    CColorTransform ApplyEndColorSet(const CColorTransform& base) const;
    CColorTransform GetEndColorTransform() const;
    // What the previous effect leaves the sound at; the first starts at full volume, or silent when it fades in.
    StereoVolume GetIncomingVolume() const;
    StereoVolume GetEffectiveStartVolume() const;
    StereoVolume GetEffectiveEndVolume() const;
    StereoVolume GetStartVolume(const StereoVolume& incoming) const;
    StereoVolume GetEndVolume(const StereoVolume& incoming) const;
    // True when the target's base placement has to follow, if this is its first effect.
    virtual bool ApplyLastingMatrix(const CMatrix3& matrix, CEffectObj* previous);
    virtual bool ApplyLastingColorTransform(const CColorTransform& color, const CEffectObj* previous);

    // The frames in between; the index counts from the effect's start.
    virtual void BeginEffect(CSwf* swf, bool continuing);
    // Along the path by its length unless `arcLength` is off; `parameter` receives the place on the curve.
    virtual CMatrix3 GetMatrixAtFrame(int index, const EffectParts& parts, bool arcLength = true,
                                      double* parameter = nullptr) const;
    virtual CColorTransform GetColorTransformAtFrame(int index, const EffectColors& colors) const;
    VolumeRamp GetVolumeAtFrame(const StereoVolume& incoming, int index) const;
    // Turns the short way round.
    CMatrix3 InterpolateMatrix(int index, const CMatrix3& start, const CMatrix3& end, bool arcLength = true,
                               double* parameter = nullptr) const;
    MotionPath BuildMotionPath(const EffectParts& parts) const;
    // Where the reference point is at each frame.
    CDoublePointArray GetPathPoints(const EffectParts& parts) const;

    // The picture of a video, which begins with the media's own background colour and no adjustment.
    VideoPicture GetIncomingVideo() const;
    VideoPicture GetEffectiveEndVideo() const;
    VideoPicture GetStartVideo(const VideoPicture& incoming) const;
    VideoPicture GetEndVideo(const VideoPicture& incoming) const;
    VideoPicture GetVideoAtFrame(const VideoPicture& incoming, int index) const;

    // Writing the target into the frame being built, after BeginEffect.
    virtual bool RenderFrame(CSwf& swf, int index, const Placement& placement);
    virtual void RemoveTarget(CSwf& swf);
    virtual void EndEffect(CSwf& swf);

protected:
    void OnAddedToSelection() override;
    // After a page has changed something.
    virtual void OnPageApplied() {}
    // Fields without an expression are published, those with one are read back.
    void Publish(const ParameterTable& parameters) const;
    void ReadBack(const ParameterTable& parameters) const;
    // Starts the script object afresh with the length and the custom rows, which every kind publishes first.
    void PublishBaseProperties();

private:
    CEffectObj* GetNeighbour(int step) const;
    TransformParts GetPlacementParts() const;
    CSceneObj* FindShowingTimeline() const;
    bool LeavesNothingBehind(const CSwf& swf) const;
    template <class T>
    void SetEasingPart(EasedQuantity quantity, T Easing::*part, T value);
    void DropUnusedStartSet();
    bool HasSameParameters(const CEffectObj& other) const;
    void SerializeExpressions(CArchive& ar);
    void FinishLoading(int version);

    EffectSettings m_settings;
    // Made on first use; most effects have no expressions.
    mutable CSmartHandle<CZSObjectWithExpressions> m_expressions;
    int m_startFrame = 0;
    int m_duration = 0;
    bool m_settingsChanged = false;
};

} // namespace zanvo
