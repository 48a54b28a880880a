/*
 * Throws the letters away from a bomb, with gravity, spin and chance added, or gathers them when
 * played in reverse. Each frame is computed afresh from the elapsed time: BeginLetterFrame
 * restarts the dice from the stored seed and draws a depth for every letter, then RenderLetter
 * draws the rest of a letter's fate into m_fragment and m_turn. GetLetterCentre reads that
 * fragment, so it has to be filled first. Because the dice are shared, the number and order of
 * draws decide what all later letters get.
 */
#include "effects/letters/EffectExplode.h"

#include "effects/EffectKinds.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

constexpr int kExplodeVersion = 9;
ZANVO_SERIAL_CLASS(CEffectExplode, kExplodeVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_EXPLODE, 8016, "Explode");
ZANVO_TEXT(IDS_EFFECT_EXPLODE, 7175, "Explode");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectExplode>(IDS_EFFECT_TYPE_EXPLODE, kAddExplode);

} // namespace

int ExplosionDice::Draw()
{
    // The unsigned state wraps at 32 bits, which the sequence depends on. From seed 1 the state
    // becomes 2745024, and bits 16 to 30 give 41 as the first draw. DrawSigned would turn that
    // into about -0.9975.
    m_state = m_state * 214013 + 2531011;
    return static_cast<int>(m_state >> 16 & kHighest);
}

void ExplodeSettings::ListParameters(ParameterTable& table, LetterAppearance& letters)
{
    table.Add(u"_xcenter", bomb.x);
    table.Add(u"_ycenter", bomb.y);
    table.Add(u"_zcenter", bomb.z);
    table.Add(u"_zspread", zSpread);
    table.Add(u"_centerrandom", bombRandom);
    table.Add(u"_gravitydirection", gravityDirection);
    table.Add(u"_gravitystrength", gravityStrength);
    table.Add(u"_velocity", velocity);
    table.Add(u"_randomseed", randomSeed);
    table.Add(u"_rotate", rotation);
    table.Add(u"_isrotateuniform", uniformRotation);
    table.Add(u"_iscenterindividual", bombPerLetter);
    letters.ListEnds(table);
    table.Add(u"_playdirection", letters.playDirection);
}

CEffectExplode::CEffectExplode(CZanvoObj* parent) : CTextEffectWithCameraObj(parent)
{
    InitSettings();
}

// All letters explode together, and are gone once they have flown.
void CEffectExplode::InitSettings()
{
    SetDurationRaw(kTextEffectDuration);
    m_explode = {};
    m_appearance.scale.start = 100;
    m_appearance.scale.end = 100;
    m_cascade.cascading = false;
    m_cascade.atStart = kCascadeFrozen;
    m_cascade.atEnd = kCascadeHidden;
}

void CEffectExplode::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    // Settings come before the camera in the file, and ReadOldBaseSettings needs the play
    // direction that SerializeSettings has read by then.
    const int version = ar.Version(kExplodeVersion);
    if (version >= 1)
        SerializeSettings(ar, version);
    if (ar.IsStoring())
        WriteCameraSettings(ar);
    else
        version >= 7 ? ReadCameraSettings(ar) : ReadOldBaseSettings(ar, version);
    if (version >= 4)
        SerializeCascadeSettings(ar, version <= 5 ? 1 : 0);
}

void CEffectExplode::SerializeSettings(CArchive& ar, int version)
{
    CDouble3DPoint& bomb = m_explode.bomb;
    version >= 7 ? SerializeFields(ar, bomb.x, bomb.y) : SerializeInts(ar, bomb.x, bomb.y);
    SerializeFields(ar, m_explode.gravityDirection, m_explode.gravityStrength, m_explode.velocity,
                    m_explode.randomSeed);
    // Versions before 5 hold a number here, and another one after the rotation, that have no field
    // in the settings. Both are read only to reach what follows.
    if (version < 5)
        ar.ReadDouble();
    ar.Double(m_explode.rotation);
    if (version < 5)
        ar.ReadInt();
    if (version < 7)
        ar.Int(m_appearance.playDirection);
    ar.Int(m_explode.uniformRotation);
    if (version >= 8)
        SerializeFields(ar, bomb.z, m_explode.bombRandom, m_explode.bombPerLetter);
    else
        bomb.z = -CameraSettings::kDefaultDistance;
    // Older files get 0 and not the default of 250, so chance has no part in their depth. With the
    // z set above for files before version 8, the letters all move the same way along z.
    if (version >= 9)
        ar.Double(m_explode.zSpread);
    else
        m_explode.zSpread = 0;
}

void CEffectExplode::ReadOldBaseSettings(CArchive& ar, int version)
{
    if (version >= 2)
        LoadOldCamera(ar, m_camera);
    if (version == 3) {
        // Version 3 stores no visibility at the edges, so it follows from the direction: exploding
        // letters show beforehand and vanish afterwards, gathering ones do the opposite.
        const bool explodes = m_appearance.playDirection == kPlayForwards;
        m_cascade.SetShownEdges(explodes, !explodes);
        SerializeFields(ar, m_cascade.cascading, m_cascade.include, m_cascade.direction);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
    }
    // Files before version 5 don't store these and get a growth to 120 and a fade to 0. They must
    // be set before the read below, which replaces them for versions 5 and 6.
    m_appearance.scale.end = 120;
    m_appearance.alpha.end = 0;
    if (version >= 5)
        SerializeInts(ar, m_appearance.scale.start, m_appearance.scale.end, m_appearance.alpha.start,
                      m_appearance.alpha.end);
}

int CEffectExplode::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_EXPLODE.id;
}

int CEffectExplode::GetDisplayNameId() const
{
    return IDS_EFFECT_EXPLODE.id;
}

void CEffectExplode::ListParameters(ParameterTable& table)
{
    CTextEffectWithCameraObj::ListParameters(table);
    m_explode.ListParameters(table, m_appearance);
}

void CEffectExplode::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Explode);
    CTextEffectWithCameraObj::AddPages(pages);
}

// The order of the draws is part of what a seed means: the depths of all letters first, then, letter by letter as
// they are rendered, the turn, the stray of the bomb and the boost.
void CEffectExplode::BeginLetterFrame(int frame)
{
    CTextEffectWithCameraObj::BeginLetterFrame(frame);
    // Starting over from the seed gives a letter the same draws in every frame, as long as letter
    // count, order and settings stay the same. Without it the letters would jump about at random.
    m_dice = ExplosionDice(m_explode.randomSeed);
    m_depths.resize(GetLetterCount());
    for (double& depth : m_depths)
        depth = m_dice.DrawSigned();
}

void CEffectExplode::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    const LetterFrame folded = letter.Folded();
    FollowLetter(folded);
    CDouble3DPoint turn;
    // The z turn is drawn first in either case. A uniform rotation then takes no further draws for
    // x and y, so switching it shifts the sequence for everything after.
    turn.z = m_dice.DrawSigned() * m_explode.rotation;
    if (!m_explode.uniformRotation) {
        turn.x = m_dice.DrawSigned() * m_explode.rotation;
        turn.y = m_dice.DrawSigned() * m_explode.rotation;
    }
    m_turn = AnimatedAxes::TurningTo(turn);

    const CDoublePoint bomb(m_explode.bomb.x, m_explode.bomb.y);
    m_fragment.bomb = bomb;
    // No chance, no draws: at 0 the sequence goes straight on to the boost.
    if (!IsAlmostZero(m_explode.bombRandom)) {
        // With the bomb at (0, 30) and 50 per cent, the stray is at most 0.5 * 31 = 15.5 pixels on
        // each axis. The added 1 lets a bomb at the very origin stray as well.
        const double stray = m_explode.bombRandom / 100 * (bomb.Length() + 1);
        m_fragment.bomb.x += m_dice.DrawSigned() * stray;
        m_fragment.bomb.y += m_dice.DrawSigned() * stray;
    }
    // Between 1 and 2, so a letter flies at least at the set velocity and at most twice as fast.
    m_fragment.boost = 1 + m_dice.DrawFraction();
    // A letter the frame did not count for has no push of its own.
    const bool counted = letter.index >= 0 && letter.index < std::ssize(m_depths);
    m_fragment.depth = counted ? m_depths[letter.index] : 0;

    placement.matrix = TurnAndProjectLetter(folded, kTurnXYZ);
    placement.color = placement.color.Concatenate(GetLetterTint(folded));
}

CDouble3DPoint CEffectExplode::GetLetterCentre(const LetterFrame& letter, const CDoublePoint& pivot) const
{
    const Fragment& fragment = m_fragment;
    // Reversed, the clock runs down: with a span of 20, progress 0 gives 19 and progress 19 gives
    // 0, which puts the letter back in its place. The lower limit keeps time from going negative.
    const double time = std::max(m_appearance.IsReversed() ? letter.span - letter.progress - 1 : letter.progress, 0.0);
    const double fall = time * m_explode.gravityStrength;
    const double down = m_explode.gravityDirection * kRadiansPerDegree;
    const CDoublePoint gravity = CDoublePoint(std::cos(down), std::sin(down)).Scaled(fall * fall);
    // With a bomb per letter the pivot drops out, so without any stray all letters are pushed in
    // the same direction.
    const CDoublePoint away = (m_explode.bombPerLetter ? CDoublePoint() : pivot) - fragment.bomb.Scaled(kTwipsPerPixel);
    // Dividing by the distance makes the push equally long for near and far letters. At boost 1,
    // time 10, velocity 8 and a distance of 80 pixels, flight is 1 and half of the 80 is added: 40
    // pixels. The lower limit of 1 avoids a division by zero for a letter right on the bomb.
    const double flight = fragment.boost * time * m_explode.velocity / std::max(away.Length() / kTwipsPerPixel, 1.0);
    const CDoublePoint place = pivot + (away + gravity).Scaled(flight / 2);
    return {place.x, place.y, (fragment.depth * m_explode.zSpread - m_explode.bomb.z) * flight};
}

} // namespace zanvo
