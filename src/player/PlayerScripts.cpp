#include "player/Player.h"

namespace zanvo {

void SPlayer::RunActions()
{
    if (!m_started || actionDepth != 0)
        return;
    if (scriptsAborted)
        m_display.Actions().Clear();
    // TODO(player): run what Display().Actions().Pop() gives while playerRunPermit is set, then the URL requests.
}

void SPlayer::CreateField(PlacedObject&)
{
    // TODO(player): give the object its field. Called again when a move replaces the object's character.
}

void SPlayer::RefreshField(PlacedObject&)
{
    // TODO(player): take the field's text from its variable.
}

void SPlayer::DrawField(PlacedObject&, EdgeBuilder&)
{
    // TODO(player): lay the field out at the object's onScreen placement and add its outlines.
}

void SPlayer::SetFocusedText(PlacedObject* object)
{
    if (focusedText == object)
        return;
    // TODO(player): the field that loses the focus loses its selection; the one that gains it starts without.
    for (PlacedObject* text : {focusedText.Get(), object}) {
        if (text)
            text->Invalidate();
    }
    focusedText = object;
    caretOn = true;
}

bool SPlayer::IsTextSelecting() const
{
    // TODO(player): the selecting flag of the focused field.
    return false;
}

void SPlayer::ClickFocusedText(TwipPoint, bool)
{
    // TODO(player): hand the point, in output units, to the focused field.
}

bool SPlayer::SendKeyToFocusedText(int, int)
{
    // TODO(player): edit the focused field, set its variable and call its "_changed" frame.
    return false;
}

SPlayer::SeekScope::SeekScope(SPlayer& player) : m_player(player)
{
    if (m_player.m_seekDepth++ == 0) {
        // TODO(player): take the snapshot of the focused field.
    }
}

SPlayer::SeekScope::~SeekScope()
{
    if (--m_player.m_seekDepth == 0) {
        // TODO(player): clear the snapshot of the focused field.
    }
}

} // namespace zanvo
