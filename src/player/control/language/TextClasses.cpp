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

ScriptValue GetType(ScriptCall&, EditTextField& field)
{
    return ScriptValue::String(field.record.Has(EditTextData::ReadOnly) ? "dynamic" : "input");
}

void SetFlag(EditTextField& field, uint16_t flag, bool on)
{
    if (field.record.Has(EditTextData::Flag(flag)) == on)
        return;
    field.record.flags ^= flag;
    field.RecordChanged();
}

ScriptValue SetType(ScriptCall& call, EditTextField& field)
{
    const QByteArray type = call.Text(0).toLower();
    if (type == "input" || type == "dynamic")
        SetFlag(field, EditTextData::ReadOnly, type == "dynamic");
    return {};
}

ScriptValue GetMaxChars(ScriptCall&, EditTextField& field)
{
    return field.record.maxLength > 0 ? ScriptValue::Integer(field.record.maxLength) : ScriptValue::Null();
}

// Null or anything below 1 lifts the limit.
ScriptValue SetMaxChars(ScriptCall& call, EditTextField& field)
{
    constexpr int kLongest = 0xFFFF;
    field.record.maxLength = std::clamp(IntegerArgument(call, 0), 0, kLongest);
    return {};
}

ScriptValue GetTextColor(ScriptCall&, EditTextField& field)
{
    return ScriptValue::Integer(int(field.record.color.ToPixel() & 0xFFFFFF));
}

ScriptValue SetTextColor(ScriptCall& call, EditTextField& field)
{
    const uint32_t rgb = uint32_t(IntegerArgument(call, 0));
    field.record.color.red = rgb >> 16 & 0xFF;
    field.record.color.green = rgb >> 8 & 0xFF;
    field.record.color.blue = rgb & 0xFF;
    field.record.flags |= EditTextData::HasTextColor;
    field.RecordChanged();
    return {};
}

// The switches of a field, each kept in one bit of its record.
struct FlagProperty {
    const char* name;
    EditTextData::Flag flag;
    // The property is true while the bit is clear.
    bool inverted = false;
};

constexpr FlagProperty kFlagProperties[] = {
    {"multiline", EditTextData::Multiline},
    {"wordWrap", EditTextData::WordWrap},
    {"password", EditTextData::Password},
    {"border", EditTextData::Border},
    {"html", EditTextData::Html},
    {"embedFonts", EditTextData::UseOutlines},
    {"selectable", EditTextData::NoSelect, true},
};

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
    DefineAccessor(engine, prototype, "type", OnField(GetType), OnField(SetType));
    DefineAccessor(engine, prototype, "maxChars", OnField(GetMaxChars), OnField(SetMaxChars));
    DefineAccessor(engine, prototype, "textColor", OnField(GetTextColor), OnField(SetTextColor));
    for (const auto& [name, flag, inverted] : kFlagProperties) {
        const auto get = [flag, inverted](ScriptCall& call, EditTextField& field) {
            return call.engine.Boolean(field.record.Has(flag) != inverted);
        };
        const auto set = [flag, inverted](ScriptCall& call, EditTextField& field) {
            SetFlag(field, flag, IsTrue(call.engine, call.Argument(0)) != inverted);
            return ScriptValue();
        };
        DefineAccessor(engine, prototype, name, OnField(get), OnField(set));
    }
}

} // namespace zanvo
