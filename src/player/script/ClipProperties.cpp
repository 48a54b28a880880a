/*
 * Reads and writes the numbered properties of a placed object for scripts, as numbers or as text.
 * The text functions handle names, paths and quality themselves and pass the rest to GetProperty
 * and SetProperty. Scale and rotation live in the object's matrix, but a matrix cannot hold them
 * uniquely, so a cache beside it remembers what the script set. Writes that alter the placement go
 * through TakeControl, which fills that cache, and end in Place, which invalidates the object only
 * if something changed.
 */
#include "player/script/ClipProperties.h"

#include "geometry/Numbers.h"
#include "player/Player.h"
#include "player/script/ScriptEngine.h"

#include <cmath>

namespace zanvo {
namespace {

constexpr double kFixedPerPercent = kFixedOne / 100.0;
// Maps 100 percent to a multiplier of 256, so 50 becomes 128.
constexpr double kAlphaPerPercent = 2.56;
constexpr Fixed16 kSmallestScaleChange = 16;

// One axis of a matrix: its length is a scale and its direction an angle.
struct Axis {
    Fixed16 FixedMatrix::*cosine;
    Fixed16 FixedMatrix::*sine;
    int sineSign;
    std::optional<Fixed16> ScriptTransformCache::*angle;
    std::optional<double> ScriptTransformCache::*scale;

    // The sign makes both axes report the same angle under a plain rotation, where c holds the
    // negative sine. The negation is done in 64 bits because the lowest 32-bit value has no
    // positive counterpart.
    TwipPoint Vector(const FixedMatrix& m) const { return {m.*cosine, SaturateToInt32(int64_t(m.*sine) * sineSign)}; }
};
constexpr Axis kXAxis{&FixedMatrix::a, &FixedMatrix::b, 1, &ScriptTransformCache::xAngle,
                      &ScriptTransformCache::xScale};
constexpr Axis kYAxis{&FixedMatrix::d, &FixedMatrix::c, -1, &ScriptTransformCache::yAngle,
                      &ScriptTransformCache::yScale};

// The nudge keeps a value that was read from a property from losing a unit when it is written back.
int32_t Truncate(double value)
{
    // A product that comes out as 28.999999999999996 gives 29 instead of 28. Not a number would
    // pass through the clamp and make the conversion undefined, so callers must rule it out.
    return int32_t(std::clamp<double>(value + std::copysign(1e-6, value), -kCoordinateLimit, kCoordinateLimit));
}

double Pixels(int32_t twips)
{
    return double(twips) / kTwipsPerPixel;
}

double ReduceAngle(double degrees)
{
    // The remainder keeps the sign of its input, so one correction is enough: 270 becomes -90 and
    // -190 becomes 170.
    degrees = std::fmod(degrees, 360);
    return degrees < -180 ? degrees + 360 : degrees > 180 ? degrees - 360 : degrees;
}

// Before version 5 scripts see only what the matrix itself says.
bool RemembersTransform(const PlacedObject& object)
{
    return object.scriptControlled && object.Player().Version() >= 5;
}

ScriptTransformCache TransformOf(const PlacedObject& object)
{
    // Remembered values win, and gaps are filled from the matrix. The matrix alone would lose a
    // mirrored scale: -100 percent at angle 0 reads back from it as 100 percent at 180 degrees.
    ScriptTransformCache transform = RemembersTransform(object) ? object.scriptTransform : ScriptTransformCache();
    for (const Axis& axis : {kXAxis, kYAxis}) {
        const TwipPoint vector = axis.Vector(object.placement.matrix);
        if (!(transform.*axis.angle))
            transform.*axis.angle = PointAngle(vector);
        if (!(transform.*axis.scale))
            transform.*axis.scale = VectorLength(vector) / kFixedPerPercent;
    }
    if (!transform.rotation)
        transform.rotation = ReduceAngle(double(*transform.xAngle) / kFixedOne);
    return transform;
}

void TakeControl(PlacedObject& object)
{
    // The order matters: TransformOf looks at scriptControlled to decide whether the old cache
    // counts. Setting the flag first would bring back values from before the script took over.
    // Afterwards all the cached values are present, which the setters rely on when they
    // dereference them.
    object.scriptTransform = TransformOf(object);
    object.scriptControlled = true;
}

void Place(PlacedObject& object, const PlayerPlacement& placement)
{
    if (std::exchange(object.placement, placement) != placement)
        object.Invalidate();
}

void RebuildAxis(PlacedObject& object, const Axis& axis)
{
    // Rewrites only the two matrix entries of this axis, so the other axis and the position stay
    // as they are. On the y axis, 50 percent at 90 degrees gives a d of about 0 and a c of about
    // -0.5.
    const Fixed16 angle = *(object.scriptTransform.*axis.angle);
    const Fixed16 scale = Truncate(*(object.scriptTransform.*axis.scale) * kFixedPerPercent);
    PlayerPlacement placement = object.placement;
    placement.matrix.*axis.cosine = FixedMultiply(FixedCos(angle), scale);
    placement.matrix.*axis.sine = FixedMultiply(FixedSin(angle), scale) * axis.sineSign;
    Place(object, placement);
}

void SetScale(PlacedObject& object, const Axis& axis, double percent)
{
    TakeControl(object);
    std::optional<double>& scale = object.scriptTransform.*axis.scale;
    // A tiny change leaves both the cache and the matrix alone. The difference is taken from the
    // last accepted scale, so a script that keeps reading the property and adding a tiny step
    // never moves it.
    if (std::abs(Truncate(percent * kFixedPerPercent) - Truncate(*scale * kFixedPerPercent)) <= kSmallestScaleChange)
        return;
    scale = percent;
    RebuildAxis(object, axis);
}

void SetRotation(PlacedObject& object, double degrees)
{
    TakeControl(object);
    ScriptTransformCache& transform = object.scriptTransform;
    // The angle between the axes is taken before either is overwritten, so that a turn keeps the
    // skew. With the axes at 0 and 30 degrees, a rotation to 170 puts the y axis at 200, which is
    // reduced to -160.
    const double skew = double(*transform.yAngle - *transform.xAngle) / kFixedOne;
    transform.rotation = ReduceAngle(degrees);
    transform.xAngle = Truncate(*transform.rotation * kFixedOne);
    transform.yAngle = Truncate(ReduceAngle(*transform.rotation + skew) * kFixedOne);
    // A turn takes the mirroring out of the remembered scales: the angle now says where each axis points.
    if (object.Player().Version() >= 5) {
        for (const Axis& axis : {kXAxis, kYAxis})
            transform.*axis.scale = std::abs(*(transform.*axis.scale));
    }
    RebuildAxis(object, kXAxis);
    RebuildAxis(object, kYAxis);
}

void SetExtent(PlacedObject& object, const Axis& axis, int property, double pixels)
{
    if (object.Player().Version() < 5 || pixels < 0)
        return;
    // Measures the object at 100 percent and scales from there: if it is then 50 pixels wide and
    // 75 are wanted, the scale becomes 150. An object without extent stays at 100 percent, which
    // also avoids a division by zero.
    SetScale(object, axis, 100);
    if (const double unscaled = GetProperty(object, property); unscaled != 0)
        SetScale(object, axis, pixels / unscaled * 100);
}

void ChangePlacement(PlacedObject& object, auto change)
{
    // Even a mere move marks the object as controlled by the script, so its scales and angles are
    // remembered from here on.
    TakeControl(object);
    PlayerPlacement placement = object.placement;
    change(placement);
    Place(object, placement);
}

void SetQuality(SPlayer& player, bool high, bool best)
{
    player.SetQuality(best ? PlayerQuality::Best : high ? PlayerQuality::High : PlayerQuality::Low);
}

TwipPoint LocalMouse(const PlacedObject& object)
{
    return object.Player().Version() < 5 ? TwipPoint() : object.GlobalToLocal(object.Player().mouse);
}

double PropertyNumber(const ScriptEngine& engine, const ScriptValue& value)
{
    // What cannot be read as a number becomes 0 for an engine without objects, and not a number
    // otherwise. So an undefined x moves the object to 0 in the first case, and is ignored by
    // SetProperty in the second.
    const double failed = engine.HasObjects() ? kNotANumber : 0;
    if (value.type == ValueType::Null || value.type == ValueType::Undefined)
        return failed;
    const Parsed<double> number = ParseNumber(value.text, engine.IsUnicode());
    // A truth value never fails: text that does not parse counts as 0.
    if (value.type == ValueType::Boolean)
        return number.Or(0);
    return number.ok && !value.IsNaNText() ? number.value : failed;
}

} // namespace

int FindClipProperty(const QByteArray& name)
{
    // Names without the leading underscore are not looked up and give -1, like no property at all.
    return name.startsWith('_') ? GetScriptPropertyIndex(QString::fromLatin1(name)) : -1;
}

double GetProperty(PlacedObject& object, int property)
{
    SPlayer& player = object.Player();
    const STimeline& timeline = *object.timeline;
    switch (property) {
    case kPropertyX: return Pixels(object.placement.matrix.tx);
    case kPropertyY: return Pixels(object.placement.matrix.ty);
    case kPropertyXScale: return *TransformOf(object).xScale;
    case kPropertyYScale: return *TransformOf(object).yScale;
    case kPropertyRotation: return *TransformOf(object).rotation;
    // Frames are counted from 0 inside and from 1 in scripts.
    case kPropertyCurrentFrame: return timeline.currentFrame + 1;
    case kPropertyTotalFrames: return timeline.frameCount;
    case kPropertyFramesLoaded:
        // Only a movie can be partly loaded; the timeline of any other object reports all its
        // frames. The limit keeps the result from exceeding the total.
        return timeline.IsMovie() ? std::min(timeline.movie->framesLoaded, timeline.frameCount) : timeline.frameCount;
    case kPropertyAlpha: return object.placement.cxform.alpha.multiplier * 100 / 256.0;
    case kPropertyVisible: return object.visible;
    case kPropertyWidth: return Pixels(object.GetSubtreeBounds().Width());
    case kPropertyHeight: return Pixels(object.GetSubtreeBounds().Height());
    // The same scale that SetProperty takes: 0 is low, 1 high and 2 best.
    case kPropertyHighQuality: return !player.highQuality ? 0 : player.bestQuality ? 2 : 1;
    case kPropertyFocusRect: return player.Display().IsFocusRectEnabled();
    case kPropertySoundBufferTime: return player.soundBufferTime;
    case kPropertyXMouse: return Pixels(LocalMouse(object).x);
    case kPropertyYMouse: return Pixels(LocalMouse(object).y);
    default: return 0;
    }
}

void SetProperty(PlacedObject& object, int property, double value)
{
    SPlayer& player = object.Player();
    // These only ask whether the value is 0, which not a number is not.
    switch (property) {
    case kPropertyVisible:
        // The old value is compared with the new one, so setting the same visibility again causes
        // no repaint.
        if (std::exchange(object.visible, value != 0) != (value != 0))
            object.Invalidate();
        return;
    case kPropertyHighQuality: return SetQuality(player, value != 0, value > 1.5);
    case kPropertyFocusRect: return player.Display().EnableFocusRect(value != 0);
    default: break;
    }
    // The others would turn an infinite or undefined number into an undefined position, scale or angle.
    if (!std::isfinite(value))
        return;
    switch (property) {
    case kPropertyX:
        return ChangePlacement(object, [&](PlayerPlacement& p) { p.matrix.tx = Truncate(value * kTwipsPerPixel); });
    case kPropertyY:
        return ChangePlacement(object, [&](PlayerPlacement& p) { p.matrix.ty = Truncate(value * kTwipsPerPixel); });
    case kPropertyAlpha:
        return ChangePlacement(object, [&](PlayerPlacement& p) {
            p.cxform.alpha.multiplier = int16_t(Truncate(value * kAlphaPerPercent));
        });
    case kPropertyXScale: return SetScale(object, kXAxis, value);
    case kPropertyYScale: return SetScale(object, kYAxis, value);
    case kPropertyWidth: return SetExtent(object, kXAxis, property, value);
    case kPropertyHeight: return SetExtent(object, kYAxis, property, value);
    case kPropertyRotation: return SetRotation(object, value);
    case kPropertySoundBufferTime: player.soundBufferTime = Truncate(value); return;
    // Properties without a case here, such as the frame counts and the mouse position, ignore
    // being written.
    default: return;
    }
}

ScriptValue GetPropertyText(ScriptEngine& engine, PlacedObject& object, int property)
{
    const SPlayer& player = object.Player();
    switch (property) {
    case kPropertyTarget: return ScriptValue::String(object.TargetPathText());
    case kPropertyName: return ScriptValue::String(object.name.value_or(QByteArray()));
    case kPropertyDropTarget: return ScriptValue::String(object.dropTarget);
    case kPropertyUrl: return ScriptValue::String(object.timeline->movie->url);
    case kPropertyQuality:
        return ScriptValue::String(!engine.HasObjects() ? ""
                                   : player.bestQuality ? "BEST"
                                   : player.highQuality ? "HIGH"
                                                        : "LOW");
    // Everything that is not text by nature is read as a number, including properties that
    // GetProperty does not know, which give 0.
    default: return ScriptValue::Number(GetProperty(object, property));
    }
}

void SetPropertyText(ScriptEngine& engine, PlacedObject& object, int property, const ScriptValue& value)
{
    const auto is = [&](const char* word) { return value.text.compare(word, Qt::CaseInsensitive) == 0; };
    if (property == kPropertyName)
        object.name = value.text;
    else if (property == kPropertyQuality && engine.HasObjects())
        SetQuality(object.Player(), !is("LOW"), is("BEST"));
    else
        SetProperty(object, property, PropertyNumber(engine, value));
}

} // namespace zanvo
