/*
 * Holds the timing and settings of an effect and tells its target when they change. Writes through
 * EditSettings make the target drop its worked-out frame matrix first; changes that affect sound
 * or video also send the target a notification. The start set is cleared whenever a setter here
 * finds that the effect does not use it. Shortening a selected effect can also move the current
 * frame of the timeline that shows it.
 */
#include "effects/EffectObj.h"

#include "model/symbol/SceneObj.h"
#include "script/objects/ZSValue.h"

#include <algorithm>

namespace zanvo {
namespace {

// Ties a script name to a member of the settings, so that reading and writing a flag share one
// table.
struct FlagProperty {
    QStringView name;
    bool EffectSettings::*flag;
};

constexpr FlagProperty kFlagProperties[] = {
    {u"resetAtStart", &EffectSettings::resetAtStart},
    {u"continueFromPrevious", &EffectSettings::continueFromPrevious},
    {u"smoothMotionPathAtKeyframe", &EffectSettings::smoothMotionPathAtKeyframe},
    {u"orientToPath", &EffectSettings::orientToPath},
    {u"orientOverride", &EffectSettings::orientOverride},
};

// An unknown name gives a null member pointer, which callers test before they go on to the other
// names.
bool EffectSettings::*FindFlagProperty(QStringView name)
{
    const auto* property = std::ranges::find(kFlagProperties, name, &FlagProperty::name);
    return property == std::end(kFlagProperties) ? nullptr : property->flag;
}

// Scales up, rounds and scales back: 33.3333 becomes 3333.33, then 3333, then 33.33.
CDoublePoint RoundToHundredths(const CDoublePoint& value)
{
    return value.Scaled(100).Round() / 100;
}

// Compares the normalised differences, so angles that are whole turns apart, such as 370 and 10,
// count as the same.
bool AreSameDirections(const CDoublePoint& a, const CDoublePoint& b)
{
    return IsAlmostZero(NormalizeAngleDegrees(a.x - b.x)) && IsAlmostZero(NormalizeAngleDegrees(a.y - b.y));
}

// Overwrites the set with absolute values from the matrix. Scale is stored in percent, so a factor
// of 0.5 becomes 50.
void SetFromMatrix(EffectTransformSet& set, const CMatrix3& matrix, bool onlySetAxes)
{
    set.SetPosition(matrix.GetTranslation(), onlySetAxes);
    set.scaleMode = kModeSetBoth;
    set.scale = RoundToHundredths(matrix.GetScale().Scaled(100));

    // The two axes stay within half a turn of each other, or they would turn different ways round.
    CDoublePoint angles = RoundToHundredths(matrix.GetAxisAngles());
    // For example, x = -170 and y = 175 are 345 apart; x becomes 190, which leaves 15 between
    // them.
    if (angles.y - angles.x > 180)
        angles.x += 360;
    else if (angles.x - angles.y > 180)
        angles.y += 360;
    // A matrix does not know about whole turns that the user has typed.
    if (!AreSameDirections(angles, set.angles))
        set.angles = angles;
    // Needed even when the typed angles were kept, since the set may have had another angle mode
    // until now.
    set.angleMode = kModeSetBoth;
}

} // namespace

CEffectObj::CEffectObj(CZanvoObj* parent) : CZanvoObj(parent) {}

void CEffectObj::Reset(bool full)
{
    ResetToDefaults(full);
    EditSettings() = {};
    m_expressions.reset();
    m_startFrame = m_duration = 0;
    m_settingsChanged = false;
}

void CEffectObj::CopySettings(const CEffectObj& other)
{
    if (&other == this)
        return;
    CopyBaseFrom(other);
    EditSettings() = other.m_settings;
    m_startFrame = other.m_startFrame;
    m_duration = other.m_duration;
}

// Compares cleaned copies, so leftovers in a set or easing that is switched off make no
// difference. Both effects themselves stay unchanged.
bool CEffectObj::IsEqual(const CZanvoObj& other) const
{
    // What a set or the easing holds while it is switched off is not kept.
    const auto inForce = [](const CEffectObj& effect) {
        EffectSettings settings = effect.m_settings;
        for (EffectTransformSet* set : {&settings.start, &settings.end}) {
            if (set->IsDefault())
                *set = {};
            // This flag alone never makes two effects differ.
            set->advancedColor = false;
        }
        if (effect.IsEasingDefault())
            settings.easing = {};
        return settings;
    };
    const auto* effect = dynamic_cast<const CEffectObj*>(&other);
    // The length is compared through the virtual GetDuration, because a kind may answer something
    // other than m_duration.
    return effect && CZanvoObj::IsEqual(other) && m_startFrame == effect->m_startFrame &&
           GetDuration() == effect->GetDuration() && inForce(*this) == inForce(*effect) && HasSameParameters(*effect);
}

// An effect may be without a parent. Otherwise the parent has to be an effect list, and that list
// either stands alone or belongs to a symbol.
bool CEffectObj::CanHaveParent(const CZanvoObj* parent) const
{
    if (!parent)
        return true;
    return CZanvoObj::CanHaveParent(parent) && dynamic_cast<const CEffectList*>(parent) &&
           (!parent->GetParent() || parent->GetParent()->IsSymbolObj());
}

bool CEffectObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    if (const auto flag = FindFlagProperty(name))
        value = m_settings.*flag;
    else if (name == u"complex")
        value = IsComplex();
    else if (name == u"startFrame")
        value = GetStartFrame();
    else if (name == u"endFrame")
        value = GetLastFrame();
    else if (name == u"duration")
        value = GetDuration();
    else
        return CZanvoObj::GetNamedProperty(name, value);
    return true;
}

// Setting "endFrame" moves the effect and keeps its length: with 10 frames, an end of 19 gives a
// start of 19 + 1 - 10 = 10. The value is clamped before the sum so that the sum cannot overflow.
bool CEffectObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // An equal value counts as success and touches nothing, so the target keeps its frame matrix.
    if (CZSValue current; GetNamedProperty(name, current) && current == value)
        return true;
    const auto flag = FindFlagProperty(name);
    // This flag has its own setter because switching it on also clears the start set.
    if (flag == &EffectSettings::continueFromPrevious)
        SetContinueFromPrevious(value.ToBool());
    else if (flag)
        EditSettings().*flag = value.ToBool();
    else if (name == u"startFrame")
        SetStartFrame(value.ToInt());
    else if (name == u"endFrame")
        SetStartFrame(std::clamp(value.ToInt(), -kMaxFrame, kMaxFrame) + 1 - GetDuration());
    else if (name == u"duration")
        SetDuration(value.ToInt());
    else
        return CZanvoObj::SetNamedProperty(name, value);
    return true;
}

// Gives null when the effect is not in an effect list. The step is added to the effect's position,
// so it counts in list order, not by start frame.
CEffectObj* CEffectObj::GetNeighbour(int step) const
{
    const auto* list = dynamic_cast<const CEffectList*>(GetParent());
    const int position = list ? list->GetChildPosition(this) : kNoPosition;
    return position == kNoPosition ? nullptr : list->GetItemAt(position + step);
}

CSceneObj* CEffectObj::FindShowingTimeline() const
{
    // The search begins at the target's parent, so a target with a timeline of its own does not
    // find itself.
    const CSymbolObj* target = GetTarget();
    return target && target->GetParent() ? target->GetParent()->FindOpenTimelineAncestor() : nullptr;
}

void CEffectObj::OnAddedToSelection()
{
    // A current frame within the effect is left alone; from elsewhere the timeline goes to the
    // effect's last frame.
    if (CSceneObj* timeline = FindShowingTimeline(); timeline && !CoversFrame(timeline->GetCurrentFrame()))
        timeline->SetCurrentFrame(GetLastFrame(), false);
}

int CEffectObj::GetFrameOffset(const CSwf* swf) const
{
    // Only a complex effect counts the target's parts: 6 parts with a base count of 1 add 5 to the
    // effect's extra offset.
    const CSymbolObj* target = IsComplex() ? GetTarget() : nullptr;
    const int parts = target ? target->GetPartCount(swf) - target->GetBasePartCount(swf) : 0;
    return parts + GetExtraOffset(swf);
}

bool CEffectObj::IsVisibleAtEnd() const
{
    // Judged against an incoming alpha of 100, not against what earlier effects have left.
    return ModeAxisValueX(GetEndAlphaMode(), 100, GetEndAlpha()) > 0;
}

void CEffectObj::SetStartFrame(int frame)
{
    frame = std::clamp(frame, -kMaxFrame, kMaxFrame);
    if (frame == m_startFrame)
        return;
    // The target is told while m_startFrame still holds the old frame, so what it reads from this
    // effect here is the old timing.
    if (CSymbolObj* target = GetTarget()) {
        target->OnPlacedInTimeline(*this);
        target->InvalidateFrameMatrix();
    }
    m_startFrame = frame;
}

// Stores the length without clamping, marking media or evaluating expressions; SetDuration does
// these around this call.
void CEffectObj::SetDurationRaw(int frames)
{
    m_duration = frames;
    if (const CSymbolObj* target = GetTarget())
        target->InvalidateFrameMatrix();
}

void CEffectObj::SetDuration(int frames)
{
    // The least length is one frame, so the last frame cannot come before the start.
    frames = std::clamp(frames, 1, kMaxFrame);
    if (!CanChangeDuration() || frames == GetDuration())
        return;
    MarkTargetVideoChanged();
    MarkTargetTimelineChanged();
    // Both are read before the change, as GetLastFrame follows from the length.
    const int oldDuration = GetDuration();
    const int oldLastFrame = GetLastFrame();
    SetDurationRaw(frames);
    // Expressions can use the length, so their results in the fields have to be worked out again.
    EvaluateExpressions();
    if (frames >= oldDuration)
        return;

    // The stage should go on showing a selected effect that has shrunk away from under the current frame.
    CSceneObj* timeline = GetParent() && GetParent()->IsChildSelected(this) ? FindShowingTimeline() : nullptr;
    if (!timeline)
        return;
    const int current = timeline->GetCurrentFrame();
    // For example, a start of 0 cut from 10 to 5 frames moves the last frame from 9 to 4. A
    // current frame of 7 goes to 4, while 2 or 12 stays.
    const bool uncovered = current >= GetLastFrame() && current <= oldLastFrame;
    timeline->SetCurrentFrame(uncovered ? GetLastFrame() : current, true);
}

// The target forgets its matrix before the caller writes. Don't keep the reference for later
// writes: the target may have worked out a matrix again by then, and nothing would drop it.
EffectSettings& CEffectObj::EditSettings()
{
    if (const CSymbolObj* target = GetTarget())
        target->InvalidateFrameMatrix();
    return m_settings;
}

// Amounts are ignored, since an easing with neither end switched on has no effect whatever its
// amount.
bool CEffectObj::IsEasingDefault() const
{
    return std::ranges::none_of(m_settings.easing, [](const Easing& easing) { return easing.atStart || easing.atEnd; });
}

void CEffectObj::ScaleEasingAmounts(double factor)
{
    for (EffectEasing& easing : EditSettings().easing)
        easing.amount *= factor;
}

void CEffectObj::SetEasing(EasedQuantity quantity, const EffectEasing& easing)
{
    // Audio and video go through their part setters, which notify the target for each part that
    // differs. The other quantities need only the matrix dropped.
    if (quantity == kEaseAudio) {
        SetEasingAmountAudio(easing.amount);
        SetEasingStartAudio(easing.atStart);
        SetEasingEndAudio(easing.atEnd);
    } else if (quantity == kEaseVideo) {
        SetEasingAmountVideo(easing.amount);
        SetEasingStartVideo(easing.atStart);
        SetEasingEndVideo(easing.atEnd);
    } else {
        EditSettings().easing[quantity] = easing;
    }
}

// The member pointer chooses the amount or one of the two switches. An equal value returns early,
// so the target is not notified without need; otherwise the notification follows the write.
template <class T>
void CEffectObj::SetEasingPart(EasedQuantity quantity, T Easing::*part, T value)
{
    if (m_settings.easing[quantity].*part == value)
        return;
    EditSettings().easing[quantity].*part = value;
    if (quantity == kEaseAudio)
        MarkTargetTimelineChanged();
    else
        MarkTargetChanged();
}

void CEffectObj::SetEasingAmountAudio(double amount)
{
    SetEasingPart(kEaseAudio, &Easing::amount, amount);
}

void CEffectObj::SetEasingStartAudio(bool on)
{
    SetEasingPart(kEaseAudio, &Easing::atStart, on);
}

void CEffectObj::SetEasingEndAudio(bool on)
{
    SetEasingPart(kEaseAudio, &Easing::atEnd, on);
}

void CEffectObj::SetEasingAmountVideo(double amount)
{
    SetEasingPart(kEaseVideo, &Easing::amount, amount);
}

void CEffectObj::SetEasingStartVideo(bool on)
{
    SetEasingPart(kEaseVideo, &Easing::atStart, on);
}

void CEffectObj::SetEasingEndVideo(bool on)
{
    SetEasingPart(kEaseVideo, &Easing::atEnd, on);
}

void CEffectObj::SetContinueFromPrevious(bool on)
{
    EditSettings().continueFromPrevious = on;
    // The start now comes from the previous effect, so the effect's own start set is no longer
    // used.
    if (on)
        ResetStartSet();
}

bool CEffectObj::ChangeContinueFromPrevious(bool on)
{
    if (m_settings.continueFromPrevious == on)
        return false;
    SetContinueFromPrevious(on);
    return true;
}

bool CEffectObj::ChangeOnlyCustomPage(bool on)
{
    if (m_settings.onlyCustomPage == on)
        return false;
    SetOnlyCustomPage(on);
    return true;
}

// Runs after each position, matrix and colour setter. On an effect that is instant, continues from
// the previous one or has no start state, a start value that was just written is therefore cleared
// again.
void CEffectObj::DropUnusedStartSet()
{
    if (!UsesStartSet())
        ResetStartSet();
}

void CEffectObj::SetStartPosition(const CDoublePoint& position, bool onlySetAxes)
{
    EditSettings().start.SetPosition(position, onlySetAxes);
    DropUnusedStartSet();
}

void CEffectObj::SetEndPosition(const CDoublePoint& position, bool onlySetAxes)
{
    EditSettings().end.SetPosition(position, onlySetAxes);
    DropUnusedStartSet();
}

void CEffectObj::SetStartFromMatrix(const CMatrix3& matrix, bool onlySetAxes)
{
    SetFromMatrix(EditSettings().start, matrix, onlySetAxes);
    DropUnusedStartSet();
}

void CEffectObj::SetEndFromMatrix(const CMatrix3& matrix, bool onlySetAxes)
{
    const TransformParts wanted = TransformParts::Of(matrix);
    const TransformParts end = GetEndParts();
    // A matrix that matches the present end writes nothing, so relative or unset modes in the end
    // set survive. Position and scale must match exactly; angles may differ by whole turns.
    if (wanted.position != end.position || wanted.scale != end.scale || !AreSameDirections(wanted.angles, end.angles))
        SetFromMatrix(EditSettings().end, matrix, onlySetAxes);
    DropUnusedStartSet();
}

void CEffectObj::SetStartColorTransform(const CColorTransform& color)
{
    EditSettings().start.SetColorTransform(color);
    DropUnusedStartSet();
}

void CEffectObj::SetEndColorTransform(const CColorTransform& color)
{
    EditSettings().end.SetColorTransform(color);
    DropUnusedStartSet();
}

// Restarting the media counts as an adjustment even when no video value is defined at either end.
bool CEffectObj::HasVideoAdjustments() const
{
    return RestartsMedia() || m_settings.video.start.IsAnyDefined() || m_settings.video.end.IsAnyDefined();
}

void CEffectObj::MarkTargetChanged() const
{
    if (CSymbolObj* target = GetTarget())
        target->NotifyChanged();
}

void CEffectObj::MarkTargetTimelineChanged() const
{
    if (CSymbolObj* target = GetTarget())
        target->NotifyContentChanged();
}

// Does nothing for an effect without video adjustments, so changing its length does not send this
// notification.
void CEffectObj::MarkTargetVideoChanged() const
{
    if (HasVideoAdjustments())
        MarkTargetChanged();
}

// Leaves the expression results in their fields before frames are rendered. The base needs neither
// the file being built nor whether the effect is continuing.
void CEffectObj::BeginEffect(CSwf*, bool)
{
    EvaluateExpressions();
}

} // namespace zanvo
