/*
 * Works out how one letter looks at one moment. InterpolateLetterState reads every part of a
 * LetterCourse at the folded progress, and MakeTintTransform turns the resulting alpha and tint
 * into a colour transform.
 */
#include "effects/text/LetterState.h"

namespace zanvo {

double FoldLetterFrame(double progress, double span, bool loop)
{
    if (!loop)
        return progress;
    const double half = span / 2;
    // With a span of 10, progress 0 gives -1, the start state, 5 gives 9, the end state, and 9 is
    // back at 1.
    return progress < half ? 2 * progress - 1 : span - 1 - 2 * (progress - half);
}

LetterFrame LetterFrame::Folded() const
{
    LetterFrame folded = *this;
    folded.progress = FoldLetterFrame(progress, span, loop);
    // Clearing the flag lets a folded letter be folded again without change.
    folded.loop = false;
    return folded;
}

LetterCourse LetterCourse::Steady(const LetterState& state)
{
    return {AnimatedPoint::Steady(state.position),
            AnimatedPoint::Steady(state.angles),
            AnimatedPoint::Steady(state.scale),
            AnimatedValue::Steady(state.alpha),
            {},
            {}};
}

LetterState InterpolateLetterState(const LetterCourse& course, const LetterFrame& letter)
{
    const double time = letter.Folded().progress;
    const double span = letter.span;
    return {course.position.At(time, span), course.angles.At(time, span),     course.scale.At(time, span),
            course.alpha.At(time, span),    course.tintAmount.At(time, span), course.tintColor.At(time, span)};
}

CColorTransform MakeTintTransform(double alpha, double tintAmount, ColorRef tintColor)
{
    const CColor tint(tintColor, 0);
    // A tint amount of 0.25 keeps three quarters of each colour channel and adds a quarter of the
    // tint's.
    const int kept = RoundToInt((1 - tintAmount) * CColorTransform::kOne);
    const auto added = [tintAmount](int channel) { return RoundToInt(channel * tintAmount); };
    return {RoundToInt(alpha), kept, kept, kept, 0, added(tint.Red()), added(tint.Green()), added(tint.Blue())};
}

} // namespace zanvo
