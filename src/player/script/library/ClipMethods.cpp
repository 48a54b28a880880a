/*
 * Implements the methods that scripts call on a movie clip. ClipMethods lists the handlers, and
 * each works on call.clip, the clip the method was called on. Script values arrive in pixels and
 * script depths; the helpers at the top turn them into twips and display-list depths, and
 * PixelText turns results back into pixels. Handlers that take another clip by name go through
 * ClipArgument and give up when it returns null.
 */
#include "geometry/Numbers.h"
#include "player/Player.h"
#include "player/script/Clips.h"
#include "player/script/ScriptEngine.h"
#include "player/script/TargetPaths.h"
#include "player/script/library/Library.h"

#include <cmath>

namespace zanvo {
namespace {

constexpr int kScriptDepthBase = PlayerDisplayList::kFirstScriptDepth;
// All four sides of an empty clip's bounds.
constexpr int32_t kNoBounds = 0x7FFFFFF;

// Scripts count depths from their own zero, so the base is added here and getDepth subtracts it
// again. The sum is made in 64 bits and then saturated, because an argument near the limit of an
// int would overflow.
int DepthArgument(const ScriptCall& call, int index)
{
    return SaturateToInt32(int64_t(call.Integer(index).Or(0)) + kScriptDepthBase);
}

ScriptValue NewClipResult(const ScriptCall& call, PlacedObject* clip)
{
    return clip && call.engine.Version() >= 6 ? call.engine.ObjectForDisplayObject(*clip).Reference() : ScriptValue();
}

// Null, with a warning, when the argument names no clip. Also null when looking for it removed the call's own.
PlacedObject* ClipArgument(const ScriptCall& call)
{
    // Held weakly because the lookup below can remove this very clip; the test at the end then
    // sees null instead of a dangling pointer.
    const WeakPtr<PlacedObject> own = call.clip;
    const ScriptValue argument = call.Argument(0);
    PlacedObject* clip = argument.IsString() ? FindTarget(call.engine, own, argument.text, false) : nullptr;
    if (!clip)
        call.engine.ReportMissingTarget(own, argument.text);
    return own ? clip : nullptr;
}

// Yields nothing when either coordinate fails to parse or is NaN, so callers can leave without
// changing anything. Infinities pass that test and end at the coordinate limit.
std::optional<TwipPoint> ToTwips(Parsed<double> x, Parsed<double> y)
{
    if (!x.ok || !y.ok || std::isnan(x.value) || std::isnan(y.value))
        return {};
    const auto twips = [](double pixels) {
        // The clamp has to come before the rounding and the cast, since a double beyond the range
        // of int32_t has no defined conversion.
        return int32_t(std::lround(std::clamp<double>(pixels * kTwipsPerPixel, -kCoordinateLimit, kCoordinateLimit)));
    };
    return TwipPoint{twips(x.value), twips(y.value)};
}

// Ten significant digits are enough for the sides of an empty clip: 0x7FFFFFF is 134217727 twips,
// which at 20 to the pixel prints as 6710886.35.
QByteArray PixelText(int32_t twips)
{
    return QByteArray::number(double(twips) / kTwipsPerPixel, 'g', 10);
}

// Mapping through the parent's global matrix gives clips with different parents one common space,
// so their rectangles can be compared.
TwipRect StageBounds(const PlacedObject& clip)
{
    return clip.GetSubtreeBounds(clip.parent->GlobalMatrix());
}

ScriptValue Duplicate(ScriptCall& call)
{
    return NewClipResult(call, DuplicateClip(*call.clip, call.Text(0), DepthArgument(call, 1)));
}

ScriptValue CreateEmpty(ScriptCall& call)
{
    return NewClipResult(call, CreateEmptyClip(*call.clip, call.Text(0), DepthArgument(call, 1)));
}

ScriptValue Stop(ScriptCall& call)
{
    call.clip->timeline->Stop();
    return {};
}

// A number gives the depth directly, while a string names a clip whose depth is taken.
ScriptValue SwapDepths(ScriptCall& call)
{
    int depth = DepthArgument(call, 0);
    if (call.Argument(0).IsString()) {
        const PlacedObject* other = ClipArgument(call);
        // The -1 also guards the condition below: it is tested first, so call.clip is not touched
        // when the lookup has removed it.
        depth = other ? other->depth : -1;
    }
    // A level's depth is its number.
    if (depth >= 0 && ParentOf(*call.clip))
        call.clip->displayList.SwapDepths(*call.clip, depth);
    return NoResult();
}

ScriptValue HitTestClip(ScriptCall& call)
{
    const PlacedObject* other = call.Argument(0).IsString() ? ClipArgument(call) : nullptr;
    return other ? ScriptValue::Flag(RectsTouch(StageBounds(*call.clip), StageBounds(*other))) : NoResult();
}

ScriptValue HitTestPoint(ScriptCall& call)
{
    const std::optional<TwipPoint> point = ToTwips(call.Number(0), call.Number(1));
    if (!point)
        return NoResult();
    // Without a true third argument the bounding rectangle decides. Otherwise the display list
    // tests the clip itself, and the point first goes through the camera matrix.
    if (!ToBoolean(call.Argument(2).text))
        return ScriptValue::Flag(RectContainsPoint(StageBounds(*call.clip), *point));
    PlayerDisplayList& display = call.clip->displayList;
    return ScriptValue::Flag(display.HitTest(*call.clip, MatrixTransformPoint(display.Camera(), *point)));
}

ScriptValue GetBounds(ScriptCall& call)
{
    const PlacedObject* space = call.Count() == 0 ? call.clip : ClipArgument(call);
    if (!space)
        return NoResult();
    // What a script drew counts with the children.
    TwipRect bounds = call.clip->CharacterBounds();
    for (const auto& child : call.clip->children)
        bounds = RectUnion(bounds, child->GetSubtreeBounds());
    // The marker for an empty clip is left out of the conversion below, which would turn it into
    // ordinary looking numbers. Real bounds go from the clip's space to global space and from
    // there into that of the other clip.
    if (bounds.IsEmpty())
        bounds = {kNoBounds, kNoBounds, kNoBounds, kNoBounds};
    else if (space != call.clip)
        bounds =
            MatrixTransformRect(MatrixConcat(call.clip->GlobalMatrix(), MatrixInvert(space->GlobalMatrix())), bounds);

    SObjectInstance& result = call.engine.NewObject(call.clip);
    for (const auto& [name, twips] :
         {std::pair("xMin", bounds.xmin), {"xMax", bounds.xmax}, {"yMin", bounds.ymin}, {"yMax", bounds.ymax}})
        result.SetObjectProperty(name, {PixelText(twips), ValueType::Number});
    return result.Reference();
}

// Rewrites x and y of the object passed in, rather than returning a new one. Both must parse or
// neither changes, and each keeps the value type it had.
template <bool kToStage>
ScriptValue ConvertPoint(ScriptCall& call)
{
    const FixedMatrix matrix = kToStage ? call.clip->GlobalMatrix() : MatrixInvert(call.clip->GlobalMatrix());
    SObjectInstance* object = call.Object(0);
    if (!object)
        return NoResult();
    const ScriptValue x = object->GetObjectProperty("x").value_or(ScriptValue());
    const ScriptValue y = object->GetObjectProperty("y").value_or(ScriptValue());
    if (const auto point = ToTwips(ParseNumber(x.text, call.prefixes), ParseNumber(y.text, call.prefixes))) {
        const TwipPoint converted = MatrixTransformPoint(matrix, *point);
        object->SetObjectProperty("x", {PixelText(converted.x), x.type});
        object->SetObjectProperty("y", {PixelText(converted.y), y.type});
    }
    return NoResult();
}

const SMovie& MovieOf(const ScriptCall& call)
{
    return *call.clip->timeline->movie;
}

} // namespace

MethodTable ClipMethods()
{
    // hitTest is entered twice with separate argument ranges: one argument means another clip, two
    // or three mean a point.
    return {
        {"getBytesLoaded", [](ScriptCall& call) { return ScriptValue::Number(MovieOf(call).BytesLoaded()); }},
        {"getBytesTotal", [](ScriptCall& call) { return ScriptValue::Number(MovieOf(call).BytesTotal()); }},
        {"duplicateMovieClip", Duplicate, 2},
        {"createEmptyMovieClip", CreateEmpty, 2, 2},
        {"stop", Stop, 0, 0},
        {"getDepth", [](ScriptCall& call) { return ScriptValue::Number(call.clip->depth - kScriptDepthBase); }, 0, 0,
         6},
        {"swapDepths", SwapDepths, 1, 1, 5},
        {"hitTest", HitTestClip, 1, 1, 5},
        {"hitTest", HitTestPoint, 2, 3, 5},
        {"getBounds", GetBounds, 0, 1, 5},
        {"localToGlobal", ConvertPoint<true>, 1, 1, 5},
        {"globalToLocal", ConvertPoint<false>, 1, 1, 5},
    };
}

} // namespace zanvo
