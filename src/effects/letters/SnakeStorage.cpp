/*
 * Writes the settings of the snake effect and reads current and older records back. Versions from
 * 10 on share one body, SerializeCurrentSwings followed by the transform. Older ones pass through
 * ReadOldSwings and then a series of conversions in ReadSettings, whose order matters. Periods
 * counted in frames stay as they are, marked by m_periodsInFrames, until FixLegacyPeriods can
 * relate them to the letter span.
 */
#include "effects/letters/EffectSnake.h"

#include "effects/letters/OldTransformReader.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

constexpr int kSnakeVersion = 12;
ZANVO_SERIAL_CLASS(CEffectSnake, kSnakeVersion);

namespace {

constexpr int kFirstNestedVersion = 10;
constexpr int kFirstSpacingVersion = 4;

// Spacing and tint came with version 4. Asking for them in an older record would shift everything
// read after them.
bool IsStoredIn(int version, int quantity)
{
    return version >= kFirstSpacingVersion ||
           (quantity != kLetterXSpacing && quantity != kLetterYSpacing && quantity != kLetterTint);
}

// Each field in turn, for all the quantities that the version knows.
template <class Row, class... Fields>
void SerializeColumns(CArchive& ar, int version, PerQuantity<Row>& rows, Fields Row::*... fields)
{
    // The record is laid out by column: one field for all quantities, then the next. The fold
    // below runs from left to right, so the order of the arguments is the order in the record.
    const auto serialize = [&](auto field) {
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            if (IsStoredIn(version, quantity))
                SerializeFields(ar, rows[quantity].*field);
        }
    };
    (serialize(fields), ...);
}

// Two switches in the low bytes of one word.
void SerializeSwitches(CArchive& ar, int& low, int& high)
{
    // Two switches of 1 make 0x0101. Only the low 8 bits of each value survive.
    int word = (low & 0xFF) | (high & 0xFF) << 8;
    ar.Int(word);
    if (ar.IsLoading()) {
        low = word & 0xFF;
        high = word >> 8 & 0xFF;
    }
}

void SerializePathSwitches(CArchive& ar, SnakeValues& values)
{
    SerializeSwitches(ar, values.followPath, values.byElement);
}

void SerializeOrderSwitches(CArchive& ar, SnakeValues& values)
{
    SerializeSwitches(ar, values.forward, values.startFlat);
}

void ReadOldSwings(CArchive& ar, int version, LetterTransform& transform, SnakeValues& values)
{
    const auto readStage = [&](double AnimatedValue::*stage, ColorRef& tint) {
        SerializeColumns(ar, version, transform.rows, stage);
        if (IsStoredIn(version, kLetterTint))
            ar.Int(tint);
    };
    readStage(&AnimatedValue::start, transform.tintStart);
    readStage(&AnimatedValue::end, transform.tintEnd);
    auto& swings = values.swings;
    SerializeColumns(ar, version, swings, &SnakeSwing::wave, &SnakeSwing::period, &SnakeSwing::phase,
                     &SnakeSwing::halfLife, &SnakeSwing::flow);
    SerializePathSwitches(ar, values);
    if (version >= 7)
        SerializeOrderSwitches(ar, values);
    // The missing quantities borrow from those just read: x spacing follows the x scale, swing
    // included, while y spacing and tint are set to neutral and held fixed.
    if (version < kFirstSpacingVersion) {
        transform.rows[kLetterXSpacing] = transform.rows[kLetterXScale];
        transform.rows[kLetterYSpacing].start = transform.rows[kLetterYSpacing].end =
            kNeutralQuantities[kLetterYSpacing];
        transform.rows[kLetterTint].start = transform.rows[kLetterTint].end = 0;
        transform.tintStart = transform.tintEnd = 0;
        swings[kLetterXSpacing] = swings[kLetterXScale];
        swings[kLetterYSpacing] = swings[kLetterYScale];
        swings[kLetterTint] = swings[kLetterAlpha];
        swings[kLetterYSpacing].wave = swings[kLetterTint].wave = kSnakeFixed;
    }
    // Records before version 6 have no decay flags, so a half-life other than zero stands for one.
    // Later records overwrite this guess just below.
    for (SnakeSwing& swing : swings)
        swing.decayAmplitude = !IsAlmostZero(swing.halfLife);
    if (version >= 6)
        SerializeColumns(ar, version, swings, &SnakeSwing::decayAmplitude, &SnakeSwing::decayPeriod);
    // Before version 9 periods were always in frames.
    values.periodsAreCycles = version >= 9 ? ar.ReadInt() : 0;
}

// An axis without a wave used to count towards the speed of travel; the spacing makes up for that.
void CorrectOldSpacing(LetterTransform& transform, const SnakeValues& values)
{
    const auto reach = [&](int offset) { return std::abs(transform.rows[offset].start - transform.rows[offset].end); };
    const bool swingsInX = values.swings[kLetterXOffset].wave != kSnakeFixed;
    const bool swingsInY = values.swings[kLetterYOffset].wave != kSnakeFixed;
    const double total = reach(kLetterXOffset) + reach(kLetterYOffset);
    // Nothing to correct when both axes swing or neither does. The second test keeps a zero total
    // out of the division.
    if (swingsInX == swingsInY || !(total > 0))
        return;
    // If x travels 30 and y 10 and only x swings, the share is 0.75 and a spacing of 100 becomes
    // 75.
    const double share = reach(swingsInX ? kLetterXOffset : kLetterYOffset) / total;
    for (const int spacing : {kLetterXSpacing, kLetterYSpacing}) {
        transform.rows[spacing].start *= share;
        transform.rows[spacing].end *= share;
    }
}

// The current body, which versions 10 to 12 share.
void SerializeCurrentSwings(CArchive& ar, SnakeValues& values)
{
    auto& swings = values.swings;
    SerializeColumns(ar, kSnakeVersion, swings, &SnakeSwing::wave, &SnakeSwing::period, &SnakeSwing::phase);
    // Saves the four decay columns when no swing decays. On loading the stored flag replaces this
    // value, and skipped columns keep the defaults that ReadSettings has just set.
    bool decays = std::ranges::any_of(swings, &SnakeSwing::Decays);
    ar.Int(decays);
    if (decays) {
        SerializeColumns(ar, kSnakeVersion, swings, &SnakeSwing::decayAmplitude, &SnakeSwing::decayPeriod,
                         &SnakeSwing::halfLife, &SnakeSwing::flow);
    }
    SerializePathSwitches(ar, values);
    SerializeOrderSwitches(ar, values);
    ar.Int(values.periodsAreCycles);
}

} // namespace

void CEffectSnake::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    SerializeSettings(ar);
}

void CEffectSnake::SerializeSettings(CArchive& ar)
{
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSnakeVersion);
    ar.IsLoading() ? ReadSettings(ar, version) : WriteSettings(ar);
}

void CEffectSnake::WriteSettings(CArchive& ar)
{
    SerializeCurrentSwings(ar, m_values);
    SerializeTransform(ar);
}

void CEffectSnake::ReadSettings(CArchive& ar, int version)
{
    m_values = {};
    if (version >= kFirstNestedVersion) {
        SerializeCurrentSwings(ar, m_values);
        SerializeTransform(ar);
        // Middles without their flag are not stored, yet they are all that the page shows of a fixed quantity.
        m_transform.CompleteMiddles();
        return;
    }
    if (version == 1 || version == 2) {
        // Stored as "hidden", so 0 means shown. Reading the first flag in its own statement fixes
        // the order, which function arguments would not. Version 2 overrides both edges below, but
        // still has to consume the two words.
        const bool shownBefore = ar.ReadInt() == 0;
        m_cascade.SetShownEdges(shownBefore, ar.ReadInt() == 0);
    }
    if (version >= 1)
        ReadOldSwings(ar, version, m_transform, m_values);
    if (version == 2) {
        m_cascade.SetShownEdges(false, true);
        ar.Int(m_cascade.cascading);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
        SerializeFields(ar, m_cascade.direction, m_cascade.include);
    }
    OldTransformReader(ar, m_transform).ReadMiddles(version >= 8);
    for (AnimatedValue& row : m_transform.rows)
        row.middle = IsAlmostZero(row.middle) ? 0 : row.middle;
    // Before the spacing correction below: the middles are those of the values as stored.
    m_transform.CompleteMiddles();
    // From frames to per cent of the effect: 10 frames out of 50 become 20. With a duration of 0
    // the value stays as it is.
    for (SnakeSwing& swing : m_values.swings)
        swing.halfLife *= GetDuration() == 0 ? 1 : 100.0 / GetDuration();
    if (version >= 3)
        ReadCascadeSettings(ar, version <= 4 ? 1 : 0);
    if (version <= 8)
        CorrectOldSpacing(m_transform, m_values);
    // Leaves the conversion of the periods to FixLegacyPeriods, as it depends on the letter span.
    m_periodsInFrames = !m_values.periodsAreCycles;
}

void CEffectSnake::FixLegacyPeriods()
{
    // Clearing the flag makes sure that periods are converted only once; a second pass would scale
    // them again.
    if (!std::exchange(m_periodsInFrames, false))
        return;
    OrderLetters();
    // From frames to per cent of the letter span: 12 frames in a span of 48 become 25. A span of
    // zero divides by 1 instead.
    for (SnakeSwing& swing : m_values.swings)
        swing.period = 100 * swing.period / (m_letterSpan > 0 ? m_letterSpan : 1);
}

} // namespace zanvo
