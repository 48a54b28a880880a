/*
 * Draws a target letter by letter, each from its own start time. For a frame, RenderFrame has
 * OrderLetters rebuild the table of letters and their start times, calls BeginLetterFrame once,
 * then times, poses and writes each letter. WriteLetter leaves the pose in the element's placement
 * data, where BeginEffect of the next text effect picks it up. Code that reads m_letters or
 * m_letterSpan needs OrderLetters to have run.
 */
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
    // Folds the row so that its two ends take turns: places 0 to 4 play as 0, 2, 4, 3, 1. Outwards
    // then turns this round into 4, 2, 0, 1, 3.
    if (cascade.direction == kCascadeInwards || cascade.direction == kCascadeOutwards)
        key = places > 2 * key ? 2 * key : 2 * (last - key) + 1;
    if (cascade.direction == kCascadeReverse || cascade.direction == kCascadeOutwards)
        key = last - key;
    // Even places stay and odd ones are mirrored: 1 and 3 trade among five places, 1 and 5 among
    // six. A key taken from a position may be a fraction, hence the rounding.
    if (cascade.interleaved && RoundToInt(key) % 2 != 0)
        key = places - places % 2 - key;
    return key;
}

double WrapIntoSpan(double time, double span)
{
    // Rounding down also brings times before the start into the span: with a span of 10, -3
    // becomes 7 and 12 becomes 2. A span of 0 would divide by zero, so the time is returned as it
    // is.
    return span > 0 ? time - std::floor(time / span) * span : time;
}

} // namespace

double CTextEffectWithCascadeObj::GetDelay(int count, double length) const
{
    // The overlap is the duration less the delay, and count - 1 delays plus one duration fill the
    // length. Five letters in 20 frames with a fixed overlap of 10 per cent get an overlap of 2, a
    // delay of 3.6 and a duration of 5.6. Each getter asks another only for the fixed timing,
    // which comes straight from fixedValue, so the calls cannot go round in circles.
    switch (m_cascade.fixed) {
    case kFixedDelay: return length * m_cascade.fixedValue * 0.01;
    case kFixedOverlap: return count == 0 ? 0 : (length - GetOverlap(count, length)) / count;
    case kFixedDuration: return count == 1 ? 0 : (length - GetLetterDuration(count, length)) / (count - 1);
    default: return 0;
    }
}

double CTextEffectWithCascadeObj::GetOverlap(int count, double length) const
{
    switch (m_cascade.fixed) {
    case kFixedDelay: return length - count * GetDelay(count, length);
    case kFixedOverlap: return length * m_cascade.fixedValue * 0.01;
    case kFixedDuration: return count == 1 ? 0 : (count * GetLetterDuration(count, length) - length) / (count - 1);
    default: return 0;
    }
}

double CTextEffectWithCascadeObj::GetLetterDuration(int count, double length) const
{
    switch (m_cascade.fixed) {
    case kFixedDelay: return length - (count - 1) * GetDelay(count, length);
    case kFixedOverlap: return count == 0 ? 0 : (length + (count - 1) * GetOverlap(count, length)) / count;
    case kFixedDuration: return length * m_cascade.fixedValue * 0.01;
    default: return 0;
    }
}

CascadeTimings CTextEffectWithCascadeObj::GetTimings(int count, double length) const
{
    return {{GetDelay(count, length), GetOverlap(count, length), GetLetterDuration(count, length)}};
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
        return 1;
    }
    Range range;
    const int places = CollectLetters(*target, range);
    // In these cases the letters keep the start time 0 and the whole effect as their span.
    if (IsWholeObject() || !m_cascade.cascading || places == 0)
        return GetLetterCount();
    // A long delay can use up more than the effect: 30 per cent of 20 frames for five letters
    // leaves 20 - 24, or -4, which is raised to 0.
    m_letterDuration = std::max(GetLetterDuration(places, GetDuration()), 0.0);
    m_letterSpan = GetLetterSpan(GetDuration(), m_letterDuration);
    ScheduleLetters(places, range);
    return GetLetterCount();
}

// Returns the number of places, which the spaces between the letters may take as well. A position key widens the
// range of its axis.
int CTextEffectWithCascadeObj::CollectLetters(const CSymbolObj& target, Range& range)
{
    const bool byPosition = m_cascade.include == kCascadeByX || m_cascade.include == kCascadeByY;
    int places = 0;
    for (CSymbolObj* child : target.Symbols().Reversed()) {
        const bool shows = child->HasContent() && child->GetPlaceInfo().placementId != CPlaceInfo::kNoCharacter;
        if (shows) {
            double key = places;
            if (byPosition) {
                const CDoublePoint position = GetLetterPosition(*child);
                key = m_cascade.include == kCascadeByX ? position.x : position.y;
                range.lowest = std::min(range.lowest, key);
                range.highest = std::max(range.highest, key);
            }
            m_letters.push_back({child, key, 0});
        }
        // In "ab c" the letters take places 0, 1 and 2 of 3 when only visible ones count, but 0, 1
        // and 3 of 4 with all characters, so the space gets a turn of its own.
        if (shows || m_cascade.include != kCascadeVisibleOnly)
            ++places;
    }
    return places;
}

void CTextEffectWithCascadeObj::ScheduleLetters(int places, const Range& range)
{
    const bool byPosition = m_cascade.include == kCascadeByX || m_cascade.include == kCascadeByY;
    for (Letter& letter : m_letters) {
        // Positions are stretched over the places: x of 100, 200 and 500 among five places gives
        // 0, 1 and 4. If all letters share one coordinate they get 0, as the empty range would
        // divide by zero.
        if (byPosition) {
            letter.key = range.highest == range.lowest
                             ? 0
                             : (letter.key - range.lowest) / (range.highest - range.lowest) * (places - 1);
        }
        letter.startTime = GetLetterStartTime(GetPlaceInPlay(letter.key, places, m_cascade), places, GetDuration());
    }
}

bool CTextEffectWithCascadeObj::IsWithinLetter(const LetterFrame& letter) const
{
    // Holds on at most one frame of each letter, since local times are 1 apart and the accepted
    // stretch is 1 long. A letter still under way at the effect's last frame gets that frame
    // instead.
    const double last = letter.span - 1;
    return (last < letter.localTime && letter.localTime <= letter.span) ||
           (letter.localTime <= last && letter.frame == GetDuration() - 1);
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
    const double time = frame - GetEntryStartTime(index);
    LetterFrame letter{GetLetter(index), index, frame, time, time, m_letterSpan, m_cascade.loop && AllowsLoop()};
    const auto stops = [](int edge) { return edge == kCascadeHidden || edge == kCascadeFrozen; };
    // The end is tested first, so on the effect's last frame a letter that stops there shows its
    // end state even if it has not started. Hidden edges stop like frozen ones, and an edge that
    // continues keeps the plain local time.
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
        // The strict comparisons keep the letter met first when several share an x.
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
    // A letter of a text is placed by the middle of its line, any other element by its own zero
    // point.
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
    // A count of 0 also stands for a missing target, which WriteLetter would dereference.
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
    // The rollback restores the old placement on return, so the exchange lasts for this one
    // letter.
    const QScopedValueRollback start(info.accumulated,
                                     &letter.element == GetTarget() ? info.flattenedOwn : info.accumulated);
    Placement pose = info.accumulated;
    pose.matrix.SetTranslation(GetLetterPosition(letter.element));
    RenderLetter(pose, letter);
    // Until here the translation says where the origin lands; now it says where the element's zero
    // point does. With a doubling matrix at (100, 50) and an origin of (10, 0) it becomes (80,
    // 50), and the origin still lands on (100, 50).
    pose.matrix.SetTranslation(pose.matrix.TransformPoint(GetLetterOrigin(letter.element).Negated()));
    return pose;
}

void CTextEffectWithCascadeObj::WriteLetter(CSwf& swf, const LetterFrame& letter, const Placement& pose,
                                            const Placement& whole)
{
    CSymbolObj& target = *GetTarget();
    const bool isTarget = &letter.element == &target;
    const bool hidden = IsBeforeStart(letter) || IsAfterEnd(letter);
    // The elements of a sticky target stay in the frame even while they are hidden.
    const bool removed = hidden && !target.IsStickyForExport();
    if (removed)
        letter.element.RemoveFromFrame(swf);
    else if (isTarget)
        target.WritePlacement(swf, pose.Within(whole), true);
    else
        target.WriteElement(swf, letter.element, pose, whole);

    // The next text effect starts from this.
    CPlaceInfo& info = letter.element.GetPlaceInfo();
    // BeginEffect reads a single target's outcome from flattenedParent and an element's from its
    // flattenedOwn.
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
    // The limits have to apply before MakeTintTransform rounds the values to integers.
    placement.color = placement.color.Concatenate(
        MakeTintTransform(std::clamp(state.alpha, -kAlphaLimit, kAlphaLimit),
                          std::clamp(state.tintAmount, -kTintLimit, kTintLimit), state.tintColor));
}

void CTextEffectWithCascadeObj::ComputeLetterWave(LetterState& state, const LetterFrame& letter)
{
    // Each part starts out steady, so ComputeLetterTransform needs to set only the parts that
    // move.
    LetterCourse course = LetterCourse::Steady(state);
    ComputeLetterTransform(course, state, letter);
    state = InterpolateLetterState(course, letter);
}

} // namespace zanvo
