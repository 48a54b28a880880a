/*
 * Passes page values between an effect and its property sheet, and decides which pages an effect
 * has. LoadPage and ApplyPage find the page's type by casting and hand it to the matching pair of
 * functions; a page without a pair of its own is exchanged by key through parameter tables. The
 * apply functions report whether anything changed, and ApplyPage notifies the effect and its
 * target on that ground. A page should be loaded from the effect before it is applied, as it
 * writes back all its fields, not just the edited ones.
 */
#include "effects/pages/PageExchange.h"

#include "effects/EffectOptions.h"
#include "model/symbol/SymbolObj.h"
#include "script/objects/ZSObjectWithExpressions.h"

#include <algorithm>

namespace zanvo {
namespace {

constexpr double kUprightAngle = 90;

// Turns what a page shows into what is stored, or back with a sign of -1.
void ShiftSet(EffectTransformSet& set, const CEffectObj& effect, int sign)
{
    const CSymbolObj* target = effect.GetTarget();
    // Distance from the reference point to the origin. With the origin at x = 120 and the
    // reference point at 100, a shown x of 100 is stored as 120. Both directions ask the target
    // anew, so they undo each other as long as it has not moved in between.
    const CDoublePoint offset = target ? target->GetOriginInScenePixels() - effect.GetTargetRefPoint() : CDoublePoint();
    // Axes that are not set hold no position to convert and must stay as they are.
    if (set.positionMode & kModeSetX)
        set.position.x += sign * offset.x;
    if (set.positionMode & kModeSetY)
        set.position.y += sign * offset.y;
    // A stored 90 is shown as 0, and a shown -30 is stored as 60.
    if (set.angleMode & kModeSetY)
        set.angles.y += sign * kUprightAngle;
}

void LoadTransformPage(const CEffectObj& effect, TransformPageValues& page, const EffectTransformSet& set)
{
    static_cast<EffectTransformSet&>(page) = set;
    ShiftSet(page, effect, -1);
    page.optionMask = effect.GetSettings().pageOptionMask;
}

bool ApplyTransformPage(CEffectObj& effect, const TransformPageValues& page, bool isEnd)
{
    // Works on a copy, so that the settings stay untouched if the comparison below finds no
    // difference.
    EffectSettings settings = effect.GetSettings();
    EffectTransformSet& set = isEnd ? settings.end : settings.start;
    set = static_cast<const EffectTransformSet&>(page);
    ShiftSet(set, effect, 1);
    if (isEnd) {
        settings.orientToPath = page.orientToPath;
        settings.orientOverride = page.orientOverride;
        settings.smoothMotionPathAtKeyframe = page.smoothMotionPathAtKeyframe;
    }
    // Positions, scales and angles compare within a rounding error.
    if (settings == effect.GetSettings())
        return false;
    effect.EditSettings() = settings;
    return true;
}

void LoadParameterPage(CEffectObj& effect, EffectPageData& page)
{
    const ParameterTable fields = ParameterTable::Of(page);
    // The table refers to the page's own fields, so copying into it fills the page.
    fields.CopyFrom(ParameterTable::Of(effect));
    page.expressions.clear();
    for (const EffectParameter& field : fields) {
        if (const QString text = effect.GetExpression(field.key); field.published && !text.isEmpty())
            page.expressions[field.key] = text;
    }
}

bool ApplyParameterPage(CEffectObj& effect, EffectPageData& page)
{
    const ParameterTable fields = ParameterTable::Of(page);
    bool changed = ParameterTable::Of(effect).CopyFrom(fields);
    for (const EffectParameter& field : fields) {
        // A missing key gives an empty text, which equals "no expression". Deleting the key from
        // the page thus clears the effect's expression through SetExpression.
        const QString text = page.expressions.value(field.key);
        if (!field.published || text == effect.GetExpression(field.key))
            continue;
        effect.GetExpressions().SetExpression(field.key, text);
        changed = true;
    }
    if (changed)
        effect.EvaluateExpressions();
    return changed;
}

bool ApplyAnyPage(CEffectObj& effect, EffectPageData& page)
{
    // The only page of an instant effect is a start page, but its state is in the end set.
    if (const auto* start = page.As<StartPageValues>()) {
        if (!effect.IsInstant())
            return ApplyStartPage(effect, *start);
        // LoadPage fills this page through LoadEndPage, so the orientation flags that ApplyEndPage
        // stores are the effect's own.
        const bool changed = ApplyEndPage(effect, *start);
        effect.ResetStartSet();
        return changed;
    }
    if (const auto* end = page.As<EndPageValues>()) {
        const bool changed = ApplyEndPage(effect, *end);
        // An effect that continues from the previous one, or has no start state, must not keep a
        // start set of its own.
        if (effect.GetSettings().continueFromPrevious || effect.HasNoStartState())
            effect.ResetStartSet();
        return changed;
    }
    if (const auto* easing = page.As<EasingPageValues>())
        return ApplyEasingPage(effect, *easing);
    if (auto* audio = page.As<AudioPageValues>())
        return ApplyAudioPage(effect, *audio);
    if (auto* video = page.As<VideoPageValues>())
        return ApplyVideoPage(effect, *video);
    if (const auto* custom = page.As<CustomPageValues>())
        return ApplyCustomPage(effect, *custom);
    if (const auto* editCustom = page.As<EditCustomPageValues>())
        return ApplyEditCustomPage(effect, *editCustom);
    // HasPage guards against a page of another kind of effect, whose keys would not belong to this
    // one.
    return HasPage(effect, page.GetId()) && ApplyParameterPage(effect, page);
}

} // namespace

void LoadStartPage(const CEffectObj& effect, TransformPageValues& page)
{
    LoadTransformPage(effect, page, effect.GetSettings().start);
    // Orientation is stored once per effect and edited with the end, so its row is disabled here.
    page.optionMask |= kDisableOrientation;
}

void LoadEndPage(const CEffectObj& effect, TransformPageValues& page)
{
    const EffectSettings& settings = effect.GetSettings();
    LoadTransformPage(effect, page, settings.end);
    page.orientToPath = settings.orientToPath;
    page.orientOverride = settings.orientOverride;
    page.smoothMotionPathAtKeyframe = settings.smoothMotionPathAtKeyframe;
}

bool ApplyStartPage(CEffectObj& effect, const TransformPageValues& page)
{
    return ApplyTransformPage(effect, page, false);
}

bool ApplyEndPage(CEffectObj& effect, const TransformPageValues& page)
{
    return ApplyTransformPage(effect, page, true);
}

void LoadEasingPage(const CEffectObj& effect, EasingPageValues& page)
{
    const EffectTransformSet& end = effect.GetSettings().end;
    // The order must follow EasedQuantity, which indexes this array.
    page.modes = {end.positionMode, end.scaleMode, end.angleMode, end.alphaMode, end.colorMode};
    page.easing = effect.GetSettings().easing;
}

bool ApplyEasingPage(CEffectObj& effect, const EasingPageValues& page)
{
    if (page.easing == effect.GetSettings().easing)
        return false;
    // One difference is enough to set all quantities again; the equal ones receive the value they
    // had.
    for (int quantity = 0; quantity < kEasedQuantityCount; ++quantity)
        effect.SetEasing(static_cast<EasedQuantity>(quantity), page.easing[quantity]);
    return true;
}

// Asks AddPages and not GetPages. The custom pages are therefore not found here, and a page that
// GetPages leaves out because of onlyCustomPage still counts as present.
bool HasPage(const CEffectObj& effect, EffectPageId id)
{
    EffectPageList pages;
    effect.AddPages(pages);
    return std::ranges::find(pages, id) != pages.end();
}

EffectPageList CEffectObj::GetPages() const
{
    EffectPageList pages;
    AddCustomPages(pages);
    // The qualified call bypasses the override of a derived kind, so its special pages drop out
    // while the common ones stay. During custom editing they all remain within reach.
    if (m_settings.onlyCustomPage && !IsCustomEditingOn())
        CEffectObj::AddPages(pages);
    else
        AddPages(pages);
    return pages;
}

void CEffectObj::AddCustomPages(EffectPageList& pages) const
{
    if (!HasSettingsPages())
        return;
    if (IsCustomEditingOn())
        pages.push_back(EffectPageId::EditCustom);
    // While editing is on, the page appears even without parameters; otherwise it needs at least
    // one.
    if (IsCustomEditingOn() || !m_settings.customParameters.empty())
        pages.push_back(EffectPageId::Custom);
}

void CEffectObj::AddPages(EffectPageList& pages) const
{
    if (!HasSettingsPages())
        return;
    const CSymbolObj* target = GetTarget();
    // An instant effect has a single state, so it gets one page at most, and none for a target
    // without content.
    if (IsInstant()) {
        if (target && target->HasContent())
            pages.push_back(EffectPageId::Start);
        return;
    }
    // Returning here holds back the audio and video pages as well, not just the transform pages.
    if (HidesTransformPages() && !GetShowMoreTabs())
        return;
    if (UsesStartSet())
        pages.push_back(EffectPageId::Start);
    pages.insert(pages.end(), {EffectPageId::End, EffectPageId::Easing});

    const CSymbolObj* media = GetTargetMedia();
    if (!media || media->IsTargetable())
        return;
    if (media->HasAudioStream())
        pages.push_back(EffectPageId::Audio);
    if (media->HasVideoStream())
        pages.push_back(EffectPageId::Video);
}

CDoublePoint CEffectObj::GetTargetRefPoint() const
{
    const CSymbolObj* target = GetTarget();
    return target ? target->GetRefPointTransformed() : CDoublePoint();
}

// The master symbol if the target has one, otherwise the target itself; null without a target.
const CSymbolObj* CEffectObj::GetTargetMedia() const
{
    const CSymbolObj* target = GetTarget();
    const CSymbolObj* master = target ? target->GetMasterSymbol() : nullptr;
    return master ? master : target;
}

EffectSheetHeader CEffectObj::GetSheetHeader() const
{
    return {.name = GetName(),
            .duration = GetDuration(),
            .continueFromPrevious = m_settings.continueFromPrevious,
            .resetAtStart = m_settings.resetAtStart,
            .customEditing = IsCustomEditingOn(),
            .instant = IsInstant(),
            .noStartState = HasNoStartState()};
}

bool CEffectObj::ApplySheetHeader(const EffectSheetHeader& header)
{
    const EffectSheetHeader current = GetSheetHeader();
    // A new duration is ignored if the effect cannot change it, and then does not count as a
    // change either.
    const bool resized = CanChangeDuration() && header.duration != current.duration;
    if (!resized && header.name == current.name && header.continueFromPrevious == current.continueFromPrevious &&
        header.customEditing == current.customEditing && header.resetAtStart == current.resetAtStart)
        return false;
    SetName(header.name);
    ChangeContinueFromPrevious(header.continueFromPrevious);
    SetResetAtStart(header.resetAtStart);
    SetCustomEditing(header.customEditing);
    if (resized) {
        SetDuration(header.duration);
        // A new length moves the effects that follow on the same target, so they are chained again
        // after SetDuration.
        if (CSymbolObj* target = GetTarget())
            target->ChainEffects();
    }
    MarkSettingsChanged();
    return true;
}

// Returns false, with the page left as it was, for a parameter page that the effect does not have.
// The pages with types of their own are filled without asking HasPage.
bool CEffectObj::LoadPage(EffectPageData& page)
{
    if (auto* start = page.As<StartPageValues>()) {
        if (IsInstant()) {
            // The state of an instant effect is in its end set, which ApplyAnyPage writes back in
            // the same way.
            LoadEndPage(*this, *start);
            // Not even an instant effect, whose start page shows its end, has a path to orient to.
            start->optionMask |= kDisableOrientation;
        } else {
            LoadStartPage(*this, *start);
        }
    } else if (auto* end = page.As<EndPageValues>())
        LoadEndPage(*this, *end);
    else if (auto* easing = page.As<EasingPageValues>())
        LoadEasingPage(*this, *easing);
    else if (auto* audio = page.As<AudioPageValues>())
        LoadAudioPage(*this, *audio);
    else if (auto* video = page.As<VideoPageValues>())
        LoadVideoPage(*this, *video);
    else if (auto* custom = page.As<CustomPageValues>())
        LoadCustomPage(*this, *custom);
    else if (auto* editCustom = page.As<EditCustomPageValues>())
        LoadEditCustomPage(*this, *editCustom);
    else if (HasPage(*this, page.GetId()))
        LoadParameterPage(*this, page);
    else
        return false;
    return true;
}

bool CEffectObj::ApplyPage(EffectPageData& page)
{
    // Read before applying, as the page may alter the length; the comparison below needs the old
    // one.
    const int oldDuration = GetDuration();
    if (!ApplyAnyPage(*this, page))
        return false;
    // Reached only after a real change, and also for an effect without a target, which has nothing
    // further to refresh.
    OnPageApplied();
    MarkSettingsChanged();
    CSymbolObj* target = GetTarget();
    if (!target)
        return true;
    target->InvalidateFrameMatrix();
    // Some kinds take their length from their settings.
    if (GetDuration() != oldDuration) {
        target->ChainEffects();
        MarkTargetTimelineChanged();
    }
    return true;
}

} // namespace zanvo
