/*
 * Shifts the corners of each letter by up to three waves and changes its tint and alpha by two
 * more. For every letter, RenderLetter works out its time and pivot, moves each corner by
 * GetDisplacement, projects the result to a matrix and lets Shade adapt the colour. Displacement
 * and shade share the place within the target's bounds and the weight from GetWaveWeight. The
 * bounds are fetched in BeginLetterFrame, which therefore has to run before the letters of a frame
 * are drawn.
 */
#include "effects/letters/Effect3dWave.h"

#include "effects/EffectKinds.h"
#include "effects/Interpolation.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {

constexpr int kWave3dVersion = 13;
ZANVO_SERIAL_CLASS(CEffect3dWave, kWave3dVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_3D_WAVE, 8012, "3D Wave");
ZANVO_TEXT(IDS_EFFECT_3D_WAVE, 7171, "3D Wave");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffect3dWave>(IDS_EFFECT_TYPE_3D_WAVE, kAdd3dWave);

// Indexed by RippleKind, so the names must keep the order of that enum.
constexpr QStringView kRippleNames[kRippleCount] = {u"x", u"y", u"z", u"color", u"alpha"};
// In their stored order.
constexpr std::pair<QStringView, double Ripple::*> kRippleFields[] = {
    {u"_amplitude", &Ripple::amplitude},    {u"_frequencyhorz", &Ripple::horizontal},
    {u"_frequencyvert", &Ripple::vertical}, {u"_frequencytime", &Ripple::time},
    {u"_frequencyradius", &Ripple::radius}, {u"_phase", &Ripple::phase},
};
constexpr CDoublePoint kCentre(0.5, 0.5);

// In radians.
double GetAngle(const Ripple& ripple, const CDoublePoint& place, double time)
{
    // Time is subtracted, so with positive frequencies the crests travel towards larger places.
    // With horizontal and time both 1, the place 0.25 at time 0.25 has the angle that place 0 had
    // at time 0.
    const double cycles = ripple.horizontal * place.x + ripple.vertical * place.y +
                          ripple.radius * place.DistanceTo(kCentre) - ripple.time * time;
    return 2 * std::numbers::pi * cycles + ripple.phase * kRadiansPerDegree;
}

// Along straight lines through the middle; the height runs from 0 to 1.
template <class Course, class Mix>
auto PickAtHeight(const Course& course, double height, Mix mix)
{
    // The first frame of a two-frame run shows the first value, the second frame the other.
    const auto at = [](double f) { return SpanPosition{.frame = f, .length = 2, .inclusive = true}; };
    if (!course.hasMiddle)
        return mix(course.start, course.end, at(height));
    // Each half of the height covers one leg of the course. With 100, 0 and 100, the height 0.5
    // gives 0 and 0.75 gives 50. Heights outside 0 to 1 carry on along the nearer leg.
    return height < 0.5 ? mix(course.start, course.middle, at(2 * height))
                        : mix(course.middle, course.end, at(2 * (height - 0.5)));
}

// For records below version 12. Frequencies, mirroring, the on flags and everything about the
// colour and alpha waves keep their present values.
void ReadOldWave(CArchive& ar, Wave3dSettings& wave, int version)
{
    auto& [x, y, z, color, alpha] = wave.ripples;
    SerializeFields(ar, x.amplitude, y.amplitude, z.amplitude);
    // The skipped sizes must match the record exactly, 48 or 24 bytes here, or all later fields
    // are read from the wrong place.
    ar.Skip((version >= 10 ? 6 : 3) * sizeof(double));
    SerializeFields(ar, x.phase, y.phase, z.phase, wave.fixLeft, wave.fixRight, wave.fixTop, wave.fixBottom);
    ar.Skip((version >= 11 ? 3 : 2) * sizeof(qint32));
}

// Stored field by field, not ripple by ripple: five amplitudes, then five horizontal frequencies
// and so on. Reordering or extending kRippleFields therefore changes the record format.
void SerializeWave(CArchive& ar, Wave3dSettings& wave)
{
    for (const auto& entry : kRippleFields) {
        for (Ripple& ripple : wave.ripples)
            ar.Double(ripple.*entry.second);
    }
    SerializeFields(ar, wave.mirrorHorizontal, wave.mirrorVertical, wave.fixLeft, wave.fixRight, wave.fixTop,
                    wave.fixBottom);
    for (Ripple& ripple : wave.ripples)
        ar.Int(ripple.on);
}

} // namespace

void Wave3dSettings::ListParameters(ParameterTable& table, LetterAppearance& letters)
{
    table.Add(u"_alphastart", letters.alpha.start);
    table.Add(u"_hasalphamid", letters.alpha.hasMiddle);
    table.Add(u"_alphamid", letters.alpha.middle);
    table.Add(u"_alphaend", letters.alpha.end);
    table.Add(u"_colormulstart", letters.tintAmount.start);
    table.Add(u"_hascolormid", letters.tintAmount.hasMiddle);
    table.Add(u"_colormulmid", letters.tintAmount.middle);
    table.Add(u"_colormulend", letters.tintAmount.end);
    table.Add(u"_coloraddstart", letters.tintStart);
    table.Add(u"_coloraddmid", letters.tintMiddle);
    table.Add(u"_coloraddend", letters.tintEnd);
    // Joins stem and wave name into keys such as _amplitudex and _frequencytimealpha.
    for (const auto& [stem, field] : kRippleFields) {
        for (int kind = 0; kind < kRippleCount; ++kind)
            table.Add(stem.toString().append(kRippleNames[kind]), ripples[kind].*field);
    }
    table.Add(u"_mirrorhorz", mirrorHorizontal);
    table.Add(u"_mirrorvert", mirrorVertical);
    table.Add(u"_fixleft", fixLeft);
    table.Add(u"_fixright", fixRight);
    table.Add(u"_fixtop", fixTop);
    table.Add(u"_fixbottom", fixBottom);
    for (int kind = 0; kind < kRippleCount; ++kind)
        table.Add(u"_has"_qs.append(kRippleNames[kind]), ripples[kind].on);
    table.Add(u"_delayin", delayIn);
    table.Add(u"_decayout", decayOut);
}

CEffect3dWave::CEffect3dWave(CZanvoObj* parent) : CTextEffectWithCameraObj(parent)
{
    SetDurationRaw(kTextEffectDuration);
    m_cascade.cascading = false;
    m_cascade.atStart = kCascadeHidden;
    m_appearance.alpha = {100, 0, 100, true};
    m_appearance.tintAmount = {100, 100, 100, true};
    // From dark blue through sky blue to cyan.
    m_appearance.tintStart = 0xC00000;
    // Blue is in the highest of the three bytes and red in the lowest: blue 255, green 153, red 0.
    m_appearance.tintMiddle = 0xFF9900;
    m_appearance.tintEnd = 0xFFFF00;
}

void CEffect3dWave::Serialize(CArchive& ar)
{
    // The camera settings are handled below, after the wave, so the direct base class is passed
    // over.
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kWave3dVersion);
    version >= 12 ? SerializeWave(ar, m_wave) : ReadOldWave(ar, m_wave, version);
    SerializeFields(ar, m_wave.delayIn, m_wave.decayOut);
    ar.IsStoring() ? WriteCameraSettings(ar) : ReadCameraSettings(ar, version <= 6 ? 1 : 0);
    SerializeCascadeSettings(ar, version <= 5 ? 1 : 0);
}

int CEffect3dWave::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_3D_WAVE.id;
}

int CEffect3dWave::GetDisplayNameId() const
{
    return IDS_EFFECT_3D_WAVE.id;
}

void CEffect3dWave::ListParameters(ParameterTable& table)
{
    CTextEffectWithCameraObj::ListParameters(table);
    m_wave.ListParameters(table, m_appearance);
}

void CEffect3dWave::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Wave3d);
    CTextEffectWithCameraObj::AddPages(pages);
}

// A product of ramps, one for each fixed edge and each end of the letter's span. With nothing
// fixed and no delay or decay it is 1.
double CEffect3dWave::GetWaveWeight(double t, double u, double v) const
{
    constexpr double kQuarterTurn = std::numbers::pi / 2;
    double w = 1;
    // Zero at the left edge, rising evenly to 1 at the right. Places left of the target give a
    // negative weight.
    if (m_wave.fixLeft)
        w = u;
    if (m_wave.fixRight)
        w *= 1 - u;
    // u * (1 - u) peaks at 0.25 in the middle, so the factor 4 brings the peak back to 1.
    if (m_wave.fixLeft && m_wave.fixRight)
        w *= 4;
    if (m_wave.fixTop)
        w *= v;
    if (m_wave.fixBottom)
        w *= 1 - v;
    // The same correction for v * (1 - v).
    if (m_wave.fixTop && m_wave.fixBottom)
        w *= 4;
    // The test for 0 also keeps the division by d valid. The nested sines rise from 0 to 1 and
    // flatten out at the top: with a delay of 50, t = 0.25 is half the ramp and gives about 0.90.
    if (m_wave.delayIn != 0) {
        const double d = m_wave.delayIn / 100;
        if (t < d)
            w *= std::sin(kQuarterTurn * std::sin(kQuarterTurn * t / d));
    }
    // The same ramp run backwards from the end. With a decay of 25, t = 0.9 gives about 0.80.
    if (m_wave.decayOut != 0) {
        const double e = m_wave.decayOut / 100;
        if (t > 1 - e)
            w *= std::sin(kQuarterTurn * std::sin(kQuarterTurn * (1 - t) / e));
    }
    // Ramps of more than 100 together overlap and weaken each other, so the product is raised in
    // proportion. For 80 and 80 the factor is 1.6, and the weight reaches about 1.49 at t = 0.5;
    // callers cannot count on a limit of 1.
    if (const double ramps = m_wave.delayIn + m_wave.decayOut; ramps > 100)
        w *= ramps / 100;
    return w;
}

void CEffect3dWave::BeginLetterFrame(int frame)
{
    CTextEffectWithCameraObj::BeginLetterFrame(frame);
    // Kept for the whole frame, so all letters measure their places against the same box.
    m_bounds = GetTarget()->GetBounds(0, true, false);
}

void CEffect3dWave::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    const LetterFrame folded = letter.Folded();
    FollowLetter(folded);
    // A letter without a span counts as being at its end, which also avoids a division by zero.
    const double time = folded.span > 0 ? folded.progress / folded.span : 1;
    const CDoublePoint pivot = GetLetterPivot(letter.element);
    LetterCorners3d corners = GetLetterCornersAroundPivot(letter.element, pivot);
    // The corners are offsets from the pivot. The pivot is added only to find the corner's place
    // in the wave; the shift itself goes onto the offset.
    for (CDouble3DPoint& corner : corners)
        corner = corner + GetDisplacement(pivot + CDoublePoint(corner.x, corner.y), time);
    placement.matrix = ProjectLetterMatrix(letter.element, {pivot.x, pivot.y, 0}, corners);
    // Taken at the pivot alone, so a letter has one colour while its corners move separately.
    placement.color = Shade(placement.color, pivot, time);
}

// In a target without width or height everything lies on the centre line.
CDoublePoint CEffect3dWave::GetPlaceInBounds(const CDoublePoint& point) const
{
    // Not limited: points outside the bounds give places below 0 or above 1.
    const auto place = [](double offset, double size) { return IsAlmostZero(size) ? 0.5 : offset / size; };
    return {place(point.x - m_bounds.Left(), m_bounds.Width()), place(point.y - m_bounds.Top(), m_bounds.Height())};
}

CDouble3DPoint CEffect3dWave::GetDisplacement(const CDoublePoint& point, double time) const
{
    const CDoublePoint place = GetPlaceInBounds(point);
    const double weight = GetWaveWeight(time, place.x, place.y);
    // With a width of 400, an amplitude of 10, full weight and the crest of the wave, the x shift
    // is 40.
    const auto swing = [&](RippleKind kind, double size, double mirror) {
        const Ripple& ripple = m_wave.ripples[kind];
        if (!ripple.on)
            return 0.0;
        const double angle = GetAngle(ripple, place, time);
        // The y wave uses the sine and the others the cosine, so with equal angles y runs a
        // quarter cycle behind.
        const double g = (kind == kRippleY ? std::sin(angle) : std::cos(angle)) * mirror;
        return size * (ripple.amplitude * 0.01) * g * weight;
    };
    // The mirror factor runs from -1 at one edge through 0 on the centre line to 1 at the other,
    // so the halves swing in opposite directions and the centre stays still. Depth has no size of
    // its own and uses the mean of width and height.
    return {swing(kRippleX, m_bounds.Width(), m_wave.mirrorVertical ? 2 * (place.x - 0.5) : 1),
            swing(kRippleY, m_bounds.Height(), m_wave.mirrorHorizontal ? 2 * (place.y - 0.5) : 1),
            swing(kRippleZ, (m_bounds.Height() + m_bounds.Width()) * 0.5, 1)};
}

CColorTransform CEffect3dWave::Shade(CColorTransform color, const CDoublePoint& pivot, double time) const
{
    const CDoublePoint place = GetPlaceInBounds(pivot);
    // The weight is negative before a letter's start and outside the bounds.
    const double strength = std::sqrt(std::max(GetWaveWeight(time, place.x, place.y), 0.0));
    // Turns the wave into a height with 0.5 as rest, where a course with a middle shows its middle
    // value. The square root makes the colours respond sooner than the corners: a weight of 0.25
    // already gives half the swing. The ripple's amplitude plays no part here.
    const auto heightOf = [&](const Ripple& ripple) {
        return (std::cos(GetAngle(ripple, place, time)) * strength + 1) / 2;
    };
    if (const Ripple& ripple = m_wave.ripples[kRippleColor]; ripple.on) {
        const double height = heightOf(ripple);
        // Per cent to a fraction. Amount and colour are picked at the same height, so they change
        // together.
        const double amount = PickAtHeight(m_appearance.tintAmount, height, InterpolateStartEnd) * 0.01;
        color = color.Concatenate(
            MakeTintTransform(CColorTransform::kOne, amount,
                              PickAtHeight(m_appearance.GetTintColor(), height, InterpolateColorStartEnd)));
    }
    if (const Ripple& ripple = m_wave.ripples[kRippleAlpha]; ripple.on) {
        // The factor turns 100 per cent into 256. The clamp below is needed because a weight above
        // 1 can push the height, and with it the alpha, out of range.
        const double alpha = PickAtHeight(m_appearance.alpha, heightOf(ripple), InterpolateStartEnd) * 2.56;
        color = color.Concatenate(MakeTintTransform(std::clamp(alpha, 0.0, double(CColorTransform::kOne)), 0, 0));
    }
    return color;
}

} // namespace zanvo
