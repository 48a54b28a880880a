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
    const double period = swings[quantity].period;
    if (!periodsAreCycles)
        return period * span / 100;
    return IsAlmostZero(period) ? span : span / period;
}

void SnakeValues::ListParameters(ParameterTable& table)
{
    table.Add(u"_isfollow", followPath);
    table.Add(u"_isanimate", byElement);
    table.Add(u"_isforward", forward);
    table.Add(u"_isstartstraight", startFlat);
    table.Add(u"_iscyclesorperiod", periodsAreCycles);
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
        SnakeSwing& swing = swings[quantity];
        table.Add(GetQuantityKey(quantity, u"wave"), swing.wave);
        table.Add(GetQuantityKey(quantity, u"period"), swing.period);
        table.Add(GetQuantityKey(quantity, u"phase"), swing.phase);
        table.Add(GetQuantityKey(quantity, u"decay"), swing.halfLife);
        table.Add(GetQuantityKey(quantity, u"which"), swing.flow);
        table.Add(GetQuantityKey(quantity, u"decayamplitude"), swing.decayAmplitude);
        table.Add(GetQuantityKey(quantity, u"decayperiod"), swing.decayPeriod);
    }
}

CEffectSnake::CEffectSnake(CZanvoObj* parent) : CEffectScaleLetter(parent)
{
    m_cascade.cascading = false;
    m_transform = {};
    m_transform.rows[kLetterXOffset] = m_transform.rows[kLetterYOffset] = {.start = -100, .end = 100};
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
        std::ranges::transform(m_values.swings, values->singleValued.begin(),
                               [](const SnakeSwing& swing) { return swing.wave == kSnakeFixed; });
    }
    return true;
}

bool CEffectSnake::ApplyPage(EffectPageData& page)
{
    const auto* values = page.As<SnakeValues>();
    for (int quantity = 0; values && quantity < kLetterQuantityCount; ++quantity) {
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
            m_travelSpeed += std::abs((offset.start - offset.end) / period) / 2 * std::numbers::pi * kTwipsPerPixel;
        const double height = (SnakeWaveAt(swing.wave, 0, swing.phase, period) + 1) / 2;
        *head = std::lerp(offset.start, offset.end, height) * kTwipsPerPixel;
    }
    const LetterExtent extent = GetLetterExtent();
    m_leaderX = m_values.forward ? extent.left : extent.right;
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

// Everything but the spacing.
LetterState CEffectSnake::SwingAt(LetterState state, double time) const
{
    if (m_values.followPath) {
        // Backwards along the path, so that the text reads from its head to its tail.
        const double heading = PairAt(kLetterXOffset, time - 0.5).AngleFrom(PairAt(kLetterXOffset, time + 0.5));
        state.angles += {heading, heading};
    }
    state.position += PairAt(kLetterXOffset, time).Scaled(kTwipsPerPixel);
    if (m_values.byElement && m_values.startFlat)
        state.position += CDoublePoint(m_leaderX, 0) - m_head;
    state.scale = state.scale * PairAt(kLetterXScale, time) / 100;
    state.angles += PairAt(kLetterXAngle, time);
    state.alpha *= ValueAt(kLetterAlpha, time) / 100;
    state.tintAmount = ValueAt(kLetterTint, time) / 100;
    state.tintColor = SnakeColorAt(m_values.swings[kLetterTint], m_values.GetPeriodInFrames(kLetterTint, m_letterSpan),
                                   m_transform.GetTintColor(), time, m_letterSpan);
    return state;
}

void CEffectSnake::ComputeLetterWave(LetterState& state, const LetterFrame& letter)
{
    LetterFrame own = letter.Folded();
    LetterState spaced = state;
    spaced.position = SpacedAt(state.position, own.progress);
    if (!m_values.byElement) {
        state = SwingAt(spaced, own.progress);
        return;
    }
    // On the common path the letter's x becomes a delay.
    const double distance = std::exchange(spaced.position.x, 0) - (m_values.startFlat ? m_leaderX : 0);
    const double delay = IsAlmostZero(m_travelSpeed) ? 0 : distance / m_travelSpeed * (m_values.forward ? 1 : -1);
    const double time = own.progress - delay;
    if (!m_values.startFlat || time >= 0) {
        state = SwingAt(spaced, time);
        return;
    }

    spaced.position = SpacedAt({0, state.position.y}, 0);
    const LetterState joined = SwingAt(spaced, 0);
    LetterCourse slide = LetterCourse::Steady(state);
    slide.position.end = joined.position;
    slide.angles.end = joined.angles;
    slide.scale.end = joined.scale;
    slide.alpha.end = joined.alpha;
    slide.tintAmount.end = joined.tintAmount;
    slide.tintColor.end = joined.tintColor;
    own.span = std::abs(delay);
    own.progress = time + own.span;
    state = InterpolateLetterState(slide, own);
}

} // namespace zanvo
