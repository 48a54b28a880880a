/*
 * Assembles the built-in language tables and provides the means to search and change a dialect.
 * MakeBuiltInDialect registers the action handlers group by group and then fills the classes,
 * markers and method tables. The engine and the contexts afterwards only look things up in the
 * result.
 */
#include "player/script/ScriptDialect.h"

#include "player/script/actions/Actions.h"
#include "player/script/library/Library.h"

#include <algorithm>

namespace zanvo {
namespace {

ScriptDialect MakeBuiltInDialect()
{
    ScriptDialect dialect;
    AddStackActions(dialect);
    AddNumberActions(dialect);
    AddTextActions(dialect);
    AddVariableActions(dialect);
    AddCallActions(dialect);
    AddMovieActions(dialect);
    AddUrlActions(dialect);

    dialect.classes = {ObjectClass(), MathClass(), DateClass(), ArrayClass(), ColorClass()};
    dialect.markers = {{"String"},    {"Number"},    {"Boolean"},   KeyMarker(),
                       MouseMarker(), StageMarker(), {"MovieClip"}, {"Function"}};
    dialect.valueMethods = ValueMethods();
    dialect.stringMethods = StringMethods();
    dialect.clipMethods = ClipMethods();
    dialect.globalFunctions = GlobalFunctions();
    return dialect;
}

} // namespace

const ScriptDialect& ScriptDialect::BuiltIn()
{
    // Built on first use and then shared, so engines can keep a pointer to it for as long as the
    // program runs.
    static const ScriptDialect dialect = MakeBuiltInDialect();
    return dialect;
}

void ScriptDialect::SetActions(std::initializer_list<std::pair<ActionCode, ActionHandler>> handlers)
{
    for (const auto& [code, handler] : handlers)
        SetAction(code, handler);
}

void ScriptDialect::SetClass(NativeClass nativeClass)
{
    const auto same = std::find_if(classes.begin(), classes.end(), [&](const NativeClass& other) {
        return qstrcmp(other.name, nativeClass.name) == 0;
    });
    // A replacement takes the old entry's place, which keeps the order of the classes; a new name
    // goes to the end.
    if (same == classes.end())
        classes.push_back(std::move(nativeClass));
    else
        *same = std::move(nativeClass);
}

const MarkerClass* ScriptDialect::FindMarker(const ScriptValue& value) const
{
    // A marker is an undefined value with a text, such as byte 1 followed by "String". Ordinary
    // undefined has no text and is turned away before the search.
    if (value.type != ValueType::Undefined || value.text.isEmpty())
        return nullptr;
    const auto found = std::find_if(markers.begin(), markers.end(),
                                    [&](const MarkerClass& marker) { return marker.Value() == value; });
    return found == markers.end() ? nullptr : &*found;
}

} // namespace zanvo
