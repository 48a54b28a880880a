/*
 * Makes script classes of the built-in Key and Mouse objects, adds the listener methods to both
 * and gives Stage its properties. AddInputClasses must have filled the dialect first, because
 * DefineInputMembers looks up the class objects of Key and Stage on the engine.
 */
#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/library/Library.h"

namespace zanvo {
namespace {

// Of two functions of the same name the later one stays.
NativeClass Broadcaster(const MarkerClass& builtIn, const MethodTable& more = {})
{
    NativeClass result{.name = builtIn.name, .staticMethods = builtIn.methods};
    // The order decides: a function in more replaces a built-in one, and the listener methods
    // replace both.
    for (const MethodTable& table : {more, ListenerMethods()})
        result.staticMethods.insert(result.staticMethods.end(), table.begin(), table.end());
    return result;
}

} // namespace

void AddInputClasses(ScriptDialect& dialect)
{
    const auto getCode = [](ScriptCall& call) { return ScriptValue::Number(ControlOf(call.engine).LastKeyCode()); };
    dialect.SetClass(Broadcaster(KeyMarker(), {{"getCode", getCode}}));
    dialect.SetClass(Broadcaster(MouseMarker()));
    dialect.SetClass({.name = "Stage"});
}

void DefineInputMembers(ScriptEngine& engine)
{
    constexpr std::pair<const char*, int> kKeys[] = {
        {"BACKSPACE", 8}, {"TAB", 9},       {"ENTER", 13},  {"SHIFT", 16},     {"CONTROL", 17},
        {"ALT", 18},      {"CAPSLOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32},     {"PGUP", 33},
        {"PGDN", 34},     {"END", 35},      {"HOME", 36},   {"LEFT", 37},      {"UP", 38},
        {"RIGHT", 39},    {"DOWN", 40},     {"INSERT", 45}, {"DELETEKEY", 46},
    };
    for (const auto& [name, code] : kKeys)
        DefineConstant(*engine.GetClassObject("Key"), name, ScriptValue::Integer(code));

    // The class entry for Stage is empty, and its accessors pass reads and writes on to the
    // functions of the marker. The result of a read is dereferenced unasked, so each name listed
    // here must be one that getMember answers.
    const MarkerClass stage = StageMarker();
    for (const char* name : {"width", "height", "scaleMode", "align"}) {
        const auto set = [name, write = stage.setMember](ScriptCall& call) {
            write(call.engine, name, call.Argument(0));
            return ScriptValue();
        };
        DefineAccessor(
            engine, *engine.GetClassObject("Stage"), name,
            [name, read = stage.getMember](ScriptCall& call) { return *read(call.engine, name); }, set);
    }
}

} // namespace zanvo
