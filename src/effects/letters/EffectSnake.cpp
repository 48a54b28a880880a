/*
 * Swings the quantities of the inherited transform along waveforms and, by default, sends the
 * letters one behind another along a common path. The path is a function of time, and a letter's x
 * in the text becomes a delay on it. BeginLetterFrame works out the speed and the head of the path
 * and the extent of the text; ComputeLetterWave reads them for each letter, so it depends on that
 * call having come first.
 */
#include "effects/letters/EffectSnake.h"

#include "effects/EffectKinds.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_SNAKE, 8024, "Snake");
ZANVO_TEXT(IDS_EFFECT_SNAKE, 7184, "Snake");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectSnake>(IDS_EFFECT_TYPE_SNAKE, kAddSnake);

} // namespace

double SnakeValues::GetPeriodInFrames(int quantity, double span) const
{
    // With a span of 60 frames, 2 cycles and 50 per cent both give 30 frames. Zero cycles count as
    // one, while zero per cent gives 0, which BeginLetterFrame tests for before it divides.
    const double period = swings[quantity].period;
    if (!periodsAreCycles)
        return period * span / 100;
    return IsAlmostZero(period) ? span : span / period;
}

// The switches, then each column of the swings for all the quantities.
void SnakeValues::ListParameters(ParameterTable& table)
{
    table.Add(u"_isfollow", followPath);
    table.Add(u"_isanimate", byElement);
    table.Add(u"_isforward", forward);
    table.Add(u"_isstartstraight", startFlat);
    table.Add(u"_iscyclesorperiod", periodsAreCycles);
    const auto column = [&](QStringView suffix, auto SnakeSwing::*field) {
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
            table.Add(GetQuantityKey(quantity, suffix), swings[quantity].*field);
    };
    column(u"wave", &SnakeSwing::wave);
    column(u"period", &SnakeSwing::period);
    column(u"phase", &SnakeSwing::phase);
    column(u"decay", &SnakeSwing::halfLife);
    column(u"which", &SnakeSwing::flow);
    column(u"decayamplitude", &SnakeSwing::decayAmplitude);
    column(u"decayperiod", &SnakeSwing::decayPeriod);
}

CEffectSnake::CEffectSnake(CZanvoObj* parent) : CEffectScaleLetter(parent)
{
    InitSettings();
}

// With these every letter runs round a circle of 100 pixels once in its length, behind the one to its left.
void CEffectSnake::InitSettings()
{
    m_values = {};
    for (const int offset : {kLetterXOffset, kLetterYOffset}) {
        m_transform.rows[offset].start = -100;
        m_transform.rows[offset].end = 100;
    }
    for (const int scale : {kLetterXScale, kLetterYScale})
        m_transform.rows[scale].start = m_transform.rows[scale].end = 100;
    m_cascade.cascading = false;
}

int CEffectSnake::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_SNAKE.id;
}

int CEffectSnake::GetDisplayNameId() const
{
    return IDS_EFFECT_SNAKE.id;
}

void CEffectSnake::ListParameters(ParameterTable& table)
{
    CEffectScaleLetter::ListParameters(table);
    m_values.ListParameters(table);
}

void CEffectSnake::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Snake);
    CEffectScaleLetter::AddPages(pages);
}

bool CEffectSnake::LoadPage(EffectPageData& page)
{
    if (!CEffectScaleLetter::LoadPage(page))
        return false;
    if (auto* values = page.As<ScaleLetterValues>()) {
        // Has to follow the base call, which clears all these marks.
        std::ranges::transform(m_values.swings, values->singleValued.begin(),
                               [](const SnakeSwing& swing) { return swing.wave == kSnakeFixed; });
    }
    if (auto* values = page.As<SnakePageValues>()) {
        const int count = OrderLetters();
        values->letterSpan = GetLetterSpan(GetDuration(), GetLetterDuration(count, GetDuration()));
    }
    return true;
}

// A quantity that starts to swing without a middle of its own swings about the mean of its start and its end.
bool CEffectSnake::ApplyPage(EffectPageData& page)
{
    const auto* values = page.As<SnakeValues>();
    for (int quantity = 0; values && quantity < kLetterQuantityCount; ++quantity) {
        // m_values must still hold the old waves here, so this comes before the page is applied.
        // Each change of wave counts, also one to kSnakeFixed, and a middle that is already set
        // stays as it is.
        if (values->swings[quantity].wave != m_values.swings[quantity].wave)
            m_transform.CompleteMiddle(quantity);
    }
    return CEffectScaleLetter::ApplyPage(page);
}

void CEffectSnake::BeginLetterFrame(int)
{
    m_travelSpeed = 0;
    for (const auto& [quantity, head] : {std::pair(kLetterXOffset, &m_head.x), std::pair(kLetterYOffset, &m_head.y)}) {
        const SnakeSwing& swing = m_values.swings[quantity];
        const AnimatedValue& offset = m_transform.rows[quantity];
        const double period = m_values.GetPeriodInFrames(quantity, m_letterSpan);
        // Each axis gives half the circumference of a circle of its amplitude.
        if (swing.wave != kSnakeFixed && !IsAlmostZero(period))
            m_travelSpeed += std::abs((offset.start - offset.end) / period * 0.5);
        // Maps the wave value onto the way from start to end: -1 gives the start, 0 the mean and 1
        // the end.
        const double height = (SnakeWaveAt(swing.wave, 0, swing.phase, period) + 1) * 0.5;
        *head = (offset.start + height * (offset.end - offset.start)) * kTwipsPerPixel;
    }
    // For the default circle, -100 to 100 on both axes, and a period of 60 frames, each axis adds
    // 200 / 60 * 0.5, in sum 3.33. Times pi and 20 twips to a pixel, that is about 209 twips a
    // frame: a circumference of 628 pixels in 60 frames.
    m_travelSpeed *= kTwipsPerPixel * std::numbers::pi;
    const LetterExtent extent = GetLetterExtent();
    m_smallestX = extent.left;
    m_largestX = extent.right;
}

double CEffectSnake::ValueAt(int quantity, double time) const
{
    return SnakeParamAt(m_values.swings[quantity], m_values.GetPeriodInFrames(quantity, m_letterSpan),
                        m_transform.rows[quantity], time, m_letterSpan);
}

CDoublePoint CEffectSnake::PairAt(int xQuantity, double time) const
{
    return {ValueAt(xQuantity, time), ValueAt(xQuantity + 1, time)};
}

CDoublePoint CEffectSnake::SpacedAt(const CDoublePoint& position, double time) const
{
    return position * PairAt(kLetterXSpacing, time) / 100;
}

double CEffectSnake::GetLeaderX() const
{
    return m_values.forward ? m_smallestX : m_largestX;
}

void CEffectSnake::ComputeLetterWave(LetterState& state, const LetterFrame& letter)
{
    const LetterState entry = state;
    double time = FoldLetterFrame(letter.progress, letter.span, letter.loop);
    // The spacing is taken before the delay.
    state.position = SpacedAt(entry.position, time);
    double shift = 0;
    if (m_values.IsByElement()) {
        // On the common path the letter's x becomes a delay.
        const double base = m_values.startFlat ? GetLeaderX() : 0;
        // At 200 twips a frame, a letter 1000 twips to the right of the base is 5 frames late when
        // the text runs forward, so at time 12 it stands where the path was at 7. A path without
        // speed gives no delay, which also avoids a division by zero.
        shift = IsAlmostZero(m_travelSpeed) ? 0 : (state.position.x - base) / m_travelSpeed;
        time += m_values.forward ? -shift : shift;
        // The delay now stands for the x; keeping it would count the distance twice.
        state.position.x = 0;
    }

    if (m_values.IsStartingFlat() && time < 0) {
        // Until the path reaches it, the letter slides straight from its place in the text to its place on the path.
        shift = std::abs(shift);
        // Takes the delay back out, which leaves the time since the start. With a delay of 5 and a
        // time of 2 - 5 = -3 this gives 2 again, so the letter is at frame 2 of a slide that lasts
        // 5.
        time += shift;
        LetterState joined = entry;
        joined.position = {0, entry.position.y};
        // The letter's place on the path comes from this same method, called for progress 0. With
        // the switches off, the inner call neither delays the letter nor enters this branch again.
        // Both are on whenever this branch runs and have to be on again for the next letter.
        m_values.byElement = m_values.startFlat = 0;
        ComputeLetterWave(joined, {letter.element, letter.index, 0, 0, 0, letter.span, false});
        m_values.byElement = m_values.startFlat = 1;
        // The same shift as at the end of this method, so that the slide ends where the path takes
        // over.
        joined.position = joined.position - m_head + CDoublePoint(GetLeaderX(), 0);
        const LetterCourse slide{{entry.position, {}, joined.position},    {entry.angles, {}, joined.angles},
                                 {entry.scale, {}, joined.scale},          {entry.alpha, 0, joined.alpha},
                                 {entry.tintAmount, 0, joined.tintAmount}, {entry.tintColor, 0, joined.tintColor}};
        state = InterpolateLetterState(slide, {letter.element, letter.index, letter.frame, time, time, shift, false});
        return;
    }

    if (m_values.IsFollowingPath()) {
        // Backwards along the path, so that a turned text reads from the head of the path towards its tail.
        const CDoublePoint behind = PairAt(kLetterXOffset, time - 0.5).Scaled(kTwipsPerPixel);
        // The direction is measured over one frame centred on the current time, and both angles
        // get the same heading.
        const CDoublePoint ahead = PairAt(kLetterXOffset, time + 0.5).Scaled(kTwipsPerPixel);
        const double heading = behind.AngleFrom(ahead);
        state.angles += {heading, heading};
    }
    state.position += PairAt(kLetterXOffset, time).Scaled(kTwipsPerPixel);
    state.scale = PairAt(kLetterXScale, time) * state.scale / 100;
    state.angles += PairAt(kLetterXAngle, time);
    state.alpha = ValueAt(kLetterAlpha, time) * state.alpha / 100;
    // Unlike the scale and the alpha, the tint replaces the letter's own.
    state.tintAmount = ValueAt(kLetterTint, time) / 100;
    state.tintColor = SnakeColorAt(m_values.swings[kLetterTint], m_values.GetPeriodInFrames(kLetterTint, m_letterSpan),
                                   m_transform.GetTintColor(), time, m_letterSpan);
    // The path starts at the leading letter's place in the text.
    if (m_values.IsStartingFlat())
        state.position += CDoublePoint(GetLeaderX(), 0) - m_head;
}

} // namespace zanvo
