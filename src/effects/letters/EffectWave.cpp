/*
 * Sends a sine wave along a row of letters, and loads and upgrades the settings of that wave. For
 * a frame, BeginLetterFrame measures the row and sets m_phaseSpan, which must happen before
 * ComputeLetterWave asks GetPassage where a letter stands in the wave and turns that phase into
 * changes of position, angle, scale, alpha and tint. Older records get their amplitudes and flags
 * converted while loading. Their timing depends on the target's letters, so it waits in
 * m_oldPeriod until ConvertLegacyTiming recomputes the cycles and, where frames are left over,
 * shortens the effect.
 */
#include "effects/letters/EffectWave.h"

#include "effects/EffectKinds.h"
#include "effects/Interpolation.h"
#include "effects/simple/SimpleEffects.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/CharObj.h"
#include "model/symbol/SymbolObj.h"
#include "text/TextObj.h"

namespace zanvo {

// Raise this when the record changes. Version 9 differs from 8 only in the sense of the two
// straight flags.
constexpr int kWaveVersion = 9;
ZANVO_SERIAL_CLASS(CEffectWave, kWaveVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_WAVE, 8028, "Wave");
ZANVO_TEXT(IDS_EFFECT_WAVE, 7188, "Wave");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectWave>(IDS_EFFECT_TYPE_WAVE, kAddWave);

constexpr double kFullTurn = 360;
constexpr int kFirstCycleVersion = 7;

double SinDegrees(double degrees)
{
    return std::sin(degrees * kRadiansPerDegree);
}

// Drops the rounding residue of sines that should be zero, so that a resting letter gets a change
// of exactly 0.
double Snapped(double value)
{
    return IsAlmostZero(value) ? 0 : value;
}

void SerializeOffsets(CArchive& ar, WaveSettings& wave, int version)
{
    auto& amplitudes = wave.amplitudes;
    if (version >= 2)
        return SerializeFields(ar, wave.rotate, amplitudes[kLetterXOffset], amplitudes[kLetterYOffset]);
    // Version 1 has one amplitude and a flag for its axis. The other axis is cleared, or y would
    // keep its default of -20.
    const bool sideways = ar.ReadInt() != 0;
    amplitudes[kLetterXOffset] = amplitudes[kLetterYOffset] = 0;
    SerializeFields(ar, wave.rotate, amplitudes[sideways ? kLetterXOffset : kLetterYOffset]);
}

void SerializeAmplitudes(CArchive& ar, WaveSettings& wave, int version)
{
    auto& amplitudes = wave.amplitudes;
    if (version >= 1) {
        SerializeOffsets(ar, wave, version);
        SerializeFields(ar, amplitudes[kLetterXScale], amplitudes[kLetterYScale], amplitudes[kLetterAlpha]);
    }
    // Read and dropped, since the fields that follow would otherwise be taken from the wrong
    // place.
    if (version == 2)
        ar.ReadInt();
    if (version >= 3) {
        for (const int quantity : {kLetterXSpacing, kLetterYSpacing, kLetterXAngle, kLetterYAngle})
            ar.Double(amplitudes[quantity]);
        for (bool& shifted : wave.shifted)
            ar.Int(shifted);
        SerializeFields(ar, amplitudes[kLetterTint], wave.tintColor);
    } else {
        // Before version 3 alpha was stored as a loss: 30 becomes -30 here, and 70 once the
        // neutral 100 is added below. The spacing, which those records lack, ends up at a neutral
        // 100 in the same way.
        amplitudes[kLetterAlpha] = -amplitudes[kLetterAlpha];
        amplitudes[kLetterXSpacing] = amplitudes[kLetterYSpacing] = 0;
    }
    // Percentages used to be stored as changes.
    if (version < 5)
        std::ranges::transform(amplitudes, kNeutralQuantities, amplitudes.begin(), std::plus());
}

std::unique_ptr<CEffectObj> MakePlaceEffect(const CEffectObj& model, int frame)
{
    auto place = std::make_unique<CEffectShow>(model.GetParent());
    place->SetStartFrame(frame);
    for (const auto flag :
         {&EffectSettings::smoothMotionPathAtKeyframe, &EffectSettings::orientToPath, &EffectSettings::orientOverride})
        place->EditSettings().*flag = model.GetSettings().*flag;
    return place;
}

// Old waves ran the letters from their bare layout places.
void PlaceLettersAtLayout(CTextObj& text)
{
    if (text.IsLayoutDirty())
        text.UpdateLayout();
    for (CCharObj* letter : text.ChildrenOf<CCharObj>()) {
        CDoublePoint position = letter->GetLayoutPosition();
        // A letter with a glyph is placed by the centre of its scaled box, one without by its bare
        // layout position.
        if (letter->GetGlyph())
            position += letter->GetGlyphBox().GetCenter().Scaled(text.GetLetterScale(*letter));
        letter->SetMatrix(CMatrix3::Translation(position));
    }
}

} // namespace

// How the wave passes one letter.
struct CEffectWave::Passage {
    // Negative once a wave that travels to the right has reached the letter; else the other way round.
    double degrees = 0;
    bool rightwards = true;
};

// Published and read back in this order, after the cascade's keys; "_iswholeobject" is the cascade's own field.
void WaveSettings::ListParameters(ParameterTable& table, int& direction)
{
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        table.Add(GetQuantityKey(quantity, quantity == kLetterTint ? u"mul" : u""), amplitudes[quantity]);
    table.Add(u"_coloradd", tintColor);
    table.Add(u"_xphase", shifted[kLetterXOffset]);
    table.Add(u"_yphase", shifted[kLetterYOffset]);
    // The two offsets have irregular phase keys, added above, so the loop starts at the spacing.
    for (int quantity = kLetterXSpacing; quantity < kLetterQuantityCount; ++quantity)
        table.Add(GetQuantityKey(quantity, u"phase"), shifted[quantity]);
    table.Add(u"_wavelength", wavelength);
    table.Add(u"_cycles", cycles);
    table.Add(u"_playdirection", direction);
    table.Add(u"_isrotate", rotate);
    table.Add(u"_isdecay", decay);
    table.Add(u"_isstartstraight", startStraight);
    table.Add(u"_isendstraight", endStraight);
}

void WaveValues::ListParameters(ParameterTable& table)
{
    WaveSettings::ListParameters(table, direction);
    table.Add(u"_iswholeobject", wholeObject);
}

CEffectWave::CEffectWave(CZanvoObj* parent) : CTextEffectWithCascadeObj(parent)
{
    InitSettings();
}

void CEffectWave::InitSettings()
{
    SetDurationRaw(kTextEffectDuration);
    m_wave = {};
    m_cascade.cascading = false;
}

void CEffectWave::Serialize(CArchive& ar)
{
    // Bypasses the direct base: the two cascade fields that belong to this record are handled in
    // SerializeSettings.
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    SerializeSettings(ar, ar.Version(kWaveVersion));
}

void CEffectWave::SerializeSettings(CArchive& ar, int version)
{
    if (ar.IsLoading()) {
        // Fields that an older record lacks keep these defaults, and a period of 0 means that
        // there is nothing to convert.
        m_wave = {};
        m_oldPeriod = 0;
    }
    // The first slot holds the cycles from version 7 on, and the frames per cycle before that.
    if (version >= 1)
        SerializeFields(ar, version >= kFirstCycleVersion ? m_wave.cycles : m_oldPeriod, m_wave.wavelength,
                        m_cascade.direction);
    SerializeAmplitudes(ar, m_wave, version);
    if (version >= 4)
        ar.Int(m_wave.decay);
    if (version >= 6)
        ar.Int(m_cascade.wholeObject);
    if (version < kFirstCycleVersion) {
        // At least 1, because it is a divisor and because 0 would cancel the later conversion.
        m_oldPeriod = std::max(m_oldPeriod, 1);
        // A first estimate from the duration alone: 61 frames at a period of 20 give 3 cycles.
        // ConvertLegacyTiming replaces it once there is a target.
        m_wave.cycles = std::max((GetDuration() - 1) / m_oldPeriod, 1);
    }
    if (version >= 8)
        SerializeFields(ar, m_wave.startStraight, m_wave.endStraight);
    // Version 8 stored both flags with the opposite meaning.
    if (version == 8) {
        m_wave.startStraight = !m_wave.startStraight;
        m_wave.endStraight = !m_wave.endStraight;
    }
}

// An old wave ran at a fixed period and then rested. Now it fills its effect, which therefore gets shorter.
void CEffectWave::ConvertLegacyTiming()
{
    CSymbolObj* target = GetTarget();
    // Without a target the period is kept, so that a later call can still convert it.
    if (m_oldPeriod == 0 || !target)
        return;
    // Cleared on reading, which makes a second call do nothing.
    const int period = std::exchange(m_oldPeriod, 0);
    if (auto* text = dynamic_cast<CTextObj*>(target))
        PlaceLettersAtLayout(*text);
    const bool byLetter = !IsWholeObject() && target->IsExportable(nullptr) && target->GetChildCount() > 1;
    m_wave.wavelength = GetWavelength();
    // The frames that the old wave took to cross the text.
    int crossing = 0;
    if (byLetter) {
        OrderLetters();
        // With a period of 20, a wavelength of 300 and a text 600 pixels wide, the crossing takes
        // 40 frames.
        crossing = RoundToInt(period / m_wave.wavelength * (GetLetterExtent().Width() / kTwipsPerPixel));
    }
    const int duration = GetDuration();
    // Continuing with 110 frames: (110 - 40) / 20 gives 3 whole cycles, which need 100 frames, so
    // 10 are cut. An effect too short for one cycle still gets one, and keeps its duration.
    m_wave.cycles = std::max((duration - crossing) / period, 1);
    if (const int shorter = m_wave.cycles * period + crossing; shorter < duration)
        ShortenOldWave(shorter);
}

// Place effects keep the frames at which the target came and went.
void CEffectWave::ShortenOldWave(int duration)
{
    CSymbolObj& target = *GetTarget();
    const int first = GetStartFrame();
    const int oldDuration = GetDuration();
    SetDurationRaw(duration);
    // A preset has no frames of its own yet.
    if (target.GetEffectList().GetChildPosition(this) == kNoPosition)
        return;
    // The start state as it stands on the frame before the effect: during a load no placement has been worked out.
    const CMatrix3 matrix = ComputeParts(target.GetMatrixAtFrame(first - 1)).start.ToMatrix();
    const CColorTransform color = ComputeColorParts(target.GetColorTransformAtFrame(first - 1)).start;
    // The wave starts one frame later below, so losing a single frame leaves its last frame where
    // it was. If 110 frames from frame 10 become 100, the wave covers 11 to 110 and this place
    // effect marks the old last frame, 119.
    if (oldDuration - duration > 1)
        target.AppendEffect(MakePlaceEffect(*this, first + oldDuration - 1));
    SetStartFrame(first + 1);
    std::unique_ptr<CEffectObj> place = MakePlaceEffect(*this, first);
    place->SetResetAtStart(GetSettings().resetAtStart);
    // Start and end are the same, so the target holds still on the frame that the wave gave up.
    place->SetStartFromMatrix(matrix, false);
    place->SetEndFromMatrix(matrix, false);
    place->SetStartColorTransform(color);
    place->SetEndColorTransform(color);
    target.AppendEffect(std::move(place));
}

int CEffectWave::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_WAVE.id;
}

int CEffectWave::GetDisplayNameId() const
{
    return IDS_EFFECT_WAVE.id;
}

void CEffectWave::ListParameters(ParameterTable& table)
{
    CTextEffectWithCascadeObj::ListParameters(table);
    m_wave.ListParameters(table, m_cascade.direction);
}

void CEffectWave::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Wave);
    CTextEffectObj::AddPages(pages);
}

// Zero counts as one pixel, since callers divide by the result.
double CEffectWave::GetWavelength() const
{
    return IsAlmostZero(m_wave.wavelength) ? 1 : m_wave.wavelength;
}

// One more where the wave has some way to go.
double CEffectWave::GetCycleCount(double width) const
{
    return m_wave.cycles + (IsAlmostZero(width) ? 0.0 : 1.0);
}

void CEffectWave::BeginLetterFrame(int)
{
    m_extent = GetLetterExtent();
    // A wave that runs inwards or outwards crosses only half of the row.
    const bool halves = m_cascade.direction == kCascadeInwards || m_cascade.direction == kCascadeOutwards;
    const double width = m_extent.Width() / (halves ? 2 : 1);
    const double waves = width / kTwipsPerPixel / GetWavelength();
    // Cuts the span to whole turns, so that a letter finishes at rest. With one cycle and a
    // wavelength of 300, a width of 600 gives 2 turns and a width of 450 gives floor(2 - 0.5) = 1.
    // The minimum of one turn also keeps the division by the span in ComputeLetterWave valid.
    m_phaseSpan = std::max(std::floor(GetCycleCount(width) - (waves - std::floor(waves))), 1.0) * kFullTurn;
}

// Nothing for a letter that stays as it is.
std::optional<CEffectWave::Passage> CEffectWave::GetPassage(double x, const LetterFrame& letter) const
{
    const double middle = (m_extent.left + m_extent.right) / 2;
    bool rightwards = false;
    switch (m_cascade.direction) {
    case kCascadeForward: rightwards = true; break;
    case kCascadeReverse: break;
    case kCascadeInwards: rightwards = x < middle; break;
    case kCascadeOutwards: rightwards = x >= middle; break;
    default: return std::nullopt;
    }
    // The point where the wave enters. Inwards has two of them, the outer edge on each letter's
    // own side.
    const double source = m_cascade.direction == kCascadeOutwards ? middle
                          : rightwards                            ? m_extent.left
                                                                  : m_extent.right;
    const double wavelength = GetWavelength() * kTwipsPerPixel;
    // Counts the current frame as done, so a span of 10 reaches 1 at frame 9.
    const double progress = letter.span > 0 ? (letter.frame + 1) / letter.span : 1;
    // In wavelengths. One cycle over a width of two wavelengths travels 2 + 2 = 4, which leaves
    // the far edge exactly 720 degrees behind the front, its full span.
    const double travelled = (std::floor(m_extent.Width() / wavelength) + GetCycleCount(m_extent.Width())) * progress;
    const double degrees = ((x - source) / wavelength + (rightwards ? -travelled : travelled)) * kFullTurn;
    const double behindFront = rightwards ? -degrees : degrees;
    // Without these flags the wave has no front or tail, and letters swing for the whole effect.
    if ((m_wave.startStraight && behindFront < 0) || (m_wave.endStraight && behindFront > m_phaseSpan))
        return std::nullopt;
    return Passage{degrees, rightwards};
}

void CEffectWave::ComputeLetterWave(LetterState& state, const LetterFrame& letter)
{
    const std::optional<Passage> passage = GetPassage(state.position.x, letter);
    if (!passage)
        return;
    // A quarter turn back makes the plain level 0 at each full turn and 1 halfway, so letters
    // enter and leave the wave without a jump.
    const double plainAngle = passage->degrees - 90;
    // The half turn evens out the opposite signs of the two directions: 90 degrees behind the
    // front, both give -0.5.
    const double shiftedAngle = passage->degrees + (passage->rightwards ? 0 : 180);
    // Fades evenly with the distance from the front: 360 degrees into a span of 720 leaves 0.5.
    const double strength = m_wave.decay ? Snapped(std::max(1 - std::abs(passage->degrees) / m_phaseSpan, 0.0)) : 1;
    const double plain = Snapped((SinDegrees(plainAngle) + 1) / 2 * strength);
    const double shifted = Snapped(SinDegrees(shiftedAngle) / 2 * strength);
    // Alpha and tint cannot swing to both sides, so their shifted level is folded into 0 to 1. The
    // test relies on these two being last in LetterQuantity.
    const auto level = [&](int quantity) {
        return !m_wave.shifted[quantity] ? plain : quantity >= kLetterAlpha ? std::abs(2 * shifted) : shifted;
    };
    const auto change = [&](int quantity) {
        return (m_wave.amplitudes[quantity] - kNeutralQuantities[quantity]) * level(quantity);
    };
    // Relies on each y quantity directly following its x quantity.
    const auto pair = [&](int x) { return CDoublePoint(change(x), change(x + 1)); };

    // Spacing stretches the position itself: at the crest, 150 per cent takes x from 200 to 300.
    // The phase was taken from the position before this change.
    state.position += state.position * pair(kLetterXSpacing) / 100 + pair(kLetterXOffset).Scaled(kTwipsPerPixel);
    state.angles += pair(kLetterXAngle);
    if (m_wave.rotate) {
        const CDoublePoint crest(m_wave.amplitudes[kLetterXOffset], m_wave.amplitudes[kLetterYOffset]);
        // The length of the offset loses its sign, which is taken from y, or from x when y is 0.
        const double height = std::copysign(crest.Length(), crest.y != 0 ? crest.y : crest.x);
        const double angle = m_wave.shifted[kLetterYSpacing] ? shiftedAngle : plainAngle;
        // The derivative of height * (sin + 1) / 2 along the row, with the cosine written as a
        // sine 90 degrees on. A height of -20 at a wavelength of 300 gives at most about 0.21, a
        // turn of some 12 degrees.
        const double slope = SinDegrees(angle + 90) * height / GetWavelength() * strength * std::numbers::pi;
        const double turn = std::atan(slope) * kDegreesPerRadian;
        state.angles += {turn, turn};
    }
    state.scale += pair(kLetterXScale) / 100;
    state.alpha += change(kLetterAlpha) / 100 * CColorTransform::kOne;
    // Assigned, where the other quantities add to what the state already holds.
    state.tintAmount = change(kLetterTint) / 100;
    state.tintColor = InterpolateColorLinear(level(kLetterTint), 0, m_wave.tintColor);
}

} // namespace zanvo
