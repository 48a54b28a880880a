/*
 * Replays a range of the target's frames by mapping each frame of the effect to a source frame and
 * having the target place itself as it is there. NormalizeRange settles the range against the
 * target's other effects before it is used, and writes the result back to m_values even from const
 * methods. Placing the target can lead back into this effect, so RenderFrame and IsVisibleAtEnd
 * share the m_replaying flag and give up at once when it is set.
 */
#include "effects/simple/EffectRepeatFrames.h"

#include "effects/EffectKinds.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {

constexpr int kRepeatFramesVersion = 1;
ZANVO_SERIAL_CLASS(CEffectRepeatFrames, kRepeatFramesVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_REPEAT_FRAMES, 8019, "Repeat Frames");
ZANVO_TEXT(IDS_EFFECT_REPEAT_FRAMES, 7179, "Repeat Frames");

[[maybe_unused]] const bool kRegistered =
    RegisterEffectKind<CEffectRepeatFrames>(IDS_EFFECT_TYPE_REPEAT_FRAMES, kAddRepeatFrames);

} // namespace

void RepeatFramesValues::ListParameters(ParameterTable& table)
{
    table.AddUnpublished(u"firstFrame", firstFrame);
    table.AddUnpublished(u"frameCount", frameCount);
    table.AddUnpublished(u"repeatCount", repeatCount);
}

CEffectRepeatFrames::CEffectRepeatFrames(CZanvoObj* parent) : CEffectObj(parent)
{
    SetDefaults();
}

// It replays frames as they were, so it has no transform of its own and takes the target where it stands.
void CEffectRepeatFrames::ClearTransform()
{
    ResetStartSet();
    ResetEndSet();
    SetResetAtStart(false);
    SetContinueFromPrevious(true);
}

void CEffectRepeatFrames::SetDefaults()
{
    m_values = {};
    SetDurationRaw(m_values.frameCount);
    ClearTransform();
}

void CEffectRepeatFrames::Serialize(CArchive& ar)
{
    // The raw duration is brought up to date before the base class stores its part. On loading,
    // the transform is cleared again at the end, because the base class's part of the record may
    // have filled it.
    if (ar.IsStoring())
        SetDurationRaw(GetDuration());
    else
        SetDefaults();
    CEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kRepeatFramesVersion);
    SerializeFields(ar, m_values.firstFrame, m_values.frameCount, m_values.repeatCount);
    if (!ar.IsStoring())
        ClearTransform();
}

int CEffectRepeatFrames::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_REPEAT_FRAMES.id;
}

int CEffectRepeatFrames::GetDisplayNameId() const
{
    return IDS_EFFECT_REPEAT_FRAMES.id;
}

// A missing count follows from the other and the last known length.
RepeatFramesValues CEffectRepeatFrames::GetRepairedValues() const
{
    auto [first, count, repeats] = m_values;
    // Asks the base class, since this class's own GetDuration calls back here. With a length of
    // 12, a count of 4 without repeats gives 3 repeats, and 3 repeats without a count give a count
    // of 4.
    const int length = CEffectObj::GetDuration();
    if (repeats <= 0)
        repeats = count <= 0 ? 1 : std::max(length / count, 1);
    count = std::clamp(count <= 0 ? length / repeats : count, 1, kMaxFrame);
    // The count is at least 1 and at most kMaxFrame here, so the quotient is at least 1 and the
    // whole duration stays within kMaxFrame.
    return {std::clamp(first, -kMaxFrame, kMaxFrame), count, std::min(repeats, kMaxFrame / count)};
}

int CEffectRepeatFrames::GetDuration() const
{
    const RepeatFramesValues values = GetRepairedValues();
    return values.frameCount * values.repeatCount;
}

int CEffectRepeatFrames::NormalizeRange() const
{
    m_values = GetRepairedValues();
    const bool relative = m_values.firstFrame < 0;
    int first = relative ? std::max(GetStartFrame() + m_values.firstFrame, 0) : m_values.firstFrame;
    int last = first + m_values.frameCount - 1;
    if (const CSymbolObj* target = GetTarget()) {
        for (const CEffectObj* effect : target->Effects()) {
            if (effect->CoversFrame(first))
                first = effect == this ? GetEndFrame() : effect->GetStartFrame();
            if (effect->CoversFrame(last))
                last = effect == this ? GetStartFrame() - 1 : effect->GetLastFrame();
        }
    }
    // A range that lies wholly inside this effect has its ends pushed out past each other, and
    // this leaves the one frame before the effect. For an effect that starts at frame 0 that is
    // -1, which RenderFrame skips.
    first = std::min(first, last);
    m_values.firstFrame = relative ? first - GetStartFrame() : first;
    m_values.frameCount = last - first + 1;
    return first;
}

bool CEffectRepeatFrames::IsVisibleAtEnd() const
{
    const CSymbolObj* target = GetTarget();
    if (!CEffectObj::IsVisibleAtEnd())
        return false;
    // Reached again while replaying, as when two of these effects repeat each other, it answers
    // true to end the recursion.
    if (!target || m_replaying)
        return true;
    const QScopedValueRollback replaying(m_replaying, true);
    const int first = NormalizeRange();
    const int last = first + m_values.frameCount - 1;
    // The target is left as the last of the repeated effects leaves it.
    for (const CEffectObj* effect : target->Effects().Reversed()) {
        if (effect != this && effect->GetStartFrame() <= last)
            return effect->GetLastFrame() < first || effect->IsVisibleAtEnd();
    }
    return true;
}

bool CEffectRepeatFrames::LoadPage(EffectPageData& page)
{
    NormalizeRange();
    SetDurationRaw(GetDuration());
    return CEffectObj::LoadPage(page);
}

bool CEffectRepeatFrames::RenderFrame(CSwf& swf, int index, const Placement& placement)
{
    CSymbolObj* target = GetTarget();
    if (!target || m_replaying)
        return true;
    const QScopedValueRollback replaying(m_replaying, true);
    const int first = NormalizeRange();
    // With a first frame of 8 and a count of 2, indexes 0 to 3 give the frames 8, 9, 8 and 9.
    // NormalizeRange leaves a count of at least 1, so the remainder is defined.
    const int frame = first + index % m_values.frameCount;
    if (frame >= 0 && !CoversFrame(frame))
        target->PlaceAtFrame(swf, frame, placement);
    return true;
}

} // namespace zanvo
