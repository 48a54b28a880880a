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
    letters.ListDirectionAndEnds(table);
}

CEffectExplode::CEffectExplode(CZanvoObj* parent) : CTextEffectWithCameraObj(parent)
{
    SetDurationRaw(kTextEffectDuration);
    m_cascade.cascading = false;
    m_cascade.atEnd = kCascadeHidden;
}

void CEffectExplode::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kExplodeVersion);
    if (version >= 1)
        SerializeSettings(ar, version);
    version >= 7 ? SerializeCameraSettings(ar) : ReadOldBaseSettings(ar, version);
    if (version >= 4)
        SerializeCascadeSettings(ar, version <= 5 ? 1 : 0);
}

void CEffectExplode::SerializeSettings(CArchive& ar, int version)
{
    CDouble3DPoint& bomb = m_explode.bomb;
    version >= 7 ? SerializeFields(ar, bomb.x, bomb.y) : SerializeInts(ar, bomb.x, bomb.y);
    SerializeFields(ar, m_explode.gravityDirection, m_explode.gravityStrength, m_explode.velocity,
                    m_explode.randomSeed);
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
        const bool explodes = m_appearance.playDirection == kPlayForwards;
        m_cascade.SetShownEdges(explodes, !explodes);
        SerializeFields(ar, m_cascade.cascading, m_cascade.include, m_cascade.direction);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
    }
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

// The order of the draws is part of what a seed means.
void CEffectExplode::BeginLetterFrame(int frame)
{
    CTextEffectWithCameraObj::BeginLetterFrame(frame);
    ExplosionDice dice(m_explode.randomSeed);
    m_fragments.assign(GetLetterCount(), {});
    for (Fragment& fragment : m_fragments)
        fragment.depth = dice.DrawSigned();
    const CDoublePoint bomb(m_explode.bomb.x, m_explode.bomb.y);
    const double stray = m_explode.bombRandom / 100 * (bomb.Length() + 1);
    for (Fragment& fragment : m_fragments) {
        fragment.turn.z = dice.DrawSigned() * m_explode.rotation;
        if (!m_explode.uniformRotation) {
            fragment.turn.x = dice.DrawSigned() * m_explode.rotation;
            fragment.turn.y = dice.DrawSigned() * m_explode.rotation;
        }
        fragment.bomb = bomb;
        if (!IsAlmostZero(m_explode.bombRandom)) {
            fragment.bomb.x += dice.DrawSigned() * stray;
            fragment.bomb.y += dice.DrawSigned() * stray;
        }
        fragment.boost = 1 + dice.DrawFraction();
    }
}

void CEffectExplode::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    const LetterFrame folded = letter.Folded();
    FollowLetter(folded);
    m_turn = AnimatedAxes::TurningTo(m_fragments.at(letter.index).turn);
    placement.matrix = TurnAndProjectLetter(folded, kTurnXYZ);
    placement.color = placement.color.Concatenate(GetLetterTint(folded));
}

CDouble3DPoint CEffectExplode::GetLetterCentre(const LetterFrame& letter, const CDoublePoint& pivot) const
{
    const Fragment& fragment = m_fragments.at(letter.index);
    const double time = std::max(m_appearance.IsReversed() ? letter.span - letter.progress - 1 : letter.progress, 0.0);
    const double fall = time * m_explode.gravityStrength;
    const double down = m_explode.gravityDirection * kRadiansPerDegree;
    const CDoublePoint gravity = CDoublePoint(std::cos(down), std::sin(down)).Scaled(fall * fall);
    const CDoublePoint away = (m_explode.bombPerLetter ? CDoublePoint() : pivot) - fragment.bomb.Scaled(kTwipsPerPixel);
    const double flight = fragment.boost * time * m_explode.velocity / std::max(away.Length() / kTwipsPerPixel, 1.0);
    const CDoublePoint place = pivot + (away + gravity).Scaled(flight / 2);
    return {place.x, place.y, (fragment.depth * m_explode.zSpread - m_explode.bomb.z) * flight};
}

} // namespace zanvo
