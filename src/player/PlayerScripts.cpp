#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/text/FieldBindings.h"

namespace zanvo {

void SPlayer::RunActions()
{
    if (m_started)
        m_scripts->Run();
}

void SPlayer::SetFocusedText(PlacedObject* object)
{
    if (focusedText == object)
        return;
    for (PlacedObject* text : {focusedText.Get(), object}) {
        if (text && text->field)
            text->field->SetSelection({text->field->Selection().caret, text->field->Selection().caret});
    }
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
    field->EditCommand(code, modifiers);
    caretOn = true;
    m_fields->StoreInVariable(*field);
    return true;
}

SPlayer::SeekScope::SeekScope(SPlayer& player) : m_player(player)
{
    if (m_player.m_seekDepth++ == 0)
        m_player.m_fields->RememberFocus();
}

SPlayer::SeekScope::~SeekScope()
{
    if (--m_player.m_seekDepth == 0)
        m_player.m_fields->ForgetFocus();
}

} // namespace zanvo
