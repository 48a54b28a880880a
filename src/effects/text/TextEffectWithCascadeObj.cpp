#include "effects/text/TextEffectWithCascadeObj.h"

#include "model/symbol/CharObj.h"
#include "swf/Swf.h"
#include "text/TextObj.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {
namespace {

constexpr double kAlphaLimit = 16384;
constexpr double kTintLimit = 128;

// The place in the order of play of the element whose place in the row is the key.
double GetPlaceInPlay(double key, int places, const CascadeSettings& cascade)
{
    const int last = places - 1;
    if (cascade.direction == kCascadeInwards || cascade.direction == kCascadeOutwards)
        key = places > 2 * key ? 2 * key : 2 * (last - key) + 1;
    if (cascade.direction == kCascadeReverse || cascade.direction == kCascadeOutwards)
        key = last - key;
    if (cascade.interleaved && RoundToInt(key) % 2 != 0)
        key = places - places % 2 - key;
    return key;
}

double WrapIntoSpan(double time, double span)
{
    return span > 0 ? time - std::floor(time / span) * span : time;
}

} // namespace

CascadeTimings CTextEffectWithCascadeObj::GetTimings(int count, double length) const
{
    const double fixed = m_cascade.fixedValue * (length / 100);
    const auto divide = [](double value, int divisor) { return divisor == 0 ? 0 : value / divisor; };
    switch (m_cascade.fixed) {
    case kFixedDelay: return {{fixed, length - count * fixed, length - (count - 1) * fixed}};
    case kFixedOverlap: return {{divide(length - fixed, count), fixed, divide(length + (count - 1) * fixed, count)}};
    case kFixedDuration: return {{divide(length - fixed, count - 1), divide(count * fixed - length, count - 1), fixed}};
    default: return {};
    }
}

double CTextEffectWithCascadeObj::GetLetterSpan(double length, double letterDuration) const
{
    return m_cascade.cascading && !m_cascade.Repeats() ? letterDuration : length;
}

int CTextEffectWithCascadeObj::OrderLetters()
{
    m_letters.clear();
    m_letterDuration = m_letterSpan = GetDuration();
    CSymbolObj* target = GetTarget();
    if (!target)
        return 0;
    if (const auto* text = dynamic_cast<const CTextObj*>(target))
        text->EnsureLayout();
    if (!IsComplex()) {
        m_letters.push_back({target, 0, 0});
    } else if (const int places = CollectLetters(*target); IsCascading() && !m_letters.empty()) {
        m_letterDuration = std::max(GetLetterDuration(places, GetDuration()), 0.0);
        m_letterSpan = GetLetterSpan(GetDuration(), m_letterDuration);
        ScheduleLetters(places);
    }
    return GetLetterCount();
}

// Returns the number of places, which the spaces between the letters may take as well.
int CTextEffectWithCascadeObj::CollectLetters(const CSymbolObj& target)
{
    int places = 0;
    for (CSymbolObj* child : target.Symbols().Reversed()) {
        const bool shows = child->HasContent() && child->GetPlaceInfo().placementId != CPlaceInfo::kNoCharacter;
        if (shows)
            m_letters.push_back({child, static_cast<double>(places), 0});
        if (shows || m_cascade.include != kCascadeVisibleOnly)
            ++places;
    }
    return places;
}

void CTextEffectWithCascadeObj::ScheduleLetters(int places)
{
    if (m_cascade.include == kCascadeByX || m_cascade.include == kCascadeByY) {
        for (Letter& letter : m_letters) {
            const CDoublePoint position = GetLetterPosition(*letter.element);
            letter.key = m_cascade.include == kCascadeByX ? position.x : position.y;
        }
        const auto [lowest, highest] = std::ranges::minmax(m_letters, {}, &Letter::key);
        const double range = highest.key - lowest.key;
        for (Letter& letter : m_letters)
            letter.key = IsAlmostZero(range) ? 0 : (letter.key - lowest.key) / range * (places - 1);
    }
    const double delay = GetDelay(places, GetDuration());
    for (Letter& letter : m_letters)
        letter.startTime = GetPlaceInPlay(letter.key, places, m_cascade) * delay;
}

bool CTextEffectWithCascadeObj::IsLetterEnded(const LetterFrame& letter) const
{
    return letter.localTime > letter.span - 1 || letter.frame >= GetDuration() - 1;
}

bool CTextEffectWithCascadeObj::IsBeforeStart(const LetterFrame& letter) const
{
    return HidesAt(m_cascade.atStart) && IsLetterNotStarted(letter);
}

bool CTextEffectWithCascadeObj::IsAfterEnd(const LetterFrame& letter) const
{
    return HidesAt(m_cascade.atEnd) && IsLetterEnded(letter);
}

LetterFrame CTextEffectWithCascadeObj::GetLetterTiming(int frame, int index) const
{
    const double time = frame - GetLetterStartTime(index);
    LetterFrame letter{GetLetter(index), index, frame, time, time, m_letterSpan, m_cascade.loop && AllowsLoop()};
    const auto stops = [](int edge) { return edge == kCascadeHidden || edge == kCascadeFrozen; };
    if (stops(m_cascade.atEnd) && IsLetterEnded(letter))
        letter.progress = letter.span - 1;
    else if (stops(m_cascade.atStart) && IsLetterNotStarted(letter))
        letter.progress = -1;
    else if ((time < 0 ? m_cascade.atStart : m_cascade.atEnd) == kCascadeRepeats)
        letter.progress = WrapIntoSpan(time, letter.span);
    return letter;
}

LetterExtent CTextEffectWithCascadeObj::GetLetterExtent() const
{
    if (!IsComplex())
        return {GetTarget(), GetTarget()};
    LetterExtent extent;
    for (const Letter& letter : m_letters) {
        const double x = GetLetterPosition(*letter.element).x;
        if (!extent.first || x < extent.left) {
            extent.first = letter.element;
            extent.left = x;
        }
        if (!extent.last || x > extent.right) {
            extent.last = letter.element;
            extent.right = x;
        }
    }
    return extent;
}

CDoublePoint CTextEffectWithCascadeObj::GetLetterOrigin(const CSymbolObj& element) const
{
    const auto* text = dynamic_cast<const CTextObj*>(GetTarget());
    const CCharObj* letter = text ? text->GetOwnLetter(&element) : nullptr;
    return letter ? letter->GetLineMiddle() : CDoublePoint();
}

CDoublePoint CTextEffectWithCascadeObj::GetLetterPosition(const CSymbolObj& element) const
{
    return element.GetPlaceInfo().accumulated.matrix.TransformPoint(GetLetterOrigin(element));
}

CMatrix3 CTextEffectWithCascadeObj::GetLetterHomeMatrix(const CSymbolObj& element) const
{
    return &element == GetTarget() ? CMatrix3() : element.GetMatrix();
}

void CTextEffectWithCascadeObj::BeginEffect(CSwf* swf, bool continuing)
{
    CTextEffectObj::BeginEffect(swf, continuing);
    if (swf && HidesAt(m_cascade.atStart))
        RemoveTarget(*swf);
}

bool CTextEffectWithCascadeObj::RenderFrame(CSwf& swf, int index, const Placement& placement)
{
    const int count = OrderLetters();
    m_frameDrawn = swf.IsPreviewMode();
    if (count > 0)
        BeginLetterFrame(index);
    for (int position = 0; position < count; ++position) {
        const LetterFrame letter = GetLetterTiming(index, position);
        WriteLetter(swf, letter, PoseLetter(letter), placement);
    }
    return true;
}

Placement CTextEffectWithCascadeObj::PoseLetter(const LetterFrame& letter)
{
    // The target's own placement is applied afterwards, so as an element it starts from what text effects have added.
    CPlaceInfo& info = letter.element.GetPlaceInfo();
    const QScopedValueRollback start(info.accumulated,
                                     &letter.element == GetTarget() ? info.flattenedOwn : info.accumulated);
    Placement pose = info.accumulated;
    pose.matrix.SetTranslation(GetLetterPosition(letter.element));
    RenderLetter(pose, letter);
    pose.matrix.SetTranslation(pose.matrix.TransformPoint(GetLetterOrigin(letter.element).Negated()));
    return pose;
}

void CTextEffectWithCascadeObj::WriteLetter(CSwf& swf, const LetterFrame& letter, const Placement& pose,
                                            const Placement& whole)
{
    CSymbolObj& target = *GetTarget();
    const bool isTarget = &letter.element == &target;
    const bool hidden = IsBeforeStart(letter) || IsAfterEnd(letter);
    const bool removed = hidden && !target.IsStickyForExport();
    if (removed)
        letter.element.FinishFrame(swf);
    else if (isTarget)
        target.WritePlacement(swf, pose.Within(whole), true);
    else
        target.WriteElement(swf, letter.element, pose, whole);

    // The next text effect starts from this.
    CPlaceInfo& info = letter.element.GetPlaceInfo();
    Placement& outcome = isTarget ? info.flattenedParent : info.flattenedOwn;
    outcome = pose;
    if (isTarget ? hidden : removed)
        outcome.color.SetZero();
}

void CTextEffectWithCascadeObj::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    LetterState state{placement.matrix.GetTranslation(), placement.matrix.GetAxisAngles(), placement.matrix.GetScale()};
    ComputeLetterWave(state, letter);
    placement.matrix.SetFromParts(state.position, state.scale, state.angles);
    placement.color = placement.color.Concatenate(
        MakeTintTransform(std::clamp(state.alpha, -kAlphaLimit, kAlphaLimit),
                          std::clamp(state.tintAmount, -kTintLimit, kTintLimit), state.tintColor));
}

void CTextEffectWithCascadeObj::ComputeLetterWave(LetterState& state, const LetterFrame& letter)
{
    LetterCourse course = LetterCourse::Steady(state);
    ComputeLetterTransform(course, state, letter);
    state = InterpolateLetterState(course, letter);
}

} // namespace zanvo
