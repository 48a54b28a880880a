/*
 * Supplies the script classes Object, Function and Error and the global functions and constants.
 * The work falls into two stages: AddCoreClasses fills the dialect's tables, and
 * DefineGlobalFunctions later installs members on an engine's global object and on the Error
 * prototype, which must exist by then. Watches, intervals, class registration and container calls
 * go through the ControlPlayer that ControlOf finds for the engine. Watch and Unwatch are a pair:
 * a watch replaces a member by a getter and a setter, and the set watchGetters is how both
 * recognise such a member later.
 */
#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/ClipProperties.h"
#include "player/script/Variables.h"
#include "player/text/FieldBindings.h"

#include <QRegularExpression>

#include <cmath>

namespace zanvo {
namespace {

// From this engine version on, DefineGlobalFunctions also installs
// flash.external.ExternalInterface.
constexpr int kFirstContainerCallVersion = 8;

// An argument that is already an object comes back as it is, with or without new. Otherwise a
// constructor call returns the object prepared in self, and a plain call makes a new one.
ScriptValue ConstructObject(ScriptCall& call)
{
    if (call.Object(0))
        return call.Argument(0);
    return (call.isConstructor ? *call.self : call.engine.NewObject(call.clip)).Reference();
}

// Gives true only if there is an object to change, a name that is not empty and a getter that is a
// function. The setter is optional and has no part in the result. A member of the same name is
// deleted first, so that the accessor takes its place.
ScriptValue AddProperty(ScriptCall& call)
{
    const bool isValid = call.self && !call.Text(0).isEmpty() && call.Object(1) && call.Object(1)->IsFunction();
    if (isValid) {
        call.self->DeleteProperty(call.Text(0));
        call.self->DefineProperty({.name = call.Text(0), .getter = call.Object(1), .setter = call.Object(2)});
    }
    return call.engine.Boolean(isValid);
}

// What a watched property holds. Its watcher is not called again while it runs.
struct WatchedValue {
    ScriptValue value;
    SObjectInstance* watcher = nullptr;
    // The third argument of watch, handed to the watcher at each call.
    ScriptValue extra;
    bool isRunning = false;
};

// A member that a watch made, with its getter and setter.
bool IsWatched(const ObjectProperty* property, const QSet<const SObjectInstance*>& watchGetters)
{
    // The identity of the getter is the mark. Watch enters the getters it makes in the set, so an
    // accessor made by addProperty is not taken for a watch.
    return property && property->getter && watchGetters.contains(property->getter);
}

// The timeline whose variables a watch on the object watches; null for an object that is no clip.
STimeline* WatchedTimeline(const SObjectInstance* object)
{
    PlacedObject* clip = object ? object->GetDisplayObject() : nullptr;
    return clip && clip->HasOwnTimeline() ? clip->timeline : nullptr;
}

// Before a value is stored, the watcher is called with the name, the old and the new value and the third argument,
// and what it gives is stored instead. A clip's watched variable moves into the watch, which tells the fields that
// show it. Other display objects, the properties of clips and a member with a getter of its own cannot be watched.
ScriptValue Watch(ScriptCall& call)
{
    const QByteArray name = call.Text(0);
    SObjectInstance* watcher = call.Object(1);
    QSet<const SObjectInstance*>& watchGetters = ControlOf(call.engine).watchGetters;
    const ObjectProperty* existing = call.self ? call.self->FindProperty(name) : nullptr;
    STimeline* timeline = WatchedTimeline(call.self);
    const bool isClipProperty = timeline && FindClipProperty(name) >= 0;
    const bool isValid = call.self && (!call.self->GetDisplayObject() || (timeline && !isClipProperty)) &&
                         !name.isEmpty() && watcher && watcher->IsFunction() &&
                         (!existing || !existing->getter || IsWatched(existing, watchGetters));
    if (!isValid)
        return call.engine.Boolean(false);
    // The getter and the setter share this state, which lives as long as either function does.
    const auto state = std::make_shared<WatchedValue>(WatchedValue{.watcher = watcher, .extra = call.Argument(2)});
    // A member that is already watched keeps its value inside the earlier watch, so it has to be
    // read through its getter. A timeline variable of the same name is looked up last and wins
    // over the member.
    if (IsWatched(existing, watchGetters))
        state->value = call.self->GetObjectProperty(name).value_or(ScriptValue());
    else if (existing)
        state->value = existing->value;
    // The variable must leave the timeline, or it would remain as a second copy that the new
    // setter does not update.
    if (const ScriptValue* variable = timeline ? timeline->variables.FindVariable(name) : nullptr) {
        state->value = *variable;
        timeline->variables.Remove(name);
    }
    const auto get = [state](ScriptCall&) { return state->value; };
    const auto set = [state, name](ScriptCall& call) {
        // An assignment made by the watcher itself is stored directly. Otherwise a watcher that
        // assigns to its own property would call itself without end.
        if (state->isRunning || !call.self) {
            state->value = call.Argument(0);
        } else {
            state->isRunning = true;
            const ScriptValue arguments[] = {ScriptValue::String(name), state->value, call.Argument(0), state->extra};
            // With 1 held and 5 assigned, the watcher gets the name, 1, 5 and the extra value. If
            // it assigns 7 to the property and then returns 6, the 7 is held only until the call
            // ends and 6 remains.
            const ScriptValue stored = call.engine.CallFunction(*state->watcher, call.self, arguments);
            state->isRunning = false;
            state->value = stored;
        }
        // The timeline is looked up at each assignment and not captured, so an object that has
        // none by then is passed over.
        if (STimeline* watched = WatchedTimeline(call.self))
            watched->player.Fields().OnVariableChanged(*watched, name, state->value, false);
        return ScriptValue();
    };
    SObjectInstance& getter = call.engine.NewNativeFunction(get);
    watchGetters.insert(&getter);
    // Read before DeleteProperty, after which existing must not be used.
    const bool isHidden = existing && existing->isHidden;
    call.self->DeleteProperty(name);
    call.self->DefineProperty(
        {.name = name, .getter = &getter, .setter = &call.engine.NewNativeFunction(set), .isHidden = isHidden});
    return call.engine.Boolean(true);
}

// The member keeps what it holds.
ScriptValue Unwatch(ScriptCall& call)
{
    const QByteArray name = call.Text(0);
    const ObjectProperty* existing = call.self ? call.self->FindProperty(name) : nullptr;
    if (!IsWatched(existing, ControlOf(call.engine).watchGetters))
        return call.engine.Boolean(false);
    // Value and flag are copied while the watch is in place, because the value can only be had
    // through its getter.
    const ObjectProperty plain = {.name = name,
                                  .value = call.self->GetObjectProperty(name).value_or(ScriptValue()),
                                  .isHidden = existing->isHidden};
    call.self->DeleteProperty(name);
    // On a clip the value becomes a timeline variable again, the reverse of the move made in
    // Watch.
    if (STimeline* timeline = WatchedTimeline(call.self))
        SetTimelineVariable(*timeline, name, plain.value);
    else
        call.self->DefineProperty(plain);
    return call.engine.Boolean(true);
}

ScriptValue HasOwnProperty(ScriptCall& call)
{
    return call.engine.Boolean(call.self &&
                               (call.self->FindProperty(call.Text(0)) || call.self->GetOwnProperty(call.Text(0))));
}

ScriptValue IsPrototypeOf(ScriptCall& call)
{
    // The argument is the possible descendant and self the possible ancestor, hence the order.
    return call.engine.Boolean(call.self && call.Object(0) && Inherits(*call.Object(0), *call.self));
}

// The class is stored on the asset found under the given name. A second argument that is no object
// clears an earlier registration. The result tells only whether the asset was found.
ScriptValue RegisterClass(ScriptCall& call)
{
    const CharacterPtr asset = ControlOf(call.engine).FindAsset(call.clip, call.Text(0));
    if (asset)
        asset->registeredClass = call.Object(1);
    return call.engine.Boolean(asset != nullptr);
}

// Shared by apply and call: self is the function to run, and the first argument becomes the object
// it runs on. That argument is passed on twice, as an object in self and as the plain value in
// receiver. Both f.call(o, 1, 2) and f.apply(o, [1, 2]) end here with the arguments 1 and 2.
ScriptValue CallOn(const ScriptCall& call, std::span<const ScriptValue> arguments)
{
    if (!call.self)
        return {};
    ScriptCall inner{.engine = call.engine,
                     .name = call.name,
                     .self = call.Object(0),
                     .clip = call.clip,
                     .arguments = arguments,
                     .receiver = call.Argument(0)};
    return call.engine.CallFunction(*call.self, inner);
}

ScriptValue ConstructError(ScriptCall& call)
{
    // The message is set only if one is given, so that new Error() still shows the default text
    // that DefineGlobalFunctions puts on the prototype.
    if (call.isConstructor && call.Count() > 0)
        call.self->SetObjectProperty("message", call.Argument(0));
    return ConstructPlainObject(call);
}

ScriptValue ErrorText(ScriptCall& call)
{
    return call.self ? call.self->GetObjectProperty("message").value_or(ScriptValue()) : ScriptValue();
}

// Reads a sign, a 0x prefix and then digits up to the first that does not fit the radix. Without a
// radix, 0x means 16, a text of octal digits that starts with 0 means 8, and anything else 10. So
// "-0x1F" gives -31, "010" gives 8, "08" gives 8 by way of radix 10, and "12px" gives 12.
ScriptValue ParseInt(ScriptCall& call)
{
    constexpr int kMaxRadix = 36;
    const QByteArray text = call.Text(0).trimmed();
    // The test counts as 1 or 0, so one sign at most is skipped. It is applied to the result at
    // the end.
    QByteArrayView digits = QByteArrayView(text).sliced(text.startsWith('-') || text.startsWith('+'));
    int radix = IntegerArgument(call, 1);
    if ((radix == 0 || radix == 16) && (digits.startsWith("0x") || digits.startsWith("0X"))) {
        digits = digits.sliced(2);
        radix = 16;
    } else if (radix == 0) {
        const bool isOctal = digits.startsWith('0') &&
                             std::ranges::all_of(digits, [](char digit) { return RadixDigitValue(digit) < 8; });
        radix = isOctal ? 8 : 10;
    }
    // Tested once the prefix is gone: "0x" alone leaves no digits, and "9" has no usable first
    // digit in radix 8. The test for emptiness must come before front(), which needs a character.
    if (radix < 2 || radix > kMaxRadix || digits.isEmpty() || RadixDigitValue(digits.front()) >= radix)
        return ScriptValue::Number(kNotANumber);
    // Summed in a double, so a long number loses precision where an integer would overflow.
    double value = 0;
    for (qsizetype i = 0; i < digits.size() && RadixDigitValue(digits[i]) < radix; ++i)
        value = value * radix + RadixDigitValue(digits[i]);
    return ScriptValue::Number(text.startsWith('-') ? -value : value);
}

ScriptValue ParseFloat(ScriptCall& call)
{
    // The pattern is tied to the start only, so what follows the number is ignored: "3.5em" gives
    // 3.5, because an e without digits is not taken as an exponent.
    static const QRegularExpression kNumber(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = kNumber.match(call.WideText(0));
    return ScriptValue::Number(match.hasMatch() ? match.captured(1).toDouble() : kNotANumber);
}

// Takes a function, or an object and the name of its method; then the period and the arguments.
ScriptValue SetInterval(ScriptCall& call)
{
    SObjectInstance* callee = call.Object(0);
    // In setInterval(f, 50, a) the period is argument 1, in setInterval(o, "m", 50, a) it is
    // argument 2, and a is passed on in both. Without a period no interval is started.
    const int periodIndex = callee && callee->IsFunction() ? 1 : 2;
    if (!callee || call.Count() <= periodIndex)
        return {};
    const QByteArray method = periodIndex == 2 ? call.Text(1) : QByteArray();
    const std::vector<ScriptValue> arguments(call.arguments.begin() + periodIndex + 1, call.arguments.end());
    // The arguments are copied because the callback runs after this call has ended. The engine is
    // held by reference and has to outlive the interval.
    const auto fire = [&engine = call.engine, callee, method, arguments] {
        if (method.isEmpty())
            engine.CallFunction(*callee, nullptr, arguments);
        else
            CallHandler(engine, *callee, method, arguments);
    };
    return ScriptValue::Integer(ControlOf(call.engine).AddInterval(IntegerArgument(call, periodIndex), fire));
}

ScriptValue ClearInterval(ScriptCall& call)
{
    ControlOf(call.engine).RemoveInterval(IntegerArgument(call, 0));
    return {};
}

// Null, undefined and the booleans become empty elements named after the value. Numbers keep their
// type, and everything else goes out as a string in its text form, escaped so that its characters
// cannot break the XML. The index must be below the argument count.
QString ArgumentElement(const ScriptCall& call, int index)
{
    const ScriptValue& value = call.arguments[index];
    if (value.IsNullOrUndefined())
        return value.type == ValueType::Null ? QStringLiteral("<null/>") : QStringLiteral("<undefined/>");
    if (value.type == ValueType::Boolean)
        return u'<' + call.WideText(index) + QLatin1String("/>");
    return QStringLiteral("<%1>%2</%1>")
        .arg(QLatin1String(value.IsNumber() ? "number" : "string"), call.WideText(index).toHtmlEscaped());
}

ScriptValue CallContainer(ScriptCall& call)
{
    QString arguments;
    for (int i = 1; i < call.Count(); ++i)
        arguments += ArgumentElement(call, i);
    // The script gets null whether or not a container is there to take the call. Both texts go
    // into a single arg call, which fills the markers in one pass; with chained calls, a %2 inside
    // the name would be replaced as well.
    if (const auto& send = ControlOf(call.engine).callContainer)
        send(QStringLiteral(R"(<invoke name="%1" returntype="xml"><arguments>%2</arguments></invoke>)")
                 .arg(call.WideText(0).toHtmlEscaped(), arguments));
    return ScriptValue::Null();
}

void DefineExternalInterface(ScriptEngine& engine)
{
    // Each turn installs a new object on the holder and then makes it the holder, which builds the
    // chain flash.external.ExternalInterface. After the loop the holder is the innermost object,
    // which gets call and available.
    SObjectInstance* holder = &engine.GetGlobal();
    for (const char* name : {"flash", "external", "ExternalInterface"}) {
        SObjectInstance& package = engine.NewObject(nullptr);
        std::exchange(holder, &package)->InstallMember(name, package);
    }
    holder->InstallMember("call", engine.NewNativeFunction(CallContainer));
    DefineConstant(*holder, "available", engine.Boolean(true));
}

} // namespace

void AddCoreClasses(ScriptDialect& dialect)
{
    // toString and valueOf answer from receiver, the value the method was called on, and so do not
    // need self.
    dialect.SetClass({
        .name = "Object",
        .constructor = ConstructObject,
        .staticMethods = {{"registerClass", RegisterClass}},
        .methods = {{"addProperty", AddProperty},
                    {"hasOwnProperty", HasOwnProperty},
                    {"isPrototypeOf", IsPrototypeOf},
                    {"toString",
                     [](ScriptCall& call) { return ScriptValue::String(call.engine.TextOf(call.receiver)); }},
                    {"valueOf", [](ScriptCall& call) { return call.receiver; }},
                    {"watch", Watch},
                    {"unwatch", Unwatch}},
    });
    dialect.SetClass({
        .name = "Function",
        .methods = {{"apply", [](ScriptCall& call) { return CallOn(call, ElementsOf(call.engine, call.Argument(1))); }},
                    {"call", [](ScriptCall& call) { return CallOn(call, call.arguments.subspan(call.Count() > 0)); }}},
    });
    dialect.SetClass({.name = "Error", .constructor = ConstructError, .methods = {{"toString", ErrorText}}});
}

void DefineGlobalFunctions(ScriptEngine& engine)
{
    // A missing argument counts as not a number, so isNaN() is true and isFinite() is false.
    // escape also encodes the four marks that toPercentEncoding would leave alone: "a.b" becomes
    // "a%2Eb".
    const MethodTable functions = {
        {"parseInt", ParseInt},
        {"parseFloat", ParseFloat},
        {"isNaN",
         [](ScriptCall& call) { return call.engine.Boolean(std::isnan(NumberArgument(call, 0, kNotANumber))); }},
        {"isFinite",
         [](ScriptCall& call) { return call.engine.Boolean(std::isfinite(NumberArgument(call, 0, kNotANumber))); }},
        {"escape", [](ScriptCall& call) { return ScriptValue::String(call.Text(0).toPercentEncoding({}, "-._~")); }},
        {"unescape",
         [](ScriptCall& call) { return ScriptValue::String(QByteArray::fromPercentEncoding(call.Text(0))); }},
        {"setInterval", SetInterval},
        {"clearInterval", ClearInterval},
        // The screen is brought up to date after every event anyway.
        {"updateAfterEvent", [](ScriptCall&) { return ScriptValue(); }},
    };
    SObjectInstance& global = engine.GetGlobal();
    for (const NativeMethod& function : functions)
        global.InstallMember(function.name, engine.NewNativeFunction(function.function));
    DefineConstant(global, "NaN", ScriptValue::Number(kNotANumber));
    DefineConstant(global, "Infinity", ScriptValue::Number(HUGE_VAL));
    for (const char* member : {"name", "message"})
        DefineConstant(*engine.GetClassPrototype("Error"), member, ScriptValue::String("Error"));
    if (engine.Version() >= kFirstContainerCallVersion)
        DefineExternalInterface(engine);
}

} // namespace zanvo
