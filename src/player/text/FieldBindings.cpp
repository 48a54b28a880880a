/*
 * Ties edit text fields to script variables in both directions. A field's variable path is
 * resolved to a timeline and a name; a changed variable is written to the fields that resolve to
 * the same pair, and an edited field is written back to its variable. Focus can pass to another
 * field with the same variable and depth: RememberFocus has to run while the old field has the
 * focus, and RefreshFromVariable hands it on.
 */
#include "player/text/FieldBindings.h"

#include "player/Player.h"
#include "player/movie/ByteText.h"
#include "player/script/ScriptEngine.h"
#include "player/script/TargetPaths.h"

namespace zanvo {
namespace {

// Null once a move has put another kind of character in the field's place.
EditTextField* FieldOf(const PlacedObject* object)
{
    return object && object->Is(CharacterType::EditText) ? object->field.get() : nullptr;
}

} // namespace

void FieldBindings::CreateField(PlacedObject& object)
{
    // Null entries are swept out only once the list has more than doubled since the last sweep:
    // after one that left 100, the next comes at 201 entries or more.
    if (m_objects.size() > 2 * m_sizeAfterPruning) {
        std::erase(m_objects, nullptr);
        m_sizeAfterPruning = m_objects.size();
    }
    // An object that already has a field is already listed, so replacing its field must not add it
    // again.
    if (!object.field)
        m_objects.emplace_back(&object);
    object.field = std::make_unique<EditTextField>(object);
}

FieldBindings::Binding FieldBindings::Resolve(PlacedObject& scope, const QByteArray& variable)
{
    const VariablePath path = SplitTargetVariable(m_player.Scripts(), variable);
    const PlacedObject* holder =
        path.target.isEmpty() ? &scope : FindTarget(m_player.Scripts(), &scope, path.target, true);
    // A path that leads nowhere gives a null timeline, which callers take as not bound.
    return {holder ? holder->timeline : nullptr, path.name};
}

FieldBindings::Binding FieldBindings::BindingOf(const EditTextField& field)
{
    PlacedObject& parent = *field.Object().parent;
    if (field.record.variable.isEmpty())
        return {};
    // From version 6 a path starts at the field's parent, before that at the root object of the
    // parent's timeline. The field's object must have a parent.
    return Resolve(m_player.Version() >= 6 ? parent : *parent.timeline->rootObject, field.record.variable);
}

std::vector<WeakPtr<PlacedObject>> FieldBindings::BoundTo(const STimeline& timeline, const QByteArray& name)
{
    std::vector<WeakPtr<PlacedObject>> bound;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const EditTextField* field = FieldOf(m_objects[i]);
        const QByteArrayView variable = field ? field->record.variable : QByteArray();
        // A cheap test before the path is resolved: "/a:score" can only be bound to "score"
        // because it ends with that name.
        if (variable.size() < name.size() || !field || !EqualNoCase(variable.last(name.size()), name))
            continue;
        if (const Binding binding = BindingOf(*field); binding.timeline == &timeline && EqualNoCase(binding.name, name))
            bound.push_back(m_objects[i]);
    }
    return bound;
}

EditTextField* FieldBindings::FindBoundField(PlacedObject& scope, const QByteArray& variable)
{
    const Binding binding = Resolve(scope, variable);
    const auto bound =
        binding.timeline ? BoundTo(*binding.timeline, binding.name) : std::vector<WeakPtr<PlacedObject>>();
    return bound.empty() ? nullptr : FieldOf(bound.front());
}

void FieldBindings::OnVariableChanged(const STimeline& timeline, const QByteArray& name, const ScriptValue& value,
                                      bool force)
{
    for (const PlacedObject* object : BoundTo(timeline, name)) {
        // The field with the focus is left alone unless forced, so that its text is not replaced
        // during editing. The pointers are weak, so an object that goes while others are updated
        // is passed over.
        if (object && (force || object != m_player.focusedText))
            object->field->SetFieldText(m_player.Scripts().ValueToText(value));
    }
}

void FieldBindings::RefreshFromVariable(EditTextField& field)
{
    ScriptEngine& engine = m_player.Scripts();
    if (const auto [timeline, name] = BindingOf(field); timeline) {
        const PlacedObject* namesake = FindNamedChild(engine, *timeline->rootObject, name);
        if (namesake && namesake->character->IsClip())
            engine.ReportNameClash(timeline->rootObject, name);
        const std::optional<QByteArray>& initial = field.record.initialText;
        // An existing variable wins over the field's text; otherwise the initial text becomes the
        // variable's value.
        if (const ScriptValue* value = timeline->variables.FindVariable(name))
            field.SetFieldText(engine.ValueToText(*value));
        else
            SetTimelineVariable(*timeline, name, initial ? ScriptValue::String(*initial) : ScriptValue());
    }
    // Comes after the text is set, because the remembered selection is clamped to the text's
    // length.
    TakeOverFocus(field);
}

void FieldBindings::StoreInVariable(EditTextField& field)
{
    // The label and text are taken and the object held weakly up front, as the field may be gone
    // once the variable is set or the frame has run.
    const WeakPtr<PlacedObject> object = &field.Object();
    const QByteArray label = field.record.variable + "_changed";
    const QByteArray text = field.GetFieldText();
    const auto [timeline, name] = BindingOf(field);
    if (!timeline)
        return;
    const ScriptValue* value = timeline->variables.FindVariable(name);
    // A missing variable counts as empty text, so an unchanged or still empty field neither writes
    // nor calls the frame.
    if (text == (value ? m_player.Scripts().ValueToText(*value) : QByteArray()))
        return;
    SetTimelineVariable(*timeline, name, ScriptValue::String(text), false);
    // For the variable "score" this is the frame labelled "score_changed", sought on the field's
    // own timeline and not on the one that holds the variable.
    if (const int frame = object ? object->timeline->FindLabel(label) : -1; frame >= 0)
        object->timeline->CallFrame(frame);
    if (object && !m_player.focusedText)
        m_player.SetFocusedText(object);
}

void FieldBindings::RememberFocus()
{
    if (const EditTextField* field = FieldOf(m_player.focusedText))
        m_focus = {field->record.variable, field->Object().depth, field->Selection()};
}

void FieldBindings::TakeOverFocus(EditTextField& field)
{
    PlacedObject& object = field.Object();
    // Focus held by another object is not taken away, and the field must match in both depth and
    // variable.
    if (!m_focus || (m_player.focusedText && m_player.focusedText != &object) || m_focus->depth != object.depth ||
        !EqualNoCase(m_focus->variable, field.record.variable))
        return;
    m_player.focusedText = &object;
    field.SetSelection(m_focus->selection);
}

} // namespace zanvo
