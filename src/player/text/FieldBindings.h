#pragma once

#include "player/script/Variables.h"
#include "player/text/EditTextField.h"

namespace zanvo {

// The fields of one player, and how they follow the variables that they show.
class FieldBindings {
public:
    explicit FieldBindings(SPlayer& player) : m_player(player) {}

    void CreateField(PlacedObject& object);
    // Takes the variable's value, or creates the variable from the field's initial text.
    void RefreshFromVariable(EditTextField& field);
    // Without `force`, the field that has the focus keeps its text.
    void OnVariableChanged(const STimeline& timeline, const QByteArray& name, const ScriptValue& value, bool force);
    // After the user has changed the text: sets the variable and calls the frame labelled "<variable>_changed".
    void StoreInVariable(EditTextField& field);
    // The first field that shows the variable, which may have a path; null without one.
    EditTextField* FindBoundField(PlacedObject& scope, const QByteArray& variable);

    // Between these, a new field with the focused one's variable and depth takes over its focus and selection.
    void RememberFocus();
    void ForgetFocus() { m_focus.reset(); }

    // The Insert key has been pressed.
    bool overwrites = false;

private:
    struct RememberedFocus {
        QByteArray variable;
        int depth = 0;
        FieldSelection selection;
    };
    struct Binding {
        // Null when the path leads nowhere.
        STimeline* timeline = nullptr;
        QByteArray name;
    };

    Binding Resolve(PlacedObject& scope, const QByteArray& variable);
    Binding BindingOf(const EditTextField& field);
    std::vector<WeakPtr<PlacedObject>> BoundTo(const STimeline& timeline, const QByteArray& name);
    void TakeOverFocus(EditTextField& field);

    SPlayer& m_player;
    std::vector<WeakPtr<PlacedObject>> m_objects;
    size_t m_sizeAfterPruning = 0;
    std::optional<RememberedFocus> m_focus;
};

} // namespace zanvo
