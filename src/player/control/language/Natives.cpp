/*
 * Supplies the groundwork that the actions and classes of this folder build on: truth tests,
 * conversion to primitive values, reading of arguments, definition of members and a list of
 * listeners. Conversion of an object goes through ToPrimitive, which may run script functions, and
 * ToText builds on it. Listeners live in a hidden-by-name array on the script object itself, which
 * AddListener and RemoveListener change and Broadcast reads. Functions that meet a value of the
 * wrong kind mostly answer with null or an empty value, so callers test the result.
 */
#include "player/control/language/Natives.h"

#include "player/control/ControlPlayer.h"
#include "player/script/library/ArrayData.h"

#include <cmath>

namespace zanvo {
namespace {

constexpr char kListeners[] = "_listeners";
constexpr int kFirstVersionWithTrueTexts = 7;
// Bounds the walk in Inherits: a ring of prototypes would otherwise keep it going for ever.
constexpr int kMaxPrototypeDepth = 256;

// Makes the array on first use, so even a removal leaves one behind. The answer is null without an
// object to work on, or when the member no longer holds an array. The pointer leads into the
// array's own storage, so changes through it are what a script sees.
std::vector<ScriptValue>* ListenersOf(const ScriptCall& call)
{
    if (!call.self)
        return nullptr;
    if (!call.self->FindProperty(kListeners))
        call.self->InstallMember(kListeners, NewArrayObject(call.engine, nullptr));
    const SObjectInstance* array = call.engine.Resolve(call.self->FindProperty(kListeners)->value);
    CArrayData* data = array ? array->GetNativeData<CArrayData>() : nullptr;
    return data ? &data->elements : nullptr;
}

// Takes out every entry equal to the argument and answers whether there was at least one.
ScriptValue RemoveListener(ScriptCall& call)
{
    std::vector<ScriptValue>* listeners = ListenersOf(call);
    return call.engine.Boolean(listeners && std::erase(*listeners, call.Argument(0)) > 0);
}

// Removing first keeps a listener in the list once and moves it to the end: adding A, B and A
// again leaves B, A. An argument that is no object is not stored, yet the answer is still true.
ScriptValue AddListener(ScriptCall& call)
{
    RemoveListener(call);
    if (std::vector<ScriptValue>* listeners = ListenersOf(call); listeners && call.Object(0))
        listeners->push_back(call.Argument(0));
    return call.engine.Boolean(true);
}

} // namespace

// The cast is to a reference, so an engine whose player is of another kind makes it throw.
ControlPlayer& ControlOf(const ScriptEngine& engine)
{
    return dynamic_cast<ControlPlayer&>(engine.GetPlayer());
}

// Any object is true without being asked for its valueOf. From version 7 on a text is true unless
// empty, so "0" is true; before that the number it converts to decides.
bool IsTrue(const ScriptEngine& engine, const ScriptValue& value)
{
    if (engine.Resolve(value))
        return true;
    if (value.IsString() && engine.Version() >= kFirstVersionWithTrueTexts)
        return !value.text.isEmpty();
    const double number = engine.ValueToNumber(value);
    // NaN differs from 0 and so needs a test of its own to count as false.
    return number != 0 && !std::isnan(number);
}

// Tries valueOf and then toString, or toString alone for Text. A method that is missing or answers
// with another object is passed over. When none is left, and for an object backed by a clip, the
// engine's own text form is the answer.
ScriptValue ToPrimitive(ScriptEngine& engine, const ScriptValue& value, Preference preference)
{
    SObjectInstance* object = engine.Resolve(value);
    if (!object)
        return value;
    for (const char* name : {"valueOf", "toString"}) {
        if (object->IsClipBacked() || (preference == Preference::Text && qstrcmp(name, "valueOf") == 0))
            continue;
        SObjectInstance* method = engine.Resolve(object->GetObjectProperty(name).value_or(ScriptValue()));
        if (!method)
            continue;
        if (ScriptValue result = engine.CallFunction(*method, object); !engine.Resolve(result))
            return result;
    }
    return ScriptValue::String(object->StringForm());
}

QByteArray ToText(ScriptEngine& engine, const ScriptValue& value)
{
    return engine.TextOf(ToPrimitive(engine, value, Preference::Text));
}

SObjectInstance* PrototypeOfPrimitive(ScriptEngine& engine, const ScriptValue& value)
{
    if (value.IsNullOrUndefined() || engine.Resolve(value))
        return nullptr;
    return engine.GetClassPrototype(value.IsString() ? "String" : value.IsNumber() ? "Number" : "Boolean");
}

// The walk begins at the object's prototype, so an object does not inherit from itself.
bool Inherits(const SObjectInstance& object, const SObjectInstance& prototype)
{
    const SObjectInstance* link = object.GetPrototype();
    for (int depth = 0; link && link != &prototype && depth < kMaxPrototypeDepth; ++depth)
        link = link->GetPrototype();
    return link == &prototype;
}

// An argument passed as undefined counts as absent too; null does not and is converted to a
// number.
double NumberArgument(const ScriptCall& call, int index, double whenAbsent)
{
    const ScriptValue argument = call.Argument(index);
    return argument.type == ValueType::Undefined ? whenAbsent : call.engine.ValueToNumber(argument);
}

int IntegerArgument(const ScriptCall& call, int index, int whenAbsent)
{
    return TruncateToInt32(NumberArgument(call, index, whenAbsent));
}

std::vector<ScriptValue> ElementsOf(const ScriptEngine& engine, const ScriptValue& value)
{
    const SObjectInstance* object = engine.Resolve(value);
    const CArrayData* array = object ? object->GetNativeData<CArrayData>() : nullptr;
    return array ? array->elements : std::vector<ScriptValue>();
}

// With `first` as 1, the arguments 2.7 and 3.9 arrive as 2.7 and 3. Texts and other values pass
// unchanged.
NativeFunction WithWholeNumbers(NativeFunction function, int first)
{
    return [=](const ScriptCall& call) {
        std::vector<ScriptValue> arguments(call.arguments.begin(), call.arguments.end());
        for (int i = first; i < call.Count(); ++i) {
            if (arguments[i].IsNumber())
                arguments[i] = ScriptValue::Integer(IntegerArgument(call, i));
        }
        // The copied call only refers to the local vector, so the function must not keep its
        // arguments after it returns.
        ScriptCall whole = call;
        whole.arguments = arguments;
        return function(whole);
    };
}

ScriptValue WarnUnsupported(ScriptCall& call)
{
    call.Warn(&ScriptEngine::ReportNotSupportedInPlayer);
    return {};
}

ScriptValue ConstructPlainObject(ScriptCall& call)
{
    return call.isConstructor ? call.self->Reference() : ScriptValue();
}

void DefineConstant(SObjectInstance& object, const QByteArray& name, ScriptValue value)
{
    object.DefineProperty({.name = name, .value = std::move(value), .isHidden = true});
}

void DefineAccessor(ScriptEngine& engine, SObjectInstance& object, const QByteArray& name, NativeFunction get,
                    NativeFunction set)
{
    object.DefineProperty({.name = name,
                           .getter = &engine.NewNativeFunction(std::move(get)),
                           .setter = set ? &engine.NewNativeFunction(std::move(set)) : nullptr,
                           .isHidden = true});
}

// A variable of the timeline hides a property of the same name. A property with a getter gives
// null, since only running the getter could tell its value. The pointer leads to the stored value
// itself, so it should not be held while scripts run.
const ScriptValue* PeekMember(const PlacedObject& object, const QByteArray& name)
{
    if (const ScriptValue* value = object.HasOwnTimeline() ? object.timeline->variables.FindVariable(name) : nullptr)
        return value;
    const ObjectProperty* property = object.scriptObject ? object.scriptObject->FindInheritedProperty(name) : nullptr;
    return property && !property->getter ? &property->value : nullptr;
}

void CallHandler(ScriptEngine& engine, SObjectInstance& object, const QByteArray& name,
                 std::span<const ScriptValue> arguments)
{
    if (SObjectInstance* handler = engine.Resolve(object.GetObjectProperty(name).value_or(ScriptValue())))
        engine.CallFunction(*handler, &object, arguments);
}

MethodTable ListenerMethods()
{
    return {{"addListener", AddListener}, {"removeListener", RemoveListener}};
}

void Broadcast(ScriptEngine& engine, SObjectInstance& source, const QByteArray& name,
               std::span<const ScriptValue> arguments)
{
    const ObjectProperty* listeners = source.FindProperty(kListeners);
    // ElementsOf hands out a copy, so a handler may add or remove listeners during the round; the
    // change shows at the next broadcast.
    for (const ScriptValue& listener : ElementsOf(engine, listeners ? listeners->value : ScriptValue())) {
        if (SObjectInstance* object = engine.Resolve(listener))
            CallHandler(engine, *object, name, arguments);
    }
}

std::optional<ScriptValue> CBoxedValue::GetMember(const QString& name) const
{
    if (!value.IsString() || name != u"length")
        return {};
    return ScriptValue::Integer(TextLength(value.text, m_engine.Units(true)));
}

} // namespace zanvo
