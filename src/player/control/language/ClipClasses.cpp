/*
 * Builds the script classes for clips, buttons and colours in the control's dialect. Each entry of
 * the clip's method table is wrapped by OnClip, which finds the clip or ends the call, so the
 * functions behind it use call.clip unchecked. Loading is only queued here, while duplicated and
 * attached clips are made at once and completed by FinishNewClip. DefineClipMembers works on class
 * prototypes, so the engine must have the classes from AddClipClasses by then.
 */
#include "geometry/Numbers.h"
#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/ClipProperties.h"
#include "player/script/Clips.h"
#include "player/script/TargetPaths.h"
#include "player/script/actions/Actions.h"
#include "player/script/library/Library.h"
#include "player/text/EditTextField.h"
#include "swf/actions/TraceChannel.h"

#include <cmath>

namespace zanvo {
namespace {

// Scripts count depths from 0, the display list from this base: DepthArgument adds it and
// GetNextHighestDepth takes it off again.
constexpr int kScriptDepthBase = PlayerDisplayList::kFirstScriptDepth;

// A method does nothing on a clip that has been removed.
NativeFunction OnClip(NativeFunction function)
{
    return [=](ScriptCall& call) {
        // Replaces the clip that the call came with by the one that the method was called on. If
        // there is none, the result is undefined.
        call.clip = call.self ? call.self->GetDisplayObject() : nullptr;
        return call.clip ? function(call) : ScriptValue();
    };
}

// For methods without a result. It uses call.clip at once, so it must sit inside OnClip.
NativeFunction Command(std::function<void(const ScriptCall&, STimeline&)> command)
{
    return [=](ScriptCall& call) {
        command(call, *call.clip->timeline);
        return ScriptValue();
    };
}

// With two arguments the first is a scene, which a movie that has been exported no longer has.
NativeFunction Goto(bool play)
{
    return Command([play](const ScriptCall& call, STimeline&) {
        // The comparison serves as the index: gotoAndPlay(5) reads argument 0,
        // gotoAndPlay("Intro", 5) reads argument 1.
        const std::optional<TimelineFrame> place = FindFrame(call.engine, call.clip, call.Text(call.Count() > 1));
        if (!place)
            return;
        // The frame found may belong to another timeline than the clip's own, so the one in
        // `place` is moved and played.
        place->timeline->GotoFrame(place->frame);
        if (play)
            place->timeline->Play();
    });
}

NativeFunction Step(int frames)
{
    return Command(
        [frames](const ScriptCall&, STimeline& timeline) { timeline.GotoFrame(timeline.currentFrame + frames); });
}

int SendMethod(const ScriptCall& call, int index)
{
    const QByteArray method = call.Text(index).toUpper();
    // Case does not matter. A missing or different word gives 0, which sets neither of the two
    // sending flags.
    return method == "GET" ? UrlRequest::kSendByGet : method == "POST" ? UrlRequest::kSendByPost : 0;
}

NativeFunction Load(int flags)
{
    return Command([flags](const ScriptCall& call, STimeline&) {
        // The target stays empty because kTargetIsClip makes the clip itself the target. That
        // leaves the sending method as argument 1, while in GetUrl it follows the target as
        // argument 2.
        QueueUrlRequest(
            call.engine, call.clip,
            {.url = call.Text(0), .target = {}, .flags = UrlRequest::kTargetIsClip | flags | SendMethod(call, 1)});
    });
}

void GetUrl(const ScriptCall& call, STimeline&)
{
    QueueUrlRequest(call.engine, call.clip,
                    {.url = call.Text(0), .target = call.Argument(1).text, .flags = SendMethod(call, 2)});
}

void StartDrag(const ScriptCall& call, STimeline& timeline)
{
    const auto twips = [&](int index) {
        // Multiplying before cutting off keeps parts of a pixel: 10.37 pixels are 207.4 twips and
        // become 207.
        return LimitCoordinate(TruncateToInt32(NumberArgument(call, index) * kTwipsPerPixel));
    };
    // The limits count only when all four follow the first argument; otherwise an empty rectangle
    // is passed.
    const TwipRect limits = call.Count() > 4 ? RectFromPoints(twips(1), twips(2), twips(3), twips(4)) : TwipRect();
    timeline.player.StartDrag(*call.clip, IsTrue(call.engine, call.Argument(0)), limits);
}

int DepthArgument(const ScriptCall& call, int index)
{
    // The sum is made in 64 bits and then limited, as a depth near the largest int would overflow
    // once the base is added.
    return SaturateToInt32(int64_t(IntegerArgument(call, index)) + kScriptDepthBase);
}

// The members of `initial` are in place before the constructor of the clip's class runs.
ScriptValue FinishNewClip(ScriptEngine& engine, PlacedObject* clip, SObjectInstance* initial)
{
    if (!clip)
        return {};
    SObjectInstance& object = engine.ObjectForDisplayObject(*clip);
    // Without an initial object the list is empty and the clip goes straight to its constructor.
    for (const QByteArray& name : initial ? initial->EnumerateNames() : std::vector<QByteArray>())
        object.SetObjectProperty(name, initial->GetObjectProperty(name).value_or(ScriptValue()));
    ControlOf(engine).RunConstructor(object);
    return object.Reference();
}

ScriptValue Duplicate(ScriptCall& call)
{
    return FinishNewClip(call.engine, DuplicateClip(*call.clip, call.Text(0), DepthArgument(call, 1)), call.Object(2));
}

ScriptValue AttachMovie(ScriptCall& call)
{
    const CharacterPtr asset = ControlOf(call.engine).FindAsset(call.clip, call.Text(0));
    // Only sprites can be attached by name. An unknown name and an asset of another type both give
    // undefined.
    if (!asset || asset->type != CharacterType::Sprite)
        return {};
    return FinishNewClip(call.engine, AttachClip(*call.clip, asset, call.Text(1), DepthArgument(call, 2)),
                         call.Object(3));
}

ScriptValue GetNextHighestDepth(ScriptCall& call)
{
    const PlacedObject::Children& children = call.clip->children;
    // Relies on the children being sorted by depth, with the highest last. If that one is at
    // script depth 4 the answer is 5; if it lies below the script range, the difference is
    // negative and the answer is 0.
    return ScriptValue::Number(children.empty() ? 0 : std::max(children.back()->depth - kScriptDepthBase + 1, 0));
}

ScriptValue GetInstanceAtDepth(ScriptCall& call)
{
    PlacedObject* child = call.clip->FindObject(DepthArgument(call, 0));
    // A child without a name is treated like an empty depth and gives undefined.
    return child && child->name ? call.engine.ObjectForDisplayObject(*child).Reference() : ScriptValue();
}

// No tag defines the fields that scripts create, so their entries have an id of their own.
constexpr CharacterId kCreatedFieldId = 0xFFFB;

// A dynamic, selectable field of one line in the device font, with no text, border or variable.
CharacterPtr MakeCreatedField(const PlacedObject& parent, int width, int height)
{
    // The flags and the empty variable name.
    static constexpr uint8_t kRecord[] = {EditTextData::ReadOnly, 0, 0};
    CharacterPtr entry = parent.timeline->movie->MakeCharacter(kCreatedFieldId, CharacterType::EditText);
    // The record is static, so its bytes remain valid for as long as the entry may refer to them.
    entry->data = SwfReader(kRecord);
    entry->bounds = {.xmin = 0, .xmax = width, .ymin = 0, .ymax = height};
    entry->typeData = EditTextData{EditTextData::ReadOnly};
    entry->draw = [](PlacedObject& object, EdgeBuilder& edges) {
        // The entry is shared by what is placed from it, so the text comes from the placed object,
        // which may have no field.
        if (object.field)
            object.field->DrawField(edges);
    };
    return entry;
}

// The field stands at the given place with the given size, in pixels. Version 8 gives the field back.
ScriptValue CreateTextField(ScriptCall& call)
{
    constexpr int kFirstVersionGivingTheField = 8;
    const auto twips = [&](int index) {
        // Here the pixels are cut to whole ones first, unlike in StartDrag: 10.9 becomes 10
        // pixels, which is 200 twips.
        return LimitCoordinate(TruncateToInt32(std::trunc(NumberArgument(call, index)) * kTwipsPerPixel));
    };
    // A negative width or height becomes 0, so the bounds are never inverted.
    const CharacterPtr field = MakeCreatedField(*call.clip, std::max(twips(4), 0), std::max(twips(5), 0));
    PlacedObject* placed = AttachClip(*call.clip, field, call.Text(0), DepthArgument(call, 1));
    if (!placed)
        return {};
    SetProperty(*placed, kPropertyX, std::trunc(NumberArgument(call, 2)));
    SetProperty(*placed, kPropertyY, std::trunc(NumberArgument(call, 3)));
    // The object is made in every version, and only the result depends on the version.
    SObjectInstance& object = call.engine.ObjectForDisplayObject(*placed);
    return call.engine.Version() >= kFirstVersionGivingTheField ? object.Reference() : ScriptValue();
}

// The built-in player's method, in the form that takes the call's arguments.
NativeFunction BuiltInMethod(const char* name)
{
    MethodTable forms = ClipMethods();
    // Several forms of one name may remain, differing in the number of arguments they take, so the
    // choice among them waits until the call. A name that is not in the table leaves no forms, and
    // the method then gives undefined without any error.
    std::erase_if(forms, [&](const NativeMethod& method) { return qstrcmp(method.name, name) != 0; });
    return [forms](ScriptCall& call) {
        const auto form =
            std::ranges::find_if(forms, [&](const NativeMethod& method) { return method.Takes(call.Count()); });
        return form == forms.end() ? ScriptValue() : form->function(call);
    };
}

MethodTable MovieClipMethods()
{
    MethodTable methods = {
        {"play", Command([](const ScriptCall&, STimeline& timeline) { timeline.Play(); })},
        {"gotoAndPlay", Goto(true)},
        {"gotoAndStop", Goto(false)},
        {"nextFrame", Step(1)},
        {"prevFrame", Step(-1)},
        {"getURL", Command(GetUrl)},
        {"loadMovie", Load(0)},
        {"loadVariables", Load(UrlRequest::kLoadVariables)},
        // Loading nothing empties the clip.
        {"unloadMovie", Load(0)},
        {"startDrag", Command(StartDrag)},
        {"stopDrag", Command([](const ScriptCall&, STimeline& timeline) { timeline.player.StopDrag(); })},
        {"duplicateMovieClip", Duplicate},
        {"attachMovie", AttachMovie},
        {"removeMovieClip", Command([](const ScriptCall& call, STimeline&) { RemoveClip(*call.clip); })},
        {"createEmptyMovieClip", WithWholeNumbers(BuiltInMethod("createEmptyMovieClip"), 1)},
        {"swapDepths", WithWholeNumbers(BuiltInMethod("swapDepths"))},
        {"getNextHighestDepth", GetNextHighestDepth},
        {"getInstanceAtDepth", GetInstanceAtDepth},
        {"createTextField", CreateTextField},
    };
    // These behave as in the built-in player, so they are taken over without a change to their
    // arguments.
    for (const char* name : {"stop", "getBytesLoaded", "getBytesTotal", "getDepth", "hitTest", "getBounds",
                             "localToGlobal", "globalToLocal"})
        methods.push_back({name, BuiltInMethod(name)});
    // Must come after the last addition to the table, because a method added later would run
    // without its clip being set.
    for (NativeMethod& method : methods)
        method.function = OnClip(method.function);
    return methods;
}

// The clip may also be given by its path.
NativeClass StandardColorClass()
{
    NativeClass color = ColorClass();
    color.constructor = [construct = color.constructor](ScriptCall& call) {
        // Finding the target and making its object may change call.clip, so the caller's clip is
        // remembered and put back before the real constructor runs. The pointer is weak in case
        // the clip is removed in between.
        const WeakPtr<PlacedObject> caller = call.clip;
        PlacedObject* clip =
            call.Count() == 0 ? call.clip : FindTarget(call.engine, call.clip, call.Argument(0).text, false);
        // With no argument the calling clip is used. An argument that leads to no clip is passed
        // on unchanged.
        const ScriptValue reference = clip ? call.engine.ObjectForDisplayObject(*clip).Reference() : call.Argument(0);
        call.clip = caller;
        // The arguments now refer to the local `reference`, which has to live until the
        // constructor returns.
        call.arguments = {&reference, 1};
        return construct(call);
    };
    return color;
}

void LinkToClass(ScriptEngine& engine, SObjectInstance& object)
{
    // The object must already be bound to a display object, as this is not checked.
    const PlacedObject& shown = *object.GetDisplayObject();
    engine.InstallMethods(object, shown.Is(CharacterType::Button)     ? "Button"
                                  : shown.Is(CharacterType::EditText) ? "TextField"
                                  : shown.Is(CharacterType::Video)    ? "Video"
                                                                      : "MovieClip");
    // Comes after the built-in methods are installed, so a class registered for the character has
    // the last word on the constructor.
    if (shown.character->registeredClass)
        object.SetConstructor(*shown.character->registeredClass);
}

ScriptValue GetTrackAsMenu(ScriptCall& call)
{
    return call.engine.Boolean(call.engine.GetPlayer().BehaviorOf(*call.clip).trackAsMenu);
}

ScriptValue SetTrackAsMenu(ScriptCall& call)
{
    // The value is stored on the button itself, where a lookup meets it before the accessor on the
    // prototype. Other buttons keep their own setting.
    call.self->DefineProperty({.name = "trackAsMenu", .value = call.Argument(0)});
    return {};
}

} // namespace

void AddClipClasses(ScriptDialect& dialect)
{
    dialect.SetClass({.name = "MovieClip", .constructor = ConstructPlainObject, .methods = MovieClipMethods()});
    // This method is not in the clip's table, so it needs an OnClip of its own.
    dialect.SetClass({.name = "Button",
                      .constructor = ConstructPlainObject,
                      .methods = {{"getDepth", OnClip(BuiltInMethod("getDepth"))}}});
    dialect.SetClass(StandardColorClass());
    dialect.onDisplayObjectBound = LinkToClass;
}

void DefineClipMembers(ScriptEngine& engine)
{
    // The defaults sit on the prototypes, so they hold for clips and buttons that have set no
    // value themselves.
    for (const char* className : {"MovieClip", "Button"}) {
        for (const char* name : {"enabled", "useHandCursor"})
            DefineConstant(*engine.GetClassPrototype(className), name, engine.Boolean(true));
    }
    DefineAccessor(engine, *engine.GetClassPrototype("Button"), "trackAsMenu", OnClip(GetTrackAsMenu),
                   OnClip(SetTrackAsMenu));
    // Traces are appended to this variable, which only a preview movie sets up.
    DefineConstant(*engine.GetClassPrototype("MovieClip"), kTraceVariable.toLatin1(), ScriptValue::String({}));
}

} // namespace zanvo
