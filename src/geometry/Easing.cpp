/*
 * Turns a frame number into a progress value, bends it by an easing curve and blends colour
 * transforms with it. EasedProgress counts the steps and passes the plain share to Ease, which
 * applies a power curve to the start, the end or both halves. InterpolateColorTransform does this
 * separately for colour and alpha.
 */
#include "geometry/Easing.h"

#include "geometry/Numbers.h"

namespace zanvo {

namespace {

constexpr double kLargestAmount = 32;

double EaseStart(double t, double amount)
{
    // Beyond the limit the curve is treated as a jump, whatever t is.
    if (amount < -kLargestAmount)
        return 1;
    if (amount > kLargestAmount)
        return 0;
    // An amount of 2 gives the exponent 2, so 0.5 becomes 0.25, a slow start; -2 gives the
    // exponent 0.5, a fast one.
    double eased = std::pow(t, std::exp2(amount / 2));
    // Effects that run on past their ends ask for t < 0, where a fractional power has no value.
    if (std::isnan(eased))
        eased = -std::pow(-t, std::exp2(amount / 2));
    if (IsAlmostZero(eased))
        return 0;
    return IsAlmostEqual(eased, 1) ? 1 : eased;
}

double EaseEnd(double t, double amount)
{
    // The start curve turned round in both time and value: with an amount of 2, 0.5 becomes 0.75.
    return 1 - EaseStart(1 - t, amount);
}

} // namespace

double Ease(double t, const Easing& easing)
{
    if (easing.amount == 0 || (!easing.atStart && !easing.atEnd))
        return t;
    if (!easing.atEnd)
        return EaseStart(t, easing.amount);
    if (!easing.atStart)
        return EaseEnd(t, easing.amount);
    // Each half runs its own curve at half size, and the two meet at 0.5.
    return t < 0.5 ? EaseStart(2 * t, easing.amount) * 0.5 : (EaseEnd(2 * t - 1, easing.amount) + 1) * 0.5;
}

double EasedProgress(double frame, double length, bool inclusive, const Easing& easing)
{
    // Of 5 frames, inclusive counting makes 4 steps, from 0 on frame 0 to 1 on frame 4; otherwise
    // frame 4 gives 5 / 5. Without any steps the change counts as complete.
    const double steps = inclusive ? length - 1 : length;
    return steps > 0 ? Ease((inclusive ? frame : frame + 1) / steps, easing) : 1;
}

CColorTransform InterpolateColorTransform(const CColorTransform& first, const CColorTransform& second, double frame,
                                          double length, bool reverse, bool inclusive, const Easing& colorEasing,
                                          const Easing& alphaEasing)
{
    const CColorTransform& from = reverse ? second : first;
    const CColorTransform& to = reverse ? first : second;
    if (length <= 1)
        return to;
    CColorTransform result;
    for (const auto [mul, add] : kColorChannels) {
        const double t =
            EasedProgress(frame, length, inclusive, mul == &CColorTransform::alphaMul ? alphaEasing : colorEasing);
        // The difference is taken in double so that values far apart cannot overflow an int.
        for (const auto term : {mul, add})
            result.*term = RoundToInt(from.*term + (static_cast<double>(to.*term) - from.*term) * t);
    }
    return result;
}

} // namespace zanvo
