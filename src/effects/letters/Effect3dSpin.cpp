/*
 * Turns the letters of a text about three axes, each with a start, middle and end angle, and
 * registers this kind of effect. The angles live in m_spin, are listed together with the letters'
 * appearance, and are handed to the base class at the start of each letter frame. Much of the code
 * loads older records, which hold one angle and a choice of axis; these are converted to the
 * three-axis form, along with their expressions.
 */
#include "effects/letters/Effect3dSpin.h"

#include "effects/EffectKinds.h"
#include "model/storage/ObjectStorage.h"
#include "script/objects/ZSObjectWithExpressions.h"

namespace zanvo {

constexpr int kSpinVersion = 10;
ZANVO_SERIAL_CLASS(CEffect3dSpin, kSpinVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_3D_SPIN, 8011, "3D Spin");
ZANVO_TEXT(IDS_EFFECT_3D_SPIN, 7170, "3D Spin");

// Initialised for its side effect, the registration; the constant itself is not read.
[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffect3dSpin>(IDS_EFFECT_TYPE_3D_SPIN, kAdd3dSpin);

// This order is the record format, with the flag between start and middle.
void SerializeAngle(CArchive& ar, AnimatedValue& angle)
{
    SerializeFields(ar, angle.start, angle.hasMiddle, angle.middle, angle.end);
}

} // namespace

void Spin3dSettings::ListParameters(ParameterTable& table, LetterAppearance& letters)
{
    ListStartMidEnd(table, u"xangle", angles.x);
    ListStartMidEnd(table, u"yangle", angles.y);
    ListStartMidEnd(table, u"zangle", angles.z);
    letters.ListParameters(table);
}

CEffect3dSpin::CEffect3dSpin(CZanvoObj* parent) : CTextEffectWithCameraObj(parent)
{
    InitSettings();
}

// The camera's own defaults once more, then those of this kind.
void CEffect3dSpin::InitSettings()
{
    m_camera = {};
    m_appearance = {};
    m_spin = {};
    SetDurationRaw(kTextEffectDuration);
    m_camera.perspective = false;
    // The letters turn one after another, hidden until their turn and kept as they end.
    m_cascade.cascading = true;
    m_cascade.SetShownEdges(false, true);
}

void CEffect3dSpin::Serialize(CArchive& ar)
{
    // Goes past the direct base class, because the camera settings have their own place after the
    // angles, in a form that depends on the version.
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSpinVersion);
    if (version >= 9) {
        SerializeAngle(ar, m_spin.angles.x);
        SerializeAngle(ar, m_spin.angles.y);
    } else {
        ReadSingleAxis(ar, version);
    }
    // Version 9 has no z angle, so z keeps its default there.
    if (version >= 10)
        SerializeAngle(ar, m_spin.angles.z);
    // Versions 3 to 6 hold an older form of the camera, which ReadSingleAxis has already taken in.
    if (ar.IsStoring())
        WriteCameraSettings(ar);
    else if (version >= 7)
        ReadCameraSettings(ar);
    // Versions 1 to 3 hold their cascade fields among the angles, also read by ReadSingleAxis.
    if (version >= 4)
        SerializeCascadeSettings(ar, version <= 5 ? 1 : 0);
}

// Old records turn about either x or y.
void CEffect3dSpin::ReadSingleAxis(CArchive& ar, int version)
{
    // Both ends count. Every read moves the archive on, so the blocks must keep their order, and
    // each range test must stand before its read.
    const auto within = [version](int first, int last) { return version >= first && version <= last; };
    if (within(1, 6))
        SerializeInts(ar, m_appearance.scale.start, m_appearance.scale.end);
    const bool aboutX = version >= 1 && ar.ReadInt() == 1;
    AnimatedValue angle;
    const bool leaves = within(1, 4) && ar.ReadInt() == 1;
    // These records hold a sweep instead of an end angle. A sweep of 90 runs from 0 to 90 when
    // leaving, otherwise from -90 to 0.
    if (within(1, 4)) {
        angle.start = leaves ? 0 : -90;
        angle.end = angle.start + ar.ReadInt();
    }
    if (within(1, 3)) {
        SerializeFields(ar, m_cascade.cascading, m_cascade.include);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
        ar.Int(m_cascade.direction);
        m_cascade.SetShownEdges(true, true);
    }
    if (within(2, 4)) {
        // A stored 30 becomes an alpha of 70, which is the end value when leaving and the start
        // value otherwise.
        const double faded = 100.0 - ar.ReadInt();
        m_appearance.alpha.start = leaves ? 100 : faded;
        m_appearance.alpha.end = leaves ? faded : 100;
    }
    if (within(3, 6))
        LoadOldCamera(ar, m_camera);
    if (within(5, 6))
        SerializeInts(ar, m_appearance.alpha.start, m_appearance.alpha.end);
    if (version >= 5) {
        SerializeFields(ar, angle.start, angle.end);
        // Before version 8 the middle is put halfway: 45 for 0 and 90.
        angle.middle = version >= 8 ? ar.ReadDouble() : (angle.start + angle.end) / 2;
    }
    if (within(5, 6))
        ar.Int(m_appearance.playDirection);
    else if (version < 5)
        m_appearance.playDirection = kPlayForwards;
    // The other axis must be cleared, since x starts at 90 by default and a record about y would
    // otherwise turn about x as well.
    m_spin.angles.x = aboutX ? angle : AnimatedValue();
    m_spin.angles.y = aboutX ? AnimatedValue() : angle;
    MoveOldAngleExpressions(aboutX ? u"x" : u"y");
}

// Renames the expression keys that had no axis letter: for x, _anglestart becomes _xanglestart,
// and the old key is emptied.
void CEffect3dSpin::MoveOldAngleExpressions(QStringView axis)
{
    const QStringView patterns[] = {u"_%1anglestart", u"_has%1anglemid", u"_%1anglemid", u"_%1angleend"};
    QStringList texts;
    for (const QStringView pattern : patterns)
        texts.append(GetExpression(pattern.arg(QStringView())));
    for (qsizetype at = 0; at < texts.size(); ++at) {
        GetExpressions().SetExpression(patterns[at].arg(axis), texts[at]);
        GetExpressions().SetExpression(patterns[at].arg(QStringView()), {});
    }
}

int CEffect3dSpin::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_3D_SPIN.id;
}

int CEffect3dSpin::GetDisplayNameId() const
{
    return IDS_EFFECT_3D_SPIN.id;
}

void CEffect3dSpin::ListParameters(ParameterTable& table)
{
    CTextEffectWithCameraObj::ListParameters(table);
    m_spin.ListParameters(table, m_appearance);
}

void CEffect3dSpin::AddPages(EffectPageList& pages) const
{
    // Added before the base class's pages, so it precedes them in the list.
    pages.push_back(EffectPageId::Spin3d);
    CTextEffectWithCameraObj::AddPages(pages);
}

void CEffect3dSpin::BeginLetterFrame(int frame)
{
    CTextEffectWithCameraObj::BeginLetterFrame(frame);
    // Copied anew each time, so a changed angle counts from the next letter frame.
    m_turn = m_spin.angles;
}

} // namespace zanvo
