/*
 * Lets a script read and change the colour transform of a clip through a separate object. The
 * constructor ties the object to a clip by a weak pointer, and the methods reach the clip through
 * ClipOf. Reading goes through Transform and writing through Apply, which also invalidates the
 * clip so that the change is drawn. Once the clip is gone, reads see a default transform and
 * writes do nothing.
 */
#include "player/display/PlacedObject.h"
#include "player/script/ScriptEngine.h"
#include "player/script/library/Library.h"

namespace zanvo {
namespace {

constexpr char kClassName[] = "Color";

// The clip whose colours a Color object changes.
struct CColorData : CNativeData {
    // Weak, so a Color object neither keeps its clip alive nor points at a removed one.
    WeakPtr<PlacedObject> clip;
};

// The members of a transform object: a multiplier in per cent and an offset for each channel.
struct ChannelMembers {
    const char* multiplier;
    const char* offset;
    CxformChannel PlayerCxform::*channel;
};
// The pointers to members let GetTransform and SetTransform handle the four channels in one loop,
// so both use the same property names.
constexpr ChannelMembers kChannels[] = {{"aa", "ab", &PlayerCxform::alpha},
                                        {"ra", "rb", &PlayerCxform::red},
                                        {"ga", "gb", &PlayerCxform::green},
                                        {"ba", "bb", &PlayerCxform::blue}};

// The native data is dereferenced untested, so call.self must satisfy the isInstance test of
// ColorClass. The result can still be null.
PlacedObject* ClipOf(const ScriptCall& call)
{
    return call.self->GetNativeData<CColorData>()->clip;
}

PlayerCxform Transform(const ScriptCall& call)
{
    return ClipOf(call) ? ClipOf(call)->placement.cxform : PlayerCxform();
}

void Apply(const ScriptCall& call, const PlayerCxform& transform)
{
    if (PlacedObject* clip = ClipOf(call)) {
        clip->placement.cxform = transform;
        clip->Invalidate();
    }
}

ScriptValue Construct(ScriptCall& call)
{
    if (!RequireConstruction(call))
        return {};
    // Comes before the argument is checked, so an object built from a bad argument has the methods
    // too, but no native data.
    call.engine.InstallMethods(*call.self, kClassName);
    const SObjectInstance* target = call.Object(0);
    // Another Color object is accepted in place of a clip; the new object then refers to the same
    // clip.
    const CColorData* other = target ? target->GetNativeData<CColorData>() : nullptr;
    if (call.Count() != 1)
        call.Warn(&ScriptEngine::ReportTooManyArguments);
    else if (other || (target && target->IsClipBacked()))
        call.self->SetNativeData(std::make_unique<CColorData>()).clip =
            other ? other->clip.Get() : target->GetDisplayObject();
    else
        call.Warn(&ScriptEngine::ReportBadArgumentValue);
    return call.self->Reference();
}

// Only the offsets count and the multipliers are ignored. Each is limited to a byte to keep two
// digits: 255, 128 and -5 give 0xff8000.
ScriptValue GetRgb(ScriptCall& call)
{
    const PlayerCxform transform = Transform(call);
    return ScriptValue::String(QString::asprintf("0x%02x%02x%02x", Clamp255(transform.red.offset),
                                                 Clamp255(transform.green.offset), Clamp255(transform.blue.offset))
                                   .toLatin1());
}

ScriptValue SetRgb(ScriptCall& call)
{
    if (const Parsed<int> rgb = call.Integer(0); rgb.ok) {
        // A multiplier of 0 removes the clip's own colour, leaving the offset alone. 0x336699
        // splits into 51, 102 and 153. Alpha is carried over from the current transform.
        const auto channel = [&](int divisor) { return CxformChannel{0, int16_t(rgb.value / divisor % 256)}; };
        Apply(call, {Transform(call).alpha, channel(65536), channel(256), channel(1)});
    } else {
        call.Warn(&ScriptEngine::ReportBadArgumentValue);
    }
    return NoResult();
}

ScriptValue GetTransform(ScriptCall& call)
{
    const PlayerCxform transform = Transform(call);
    SObjectInstance& result = call.engine.NewObject(call.clip);
    for (const ChannelMembers& members : kChannels) {
        const CxformChannel& channel = transform.*members.channel;
        // Multipliers are stored in 256ths. Adding half the divisor rounds: 256 reads as 100 and
        // 128 as 50, and SetTransform turns 50 back into 128 by (12800 + 50) / 100.
        result.SetObjectProperty(members.multiplier, ScriptValue::Integer((channel.multiplier * 100 + 128) / 256));
        result.SetObjectProperty(members.offset, ScriptValue::Integer(channel.offset));
    }
    return result.Reference();
}

ScriptValue SetTransform(ScriptCall& call)
{
    SObjectInstance* source = call.Object(0);
    if (!source || !ClipOf(call)) {
        call.Warn(&ScriptEngine::ReportBadArgumentValue);
        return NoResult();
    }
    // Starting from the current transform means that members absent from the source object keep
    // their values.
    PlayerCxform transform = Transform(call);
    for (const ChannelMembers& members : kChannels) {
        CxformChannel& channel = transform.*members.channel;
        if (const std::optional<ScriptValue> percent = source->GetObjectProperty(members.multiplier))
            channel.multiplier = int16_t((int64_t(ParseInteger(percent->text, call.prefixes).value) * 256 + 50) / 100);
        if (const std::optional<ScriptValue> offset = source->GetObjectProperty(members.offset))
            channel.offset = int16_t(ParseInteger(offset->text, call.prefixes).value);
    }
    Apply(call, transform);
    return NoResult();
}

} // namespace

NativeClass ColorClass()
{
    return {
        .name = kClassName,
        .constructor = Construct,
        .methods = {{"getTransform", GetTransform, 0, 0},
                    {"setTransform", SetTransform, 1, 1},
                    {"getRGB", GetRgb, 0, 0},
                    {"setRGB", SetRgb, 1, 1}},
        .isInstance = [](const SObjectInstance& object) { return object.GetNativeData<CColorData>() != nullptr; },
        .wrongObjectWarning = u"'%s' being called on a non-color object - invalid call",
        .refusal = NoResult(),
    };
}

} // namespace zanvo
