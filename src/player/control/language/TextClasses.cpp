#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/Variables.h"
#include "player/text/EditTextField.h"

namespace zanvo {
namespace {

// A property of a field; nothing once the field has been removed.
NativeFunction OnField(std::function<ScriptValue(ScriptCall&, EditTextField&)> function)
{
    return [=](ScriptCall& call) {
        PlacedObject* shown = call.self ? call.self->GetDisplayObject() : nullptr;
        return shown && shown->field ? function(call, *shown->field) : ScriptValue();
    };
}

// A field bound to a variable shows what the variable holds, so the text is stored there.
ScriptValue SetText(ScriptCall& call, EditTextField& field)
{
    const QByteArray text = call.Text(0);
    PlacedObject& object = field.Object();
    if (!field.record.variable.isEmpty() && object.parent)
        SetVariable(call.engine, object.parent, field.record.variable, ScriptValue::String(text));
    field.SetFieldText(text);
    return {};
}

ScriptValue GetText(ScriptCall&, EditTextField& field)
{
    return ScriptValue::String(field.GetFieldText());
}

ScriptValue GetLength(ScriptCall& call, EditTextField& field)
{
    return ScriptValue::Integer(int(call.engine.GetPlayer().DecodeText(field.GetFieldText()).size()));
}

ScriptValue GetScroll(ScriptCall&, EditTextField& field)
{
    return ScriptValue::Integer(field.Scroll() + 1);
}

ScriptValue SetScroll(ScriptCall& call, EditTextField& field)
{
    field.SetScroll(IntegerArgument(call, 0, 1) - 1);
    return {};
}

ScriptValue GetMaxScroll(ScriptCall&, EditTextField& field)
{
    return ScriptValue::Integer(field.MaxScroll() + 1);
}

ScriptValue GetVariableName(ScriptCall&, EditTextField& field)
{
    return field.record.variable.isEmpty() ? ScriptValue::Null() : ScriptValue::String(field.record.variable);
}

} // namespace

void AddTextClasses(ScriptDialect& dialect)
{
    dialect.SetClass({.name = "TextField", .constructor = ConstructPlainObject});
}

void DefineTextMembers(ScriptEngine& engine)
{
    SObjectInstance& prototype = *engine.GetClassPrototype("TextField");
    DefineAccessor(engine, prototype, "text", OnField(GetText), OnField(SetText));
    DefineAccessor(engine, prototype, "length", OnField(GetLength));
    DefineAccessor(engine, prototype, "scroll", OnField(GetScroll), OnField(SetScroll));
    DefineAccessor(engine, prototype, "maxscroll", OnField(GetMaxScroll));
    DefineAccessor(engine, prototype, "variable", OnField(GetVariableName));
}

} // namespace zanvo
