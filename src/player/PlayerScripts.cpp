/*
 * Connects the player to its script engine and to the text field that has the focus. Clicks and
 * keys reach a field through FocusedField, which reads the focusedText that SetFocusedText
 * maintains. SeekScope brackets a seek so that the field bindings can remember the focus across
 * it.
 */
#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/text/FieldBindings.h"

namespace zanvo {

void SPlayer::RunActions()
{
    if (m_started)
        m_scripts->Run();
}

void SPlayer::RestartScripts()
{
    const ScriptDialect& dialect = m_scripts->Dialect();
    m_scripts = std::make_unique<ScriptEngine>(*this);
    m_scripts->SetDialect(dialect);
    scriptsAborted = false;
}

ButtonBehavior SPlayer::BehaviorOf(const PlacedObject& object) const
{
    const ButtonData* data = object.character ? object.character->Get<ButtonData>() : nullptr;
    return {.isButton = data != nullptr, .trackAsMenu = data && data->trackAsMenu};
}

void SPlayer::SetFocusedText(PlacedObject* object)
{
    if (focusedText == object)
        return;
    // Both the old and the new field have their selection shrunk to the caret, so no marked text
    // is left behind or carried in.
    for (PlacedObject* text : {focusedText.Get(), object}) {
        if (text && text->field)
            text->field->SetSelection({text->field->Selection().caret, text->field->Selection().caret});
    }
    // Called while focusedText still names the old object; the caret is then switched on so that
    // it shows at once.
    OnFocusMoved(focusedText, object);
    focusedText = object;
    caretOn = true;
}

EditTextField* SPlayer::FocusedField() const
{
    return focusedText && focusedText->Is(CharacterType::EditText) ? focusedText->field.get() : nullptr;
}

bool SPlayer::IsTextSelecting() const
{
    return FocusedField() && FocusedField()->Selection().selecting;
}

void SPlayer::ClickFocusedText(TwipPoint point, bool buttonDown)
{
    if (EditTextField* field = FocusedField())
        field->ClickAt(point, buttonDown);
}

bool SPlayer::SendKeyToFocusedText(int code, int modifiers)
{
    EditTextField* field = FocusedField();
    if (!field)
        return false;
    // A key that only moves the caret leaves the text equal and so reports no edit. The result is
    // true all the same, since it says that a field took the key.
    const QByteArray before = field->GetFieldText();
    field->EditCommand(code, modifiers);
    if (field->GetFieldText() != before)
        OnFieldEdited(field->Object());
    caretOn = true;
    m_fields->StoreInVariable(*field);
    return true;
}

SPlayer::SeekScope::SeekScope(SPlayer& player) : m_player(player)
{
    // Scopes may be nested. Only the outermost one remembers the focus, and only its end forgets
    // it.
    if (m_player.m_seekDepth++ == 0)
        m_player.m_fields->RememberFocus();
}

SPlayer::SeekScope::~SeekScope()
{
    if (--m_player.m_seekDepth == 0)
        m_player.m_fields->ForgetFocus();
}

} // namespace zanvo
