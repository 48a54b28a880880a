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
    const double cycles = ripple.horizontal * place.x + ripple.vertical * place.y +
                          ripple.radius * place.DistanceTo(kCentre) - ripple.time * time;
    return 2 * std::numbers::pi * cycles + ripple.phase * kRadiansPerDegree;
}

double GetEdgeWeight(double place, bool fixLow, bool fixHigh)
{
    return (fixLow ? place : 1) * (fixHigh ? 1 - place : 1) * (fixLow && fixHigh ? 4 : 1);
}

double GetRampWeight(double time, double percent)
{
    constexpr double kQuarterTurn = std::numbers::pi / 2;
    const double length = percent / 100;
    return length != 0 && time < length ? std::sin(kQuarterTurn * std::sin(kQuarterTurn * time / length)) : 1;
}

// Along straight lines through the middle; the height runs from 0 to 1.
template <class Course, class Mix>
auto PickAtHeight(const Course& course, double height, Mix mix)
{
    if (!course.hasMiddle)
        return mix(height, course.start, course.end);
    return height < 0.5 ? mix(2 * height, course.start, course.middle) : mix(2 * height - 1, course.middle, course.end);
}

double PickPercent(const AnimatedValue& course, double height)
{
    return PickAtHeight(course, height, [](double t, double from, double to) { return std::lerp(from, to, t); }) / 100;
}

void ReadOldWave(CArchive& ar, Wave3dSettings& wave, int version)
{
    auto& [x, y, z, color, alpha] = wave.ripples;
    SerializeFields(ar, x.amplitude, y.amplitude, z.amplitude);
    ar.Skip((version >= 10 ? 6 : 3) * sizeof(double));
    SerializeFields(ar, x.phase, y.phase, z.phase, wave.fixLeft, wave.fixRight, wave.fixTop, wave.fixBottom);
    ar.Skip((version >= 11 ? 3 : 2) * sizeof(qint32));
}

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

double Wave3dSettings::GetWaveWeight(double time, const CDoublePoint& place) const
{
    return GetEdgeWeight(place.x, fixLeft, fixRight) * GetEdgeWeight(place.y, fixTop, fixBottom) *
           GetRampWeight(time, delayIn) * GetRampWeight(1 - time, decayOut) * std::max((delayIn + decayOut) / 100, 1.0);
}

void Wave3dSettings::ListParameters(ParameterTable& table, LetterAppearance& letters)
{
    letters.ListAlphaAndTint(table);
    for (int kind = 0; kind < kRippleCount; ++kind) {
        for (const auto& [stem, field] : kRippleFields)
            table.Add(stem.toString().append(kRippleNames[kind]), ripples[kind].*field);
        table.Add(u"_has"_qs.append(kRippleNames[kind]), ripples[kind].on);
    }
    table.Add(u"_mirrorhorz", mirrorHorizontal);
    table.Add(u"_mirrorvert", mirrorVertical);
    table.Add(u"_fixleft", fixLeft);
    table.Add(u"_fixright", fixRight);
    table.Add(u"_fixtop", fixTop);
    table.Add(u"_fixbottom", fixBottom);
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
    m_appearance.tintMiddle = 0xFF9900;
    m_appearance.tintEnd = 0xFFFF00;
}

void CEffect3dWave::Serialize(CArchive& ar)
{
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

void CEffect3dWave::BeginLetterFrame(int frame)
{
    CTextEffectWithCameraObj::BeginLetterFrame(frame);
    m_bounds = GetTarget()->GetBounds();
}

void CEffect3dWave::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    const LetterFrame folded = letter.Folded();
    FollowLetter(folded);
    const double time = folded.span > 0 ? folded.progress / folded.span : 1;
    const CDoublePoint pivot = GetLetterPivot(letter.element);
    LetterCorners3d corners = GetLetterCornersAroundPivot(letter.element, pivot);
    for (CDouble3DPoint& corner : corners)
        corner = corner + GetDisplacement(pivot + CDoublePoint(corner.x, corner.y), time);
    placement.matrix = ProjectLetterMatrix(letter.element, {pivot.x, pivot.y, 0}, corners);
    placement.color = Shade(placement.color, pivot, time);
}

// In a target without width or height everything lies on the centre line.
CDoublePoint CEffect3dWave::GetPlaceInBounds(const CDoublePoint& point) const
{
    const auto place = [](double offset, double size) { return IsAlmostZero(size) ? 0.5 : offset / size; };
    return {place(point.x - m_bounds.Left(), m_bounds.Width()), place(point.y - m_bounds.Top(), m_bounds.Height())};
}

CDouble3DPoint CEffect3dWave::GetDisplacement(const CDoublePoint& point, double time) const
{
    const CDoublePoint place = GetPlaceInBounds(point);
    const double weight = m_wave.GetWaveWeight(time, place);
    const auto swing = [&](RippleKind kind, double size) {
        const Ripple& ripple = m_wave.ripples[kind];
        if (!ripple.on)
            return 0.0;
        const double angle = GetAngle(ripple, place, time);
        return size * ripple.amplitude / 100 * (kind == kRippleY ? std::sin(angle) : std::cos(angle)) * weight;
    };
    return {swing(kRippleX, m_bounds.Width()) * (m_wave.mirrorVertical ? 2 * place.x - 1 : 1),
            swing(kRippleY, m_bounds.Height()) * (m_wave.mirrorHorizontal ? 2 * place.y - 1 : 1),
            swing(kRippleZ, (m_bounds.Width() + m_bounds.Height()) / 2)};
}

CColorTransform CEffect3dWave::Shade(CColorTransform color, const CDoublePoint& pivot, double time) const
{
    const CDoublePoint place = GetPlaceInBounds(pivot);
    // The weight is negative before a letter's start and outside the bounds.
    const double strength = std::sqrt(std::max(m_wave.GetWaveWeight(time, place), 0.0));
    const auto heightOf = [&](const Ripple& ripple) {
        return (std::cos(GetAngle(ripple, place, time)) * strength + 1) / 2;
    };
    if (const Ripple& ripple = m_wave.ripples[kRippleColor]; ripple.on) {
        const double height = heightOf(ripple);
        color = color.Concatenate(
            MakeTintTransform(CColorTransform::kOne, PickPercent(m_appearance.tintAmount, height),
                              PickAtHeight(m_appearance.GetTintColor(), height, InterpolateColorLinear)));
    }
    if (const Ripple& ripple = m_wave.ripples[kRippleAlpha]; ripple.on) {
        const double alpha = std::clamp(PickPercent(m_appearance.alpha, heightOf(ripple)), 0.0, 1.0);
        color = color.Concatenate(MakeTintTransform(alpha * CColorTransform::kOne, 0, 0));
    }
    return color;
}

} // namespace zanvo
