/*
 * Gives MovieClip the methods that draw shapes from a script, and setMask. The wrapper Drawing
 * finds the clip behind a call, makes its ScriptDrawing on first use, runs one of the small
 * functions and has the clip drawn again. Those functions turn script arguments into twips,
 * colours and fills. clear and setMask stand outside the wrapper, as they need no drawing to work
 * on.
 */
#include "geometry/Numbers.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/display/PlacedObject.h"
#include "player/outline/ScriptDrawing.h"
#include "player/script/TargetPaths.h"

#include <cmath>

// The drawing methods of clips, and setMask.
namespace zanvo {
namespace {

constexpr int kMaxLineWidth = 255;
constexpr double kFullAlpha = 100;
// The gradient square of a movie is this many twips wide; scripts give it as one unit, or as a box in pixels.
constexpr double kGradientSquare = 32768;

uint8_t AlphaByte(double percent)
{
    // 50 percent gives 127.5, which rounds to 128. Not a number counts as opaque and is replaced
    // first, because clamp would pass it on to lround.
    return uint8_t(std::lround(std::clamp(std::isnan(percent) ? kFullAlpha : percent, 0.0, kFullAlpha) * 255 / 100));
}

ColorQuad16 ColorOf(const ScriptEngine& engine, const ScriptValue& rgb, double alphaPercent)
{
    // The mask drops whatever the script put above the 24 colour bits, where the alpha goes.
    const uint32_t bits = uint32_t(TruncateToInt32(engine.ValueToNumber(rgb))) & 0xFFFFFF;
    return ColorQuad16::FromPixel(uint32_t(AlphaByte(alphaPercent)) << 24 | bits);
}

std::optional<int32_t> Twips(double pixels)
{
    if (!std::isfinite(pixels))
        return std::nullopt;
    // Clamped before rounding so that the product fits 64 bits; LimitCoordinate then brings it
    // into the range of coordinates.
    return LimitCoordinate(int64_t(std::llround(std::clamp(pixels, -1e9, 1e9) * kTwipsPerPixel)));
}

// One coordinate that is missing or not finite voids the whole point. The callers then skip their
// step, so lineTo(10) adds nothing, and curveTo needs both of its points.
std::optional<TwipPoint> PointArgument(const ScriptCall& call, int first)
{
    const std::optional<int32_t> x = Twips(NumberArgument(call, first, kNotANumber));
    const std::optional<int32_t> y = Twips(NumberArgument(call, first + 1, kNotANumber));
    if (!x || !y)
        return std::nullopt;
    return TwipPoint{*x, *y};
}

ScriptDrawing& DrawingOf(PlacedObject& clip)
{
    if (!clip.drawing)
        clip.drawing = std::make_unique<ScriptDrawing>();
    return *clip.drawing;
}

// A method on a clip that is still there, after which the clip is drawn again.
NativeFunction Drawing(void (*draw)(ScriptCall&, ScriptDrawing&))
{
    return [draw](ScriptCall& call) {
        PlacedObject* clip = call.self ? call.self->GetDisplayObject() : nullptr;
        if (clip && clip->character->IsClip()) {
            draw(call, DrawingOf(*clip));
            clip->Invalidate();
        }
        return ScriptValue();
    };
}

// Without a width there is no line.
void LineStyle(ScriptCall& call, ScriptDrawing& drawing)
{
    // A width of 0 still makes a line, unlike a missing one. A width of 300 is cut to 255 pixels
    // before it is turned into twips.
    const double width = NumberArgument(call, 0, kNotANumber);
    if (std::isnan(width)) {
        drawing.SetLine(std::nullopt);
        return;
    }
    drawing.SetLine(ScriptDrawing::Line{
        .width = int32_t(std::lround(std::clamp(width, 0.0, double(kMaxLineWidth)) * kTwipsPerPixel)),
        .color = ColorOf(call.engine, call.Argument(1), NumberArgument(call, 2, kFullAlpha))});
}

// Without a colour the fill before ends and none begins.
void BeginFill(ScriptCall& call, ScriptDrawing& drawing)
{
    if (call.Argument(0).IsNullOrUndefined()) {
        drawing.EndFill();
        return;
    }
    drawing.BeginFill({.color = ColorOf(call.engine, call.Argument(0), NumberArgument(call, 1, kFullAlpha))});
}

double NumberMember(ScriptEngine& engine, SObjectInstance& object, const char* name)
{
    return engine.ValueToNumber(object.GetObjectProperty(name).value_or(ScriptValue()));
}

Fixed16 ToFixed16(double value)
{
    return Fixed16(std::clamp(std::lround(value * kFixedOne), long(INT32_MIN), long(INT32_MAX)));
}

// A box in pixels with its turn, or the six numbers that matter of a 3 by 3 matrix over a square of one unit.
std::optional<FixedMatrix> GradientMatrix(ScriptEngine& engine, SObjectInstance* object)
{
    if (!object)
        return std::nullopt;
    const auto number = [&](const char* name) { return NumberMember(engine, *object, name); };
    double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
    if (engine.TextOf(object->GetObjectProperty("matrixType").value_or(ScriptValue())) == "box") {
        // The scale is the size of the box over that of the gradient square: at 20 twips to a
        // pixel, a width of 100 gives 2000 / 32768, about 0.061. The square lies around the
        // origin, so the offset leads to the middle of the box, x + w / 2.
        const double width = number("w") * kTwipsPerPixel / kGradientSquare;
        const double height = number("h") * kTwipsPerPixel / kGradientSquare;
        const double turn = number("r");
        a = width * std::cos(turn), b = width * std::sin(turn);
        c = -height * std::sin(turn), d = height * std::cos(turn);
        tx = (number("x") + number("w") / 2) * kTwipsPerPixel;
        ty = (number("y") + number("h") / 2) * kTwipsPerPixel;
    } else {
        // The script names its matrix a to i in rows of three. Its d and e therefore become c and
        // d here, and g and h become the offset; c, f and i are not read.
        const double scale = kTwipsPerPixel / kGradientSquare;
        a = number("a") * scale, b = number("b") * scale, c = number("d") * scale, d = number("e") * scale;
        tx = number("g") * kTwipsPerPixel, ty = number("h") * kTwipsPerPixel;
    }
    // Has to come before the rounding below, which has no defined result for infinity or not a
    // number.
    for (const double value : {a, b, c, d, tx, ty}) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return FixedMatrix{ToFixed16(a),
                       ToFixed16(b),
                       ToFixed16(c),
                       ToFixed16(d),
                       LimitCoordinate(std::llround(std::clamp(tx, -1e12, 1e12))),
                       LimitCoordinate(std::llround(std::clamp(ty, -1e12, 1e12)))};
}

// Arguments that do not make a gradient leave the drawing without a fill.
void BeginGradientFill(ScriptCall& call, ScriptDrawing& drawing)
{
    ScriptEngine& engine = call.engine;
    const QByteArray type = call.Text(0);
    const std::vector<ScriptValue> colors = ElementsOf(engine, call.Argument(1));
    const std::vector<ScriptValue> alphas = ElementsOf(engine, call.Argument(2));
    const std::vector<ScriptValue> ratios = ElementsOf(engine, call.Argument(3));
    const std::optional<FixedMatrix> matrix = GradientMatrix(engine, call.Object(4));
    // The three lists must be of equal length, since the loop below uses one index for all of
    // them.
    if ((type != "linear" && type != "radial") || colors.empty() || colors.size() != alphas.size() ||
        colors.size() != ratios.size() || !matrix) {
        drawing.EndFill();
        return;
    }
    ScriptDrawing::Fill fill{.radial = type == "radial", .matrix = *matrix};
    // Colours past the greatest number of stops are dropped. A ratio is cut to 0 to 255 before the
    // cast, which C++ leaves undefined for values that do not fit.
    for (size_t i = 0; i < std::min(colors.size(), FillRecord::kMaxGradientStops); ++i) {
        const double ratio = engine.ValueToNumber(ratios[i]);
        fill.stops.push_back({uint8_t(std::clamp(std::isnan(ratio) ? 0.0 : ratio, 0.0, 255.0)),
                              ColorOf(engine, colors[i], engine.ValueToNumber(alphas[i]))});
    }
    drawing.BeginFill(std::move(fill));
}

void MoveTo(ScriptCall& call, ScriptDrawing& drawing)
{
    if (const std::optional<TwipPoint> point = PointArgument(call, 0))
        drawing.MoveTo(*point);
}

void LineTo(ScriptCall& call, ScriptDrawing& drawing)
{
    if (const std::optional<TwipPoint> point = PointArgument(call, 0))
        drawing.LineTo(*point);
}

void CurveTo(ScriptCall& call, ScriptDrawing& drawing)
{
    const std::optional<TwipPoint> control = PointArgument(call, 0);
    const std::optional<TwipPoint> anchor = PointArgument(call, 2);
    if (control && anchor)
        drawing.CurveTo(*control, *anchor);
}

ScriptValue Clear(ScriptCall& call)
{
    // Drawing is not used here, as it would first create a drawing only to have it thrown away.
    // The line style is set on the drawing and so goes with it; a script has to call lineStyle
    // again.
    if (PlacedObject* clip = call.self ? call.self->GetDisplayObject() : nullptr) {
        clip->drawing.reset();
        clip->Invalidate();
    }
    return {};
}

// The mask is shown only as the shape of the mask; null takes it away. A clip masks one clip at a time.
ScriptValue SetMask(ScriptCall& call)
{
    PlacedObject* clip = call.self ? call.self->GetDisplayObject() : nullptr;
    if (!clip)
        return {};
    // The link is kept at both ends, in scriptMask of the clip and in scriptMaskOf of the mask,
    // and the two must change together. The old mask is released before the argument is looked at,
    // so an argument that names no clip simply removes it.
    if (PlacedObject* old = clip->ScriptMask()) {
        old->scriptMaskOf = nullptr;
        old->Invalidate();
    }
    clip->scriptMask = nullptr;
    const SObjectInstance* object = call.Object(0);
    // A mask may be given as an object or as a path, which is looked up from the calling clip.
    PlacedObject* mask = object                        ? object->GetDisplayObject()
                         : call.Argument(0).IsString() ? FindTarget(call.engine, call.clip, call.Text(0), false)
                                                       : nullptr;
    if (mask && mask != clip) {
        // After a.setMask(m), a call of b.setMask(m) takes m away from a. Without this step a
        // would still point to a mask that now belongs to b.
        if (PlacedObject* masked = mask->IsScriptMask() ? mask->scriptMaskOf.Get() : nullptr) {
            masked->scriptMask = nullptr;
            masked->Invalidate();
        }
        mask->scriptMaskOf = clip;
        clip->scriptMask = mask;
        mask->Invalidate();
    }
    clip->Invalidate();
    return {};
}

} // namespace

void AddDrawingMethods(ScriptDialect& dialect)
{
    const MethodTable methods = {
        {"lineStyle", Drawing(LineStyle)},
        {"beginFill", Drawing(BeginFill)},
        {"beginGradientFill", Drawing(BeginGradientFill)},
        {"endFill", Drawing([](ScriptCall&, ScriptDrawing& drawing) { drawing.EndFill(); })},
        {"moveTo", Drawing(MoveTo)},
        {"lineTo", Drawing(LineTo)},
        {"curveTo", Drawing(CurveTo)},
        {"clear", Clear},
        {"setMask", SetMask},
    };
    // Only entries already in the table are extended, so a MovieClip class set after this call
    // would lack these methods.
    for (NativeClass& nativeClass : dialect.classes) {
        if (QByteArrayView(nativeClass.name) == "MovieClip")
            nativeClass.methods.insert(nativeClass.methods.end(), methods.begin(), methods.end());
    }
}

} // namespace zanvo
