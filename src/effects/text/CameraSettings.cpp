#include "effects/text/CameraSettings.h"

#include "effects/Interpolation.h"
#include "effects/text/TextEffectWithCameraObj.h"

#include <algorithm>
#include <cmath>

namespace zanvo {

constexpr int kCameraVersion = 5;
ZANVO_SERIAL_CLASS(CTextEffectWithCameraObj, kCameraVersion);

namespace {

// The stored number for each choice of axes with a middle is its index.
using MiddleFlags = std::array<bool, 3>;
constexpr MiddleFlags kMiddleModes[] = {{true, true, true},   {true, true, false},  {true, false, true},
                                        {false, true, true},  {true, false, false}, {false, true, false},
                                        {false, false, true}, {false, false, false}};

void SerializeStage(CArchive& ar, AnimatedAxes& axes, double AnimatedValue::*stage)
{
    SerializeFields(ar, axes.x.*stage, axes.y.*stage, axes.z.*stage);
}

void SerializeMiddleMode(CArchive& ar, AnimatedAxes& axes)
{
    const MiddleFlags own{axes.x.hasMiddle, axes.y.hasMiddle, axes.z.hasMiddle};
    size_t mode = std::ranges::find(kMiddleModes, own) - kMiddleModes;
    ar.Dword(mode);
    const MiddleFlags& flags = kMiddleModes[mode < std::size(kMiddleModes) ? mode : 0];
    std::tie(axes.x.hasMiddle, axes.y.hasMiddle, axes.z.hasMiddle) = std::tuple_cat(flags);
}

void SerializeEnds(CArchive& ar, CameraSettings& camera, LetterAppearance& letters)
{
    for (const auto stage : {&AnimatedValue::start, &AnimatedValue::end}) {
        SerializeStage(ar, camera.position, stage);
        SerializeStage(ar, camera.target, stage);
    }
    for (AnimatedAxes* axes : {&camera.position, &camera.target}) {
        SerializeMiddleMode(ar, *axes);
        SerializeStage(ar, *axes, &AnimatedValue::middle);
    }
    SerializeFields(ar, letters.playDirection, camera.perspective);
    for (AnimatedValue* value : {&camera.zoom, &letters.scale, &camera.roll, &letters.alpha, &letters.tintAmount})
        SerializeFields(ar, value->start, value->end);
    SerializeFields(ar, letters.tintStart, letters.tintEnd);
}

void SerializeMiddles(CArchive& ar, CameraSettings& camera, LetterAppearance& letters)
{
    for (AnimatedValue* value : {&camera.zoom, &letters.scale, &camera.roll, &letters.alpha})
        SerializeFields(ar, value->hasMiddle, value->middle);
    SerializeFields(ar, letters.tintAmount.hasMiddle, letters.tintMiddle, letters.tintAmount.middle);
}

void ClearMiddles(CameraSettings& camera, LetterAppearance& letters)
{
    for (AnimatedValue* value : {&camera.zoom, &letters.scale, &letters.alpha})
        *value = {value->start, 100, value->end};
    for (AnimatedValue* value : {&camera.roll, &letters.tintAmount})
        *value = {value->start, 0, value->end};
    letters.tintMiddle = 0;
}

// A course so far out that it overflows leaves that coordinate at the origin.
CDouble3DPoint Finite(CDouble3DPoint point)
{
    for (double* coordinate : {&point.x, &point.y, &point.z}) {
        if (!std::isfinite(*coordinate))
            *coordinate = 0;
    }
    return point;
}

// In twips. The axes without a middle go straight from start to end.
CDouble3DPoint WayAt(const AnimatedAxes& axes, double frame, double span)
{
    const auto stage = [&](double AnimatedValue::*value) {
        return CDouble3DPoint(axes.x.*value, axes.y.*value, axes.z.*value) * kTwipsPerPixel;
    };
    const SpanPosition at{frame, span};
    const CDouble3DPoint start = stage(&AnimatedValue::start);
    const CDouble3DPoint end = stage(&AnimatedValue::end);
    if (!axes.x.hasMiddle && !axes.y.hasMiddle && !axes.z.hasMiddle)
        return Finite(InterpolatePointStartEnd(start, end, at));
    CDouble3DPoint point = InterpolatePointStartMidEnd(start, stage(&AnimatedValue::middle), end, at);
    const std::tuple<const AnimatedValue&, double&, double, double> ways[] = {
        {axes.x, point.x, start.x, end.x}, {axes.y, point.y, start.y, end.y}, {axes.z, point.z, start.z, end.z}};
    for (const auto& [course, coordinate, from, to] : ways) {
        if (!course.hasMiddle)
            coordinate = InterpolateStartEnd(from, to, at);
    }
    return Finite(point);
}

void SerializeCameraBlock(CArchive& ar, CameraSettings& camera, LetterAppearance& letters, int version = 0)
{
    if (version == 0)
        version = ar.Version(kCameraVersion);
    CheckArchiveVersion(ar, version, kCameraVersion);
    if (version >= 1)
        SerializeEnds(ar, camera, letters);
    if (version >= 2)
        SerializeMiddles(ar, camera, letters);
    else
        ClearMiddles(camera, letters);
    const auto serializeFrom = [&](int firstVersion, auto& field) {
        if (version >= firstVersion)
            ar.Int(field);
        else
            field = {};
    };
    serializeFrom(3, camera.perLetter);
    serializeFrom(4, letters.commonAxis);
    serializeFrom(5, letters.turnOrder);
}

} // namespace

CDouble3DPoint AnimatedAxes::At(double frame, double span, bool reverse) const
{
    return {x.At(frame, span, reverse), y.At(frame, span, reverse), z.At(frame, span, reverse)};
}

CameraView CameraSettings::At(double frame, double span) const
{
    return {WayAt(position, frame, span), WayAt(target, frame, span), roll.At(frame, span), zoom.At(frame, span) / 100,
            perspective};
}

// Scripts see the keys in this order.
void CameraSettings::ListParameters(ParameterTable& table)
{
    table.Add(u"_cameraisperspective", perspective);
    table.Add(u"_cameraiscascading", perLetter);
    table.Add(u"_camerahasrotatemiddle", roll.hasMiddle);
    table.Add(u"_camerarotatestart", roll.start);
    table.Add(u"_camerarotatemiddle", roll.middle);
    table.Add(u"_camerarotateend", roll.end);
    table.Add(u"_camerazoomstart", zoom.start);
    table.Add(u"_camerahaszoommiddle", zoom.hasMiddle);
    table.Add(u"_camerazoommiddle", zoom.middle);
    table.Add(u"_camerazoomend", zoom.end);
    const std::pair<QStringView, AnimatedAxes*> ways[] = {{u"pos", &position}, {u"tar", &target}};
    for (const auto& [kind, axes] : ways) {
        const std::pair<QChar, AnimatedValue*> courses[] = {{u'x', &axes->x}, {u'y', &axes->y}, {u'z', &axes->z}};
        const auto key = [&](QStringView before, QChar axis, QStringView after) {
            return QStringLiteral("_camera").append(before).append(axis).append(kind).append(after);
        };
        for (const auto& [axis, value] : courses)
            table.Add(key(u"", axis, u"start"), value->start);
        for (const auto& [axis, value] : courses)
            table.Add(key(u"has", axis, u"middle"), value->hasMiddle);
        for (const auto& [axis, value] : courses)
            table.Add(key(u"", axis, u"middle"), value->middle);
        for (const auto& [axis, value] : courses)
            table.Add(key(u"", axis, u"end"), value->end);
    }
}

CDouble3DPoint TurnPoint(CDouble3DPoint point, const CDouble3DPoint& angles, int turnOrder)
{
    constexpr std::string_view kAxes[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};
    if (turnOrder < kTurnXYZ || turnOrder > kTurnZYX)
        return point;
    for (const char axis : kAxes[turnOrder])
        point = axis == 'x'   ? point.RotatedX(angles.x)
                : axis == 'y' ? point.RotatedY(angles.y)
                              : point.RotatedZ(angles.z);
    return point;
}

void ListStartMidEnd(ParameterTable& table, QStringView stem, AnimatedValue& value)
{
    table.Add(u"_"_qs.append(stem).append(u"start"), value.start);
    table.Add(u"_has"_qs.append(stem).append(u"mid"), value.hasMiddle);
    table.Add(u"_"_qs.append(stem).append(u"mid"), value.middle);
    table.Add(u"_"_qs.append(stem).append(u"end"), value.end);
}

void LetterAppearance::ListParameters(ParameterTable& table)
{
    table.Add(u"_rotate", turnOrder);
    table.Add(u"_playdirection", playDirection);
    table.Add(u"_commonaxis", commonAxis);
    ListStartMidEnd(table, u"scale", scale);
    ListStartMidEnd(table, u"alpha", alpha);
    table.Add(u"_colormulstart", tintAmount.start);
    table.Add(u"_hascolormid", tintAmount.hasMiddle);
    table.Add(u"_colormulmid", tintAmount.middle);
    table.Add(u"_colormulend", tintAmount.end);
    table.Add(u"_coloraddstart", tintStart);
    table.Add(u"_coloraddmid", tintMiddle);
    table.Add(u"_coloraddend", tintEnd);
}

void LetterAppearance::ListEnds(ParameterTable& table)
{
    table.Add(u"_scalestart", scale.start);
    table.Add(u"_scaleend", scale.end);
    table.Add(u"_alphastart", alpha.start);
    table.Add(u"_alphaend", alpha.end);
    table.Add(u"_colormulstart", tintAmount.start);
    table.Add(u"_colormulend", tintAmount.end);
    table.Add(u"_coloraddstart", tintStart);
    table.Add(u"_coloraddend", tintEnd);
}

void LetterAppearance::ListAlphaAndTint(ParameterTable& table)
{
    table.AddAnimated(u"alpha", alpha);
    table.Add(u"_colormulstart", tintAmount.start);
    table.Add(u"_colormulmid", tintAmount.middle);
    table.Add(u"_colormulend", tintAmount.end);
    table.Add(u"_coloraddstart", tintStart);
    table.Add(u"_coloraddmid", tintMiddle);
    table.Add(u"_coloraddend", tintEnd);
    table.Add(u"_hascolormid", tintAmount.hasMiddle);
}

void CTextEffectWithCameraObj::WriteCameraSettings(CArchive& ar)
{
    SerializeCameraBlock(ar, m_camera, m_appearance);
}

void CTextEffectWithCameraObj::ReadCameraSettings(CArchive& ar, int version)
{
    SerializeCameraBlock(ar, m_camera, m_appearance, version);
}

void LoadOldCamera(CArchive& ar, CameraSettings& camera, bool withMiddles)
{
    const auto loadStage = [&ar](AnimatedAxes& axes, double AnimatedValue::*stage) {
        SerializeInts(ar, axes.x.*stage, axes.y.*stage, axes.z.*stage);
    };
    ar.Int(camera.perspective);
    for (AnimatedAxes* axes : {&camera.position, &camera.target}) {
        loadStage(*axes, &AnimatedValue::start);
        loadStage(*axes, &AnimatedValue::end);
    }
    SerializeInts(ar, camera.roll.start, camera.roll.end, camera.zoom.start, camera.zoom.end);
    if (!withMiddles)
        return;
    loadStage(camera.position, &AnimatedValue::middle);
    loadStage(camera.target, &AnimatedValue::middle);
    SerializeMiddleMode(ar, camera.position);
    SerializeMiddleMode(ar, camera.target);
}

} // namespace zanvo
