/*
 * Moves each letter from its own place to a point of gravity, optionally by way of a midpoint,
 * while it turns about three axes. BeginLetterFrame prepares the turn and the target's bounds once
 * per frame; GetLetterCentre then uses those bounds to work out where a letter is at its moment in
 * time. Both points are stored as a reference and an offset, and the anchor table translates the
 * reference into a place for each coordinate. Serialize reads several older layouts into the same
 * settings, so the order of its steps follows the file.
 */
#include "effects/letters/EffectCartwheel.h"

#include "effects/EffectKinds.h"
#include "effects/Interpolation.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {

constexpr int kVortexVersion = 8;
ZANVO_SERIAL_CLASS(CEffectCartwheel, kVortexVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_VORTEX, 8015, "Vortex");
ZANVO_TEXT(IDS_EFFECT_VORTEX, 7174, "Vortex");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectCartwheel>(IDS_EFFECT_TYPE_VORTEX, kAddVortex);

// What a coordinate is measured from. "Low" is the left or the top of the target.
enum Anchor { kOrigin, kLow, kHigh, kLetter, kStraight };

// For x, y and z, by VortexReference.
using Anchors = std::array<Anchor, 3>;
// Indexed by VortexReference, so the rows must stay in the order of that enumeration. Where a row
// leaves out z, it is kOrigin, the enumerator with the value 0.
constexpr Anchors kAnchors[] = {
    {kOrigin, kOrigin},
    {kLow, kOrigin},
    {kHigh, kOrigin},
    {kLow, kLow},
    {kOrigin, kLow},
    {kHigh, kLow},
    {kLow, kHigh},
    {kOrigin, kHigh},
    {kHigh, kHigh},
    {kLetter, kLetter},
    {kLetter, kOrigin},
    {kOrigin, kLetter},
    {kLetter, kLetter, kStraight},
    {kLetter, kStraight, kStraight},
    {kStraight, kLetter, kStraight},
    {kOrigin, kOrigin, kStraight},
    {kOrigin, kStraight, kOrigin},
    {kStraight, kOrigin, kOrigin},
    {kOrigin, kStraight, kStraight},
    {kStraight, kOrigin, kStraight},
    {kStraight, kStraight, kOrigin},
    {kStraight, kStraight, kStraight},
};

// A reference outside the permitted range counts as kVortexCustom, which keeps a bad number from a
// file from indexing past the table. The point of gravity stops at kVortexCurrentY, as the
// references after it make sense for a midpoint alone.
const Anchors& GetAnchors(int reference, int lastReference)
{
    return kAnchors[reference >= 0 && reference <= lastReference ? reference : kVortexCustom];
}

CDouble3DPoint Locate(const VortexPoint& point, int lastReference, const CDoubleRect& bounds, const CDoublePoint& pivot)
{
    const Anchors& anchors = GetAnchors(point.reference, lastReference);
    // Indexed by Anchor, so the order has to match that enumeration. With kVortexTop, for
    // instance, x is measured from the origin and y from the top of the bounds. The last entry,
    // for kStraight, is a mere filler: GetLetterCentre replaces such a coordinate.
    const CDoublePoint places[] = {{}, bounds.GetTopLeft(), bounds.GetBottomRight(), pivot, {}};
    // Offsets are kept in pixels while bounds and pivot are in twips. No anchor contributes to z,
    // which is the offset alone.
    return point.offset * kTwipsPerPixel + CDouble3DPoint(places[anchors[0]].x, places[anchors[1]].y, 0);
}

void AddAxes(ParameterTable& table, QStringView stem, CDouble3DPoint& point)
{
    table.Add(u"_x"_qs.append(stem), point.x);
    table.Add(u"_y"_qs.append(stem), point.y);
    table.Add(u"_z"_qs.append(stem), point.z);
}

void SerializeAxes(CArchive& ar, CDouble3DPoint& point, int version)
{
    version >= 7 ? SerializeFields(ar, point.x, point.y, point.z) : SerializeInts(ar, point.x, point.y, point.z);
}

} // namespace

std::array<bool, 3> GetVortexMidpointAxes(int reference)
{
    const Anchors& anchors = GetAnchors(reference, kVortexNone);
    return {anchors[0] != kStraight, anchors[1] != kStraight, anchors[2] != kStraight};
}

void VortexSettings::ListParameters(ParameterTable& table, LetterAppearance& letters)
{
    table.Add(u"_gravitation", gravity.reference);
    AddAxes(table, u"gravitation", gravity.offset);
    table.Add(u"_midpoint", midpoint.reference);
    AddAxes(table, u"midpoint", midpoint.offset);
    table.Add(u"_rotate", letters.turnOrder);
    AddAxes(table, u"rotate", rotation);
    letters.ListEnds(table);
    table.Add(u"_playdirection", letters.playDirection);
    table.Add(u"_commonaxis", letters.commonAxis);
}

CEffectCartwheel::CEffectCartwheel(CZanvoObj* parent) : CTextEffectWithCameraObj(parent)
{
    InitSettings();
}

// The camera's own defaults once more, then those of this kind.
void CEffectCartwheel::InitSettings()
{
    m_camera = {};
    m_appearance = {};
    m_vortex = {};
    SetDurationRaw(kTextEffectDuration);
    // The letters leave one after another, waiting in place until their turn and gone once it is over.
    m_cascade.cascading = true;
    m_cascade.SetShownEdges(true, false);
}

void CEffectCartwheel::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kVortexVersion);
    // Such a file holds nothing more for this class, so the settings made by the constructor stay.
    if (version == 0)
        return;
    if (version <= 6)
        ReadOldAppearance(ar, version);
    // Gravity comes before the midpoint in the file.
    for (VortexPoint* point : {&m_vortex.gravity, &m_vortex.midpoint}) {
        ar.Int(point->reference);
        SerializeAxes(ar, point->offset, version);
    }
    // Since version 8 the turn order is in the camera block.
    const std::optional<int> turnOrder = version <= 7 ? std::optional(ar.ReadInt()) : std::nullopt;
    SerializeAxes(ar, m_vortex.rotation, version);
    if (ar.IsStoring())
        WriteCameraSettings(ar);
    else
        version >= 7 ? ReadCameraSettings(ar) : LoadOldCamera(ar, m_camera, version >= 2);
    // Set only now because reading the camera block may fill in the turn order too, and for files
    // up to version 7 the number read earlier has to win. Otherwise this assigns the value to
    // itself.
    m_appearance.turnOrder = turnOrder.value_or(m_appearance.turnOrder);
    // Version 3 keeps this flag at the end, apart from the other cascade fields, which
    // ReadOldAppearance has read by now. From version 4 on they are all in one block.
    if (version == 3)
        ar.Int(m_cascade.cascading);
    if (version >= 4)
        SerializeCascadeSettings(ar, version <= 5 ? 1 : 0);
}

void CEffectCartwheel::ReadOldAppearance(CArchive& ar, int version)
{
    SerializeInts(ar, m_appearance.scale.start, m_appearance.scale.end);
    if (version >= 5)
        return ar.Int(m_appearance.playDirection);
    m_appearance.alpha.start = 100;
    // The file holds transparency instead of alpha: a stored 30 becomes an alpha of 70.
    m_appearance.alpha.end = 100.0 - ar.ReadInt();
    // The stored flag has the reverse meaning, so 0 becomes 1 and 1 becomes 0.
    m_appearance.playDirection = RoundToInt(1.0 - ar.ReadInt());
    const bool outwards = m_appearance.playDirection == kPlayForwards;
    // The two scales trade places when the letters don't play forwards: 50 and 100 in the file
    // become a start of 100 and an end of 50.
    if (!outwards)
        std::swap(m_appearance.scale.start, m_appearance.scale.end);
    // Version 4 has its cascade settings in the block that Serialize reads last, so reading on
    // here would eat into the points that follow.
    if (version == 4)
        return;
    // Played forwards, letters are visible before their turn and gone after it; played the other
    // way, they are hidden first and stay once they have arrived.
    m_cascade.SetShownEdges(outwards, !outwards);
    ar.Int(m_cascade.include);
    m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
    ar.Int(m_cascade.direction);
}

int CEffectCartwheel::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_VORTEX.id;
}

int CEffectCartwheel::GetDisplayNameId() const
{
    return IDS_EFFECT_VORTEX.id;
}

void CEffectCartwheel::ListParameters(ParameterTable& table)
{
    CTextEffectWithCameraObj::ListParameters(table);
    m_vortex.ListParameters(table, m_appearance);
}

void CEffectCartwheel::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Vortex);
    CTextEffectWithCameraObj::AddPages(pages);
}

void CEffectCartwheel::BeginLetterFrame(int frame)
{
    CTextEffectWithCameraObj::BeginLetterFrame(frame);
    // The rotation is the same for all letters, so it is set once here and not for each of them.
    m_turn = AnimatedAxes::TurningTo(m_vortex.rotation);
    // A movie keeps the bounds of the first frame throughout; a frame drawn by itself measures them anew.
    if (frame == 0 || IsFrameDrawn())
        m_bounds = GetTarget()->GetBounds(GetStartFrame() + frame);
}

CDouble3DPoint CEffectCartwheel::GetLetterCentre(const LetterFrame& letter, const CDoublePoint& pivot) const
{
    const CDouble3DPoint end = Locate(m_vortex.gravity, kVortexCurrentY, m_bounds, pivot);
    const CDouble3DPoint middle = Locate(m_vortex.midpoint, kVortexNone, m_bounds, pivot);
    const CDouble3DPoint start(pivot.x, pivot.y, 0);
    const SpanPosition at{letter.progress, letter.span, m_appearance.IsReversed()};
    // Without a midpoint the path is a straight line, and the located middle is ignored.
    if (m_vortex.midpoint.reference == kVortexNone)
        return InterpolatePointStartEnd(start, end, at);
    // Bends all three coordinates first, then overwrites those that the reference leaves out with
    // the straight course from start to end. With kVortexCustomX, x passes through the midpoint
    // while y and z go straight.
    CDouble3DPoint centre = InterpolatePointStartMidEnd(start, middle, end, at);
    const auto [bendsX, bendsY, bendsZ] = GetVortexMidpointAxes(m_vortex.midpoint.reference);
    const auto straighten = [&](double CDouble3DPoint::*axis, bool bends) {
        if (!bends)
            centre.*axis = InterpolateStartEnd(start.*axis, end.*axis, at);
    };
    straighten(&CDouble3DPoint::x, bendsX);
    straighten(&CDouble3DPoint::y, bendsY);
    straighten(&CDouble3DPoint::z, bendsZ);
    return centre;
}

} // namespace zanvo
